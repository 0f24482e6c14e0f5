/*
 * Checks how the bag's slot grid turns the pointer into a selection and into use or discard
 * requests. Each Draw stands for one frame with the pointer at a place and the buttons up or held;
 * the grid object keeps its state between calls, so the order of the draws is part of each test.
 */
#include "inventory/player_slot_grid.h"

#include <gtest/gtest.h>

#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "inventory_fixture.h"

namespace {

class PlayerSlotGridTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    StartNullRenderer(1280, 720);
    // Must match the size given to PlayerSlotCentre in Slot, or the pointer would miss the slots
    // it aims at.
    SetGuiSize(1280, 720);
    Fill({{ToId(Item::Stone), 4}, {ToId(Item::Wood), 2}});
  }
  void Draw(Vec2 at, bool left = false, bool right = false) {
    DrawInventorySlots(screen, {.at = at, .leftHeld = left, .rightHeld = right}, 1);
  }
  static Vec2 Slot(int i) { return PlayerSlotCentre(i, 1280, 720); }

  PlayerSlotGrid screen;
};

TEST_F(PlayerSlotGridTest, OnlyTheUsableRowsTakeThePointer) {
  screen.slotSelected = 3;
  // These slots have a place in the layout but lie past the 16 usable ones, indexes 0 to 15.
  for (const int slot : {16, 24, 39}) {
    Draw(Slot(slot), true);
    EXPECT_EQ(screen.slotSelected, 3) << "slot " << slot << " is not in a bag of 16";
  }
  Draw(Slot(15));
  EXPECT_EQ(screen.slotSelected, 15);
}

TEST_F(PlayerSlotGridTest, TheMouseSelectsByHoverAndAsksWhileAButtonIsHeld) {
  Draw(Slot(0));
  Draw(Slot(1), true);
  EXPECT_EQ(screen.slotSelected, 1);
  EXPECT_TRUE(screen.useInput);
  Draw(Slot(1), false, true);
  EXPECT_TRUE(screen.discardInput);
  // Carried off the grid with the button still held, the whole-stack request ends.
  Draw({20, 20}, false, true);
  EXPECT_FALSE(screen.discardInput);
  EXPECT_EQ(screen.slotSelected, 1) << "the selection stays";
}

TEST_F(PlayerSlotGridTest, ATouchSelectsFirstAndAsksFromItsSecondFrame) {
  GameOptions().inputMethod = InputMethod::Touch;
  // The tap must land on a slot other than the selected one, otherwise it would not count as
  // selecting first.
  screen.slotSelected = 0;
  Draw(Slot(1), true);
  EXPECT_EQ(screen.slotSelected, 1);
  EXPECT_FALSE(screen.useInput) << "a first tap only selects";
  Draw(Slot(1), true);
  EXPECT_TRUE(screen.useInput);
}

}  // namespace
