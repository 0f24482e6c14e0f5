#pragma once

#include "objects/placed/parHerb.h"

// What bushes and flowers share: a wild one appears ripe in one of its looks and does not grow; one set
// as a seed starts at a growing frame, learns so on its first step, and is drawn smaller until it is
// ripe. Only a ripe one gives its harvest. A C++ base only: each kind names parHerb as its parent.
class WildPlant : public parHerb {
 public:
  // Steps taken; 0 before the first, when the plant learns whether it was planted.
  double first = 0;

  void OnStep() override;
  void OnDestroy() override;

  TILLWICK_FIELDS(WildPlant, parHerb, first)

 protected:
  // The creation of a wild plant that grows a stage in `seconds` once planted.
  void CreateWild(double seconds);
  // The ripe plant's drop.
  virtual void DropHarvest() = 0;
};
