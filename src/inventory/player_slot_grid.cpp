/*
 * Draws the local player's bag and turns the pointer into the calling screen's selection and
 * requests, changing nothing in the holdings. DrawInventorySlots places the slots with
 * PlayerSlotCentre, tests each against the pointer it is handed, and writes the outcome into the
 * screen's PlayerSlotGrid. The mouse chooses a slot by resting on it; other input methods need a
 * press to choose, and raise a request only once the slot is already chosen.
 */
#include "inventory/player_slot_grid.h"

#include <algorithm>
#include <cmath>

#include "assets/art/items.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/item.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/input/vk.h"
#include "engine/runtime/random.h"
#include "player/objPlayer.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "ui/number_text.h"

namespace {

// With a pitch of 100 and a half-width of 48, the hit areas of neighbours leave a gap of 4 pixels,
// so the pointer is over one slot at most.
constexpr int kColumns = 8;
constexpr double kPitch = 100;
constexpr double kHalfHit = 48;

void Blip() { SoundPlay(sndDialogue, {.pitch = CosmeticRange(0.9, 1.1)}); }

// Half of the 200-pixel box. The 180 of room below leaves 10 pixels free on either side of a line.
constexpr double kTooltipHalfWidth = 100;
// The width a tooltip's line may take, inside the box's border.
constexpr double kTooltipRoom = 180;

// The scale at which `text`, `extra` pixels wider with what follows it, fits the tooltip in the
// current font: 1, or less for a long name or value.
double TooltipFit(std::string_view text, double extra = 0) {
  const double width = TextWidth(text) + extra;
  return width > kTooltipRoom ? kTooltipRoom / width : 1;
}

}  // namespace

// The inner std::max matters on a GUI narrower than 200 pixels: without it the clamp's upper bound
// would fall below its lower one, which std::clamp does not allow.
void DrawItemTooltip(const ItemRecord& record, Vec2 c, double price, double top) {
  // The box keeps to the screen over a slot at its edge, and its texts to the box.
  c.x = std::clamp(c.x, kTooltipHalfWidth, std::max(kTooltipHalfWidth, GuiWidth() - kTooltipHalfWidth));
  DrawBox(sprTextBox, 2, c.x - kTooltipHalfWidth, top, c.x + kTooltipHalfWidth, top + 100, 1);
  const std::string value = Localize("uiItemValue") + ": " + NumDisplay(price);
  // The texts sit where they sit in the box above a bag slot, wherever the box is.
  c.y = top + 150;
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  if (IsFontWestern()) {
    SetFont(Fonts().font);
    SetColor(colors::kWhite);
    const double name = TooltipFit(record.name);
    const double worth = TooltipFit(value + "C");
    DrawTextTransformed(c.x + 5, c.y - 110, record.name, name, name, 0);
    DrawTextTransformed(c.x + 5, c.y - 65, value + "C", worth, worth, 0);
  } else {
    SetFont(GetMainFont());
    // The coin is drawn at scale 2 after the number, so twice its width is counted in when the
    // value line is fitted.
    const double coin = 2 * GetSprite(sprCoin).width;
    const double name = TooltipFit(record.name);
    const double worth = TooltipFit(value, coin);
    // With `top` at 300, c.y is 450 here: the name lands at 330 and the value at 375, both inside
    // the box from 300 to 400.
    DrawTextOutline(c.x, c.y - 120, record.name, colors::kWhite, 1, name, name, 0);
    DrawTextOutline(c.x, c.y - 75, value, colors::kWhite, 1, worth, worth, 0);
    DrawSpriteExt(sprCoin, 0, c.x + worth * TextWidth(value) / 1.3, c.y - 76, 2, 2, 0, colors::kWhite, 1);
  }
  DrawReset();
}

SlotGridPointer SlotGridPointerFromDevices() {
  SlotGridPointer pointer;
  const Input* devices = ThePlayerWorld().devices;
  // Without devices the pointer keeps its defaults, so no button counts as held.
  if (!devices) return pointer;
  if (GameOptions().inputMethod == InputMethod::Touch) {
    pointer.at = devices->TouchGui(0);
    pointer.leftHeld = devices->TouchDown(0);
  } else {
    pointer.at = devices->MouseGui();
    pointer.leftHeld = devices->MouseDown(mouse::kLeft);
    pointer.rightHeld = devices->MouseDown(mouse::kRight);
  }
  return pointer;
}

Vec2 PlayerSlotCentre(int slot, double guiWidth, double guiHeight, double yOff) {
  // Slots fill row by row. Slot 10 is row 1, column 2; on a 1920 by 1080 GUI with no offset its
  // centre is (960 - 550 + 200, 540 - 150 + 100), or (610, 490).
  const int row = slot / kColumns;
  return {guiWidth / 2 - 550 + kPitch * (slot % kColumns), guiHeight / 2 - 150 + kPitch * row + yOff};
}

