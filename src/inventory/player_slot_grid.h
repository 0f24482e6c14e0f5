#pragma once

#include <array>
#include <functional>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "inventory/holdings.h"

// The player's half of the screens that move items between the bag and something else (vaults, the
// market, the trader, the socket picker): the bag drawn as a grid of eight columns, the chosen slot
// marked, a name-and-value tooltip over it, and the pointer turned into the screen's selection and its
// requests to move one item or the whole stack. It moves nothing itself; the screen acts on what this
// wrote in its next step.

// How one bag slot looks on such a screen.
struct SlotLook {
  double baseScale = 2;
  // Added while hovered or chosen, up to 0.3.
  double hover = 0;
  double angle = 0;
  Color color = colors::kWhite;
  double alpha = 1;
  // Frames since the slot changed, for its spring; reset to 0 to make it pop.
  double pop = 0;
};

// The calling screen's part of the grid: what it keeps between frames and what this writes for it.
struct PlayerSlotGrid {
  std::array<SlotLook, kInventorySlots> itemSlot{};
  // Bag slots are 0 to inventorySize - 1; the screen's own slots number above them.
  int slotSelected = 0;
  double inventorySelectionAnim = 0;
  // The screen's fade.
  double alpha = 1;
  // This frame's requests: move one of the chosen slot, or (mouse only) its whole stack.
  bool useInput = false;
  bool discardInput = false;
  // The storage screens show the tooltip; the socket picker does not.
  bool tooltip = true;
  // Holds off the screen's close-by-outside-press for a moment after a touch on the grid.
  std::function<void()> touchInit;
};

// The pointer as the grid reads it: the mouse, or the first finger in touch mode.
struct SlotGridPointer {
  Vec2 at;
  bool leftHeld = false;
  bool rightHeld = false;
};
SlotGridPointer SlotGridPointerFromDevices();

struct ItemRecord;

// The name-and-value box of an item over slot centre `c`, its top edge at `top`, 200 by 100 pixels; the
// market and the trader show their unit price as the value.
void DrawItemTooltip(const ItemRecord& record, Vec2 c, double price, double top);

// The centre of bag slot `slot` on a GUI of the given size, lifted by `yOff`.
Vec2 PlayerSlotCentre(int slot, double guiWidth, double guiHeight, double yOff = 0);

// Draws the bag's usable slots and reads the pointer for them, once a frame from the screen's GUI
// draw. `scaleModifier` is the screen's opening scale.
void DrawInventorySlots(PlayerSlotGrid& screen, const SlotGridPointer& pointer, double scaleModifier,
                        double yOff = 0);
