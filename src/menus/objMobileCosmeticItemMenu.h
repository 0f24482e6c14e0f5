#pragma once

#include <array>
#include <vector>

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// The wardrobe: a full-screen panel where the player picks, for head, body, back and wings, which of
// the unlocked cosmetics the local player wears, or draws a random outfit. A column of the four
// categories and Back on the left, a scrolling grid of the chosen category's cosmetics in the middle,
// a large preview of the player with the random button on the right. It reads taps of the first touch,
// which is the mouse on desktops. Closing it saves the game.
//
// The character screen opens it, and so does the wardrobe that stands in the druid tree. While it
// exists a menu counts as open and the character screen, the button bar and the HUD portrait wait.
class objMobileCosmeticItemMenu : public Instance {
 public:
  int currBtnSelected = 0;
  // The unlocked cosmetics of each type, in id order, as they were when the wardrobe opened.
  std::vector<int> heads, bodies, backpacks, wings;
  std::array<int, 4> itemSelectedMax{};
  // A picked cosmetic waiting to be worn at the next step; -4 none.
  int selectItem = -4;
  double scroll_y_offset = 0;
  double scroll_y_pre = 0;
  double scroll_y_max = 0;
  bool scroll_disable = false;
  bool scroll_start_check = false;
  double fireHeadAnim = 0;

  void OnCreate() override;
  void OnDestroy() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnGui() override;

  static constexpr int kCloseAlarm = 0;
  static constexpr int kRandomAlarm = 1;

  // The list of a category.
  const std::vector<int>& List(int category) const;

  // The screen's parts in GUI pixels, from the GUI size and the sprites.
  struct Box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Holds(double px, double py) const { return px >= x1 && px <= x2 && py >= y1 && py <= y2; }
  };
  struct Layout {
    Box outer, main, back, preview, random, grid;
    std::array<Box, 4> category;
    int perRow = 1;
  };
  static Layout Measure(double guiWidth, double guiHeight);
  // The cell of list entry `index` under the current scroll.
  Box Cell(const Layout& layout, int index) const;

  TILLWICK_FIELDS(objMobileCosmeticItemMenu, Instance, currBtnSelected, heads, bodies, backpacks, wings,
                  selectItem, scroll_y_offset, scroll_y_max, scroll_disable, scroll_start_check, fireHeadAnim)

 private:
  void ResetScroll();
  void PressBack();
};
