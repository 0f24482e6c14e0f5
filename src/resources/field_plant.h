#pragma once

#include "content/item_ids.h"
#include "objects/placed/parHerb.h"
#include "resources/yield.h"

// What crops and wild herbs share: they appear at any frame of their sprite, play the rustle of a
// plant as they go, and drop one harvest through the yield chain. A crop grows and gives its harvest
// only once ripe; a wild herb gives it at any frame. A C++ base only: each kind names parHerb as its
// parent.
struct Harvest {
  Item item = Item::Wheat;
  int low = 1;
  int high = 1;
  Coverage coverage = Coverage::Point;
  // Growth seconds a stage; 0 for a herb that does not grow.
  double stageSeconds = 0;
};

class FieldPlant : public parHerb {
 public:
  void OnCreate() override;
  void OnDestroy() override;

 protected:
  virtual const Harvest& Yield() const = 0;
};
