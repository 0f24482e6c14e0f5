/*
 * Runs a screen with the bag on the left and a store's slots on the right, both addressed by one
 * selection number: 0 to n - 1 for a bag of n slots, n + 1 onwards for the store. The GUI pass
 * draws the panes and also reads pointer and touch, leaving requests in flags that the next step
 * carries out through the virtual MoveOne and MoveAll. Closing is a fade: kill is set first, and
 * the instance is destroyed once its alpha reaches zero. Derived kinds supply the moves, the texts
 * and the drawing of the store's side.
 */
#include "inventory/stores/storage_screen.h"

#include <algorithm>
#include <cmath>

#include "assets/art/items.h"
#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "inventory/gain_item.h"
#include "inventory/holdings.h"
#include "inventory/inventory.h"
#include "inventory/toolbar.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "save/load/game_save.h"
#include "ui/box_draw.h"
#include "ui/draw_message.h"
#include "ui/draw_state.h"
#include "ui/number_text.h"

TILLWICK_KIND(objStorageInventory, {.parent = "parMenu"});

namespace {

constexpr int kCloseGuardAlarm = 0;
constexpr double kMoveRepeat = 10;
// A slot takes the pointer within 48 of its centre on either axis. The columns are 120 apart, so
// these 96-wide squares never overlap sideways.
constexpr double kHalfHit = 48;
constexpr double kPointerGlyphFrame = 86;
// The store's three columns, right of the centre.
constexpr double kColumns[3] = {290, 410, 530};
constexpr int kOwnerClosedEvent = 3;

void PlayPitched(SoundId sound, double low = 0.9, double high = 1.1) {
  SoundPlay(sound, {.pitch = CosmeticRange(low, high)});
}

// A slot's spring: it grows past its size and settles back, and its tint returns to white.
void AnimateLook(SlotLook& look, double from, double to) {
  // Counts the steps since the spring last started; setting pop to 0 plays it again. The cap stops
  // the count once the spring is long over.
  look.pop = std::min(look.pop + 1, 100.0);
  look.color = MergeColor(look.color, colors::kWhite, 0.05);
  look.baseScale = ElasticEaseOutShortcut(from, to, look.pop, 70);
}

}  // namespace

void StorageScreen::OnCreate() {
  parMenu::OnCreate();
  grid.slotSelected = 0;
  grid.alpha = 0;
  for (SlotLook& look : storageSlot) look.baseScale = 0;
  // The grid handles the bag's slots itself, so it is given the same guard against closing that
  // the store's slots use.
  grid.touchInit = [this] { TouchInit(); };
  // OnGuiEnd closes the screen only once this alarm has raised canKill, so the press that opened
  // the screen is not taken for one outside it.
  SetAlarm(kCloseGuardAlarm, 10);
}

void StorageScreen::OnAlarm(int index) {
  if (index == kCloseGuardAlarm) canKill = true;
}

// Each call puts closing off for another 10 steps. With a mouse it is called on every draw while a
// store slot is hovered, so the delay counts from when the pointer leaves.
void StorageScreen::TouchInit() {
  canKill = false;
  SetAlarm(kCloseGuardAlarm, 10);
}

// Storage is a second base beside the instance's kind, so it takes a dynamic cast to reach it. The
// result is null when the owner is gone or holds no storage.
StorageOwner* StorageScreen::Store() const { return dynamic_cast<StorageOwner*>(owner.Get()); }

int StorageScreen::BagSize() const {
  auto holdings = LocalHoldings();
  // Clamped to the array's size, so loops and index tests built on it stay inside the bag. Without
  // holdings the bag has no slots.
  return holdings ? std::clamp(holdings->inventorySize, 0, kInventorySlots) : 0;
}

int StorageScreen::ShownSlots() const {
  const StorageOwner* store = Store();
  return store ? std::clamp(store->maxSlots, 0, kStorageSlots) : 0;
}

