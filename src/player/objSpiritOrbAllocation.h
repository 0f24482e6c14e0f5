#pragma once

#include <string>
#include <vector>

#include "engine/base/asset_ids.h"
#include "engine/base/math.h"
#include "engine/runtime/instance.h"

class objPlayer;

// What a spirit orb can become: a heart container, a stamina vessel, lasting strength or a level.
enum class SpiritGift { Heart, Stamina, Strength, Level };

// The screen that a spent spirit orb opens: the gifts the player has not yet reached the cap of, in a
// row; one is picked with the pointer, the pad, the keys or a finger and confirmed, and it is given at
// that moment. Closing the screen saves, so the gift is kept.
class objSpiritOrbAllocation : public Instance {
 public:
  struct Option {
    SpiritGift gift = SpiritGift::Strength;
    SpriteId sprite;
    std::string text;
    double counter = 0;
    double scale = 0;
    // 0 to 0.5 while selected.
    double glow = 0;
    // 30 when taken, falling by 0.1 a frame.
    double flash = 0;
  };
  std::vector<Option> options;
  int maxOptions = 0;
  int selected = 0;
  double moveCooldown = 0;
  bool closing = false;
  double screenAlpha = 0;
  double panelCounter = 0;
  double panelScale = 0;
  double glowAngle = 0;
  // Frames before the screen shows: the orb's own sound plays out first.
  double delay = 45;
  bool soundPlayed = false;
  // A tap on the option already selected: taken on the next step.
  bool setSeletedTap = false;

  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;
  void OnDestroy() override;

  TILLWICK_FIELDS(objSpiritOrbAllocation, Instance, maxOptions, selected, moveCooldown, closing, screenAlpha,
                  delay, setSeletedTap)

  // The centre of option `index` on the GUI.
  Vec2 OptionCentre(int index) const;

 private:
  void Confirm();
  void Select(int index, double cooldown);
};

// The gifts offered to this player, in the screen's order: each only below its cap.
std::vector<SpiritGift> SpiritGiftsFor(const objPlayer& player);
// Gives one gift to the local player.
void GiveSpiritGift(SpiritGift gift);
// Opens the screen for the local player; nothing without one.
void OpenSpiritOrbAllocation();
