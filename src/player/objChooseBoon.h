#pragma once

#include <array>
#include <string>

#include "engine/base/asset_ids.h"
#include "engine/base/color.h"
#include "engine/runtime/instance.h"

// The choice of one of two boons: two of the shrine's buffs, free, or two of the blood altar's boons,
// each paid with a heart container. The landmark that opens it writes both ids and the badge sheet;
// the player picks one with the pointer, the pad or a finger and confirms, and the boon is applied at
// that moment.
class objChooseBoon : public Instance {
 public:
  struct Choice {
    int id = 0;
    std::string name;
    std::string description;
    double scale = 1;
    double angle = 0;
    double flash = 0;
    Color tint = colors::kWhite;
    double opacity = 0;
    double counter = 0;
  };
  std::array<Choice, 2> choices{};
  int selected = 0;
  double moveCooldown = 5;
  bool closing = false;
  double screenAlpha = 0;
  double wobble = 0;
  SpriteId sheet;

  void OnBeginStep() override;
  void OnStep() override;
  void OnGui() override;

  TILLWICK_FIELDS(objChooseBoon, Instance, selected, moveCooldown, closing, screenAlpha, wobble)

  // Applies the selected boon and starts closing.
  void Confirm();
  void Select(int index);
};

// A choice screen at the landmark with these offers; the shrine's ids are 13 to 20, the altar's 0 to 7.
void OpenBoonChoice(double x, double y, int first, int second);
// Applies one boon: a shrine buff (13 to 20) or a blood boon (0 to 7) at the landmark (x, y).
void ApplyBoon(int id, double x, double y);
// Up to three levels at once, each raising the next level's experience by a fifth.
void LevelBoon();
// Up to `most` levels at once, as the level boon gives them: its sound, its refill while WISE runs
// and its flash at the camera.
void GainBonusLevels(int most);
// The altar's two offers: never equal unless both are boon 4, never the level boon at the last level.
std::array<int, 2> DrawAltarOffers(bool atMaxLevel);
// The shrine's two offers: never equal, never the colonist's when no land is left to buy.
std::array<int, 2> DrawShrineOffers(bool noLandToBuy);