Vec2 StorageScreen::StoreSlotCentre(int i, double cx, double cy) const {
  const double rowY[3] = {-180, -80, 20};
  // Up to six slots make two rows, at -160 and -60 from the centre; nine make three rows, at -180,
  // -80 and 20.
  const double lower = ShownSlots() <= 6 ? 20 : 0;
  return {cx + kColumns[i % 3], cy + rowY[std::min(i / 3, 2)] + lower};
}

void StorageScreen::OnStep() {
  // A store that is broken or leaves while its screen is open closes the screen.
  if (!Store()) kill = true;
  if (kill) {
    imageAlpha = std::max(imageAlpha - 0.1, 0.0);
    grid.alpha = imageAlpha;
    // The press that closed the screen must not act in the world as well.
    ReleaseInteractPress();
    if (imageAlpha <= 0) {
      PlayPitched(sndMenuClose);
      DestroyInstance(*this);
      return;
    }
    // A kind may go on taking moves during the fade, but never without a store, since the code
    // below uses it unchecked.
    if (!MovesWhileClosing() || !Store()) return;
  } else {
    imageAlpha = std::min(imageAlpha + 0.1, 1.0);
    grid.alpha = imageAlpha;
  }
  Animate();
  // The skipped step has already animated, so the opening does not stall.
  if (skipFirstStep && firstStep_) {
    firstStep_ = false;
    return;
  }
  firstStep_ = false;
  // One cooldown serves both moves and navigation, so a step of the selection also delays the next
  // move.
  moveInputCd = std::max(moveInputCd - 1, 0.0);

  const int n = BagSize();
  // With a bag of 24, selection 30 is store slot 30 - 24 - 1 = 5. Number 24 itself belongs to
  // neither side; it counts as bag slot 24, which the moves refuse as out of range.
  const bool fromStore = grid.slotSelected > n;
  const int slot = fromStore ? grid.slotSelected - n - 1 : grid.slotSelected;
  const bool gamepad = GameOptions().IsGamepad();
  const auto restartPop = [&] {
    if (fromStore && slot >= 0 && slot < kStorageSlots) storageSlot[static_cast<std::size_t>(slot)].pop = 0;
    if (!fromStore && slot >= 0 && slot < kInventorySlots)
      grid.itemSlot[static_cast<std::size_t>(slot)].pop = 0;
  };
  const bool one = grid.useInput || (gamepad && InteractDown());
  // The cooldown starts only after a move that succeeded; a refused one is tried again on the next
  // step while the button is held.
  if (moveInputCd <= 0 && one && MoveOne(fromStore, slot)) {
    moveInputCd = kMoveRepeat;
    restartPop();
  }
  if (InputCheckPressed(LogicalInput::Menu)) kill = true;
  const bool all = PointerMode() ? grid.discardInput : InputCheckDown(LogicalInput::Y) || moveAllTouch;
  // A single move made just above has already set the cooldown, so one step never does both.
  if (moveInputCd <= 0 && all && MoveAll(fromStore, slot)) {
    moveInputCd = kMoveRepeat;
    restartPop();
  }
  // Locking acts on a fresh press and ignores the cooldown. The test on fromStore matters because
  // only store slots have a lock.
  if (CanLock() && fromStore && slot < ShownSlots()) {
    const bool lock =
        PointerMode() ? InputCheckPressed(LogicalInput::Y) : InputCheckPressed(LogicalInput::X) || lockTouch;
    if (lock) {
      StorageSlot& stored = Store()->slot[static_cast<std::size_t>(slot)];
      // An empty slot has nothing to be locked to and stays unlocked.
      stored.lock = stored.lock == kNoItem ? stored.item : kNoItem;
    }
  }
  // In pointer mode hovering sets the selection instead.
  if (!PointerMode()) Navigate();
}

