#pragma once

#include "content/item_ids.h"
#include "objects/parZOZavObject.h"

// An item lying on the ground, waiting to be picked up.
class parResource : public parZOZavObject {
 public:
  Item item = Item::Wood;

  void OnCreate() override;
  void OnCleanUp() override;

  TILLWICK_FIELDS(parResource, parZOZavObject, item)
};
