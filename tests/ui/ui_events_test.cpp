/*
 * Sends mouse, touch, gamepad and keyboard input through whole frames and checks which menu hooks
 * it reaches and in what order. The tstMenu of the fixture logs the hooks, so most checks compare
 * that log with an expected list. Input is matched against the layout of the frame before, so a
 * new or changed menu needs one plain Frame before it can be pointed at. Eases and the closing
 * fade are counted in frames, and several tests pin down the exact frame on which something ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using ::testing::ElementsAre;
using J = UiJustify;

// A canvas over the whole GUI with a 100 x 40 button at (100, 100).
struct ButtonMenu {
  tstMenu* menu;
  uiNode* canvas;
  uiNode* button;
};

ButtonMenu MakeButtonMenu(tstMenu& menu, const std::string& name = "go") {
  uiNode* canvas = UIAddRectNode(menu, {.name = "canvas"}, 1280, 720, colors::kBlack);
  // Its box runs from (100, 100) to (200, 140), so the tests' usual point (150, 120) is its centre
  // and (10, 10) misses it.
  uiNode* button = UIAddButtonNode(
      menu, {.parent = canvas, .name = name, .depthOffset = -1, .horzOffset = 100, .vertOffset = 100}, 100,
      40, "Go", 1, 1, 2);
  return {&menu, canvas, button};
}

TEST_F(UiTest, TheMouseHoversFirstAndClicksAfter) {
  tstMenu& menu = NewMenu();
  MakeButtonMenu(menu);
  Frame();  // lays the button out
  Frame(PointerAt(150, 120, true));
  // A press on a button not yet hovered only hovers it; the click needs a second frame.
  EXPECT_THAT(menu.log, ElementsAre("hover go"));
  Frame(PointerAt(150, 120, true));
  EXPECT_THAT(menu.log, ElementsAre("hover go", "click go"));
  Frame(PointerAt(10, 10));
  Frame(PointerAt(150, 120));
  // Leaving for empty space and coming back adds no second hover, since no other node was hovered
  // in between.
  EXPECT_THAT(menu.log, ElementsAre("hover go", "click go"));
}

TEST_F(UiTest, ATapClicksEveryButtonUnderIt) {
  GameOptions().inputMethod = InputMethod::Touch;
  tstMenu& menu = NewMenu();
  ButtonMenu built = MakeButtonMenu(menu, "under");
  UIAddButtonNode(
      menu, {.parent = built.canvas, .name = "over", .depthOffset = -2, .horzOffset = 120, .vertOffset = 110},
      100, 40, "Also", 1, 1, 2);
  Frame();
  Frame(PointerAt(150, 120, true));
  // Touch needs no hover first. The point (150, 120) lies in both boxes, the second of which runs
  // from (120, 110) to (220, 150), and the button added first is told first.
  EXPECT_THAT(menu.log, ElementsAre("click under", "click over"));
}

TEST_F(UiTest, HiddenOrFadedNodesTakeNoInput) {
  tstMenu& menu = NewMenu();
  ButtonMenu built = MakeButtonMenu(menu);
  Frame();
  built.canvas->enabled = false;
  // The button itself is still enabled; switching off its parent is enough to keep the tap from
  // it.
  Frame(PointerAt(150, 120, true));
  built.canvas->enabled = true;
  // Input meets the previous frame's layout, so the fade counts from the frame after.
  built.button->alpha = 0;
  Frame();
  Frame(PointerAt(150, 120, true));
  EXPECT_TRUE(menu.log.empty());
  built.button->alpha = 1;
  Frame();
  Frame(PointerAt(150, 120, true));
  // Only a hover, which shows that the earlier taps left no hover behind; otherwise this one would
  // have clicked.
  EXPECT_THAT(menu.log, ElementsAre("hover go"));
}

TEST_F(UiTest, AMenuMayDestroyItselfInTheMiddleOfItsWalk) {
  GameOptions().inputMethod = InputMethod::Touch;
  tstMenu& menu = NewMenu();
  ButtonMenu built = MakeButtonMenu(menu, "first");
  UIAddButtonNode(
      menu,
      {.parent = built.canvas, .name = "second", .depthOffset = -1, .horzOffset = 100, .vertOffset = 100},
      100, 40, "Two", 1, 1, 2);
  menu.destroyBehavior = UiDestroyBehavior::AtOnce;
  std::vector<std::string> log;
  // The menu's own log goes with the menu, so the entries are sent to a list that outlives it.
  menu.journal = &log;
  menu.onClick = [](tstMenu& self) { UIFireManagerEvent(&self, "destroy", self.nodes.front()); };
  // The Ref can be asked after the menu has gone, while the plain reference can no longer be used.
  Ref<tstMenu> handle(menu);
  Frame();
  Frame(PointerAt(150, 120, true));
  // The first click closed the menu: the second button, already gone, never saw the tap.
  EXPECT_THAT(log, ElementsAre("click first", "event destroy"));
  EXPECT_FALSE(handle);
}

TEST_F(UiTest, ClosingFadesForTwentyFramesThenTheMenuGoes) {
  tstMenu& menu = NewMenu();
  ButtonMenu built = MakeButtonMenu(menu);
  built.canvas->alpha = 0.8;
  Ref<tstMenu> handle(menu);
  UIFireManagerEvent(&menu, "destroy", built.canvas);
  EXPECT_TRUE(menu.kill);
  // A second close neither restarts nor cuts short the fade, though the hook still hears it.
  for (int frame = 1; frame < 20; ++frame) {
    // This call accounts for the second "event destroy" in the log below.
    if (frame == 5) UIFireManagerEvent(&menu, "destroy", built.canvas);
    Frame();
  }
  // Nineteen frames have run and the menu is still there, faint but not yet at zero; the twentieth
  // removes it.
  ASSERT_TRUE(handle);
  EXPECT_GT(built.canvas->alpha, 0);
  EXPECT_GT(built.button->trueAlpha, 0);
  EXPECT_THAT(menu.log, ElementsAre("event destroy", "event destroy"));
  Frame();
  EXPECT_FALSE(handle);
}

TEST_F(UiTest, EasesEndExactlyOnTheirTarget) {
  tstMenu& menu = NewMenu();
  uiNode* node = UIAddRectNode(menu, {.name = "panel"}, 100, 100, colors::kWhite);
  UINodeEaseSet(*node, Ease::ElasticOut, UiVar::HorzOffset, 0, 37.5, 12, "slid");
  // An ease of 12 frames is still active after 11. On the twelfth the value is exactly 37.5,
  // although this curve swings past its target on the way.
  for (int frame = 0; frame < 11; ++frame) Frame();
  EXPECT_TRUE(UINodeEaseIsActive(*node));
  Frame();
  EXPECT_EQ(node->horzOffset, 37.5);
  EXPECT_FALSE(UINodeEaseIsActive(*node));
  EXPECT_THAT(menu.log, ElementsAre("event slid"));

  // A new ease of the same variable replaces the old one without its completion.
  menu.log.clear();
  UINodeEaseSet(*node, Ease::QuadInOut, UiVar::Alpha, 1, 0.2, 30, "old");
  // Shorter than one frame, so it ends on the next one. "old" had 30 frames to go and its name
  // never reaches the log.
  UINodeEaseSet(*node, Ease::QuadInOut, UiVar::Alpha, 1, 0.5, 0.1, "new");
  Frame();
  EXPECT_EQ(node->alpha, 0.5);
  EXPECT_THAT(menu.log, ElementsAre("event new"));

  // With bouncy animations off every ease ends on its first frame; one without a completion still
  // reaches the hook, naming its node.
  menu.log.clear();
  GameOptions().bouncyAnimations = false;
  UINodeEaseSet(*node, Ease::QuadInOut, UiVar::Width, 100, 250, 40);
  // Colours are eased as plain numbers, so both ends are passed through Number().
  UINodeEaseSet(*node, Ease::QuadInOut, UiVar::Color, colors::kWhite.Number(), Color{10, 200, 30}.Number(),
                20);
  Frame();
  EXPECT_EQ(node->width, 250);
  EXPECT_EQ(node->color, (Color{10, 200, 30}));
  EXPECT_THAT(menu.log, ElementsAre("event ", "event "));
  EXPECT_EQ(menu.eventNodeName, "panel");
}

TEST_F(UiTest, AColourEaseArrives) {
  tstMenu& menu = NewMenu();
  uiNode* node = UIAddRectNode(menu, {}, 10, 10, colors::kWhite);
  UINodeEaseSet(*node, Ease::Linear, UiVar::Color, colors::kWhite.Number(), Color{200, 40, 90}.Number(), 8);
  // The limit of 200 only keeps an ease that never ends from hanging the test; an ease of 8 should
  // be done long before.
  for (int frame = 0; frame < 200 && UINodeEaseIsActive(*node); ++frame) Frame();
  EXPECT_FALSE(UINodeEaseIsActive(*node));
  EXPECT_EQ(node->color, (Color{200, 40, 90}));
}

TEST_F(UiTest, TheGamepadStepsAlongListsAndGrids) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  tstMenu& menu = NewMenu();
  uiNode* canvas = UIAddRectNode(menu, {}, 1280, 720, colors::kBlack);
  std::vector<uiNode*> row;
  for (const char* name : {"a", "b", "c"})
    row.push_back(
        UIAddButtonNode(menu, {.parent = canvas, .name = name, .depthOffset = -1}, 50, 20, name, 1, 1, 2));
  row[1]->interactable = false;
  UIButtonListCreate(menu, 1, row);
  // Creating the list selects its first button, with no input needed.
  EXPECT_EQ(menu.selectedNode, row[0]);
  UiInput right = PointerAt(-50, -50);
  right.right = true;
  Frame(right);
  // One step right from "a" lands on "c", since "b" is not interactable and is passed over.
  EXPECT_EQ(menu.selectedNode, row[2]);
  // Nothing moves again until the cooldown has run out.
  for (int frame = 0; frame < 9; ++frame) Frame(right);
  EXPECT_EQ(menu.selectedNode, row[2]);
  Frame(right);
  // The move comes on the tenth frame after the last one, and from the end of the row it wraps
  // round to the start.
  EXPECT_EQ(menu.selectedNode, row[0]);

  tstMenu& other = NewMenu();
  uiNode* board = UIAddRectNode(other, {}, 1280, 720, colors::kBlack);
  std::vector<uiNode*> cells;
  // Names are column then row, and the cells are listed row by row, so cells[2] is "01", below the
  // first.
  for (const char* name : {"00", "10", "01", "11"})
    cells.push_back(
        UIAddButtonNode(other, {.parent = board, .name = name, .depthOffset = -1}, 50, 20, name, 1, 1, 2));
  // A grid must have as many places as cells: 3 * 1 is not 4, so nothing is made, while 2 * 2
  // fits.
  EXPECT_EQ(UIButtonGridCreate(other, 3, 1, cells), nullptr);
  UIButtonGridCreate(other, 2, 2, cells);
  UiInput both = PointerAt(-50, -50);
  both.right = both.down = true;
  Frame(both);
  // Both steps start from "00": right hovers "10", then down hovers "01" and keeps the selection.
  // Were they chained, the second would have reached "11".
  EXPECT_THAT(other.log, ElementsAre("hover 10", "hover 01"));
  EXPECT_EQ(other.selectedNode, cells[2]);
  UiInput confirm = PointerAt(-50, -50);
  confirm.interactPressed = true;
  // Ten frames are as long as the cooldown above. Only the last entry is checked, so repeated
  // clicks would not matter.
  for (int frame = 0; frame < 10; ++frame) Frame(confirm);
  EXPECT_EQ(other.log.back(), "click 01");
}

TEST_F(UiTest, ATextBoxTakesTypingUpToItsLength) {
  tstMenu& menu = NewMenu();
  uiNode* canvas = UIAddRectNode(menu, {}, 1280, 720, colors::kBlack);
  uiNode* box =
      UIAddTextboxNode(menu, {.parent = canvas, .name = "field", .depthOffset = -1}, 300, 40, "", 1, 1, 6);
  UiInput typing = PointerAt(-50, -50);
  typing.typed = std::string(40, 'w');
  typing.enterPressed = typing.escapePressed = true;
  Frame(typing);
  // Forty letters arrive in one frame and the box keeps 36. It was never clicked, so typing
  // reaches it without that.
  EXPECT_EQ(box->str, std::string(36, 'w'));
  // Enter and Escape came in the same frame, and only Enter is reported.
  EXPECT_THAT(menu.log, ElementsAre("event pressEnter"));
  UiInput erase = PointerAt(-50, -50);
  erase.backspacePressed = true;
  // One letter, but two bytes in UTF-8. Two backspaces must leave no stray byte, nor trouble a
  // string that is already empty.
  box->str = "\u00e9";
  Frame(erase);
  Frame(erase);
  EXPECT_EQ(box->str, "");
}

TEST_F(UiTest, HoldingAnItemSlotLongEnoughStartsADrag) {
  tstMenu& menu = NewMenu();
  uiNode* canvas = UIAddRectNode(menu, {}, 1280, 720, colors::kBlack);
  uiNode* grid = UIAddItemGridNode(menu, {.parent = canvas, .name = "bag", .depthOffset = -1}, 8, 3, 20,
                                   std::nullopt, 24.0);
  // Eight columns of 24.
  EXPECT_EQ(grid->width, 192);
  grid->Slot(0, 0).item = Item{};
  grid->Slot(0, 0).count = 3;
  Frame();
  // The edge between a click and a drag: 24 held frames and a release still count as a click, 25
  // start a drag. The point (12, 12) is the centre of the first slot.
  for (int steps : {24, 25}) {
    menu.log.clear();
    for (int i = 0; i < steps; ++i) Frame(PointerAt(12, 12, true));
    UiInput up = PointerAt(12, 12);
    up.pointerReleased = true;
    Frame(up);
    if (steps == 24) {
      EXPECT_EQ(grid->slotSelected, (UiCell{0, 0}));
      EXPECT_EQ(menu.log.back(), "click bag") << steps;
    } else {
      // No new hover is logged, as the slot was still hovered from the first pass.
      EXPECT_THAT(menu.log, ElementsAre("release bag")) << steps;
      EXPECT_EQ(grid->slotHeld, (UiCell{0, 0}));
    }
  }
  // The last usable slot of the third row is slot 19; slots 20 to 23 are never hovered.
  Frame(PointerAt(4 * 24 + 12, 2 * 24 + 12));
  // That point is column 4 of row 2, slot 2 * 8 + 4 = 20, past the 20 usable ones, so the hover
  // stays where it was. One column to the left is slot 19.
  EXPECT_EQ(grid->slotHovered, (UiCell{0, 0}));
  Frame(PointerAt(3 * 24 + 12, 2 * 24 + 12));
  EXPECT_EQ(grid->slotHovered, (UiCell{3, 2}));
}

}  // namespace