void DrawInventorySlots(PlayerSlotGrid& screen, const SlotGridPointer& pointer, double scaleModifier,
                        double yOff) {
  auto holdings = LocalHoldings();
  if (!holdings) return;
  const bool mouse = GameOptions().inputMethod == InputMethod::KeyboardMouse;
  // The size indexes itemSlot below, which has kInventorySlots entries, so a count outside that
  // range must be cut first.
  const int size = std::clamp(holdings->inventorySize, 0, kInventorySlots);
  // A request stands only while the button is held over a slot: one let go of, or carried off the grid,
  // sells or moves nothing more.
  if (mouse) {
    // The mouse states its requests afresh each frame. The other methods leave the flags standing,
    // and here only a press on a different slot clears them.
    screen.useInput = false;
    screen.discardInput = false;
  }
  // The slots first and what they hold over them: a grown slot never hides its neighbour's count.
  for (int i = 0; i < size; ++i) {
    const SlotLook& look = screen.itemSlot[i];
    const Vec2 c = PlayerSlotCentre(i, GuiWidth(), GuiHeight(), yOff);
    // At an opening scale of 1 this runs from 2 at rest to 2.3 when fully grown. The hover read
    // here is last frame's, since the loop below updates it after drawing.
    const double s = (look.baseScale + look.hover) * scaleModifier;
    DrawSpriteExt(sprInventorySlot, 0, c.x, c.y, s, s, 0, look.color, look.alpha * screen.alpha);
  }
  const ItemRecord* tooltipRecord = nullptr;
  Vec2 tooltipAt;
  for (int i = 0; i < size; ++i) {
    SlotLook& look = screen.itemSlot[i];
    const Vec2 c = PlayerSlotCentre(i, GuiWidth(), GuiHeight(), yOff);
    const double s = (look.baseScale + look.hover) * scaleModifier;
    const double alpha = look.alpha * screen.alpha;
    if (i == screen.slotSelected) {
      DrawSpriteExt(sprInventorySlotSelection, screen.inventorySelectionAnim, c.x, c.y, s / 3, s / 3, 0,
                    colors::kWhite, alpha);
    }
    const InventorySlot& slot = holdings->inventory[i];
    // An empty slot has no record and so no icon, count or tooltip, but it can still be pointed at
    // and chosen.
    const ItemRecord* record = slot.item == kNoItem ? nullptr : GameItem(slot.item);
    if (record) {
      // The first pass is the icon's shadow: a black silhouette, 2 pixels off and at a third of
      // the alpha. The flat colour must be lifted before the second pass, or the icon itself would
      // come out black.
      SetFlatColor(colors::kBlack);
      DrawSpriteExt(record->sprite, 0, c.x + 2, c.y + 2, s, s, look.angle, colors::kWhite, alpha / 3);
      SetFlatColor(std::nullopt);
      DrawSpriteExt(record->sprite, 0, c.x, c.y, s, s, look.angle, look.color, alpha);
      SetFont(Fonts().font);
      SetHAlign(HAlign::Center);
      SetVAlign(VAlign::Middle);
      SetColor(look.color);
      SetAlpha(screen.alpha);
      DrawTextTransformed(c.x + 32, c.y + 32, "x" + NumDisplay(slot.count), s / 3.5, s / 3.5, look.angle);
      DrawReset();
      if (i == screen.slotSelected && screen.tooltip) {
        tooltipRecord = record;
        tooltipAt = c;
      }
    }

    const bool over = std::abs(pointer.at.x - c.x) <= kHalfHit && std::abs(pointer.at.y - c.y) <= kHalfHit;
    if (mouse) {
      if (over) {
        if (i != screen.slotSelected) {
          // The selection may be one of the screen's own slots, numbered past the bag's, and those
          // have no entry in itemSlot.
          if (screen.slotSelected >= 0 && screen.slotSelected < kInventorySlots)
            screen.itemSlot[screen.slotSelected].angle = 0;
          Blip();
        }
        screen.slotSelected = i;
        look.hover = Approach(look.hover, 0.3, 0.1);
        screen.useInput = pointer.leftHeld;
        screen.discardInput = pointer.rightHeld;
        if (screen.touchInit) screen.touchInit();
      } else {
        look.hover = Approach(look.hover, 0, 0.1);
        look.angle = Approach(look.angle, 0, 1);
      }
      continue;
    }
    // The first frame of contact with a new slot only chooses it; useInput goes up from the next
    // frame on which that slot is held or pressed.
    if (over && pointer.leftHeld) {
      if (i != screen.slotSelected) {
        if (screen.slotSelected >= 0 && screen.slotSelected < kInventorySlots)
          screen.itemSlot[screen.slotSelected].angle = 0;
        screen.discardInput = false;
        Blip();
        screen.slotSelected = i;
        screen.useInput = false;
      } else {
        screen.useInput = true;
      }
      if (screen.touchInit) screen.touchInit();
    }
  }
  // Without a mouse nothing hovers, so growth follows the selection. When the screen's own slot is
  // chosen, each bag slot shrinks back to rest.
  if (!mouse) {
    for (int i = 0; i < size; ++i) {
      SlotLook& look = screen.itemSlot[i];
      look.hover = Approach(look.hover, i == screen.slotSelected ? 0.3 : 0, 0.1);
    }
  }
  // Over every slot.
  if (tooltipRecord) DrawItemTooltip(*tooltipRecord, tooltipAt, tooltipRecord->value, tooltipAt.y - 150);
}
