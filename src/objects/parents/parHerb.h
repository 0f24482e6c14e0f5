#pragma once

#include "objects/parents/parZOZavObject.h"

// Every plant: wild flowers and bushes, crops, saplings. A plant takes the cell under its foot in the
// solid grid while it grows there.
class parHerb : public parZOZavObject {
 public:
  void OnCreate() override;
  void OnCleanUp() override;
};
