#pragma once

#include "objects/parZOZavObject.h"

// Every plant: wild flowers and bushes, crops, saplings. A plant takes the cell under its foot in the
// solid grid while it grows there.
class parHerb : public parZOZavObject {
 public:
  // A crop that grows: its frames 0 and 1 are the growing ones, 2 and up ripe.
  bool grows = false;

  void OnCreate() override;
  void OnCleanUp() override;

  TILLWICK_FIELDS(parHerb, parZOZavObject, grows)
};