void StorageScreen::Animate() {
  anim = std::min(anim + 1, 100.0);
  // Springs from 1 to 2, which is why positions and sizes elsewhere use scale / 2: it ends at 1.
  scale = ElasticEaseOutShortcut(1, 2, anim, 60);
  grid.inventorySelectionAnim += 0.45;
  // The selection frame advances by 0.45 a step and starts over after about twenty steps.
  if (grid.inventorySelectionAnim > 9) grid.inventorySelectionAnim = 0;
  for (SlotLook& look : grid.itemSlot) AnimateLook(look, 1, 2);
  for (SlotLook& look : storageSlot) AnimateLook(look, 2, 4);
}

// Directions step the selection round both panes; a held direction repeats every 10 frames.
void StorageScreen::Navigate() {
  if (moveInputCd > 0) return;
  const int n = BagSize();
  // At least 1, so that the wrap to the store's last column below cannot give a negative slot.
  const int m = std::max(ShownSlots(), 1);
  int index = grid.slotSelected;
  const bool inStore = index > n;
  const int i = index - n - 1;
  if (InputCheckDown(LogicalInput::Right)) {
    if (inStore) {
      // At the end of a row of three, or on the last slot, Right wraps to the bag's first slot.
      index = (i + 1) % 3 == 0 || i + 1 >= m ? 0 : index + 1;
    } else {
      // The bag has rows of eight. With 24 slots, Right from slot 7 goes to 25, the store's first
      // slot, as it does from the end of every other row.
      index = index + 1 >= n || (index + 1) % 8 == 0 ? n + 1 : index + 1;
    }
  } else if (InputCheckDown(LogicalInput::Left)) {
    if (inStore) {
      // Every store row leads back to the end of the bag's first row, or to the last slot of a bag
      // smaller than that.
      index = i % 3 == 0 ? std::min(7, n - 1) : index - 1;
    } else {
      // From the bag's left edge the selection enters the store's top row at its right end: with
      // 24 bag slots and 6 store slots, slot 8 leads to 25 + 2 = 27.
      index = index % 8 == 0 ? n + 1 + std::min(2, m - 1) : index - 1;
    }
  } else if (InputCheckDown(LogicalInput::Up)) {
    if (inStore) {
      // From the top row Up wraps to the bottom: with six slots, slot 1 goes to 1 + 6 - 3 = 4.
      index = i - 3 < 0 ? n + 1 + i + m - 3 : index - 3;
      // With fewer than three slots the wrap can land at n or below, outside the store, and the
      // selection then stays where it was.
      if (index <= n) index = n + 1 + i;
    } else {
      index -= 8;
      if (index < 0) {
        // Wraps to the lowest row that has the column. With 20 slots, slot 3 becomes -5 + 24 = 19;
        // slot 5 becomes 21, which does not exist, so it moves up a row to 13.
        index += (n / 8) * 8 + 8;
        if (index >= n) index -= 8;
      }
    }
  } else if (InputCheckDown(LogicalInput::Down)) {
    if (inStore) {
      // Past the last row Down wraps to the top: with six slots, slot 4 goes to 4 + 3 - 6 = 1.
      index = i + 3 >= m ? n + 1 + (i + 3 - m) : index + 3;
    } else {
      index += 8;
      // Takes off whole rows and keeps the column: with 24 slots, slot 20 becomes 28, then 28 - 24
      // = 4.
      if (index >= n) index -= (index / 8) * 8;
    }
  } else {
    return;
  }
  moveInputCd = kMoveRepeat;
  grid.slotSelected = index;
  PlayPitched(sndDialogue);
  if (index < n && index >= 0) grid.itemSlot[static_cast<std::size_t>(index)].pop = 0;
}

void StorageScreen::OnEndStep() {
  // The request has served its one step. While the button stays held over a slot, the next draw
  // raises it again.
  grid.useInput = false;
  if (!PointerMode()) grid.discardInput = false;
}

