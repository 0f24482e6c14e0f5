#pragma once

#include "engine/base/math.h"
#include "engine/runtime/reflection.h"
#include "player/skill_look.h"
#include "ui/par_menu.h"

// The feats of a two-player game, drawn as a window over the running game so that the session is never
// left: the same 103 cells as the feats room, three to a row, dragged up and down by the finger (the
// mouse on desktops). A press outside the window closes it. It changes no feat.
class objFeatsWindowsControl : public parMenu, public GuiWindowBox {
 public:
  static constexpr double kTile = 16;
  static constexpr double kTitleBar = 34;
  static constexpr double kCellHeight = 114;
  static constexpr double kGapX = 10;
  static constexpr double kGapY = 40;

  // Fixed at creation, in GUI pixels.
  double cellWidth = 0;

  double scroll_y_offset = 0;
  double scroll_y_max = 0;
  bool scroll_start_check = false;
  double scroll_y_pre = 0;
  // Frames until the closing sound, and then until the window goes.
  int closeDelay = 0;
  int destroyDelay = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;

  // The list below the title bar.
  bool InsideList(Vec2 p) const;
  // The top left corner of feat's cell, scrolled.
  Vec2 CellCorner(int feat) const;
  void Close();

  TILLWICK_FIELDS(objFeatsWindowsControl, parMenu, scroll_y_offset, scroll_y_max, scroll_start_check,
                  closeDelay, destroyDelay)
};

// Opens the window unless one is open already.
void OpenFeatsWindow();
