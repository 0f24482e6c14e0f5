#pragma once

#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/reflection.h"

class objExitButton;

// The feats room of offline play: all 103 feats in three columns with their progress, their icons and,
// once completed, their names. The list slides in, scrolls by keys, wheel, scroll bar or a finger, and
// the Menu input or the exit button goes back to the island, which loads the slot again.
class objFeatsControl : public Instance {
 public:
  static constexpr double kScrollMax = -6500;
  static constexpr double kRowHeight = 200;
  static constexpr double kFirstRow = 250;

  // The list's offset is the controller's own `y`; `yTo` is where it is sliding.
  double yTo = 0;
  bool pointerSelected = false;
  double fadeIn = 1;
  double alpha = 0;
  bool leaving = false;
  Ref<objExitButton> exitButton;

  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;
  void OnGesture(const Gesture& gesture) override;

  // The scroll bar's track on the screen, in GUI pixels.
  static Box ScrollTrack();
  void Leave();

  TILLWICK_FIELDS(objFeatsControl, Instance, yTo, pointerSelected, fadeIn, alpha, leaving)
};

// One feat's cell, as the room and the window of a two-player game show it: its box, icon, name once
// completed, description and progress bar; `textScale` shrinks the icon and texts for smaller cells.
void DrawFeatCell(int feat, double left, double top, double width, double height, double alpha,
                  double textScale);

// The player menu's way into the room, as for the skill room: the game is saved first. False when the
// room could not be entered.
bool OpenFeatsRoom();