void StorageScreen::EmptyBagSlot(int slot, int item) {
  auto holdings = LocalHoldings();
  if (!holdings || slot < 0 || slot >= kInventorySlots) return;
  // Asked before the slot is cleared, while the selected tool can still be matched with the item.
  const bool held = ToolSelected() == item;
  InventorySlot& bag = holdings->inventory[static_cast<std::size_t>(slot)];
  // A slot with units left is not touched, so callers may call this after every removal, whole or
  // partial.
  if (bag.count > 0) return;
  bag = {};
  if (held) RemoveTool();
  // The toolbar shows only what is still held: an item gone from the bag leaves it at once.
  ToolbarRefresh();
}

void StorageScreen::OnGui() {
  // The touch flags last from one GUI pass to the next, so the step in between sees each tap once.
  moveAllTouch = false;
  lockTouch = false;
  // The drawing and input methods below use Store() without a check of their own and rely on this
  // return.
  if (!Store()) return;
  const double cx = GuiWidth() / 2.0, cy = GuiHeight() / 2.0;
  SetColor(colors::kBlack);
  SetAlpha(imageAlpha / 2);
  DrawRectangle(0, 0, GuiWidth(), GuiHeight());
  DrawReset();

  const int n = BagSize();
  if (ItemCarrier* carrier = LocalCarrier()) {
    const int backpack = carrier->WornGear(static_cast<int>(Gear::Backpack));
    if (const ItemRecord* record = backpack == kNoItem ? nullptr : GameItem(backpack)) {
      // Rounds up to whole rows: 20 slots give 27 / 8 = 3 rows, and the backpack is drawn at cy +
      // 160, just below them.
      const int bagRows = (n + 7) / 8;
      const double below = cy - 150 + 100 * bagRows + 10;
      DrawSpriteExt(record->sprite, 0, cx - 200, below, 2 * scale, 2 * scale, 0, colors::kWhite, imageAlpha);
    }
  }
  DrawInventorySlots(grid, SlotGridPointerFromDevices(), scale);
  for (int i = 0; i < ShownSlots(); ++i) {
    Vec2 c = StoreSlotCentre(i, cx, cy);
    // While the screen opens, the rows spread out from the centre: at scale 1 an offset of -160 is
    // drawn at -80. ReadStoreInput repeats the formula, so the hit areas follow the picture;
    // change both together.
    c.y = cy + (c.y - cy) * scale / 2;
    // A vault shows its locks even without the skill to set them. At a market or trader the same
    // field holds a price, which must not be drawn as an item.
    DrawStoreSlot(i, c, CanLock() || Store()->IsVault());
  }
  // Cleared on each pass, because DrawStoreSide sets it only while a store slot is selected.
  selectedItemForEnergyHoveringThing = kNoItem;
  DrawStoreSide(cx, cy);
  ReadStoreInput(cx, cy);
  if (TouchMode()) {
    DrawTouchButtons();
  } else {
    DrawHints(cx);
  }
}

