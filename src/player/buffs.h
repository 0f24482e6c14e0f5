#pragma once

#include <array>

#include "engine/runtime/instance.h"

class objPlayer;

// The timed bonuses of the local player: their durations, their countdown in the player's end step,
// their row of badges on the HUD, and the announcement panel that grants a potion's or an obelisk's
// buff when it is dismissed.

inline constexpr int kBuffCount = 21;
inline constexpr int kFirstShrineBuff = 13;
inline constexpr int kBuffExcavator = 17;
inline constexpr int kBuffIndustrious = 14;
inline constexpr double kBuffPulseFrames = 1200;

// The frames a buff lasts when granted now: 300 s for potions, 600 s for obelisks, 150 s for the shrine's
// (60 s for the industrious one), half as long again with the skill that binds spells.
double BuffDuration(int buff);
// One frame of every buff's countdown and indicator opacity.
void BuffCountdown(objPlayer& player);
// Whether the buff's own record runs (no twin counts here).
bool BuffRunning(int buff);
// Starts the buff over at its full duration on the local player; nothing without one, and nothing for
// the excavator, which never runs a timer.
void GrantBuff(int buff);
// The row of running buffs, badge and time left, from (x, y) rightwards on the GUI layer.
void DrawBuffRow(const objPlayer& player, double x, double y);

// The panel that announces a new buff and grants it when it closes.
class objNewBuff : public Instance {
 public:
  int buff = -1;
  double delay = 45;
  bool closing = false;
  double counter = 0;
  double panelScale = 0;
  bool chosen = false;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnGui() override;
  void OnDestroy() override;

  TILLWICK_FIELDS(objNewBuff, Instance, buff, delay, closing, counter, panelScale, chosen)

 private:
  std::string name_;
  std::string description_;
};

// Shows the panel for the buff; the buff starts when the player dismisses it.
void AnnounceNewBuff(int buff);
