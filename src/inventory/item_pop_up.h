#pragma once

#include <string>

#include "content/item_ids.h"
#include "engine/runtime/instance.h"

// The full-screen pop-up that shows a gained piece of gear or a body upgrade. Showing is what applies
// it: its first step puts on the gear, raises the maximum hearts or energy, widens the bag for a
// backpack and speeds the player up for gloves and boots. It flies to the middle of the screen, waits a
// second, and closes on interact or the menu input. After a seal a spirit orb, heart or stamina vessel
// follows in a new pop-up.
class objItemGet : public Instance {
 public:
  static constexpr int kFlyFrames = 120;
  static constexpr int kWaitFrames = 60;

  int item = kNoItem;
  std::string text;
  bool hit = false;
  bool kill = false;
  double anim = 0;
  double glowAngle = 0;
  double textAlpha = 0;
  double targetX = 0;
  double targetY = 0;
  double maxScale = 6;
  double flash = 0;
  double killDelay = kWaitFrames;
  bool applied = false;
  double popScale = 0;
  double popAngle = 720;
  // Closing it leaves the dungeon (after the last pop-up of a seal's chain).
  bool exitDungeon = false;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnGui() override;
  void OnDestroy() override;

  TILLWICK_FIELDS(objItemGet, Instance, item, text, hit, kill, anim, glowAngle, textAlpha, targetX, targetY,
                  maxScale, flash, killDelay, applied, popScale, popAngle, exitDungeon)
};

// What showing the item does to the player, once: see objItemGet. Also builds the caption.
std::string ApplyReward(int item);

// Leaving a game gives every waiting reward what showing it would have given, newest first, so that
// gear paid for and orbs spent are in the save: gear is put on and body upgrades raised, a seal brings
// its follow-up, and an orb whose screen never opened goes back into the bag. The queue is left empty.
void SettleRewardQueue();

// Opens the newest waiting reward, unless a pop-up is already showing or the room has no place for it.
// The world loop runs it every fifth frame.
void HandleQueue();