void StorageScreen::DrawStoreSlot(int i, Vec2 c, bool showLock) {
  const StorageSlot& stored = Store()->slot[static_cast<std::size_t>(i)];
  SlotLook& look = storageSlot[static_cast<std::size_t>(i)];
  // At rest this is 4 * 0.5 * 2 = 4; a full hover of 0.3 adds another 0.3.
  const double s = (look.baseScale + look.hover) * 0.5 * scale;
  DrawSpriteExt(sprInventorySlot, 0, c.x, c.y, s, s, 0, look.color, imageAlpha);
  const int n = BagSize();
  if (grid.slotSelected == n + 1 + i) {
    DrawSpriteExt(sprInventorySlotSelection, grid.inventorySelectionAnim, c.x, c.y, s / 3, s / 3, 0,
                  colors::kWhite, imageAlpha);
  }
  if (const ItemRecord* record = stored.item == kNoItem ? nullptr : GameItem(stored.item)) {
    SetFlatColor(colors::kBlack);
    DrawSpriteExt(record->sprite, 0, c.x + 2, c.y + 2, s, s, 0, colors::kWhite, imageAlpha / 4);
    // The flat black is for the shadow alone; left on, it would colour the item drawn next as
    // well.
    SetFlatColor(std::nullopt);
    DrawSpriteExt(record->sprite, 0, c.x, c.y, s, s, 0, look.color, imageAlpha);
    SetFont(Fonts().font);
    SetHAlign(HAlign::Center);
    SetVAlign(VAlign::Middle);
    SetColor(look.color);
    SetAlpha(imageAlpha);
    DrawTextTransformed(c.x + 32, c.y + 32, "x" + NumDisplay(stored.count), s / 3.5, s / 3.5, 0);
    DrawReset();
  }
  // Reached for empty slots too, so a reserved slot that has run out still shows what it waits
  // for.
  if (!showLock || stored.lock == kNoItem) return;
  if (const ItemRecord* locked = GameItem(stored.lock)) {
    DrawSpriteExt(locked->sprite, 0, c.x - 28, c.y + 28, s / 2, s / 2, 0, colors::kWhite, imageAlpha);
    DrawSpriteExt(sprLockIcon, 0, c.x - 40, c.y - 36, s / 2, s / 2, 0, colors::kWhite, imageAlpha);
  }
}

// The value is passed apart from the item because the stores differ: a market passes its asking
// price, the vault the item's plain worth. An empty slot or an unknown item draws nothing.
void StorageScreen::DrawSlotTooltip(Vec2 c, int item, double value, bool above) {
  const ItemRecord* record = item == kNoItem ? nullptr : GameItem(item);
  if (!record) return;
  DrawItemTooltip(*record, c, value, above ? c.y - 150 : c.y + 50);
}

void StorageScreen::DrawStoreIconSide(SpriteId icon, double cx, double cy) {
  DrawSpriteExt(icon, 0, cx + 410, cy + 200 * scale / 2, 3 * scale / 2, 3 * scale / 2, 0, colors::kWhite,
                imageAlpha);
  const int n = BagSize();
  const int i = grid.slotSelected - n - 1;
  if (i < 0 || i >= ShownSlots()) return;
  const StorageSlot& stored = Store()->slot[static_cast<std::size_t>(i)];
  selectedItemForEnergyHoveringThing = stored.item;
  Vec2 c = StoreSlotCentre(i, cx, cy);
  c.y = cy + (c.y - cy) * scale / 2;
  if (const ItemRecord* record = stored.item == kNoItem ? nullptr : GameItem(stored.item))
    DrawSlotTooltip(c, stored.item, record->value, true);
}

// Moves one unit or the whole stack and returns the item moved, or kNoItem when refused. Every
// refusal comes before the first change, so a refused move leaves both sides as they were.
int StorageScreen::MoveBetweenBagAndStore(bool fromStore, int slot, bool all) {
  StorageOwner* store = Store();
  auto holdings = LocalHoldings();
  if (!store || !holdings) return kNoItem;
  int item = kNoItem;
  if (fromStore) {
    if (slot < 0 || slot >= ShownSlots()) return kNoItem;
    StorageSlot& stored = store->slot[static_cast<std::size_t>(slot)];
    // Without a store argument HasEmptySlot asks about the bag; the other branch passes the store
    // to ask about its slots.
    if (stored.item == kNoItem || stored.count <= 0 || !HasEmptySlot(stored.item)) return kNoItem;
    item = stored.item;
    const int units = all ? stored.count : 1;
    // Gained before the source is lowered, so that the item still counts as held and is no news.
    GainItem(item, units);
    stored.count -= units;
    // An emptied slot keeps its lock.
    if (stored.count <= 0) stored = {kNoItem, 0, stored.lock};
  } else {
    if (slot < 0 || slot >= BagSize()) return kNoItem;
    InventorySlot& bag = holdings->inventory[static_cast<std::size_t>(slot)];
    if (bag.item == kNoItem || bag.count <= 0) return kNoItem;
    if (bag.item == ToId(kSharedRepositoryItem)) {
      DrawMessage(Localize("shared_repository_can_not_move"));
      return kNoItem;
    }
    if (!HasEmptySlot(bag.item, *store)) return kNoItem;
    item = bag.item;
    const int units = all ? bag.count : 1;
    // No target slot is given: the item goes wherever GainItem finds room in the store, not to a
    // slot the player picked.
    GainItem(item, units, *store);
    bag.count -= units;
    EmptyBagSlot(slot, item);
  }
  // Moving a whole stack plays the sound three times at once, each at its own random pitch.
  for (int i = 0; i < (all ? 3 : 1); ++i) PlayPitched(sndUiScroll);
  return item;
}

