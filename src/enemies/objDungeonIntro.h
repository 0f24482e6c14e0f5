#pragma once

#include <string>

#include "engine/runtime/instance.h"

// The name banner of a boss or a dungeon: the name springs up across the top of the screen, holds for
// a few seconds and fades away. A new banner replaces the one showing.
class objDungeonIntro : public Instance {
 public:
  std::string txt;
  double life = 0;

  void OnStep() override;
  void OnGui() override;

  TILLWICK_FIELDS(objDungeonIntro, Instance, txt, life)
};

// Shows `text` as the banner.
void ShowNameBanner(const std::string& text);
