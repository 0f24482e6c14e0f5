#pragma once

#include <string>

#include "engine/runtime/instance.h"

// Text that springs up over the player and floats away: experience gained ("+12"), a new level, a boon.
// Pop-ups made together push each other apart so that each stays readable.
class objXpPopUp : public Instance {
 public:
  // The size a new level's pop-up springs to: half again an experience pop-up's, so it stands out
  // from them while the player and the ground about it stay in view. The letters of the pop-up font are
  // drawn four to one; at full size the word filled most of the screen.
  static constexpr double kLevelScale = 0.5;

  // Steps lived.
  double anim = 0;
  // The size it springs to.
  double scale = 0.35;
  std::string txt;
  // Steps left of the white flash it starts with.
  double flash = 15;
  // The tilt it springs back from.
  double startAngle = 0;
  // Set once its time to stand is over; it then rises and fades.
  bool leaving = false;

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnStep() override;
  void OnDraw() override;

  // Shows `text` afresh at (atX, atY): it springs and flashes again and its time to stand restarts.
  // Levels that come in a run thus count up in one pop-up instead of piling up.
  void Renew(std::string text, double atX, double atY);

  // The area it covers as drawn now, for the pushing apart.
  Box Extent() const;

  TILLWICK_FIELDS(objXpPopUp, Instance, anim, scale, txt, flash, startAngle, leaving)

 private:
  void DrawLabel(double textAlpha) const;
};
