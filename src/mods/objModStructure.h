#pragma once

#include "objects/placed/parStructure.h"

// The object of every structure that a mod defines: it takes its sprite and whether it can be used from
// its row of the structure table on its first step, then tells the mods it stands; used, it opens the
// crafting menu of its structure; hit, it sounds like stone.
class objModStructure : public parStructure {
 public:
  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnUse() override;
  void OnHit() override;

  bool init = true;
  TILLWICK_FIELDS(objModStructure, parStructure, init)
};