// The pointer over the store's slots: hovering chooses with a mouse; elsewhere a press chooses and a
// fresh press on the chosen slot asks for a move.
void StorageScreen::ReadStoreInput(double cx, double cy) {
  const Input* devices = ThePlayerWorld().devices;
  if (!devices) return;
  const SlotGridPointer pointer = SlotGridPointerFromDevices();
  // Only a fresh press counts here; held buttons come from the pointer and are used in pointer
  // mode alone.
  const bool pressed = TouchMode() ? devices->TouchPressed(0) : devices->MousePressed(mouse::kLeft);
  const int n = BagSize();
  for (int i = 0; i < ShownSlots(); ++i) {
    Vec2 c = StoreSlotCentre(i, cx, cy);
    c.y = cy + (c.y - cy) * scale / 2;
    SlotLook& look = storageSlot[static_cast<std::size_t>(i)];
    const bool over = std::abs(pointer.at.x - c.x) <= kHalfHit && std::abs(pointer.at.y - c.y) <= kHalfHit;
    const bool chosen = grid.slotSelected == n + 1 + i;
    if (PointerMode()) {
      if (over) {
        if (!chosen) PlayPitched(sndDialogue);
        grid.slotSelected = n + 1 + i;
        look.hover = Approach(look.hover, 0.3, 0.1);
        // Takes the held state, so keeping the button down moves one unit each time the cooldown
        // runs out. The flags are written only while the pointer is over a store slot, which
        // leaves those set for the bag alone.
        grid.useInput = pointer.leftHeld;
        grid.discardInput = pointer.rightHeld;
        TouchInit();
      } else {
        look.hover = Approach(look.hover, 0, 0.1);
      }
      continue;
    }
    if (over && pressed) {
      if (!chosen) {
        PlayPitched(sndDialogue);
        grid.slotSelected = n + 1 + i;
      } else {
        grid.useInput = true;
      }
      TouchInit();
    }
    // Compares the selection again instead of using chosen, which is out of date if the press
    // above has just selected this slot.
    look.hover = Approach(look.hover, grid.slotSelected == n + 1 + i ? 0.3 : 0, 0.1);
  }
}

void StorageScreen::DrawHints(double cx) {
  const double y = GuiHeight() - 40;
  const SpriteId sheet = Glyph();
  const bool mouse = PointerMode();
  // Hides the member of the same name, so the hints keep a steady size while the screen springs
  // open.
  const double scale = GlyphScaleFor(2);
  const auto hint = [&](double x, double frame, const char* key) {
    DrawSpriteExt(sheet, frame, x, y, scale, scale, 0, colors::kWhite, imageAlpha);
    SetFont(GetMainFont());
    SetHAlign(HAlign::Left);
    SetVAlign(VAlign::Middle);
    SetColor(colors::kWhite);
    SetAlpha(imageAlpha);
    DrawText(x + 24, y, Localize(key));
    DrawReset();
  };
  if (CanLock()) hint(cx - 420, GlyphFind(mouse ? LogicalInput::Y : LogicalInput::X), "uiLockItem");
  hint(cx - 200, mouse ? kPointerGlyphFrame : GlyphFind(LogicalInput::Interact), MoveOneText());
  hint(cx + 50, GlyphFind(mouse ? LogicalInput::B : LogicalInput::Y), MoveAllText());
}

// Draws the button and tests it in the same call, and returns true only in the pass where a touch
// lands on it. The given y1 is the button's bottom edge; the height is taken off once the text has
// been measured.
bool StorageScreen::TouchButton(double x1, double y1, const std::string& text) {
  SetFont(GetMainFont());
  const double s = scale / 2;
  // At full scale the text wraps at 320 and the box is 20 wider than the text.
  const double w = TextWidth(text, -1, 160 * scale) * s + 10 * scale;
  const double h = TextHeight(text, -1, 160 * scale) * s + 10 * scale;
  y1 -= h;
  DrawBox(sprTextBox, 2, x1, y1, x1 + w, y1 + h, imageAlpha);
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  SetColor(colors::kWhite);
  SetAlpha(imageAlpha);
  DrawTextExtTransformed(x1 + w / 2, y1 + h / 2, text, -1, 160 * scale, s, s, 0);
  DrawReset();
  const Input* devices = ThePlayerWorld().devices;
  if (!devices || !devices->TouchPressed(0)) return false;
  const Vec2 p = devices->TouchGui(0);
  if (p.x < x1 || p.x > x1 + w || p.y < y1 || p.y > y1 + h) return false;
  // Keeps OnGuiEnd from taking this touch for one outside the controls.
  TouchInit();
  return true;
}

void StorageScreen::DrawTouchButtons() {
  const double bottom = GuiHeight() - 5 * scale;
  const std::string all = Localize(MoveAllText());
  if (CanLock()) {
    if (TouchButton(GuiWidth() * 4 / 7.0, bottom, all)) moveAllTouch = true;
    if (TouchButton(GuiWidth() / 7.0, bottom, Localize("uiLockItem"))) lockTouch = true;
    return;
  }
  // The font has to be set before the text is measured.
  SetFont(GetMainFont());
  // The same width that TouchButton works out for itself; the button is centred only as long as
  // the two formulas agree.
  const double w = TextWidth(all, -1, 160 * scale) * scale / 2 + 10 * scale;
  if (TouchButton(GuiWidth() / 2.0 - w / 2, bottom, all)) moveAllTouch = true;
}

// A press outside every slot and button closes the screen; the controls' TouchInit has already held
// off any press that landed on one of them.
void StorageScreen::OnGuiEnd() {
  const Input* devices = ThePlayerWorld().devices;
  if (!devices) return;
  const bool pressed = TouchMode() ? devices->TouchPressed(0) : devices->MousePressed(mouse::kLeft);
  // Runs after the GUI pass, so a press that hit a control has already lowered canKill or raised
  // one of these flags.
  if (pressed && !grid.useInput && !moveAllTouch && !lockTouch && !kill && canKill) kill = true;
}

// --- The vault's screen -------------------------------------------------------------------------------

bool objStorageInventory::CanLock() const { return HasSkill(Skill::Management); }

bool objStorageInventory::MoveOne(bool fromStore, int slot) {
  return MoveBetweenBagAndStore(fromStore, slot, false) != kNoItem;
}

bool objStorageInventory::MoveAll(bool fromStore, int slot) {
  return MoveBetweenBagAndStore(fromStore, slot, true) != kNoItem;
}

void objStorageInventory::DrawStoreSide(double cx, double cy) { DrawStoreIconSide(sprVault, cx, cy); }

void objStorageInventory::OnDestroy() {
  // The vault may have been broken while its screen was open, so it is told of the close only if
  // it still exists.
  if (Instance* vault = owner.Get()) vault->OnUserEvent(kOwnerClosedEvent);
  // Moves are not saved one by one; this save at the close covers them all.
  SaveGame();
}
