/*
 * Draws the player's bag as a picker and moves items from the selected slot into the object that
 * opened it. OpenSocketMenu creates the menu and attaches its owner; OnStep then reads the input,
 * and InsertOne does each transfer, branching on whether the owner is a museum bundle. Drawing
 * also takes part in input: DrawControls hit-tests the touch button and leaves moveAllTouch for
 * the next OnStep, and OnGuiEnd closes the picker on a press that nothing claimed. Closing goes
 * through the kill flag, after which OnStep fades the menu out and destroys it. Insertion and
 * selection share one cooldown, moveInputCd.
 */
#include "crafting/museum/objSocketMenu.h"

#include <algorithm>
#include <cmath>

#include "assets/art/museum.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/gear.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "crafting/museum/museum_state.h"
#include "crafting/museum/objMuseum.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input.h"
#include "engine/runtime/random.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "inventory/holdings.h"
#include "inventory/inventory.h"
#include "player/objPlayer.h"
#include "resources/objTreasureChest.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "world/world_control.h"

TILLWICK_KIND(objSocketMenu, {.parent = "parMenu", .depth = -10000});

namespace {

constexpr int kCloseGuardAlarm = 0;
// Steps between two repeated actions. OnStep takes one off before it tests the value, so after an
// action the tenth following step can act again.
constexpr double kRepeat = 10;
// Bounds the loop in InsertAll, which otherwise runs until a transfer fails.
constexpr int kMaxAllAtOnce = 999;
const Color kComplete{0, 255, 0};
// The entries' texts in the sprite font.
constexpr double kEntryText = 0.75;
const Color kNoneOwned{255, 0, 0};

// The clamp keeps slot numbers below this size inside the inventory array, and a player without
// holdings simply has an empty bag.
int BagSize() {
  const std::optional<Holdings> holdings = LocalHoldings();
  return holdings ? std::clamp(holdings->inventorySize, 0, kInventorySlots) : 0;
}

// The item in bag slot `slot`, or -4.
int BagItem(int slot) {
  const std::optional<Holdings> holdings = LocalHoldings();
  if (!holdings || slot < 0 || slot >= BagSize()) return kNoItem;
  const InventorySlot& held = holdings->inventory[static_cast<std::size_t>(slot)];
  return held.count > 0 ? held.item : kNoItem;
}

// Advances a slot's pop by one step, from which its scale is eased, while its colour drifts 5% of
// the way to white. Setting pop to 0, as MoveSelection does, plays the bounce again.
void AnimateLook(SlotLook& look) {
  look.pop = std::min(look.pop + 1, 100.0);
  look.color = MergeColor(look.color, colors::kWhite, 0.05);
  look.baseScale = ElasticEaseOutShortcut(1, 2, look.pop, 70);
}

// The press that closed the picker must not act in the world.
void SwallowInteract() {
  StatePair& state = Status(LogicalInput::Interact);
  if (state[0] == InputState::Pressed) state[0] = InputState::Released;
  GameInput().mouseLeftPressed = false;
}

void EntryFilledEffects() {
  SoundPlay(sndBuilt);
  SoundPlay(sndChooseSkill);
  CameraKick(1, -0.15, 0.35);
  PadRumble(1, 1);
}

}  // namespace

// Right wraps within the row, left runs back through the whole bag, and up and down wrap within
// the column. With 20 slots, right from 19 gives 16, left from 0 gives 19, and down from 13 gives
// 5. An empty bag yields 0.
int SocketMenuStep(int selected, int direction, int size) {
  if (size <= 0) return 0;
  int next = selected;
  switch (direction) {
    case 0:
      next = selected + 1;
      if (next % 8 == 0 || next >= size) next = selected - selected % 8;
      break;
    case 1:
      next = selected - 1;
      if (next < 0) next = size - 1;
      break;
    case 2:
      next = selected - 8;
      if (next < 0) {
        // Lands in the same column of the row past the last full one, and goes one row higher if
        // that slot does not exist. With 20 slots, up from 2 gives -6 + 24 = 18, but up from 5
        // gives 21, which becomes 13.
        next += (size / 8) * 8 + 8;
        if (next >= size) next -= 8;
      }
      break;
    default:
      next = selected + 8;
      if (next >= size) next = selected % 8;
      break;
  }
  // A selection left over from a larger bag can still be out of range here, so it is pulled back
  // to a real slot.
  return std::clamp(next, 0, size - 1);
}

void OpenSocketMenu(Instance& owner) {
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
  SoundPlay(sndUseStructure, {.pitch = CosmeticRange(0.9, 1.1)});
  const WorldControl* control = TheWorldControl();
  Ref<objSocketMenu> menu = Create<objSocketMenu>(owner.x, owner.y, control ? control->depth : -10000.0);
  // The owner is attached after Create has returned, so OnCreate must not rely on it.
  if (menu) menu->owner = Ref<Instance>(owner);
}

void objSocketMenu::OnCreate() {
  kill = false;
  canKill = false;
  // Starting on a full cooldown keeps a button still held from opening the picker from inserting
  // an item at once.
  moveInputCd = kRepeat;
  moveAllTouch = false;
  anim = 0;
  scale = 0;
  alpha = 0;
  grid = PlayerSlotGrid{};
  grid.tooltip = false;
  grid.alpha = 0;
  // The callback captures this, which holds because the grid is a member and lives no longer than
  // the menu.
  grid.touchInit = [this] { TouchInit(); };
  // Until this alarm sets canKill, OnGuiEnd ignores presses, so the press that opened the picker
  // cannot close it too.
  SetAlarm(kCloseGuardAlarm, 10);
}

void objSocketMenu::OnAlarm(int index) {
  if (index == kCloseGuardAlarm) canKill = true;
}

void objSocketMenu::TouchInit() {
  canKill = false;
  SetAlarm(kCloseGuardAlarm, 10);
}

// Moves one unit from the selected slot, and leaves the bag untouched unless the owner has
// accepted the item. An empty slot or a lost owner returns false without closing the picker. The
// quiet form serves InsertAll.
bool objSocketMenu::InsertOne(bool quiet) {
  Instance* target = owner.Get();
  const int item = BagItem(grid.slotSelected);
  if (!target || item == kNoItem) return false;
  if (auto* bundle = dynamic_cast<objMuseumBundle*>(target)) {
    const int entry = MuseumEntryFor(bundle->number, item);
    // The donation has to succeed before RemoveItem runs, or a refused item would be lost.
    if (entry < 0 || !MuseumDonate(bundle->number, item)) return false;
    moveInputCd = kRepeat;
    auto& record = bundle->item[static_cast<std::size_t>(entry)];
    record[10] = 0;
    RemoveItem(item, 1);
    const int donated = MuseumDonated(bundle->number, entry);
    const int need = static_cast<int>(record[1]);
    // In a quiet run the sound starts only if it is not already playing, so a bulk move does not
    // stack hundreds of them. A single insert rises in pitch with progress: 3 of 6 gives 0.8 +
    // 0.25 = 1.05, and a full entry 1.3.
    if (!quiet || !SoundPlaying(sndUiScroll)) {
      SoundPlay(sndUiScroll,
                {.pitch = quiet ? 1.0 : 0.8 + static_cast<double>(donated) / std::max(1, need) / 2});
    }
    if (donated >= need) {
      // DrawEntries shows the entry's icon and text in white for as long as this value is above
      // zero.
      record[7] = 10;
      EntryFilledEffects();
    }
    return true;
  }
  // Any other owner takes one item and the picker closes; one without a socket takes nothing.
  const FieldSlot socket = FindField(*target, "socket");
  // Set before the socket is tried, so the picker closes even when the owner refuses the item.
  kill = true;
  if (!socket.SetNumber(item)) return false;
  RemoveItem(item, 1);
  SoundPlay(sndUiScroll, {.pitch = CosmeticRange(0.85, 1.15)});
  if (target->KindName() == "objGemSocketPillar" && CurrentRoomName() == "rmGraveyardSpaceTower") {
    // A pillar without a number reads as -1 and fails the range check below, so nothing is written
    // to the game state for it.
    const int number = static_cast<int>(FindField(*target, "number").GetNumber().value_or(-1));
    auto& sockets = TheGame().skullGalaxySocket;
    if (number >= 0 && number < static_cast<int>(sockets.size()))
      sockets[static_cast<std::size_t>(number)] = item;
  }
  return true;
}

// Repeats InsertOne until it fails, for instance because the slot is empty or the bundle takes no
// more. InsertOne does not test the cooldown itself, so the whole run happens in one step. The
// bundle check matters: with any other owner, each pass would overwrite the socket and use up
// another item.
void objSocketMenu::InsertAll() {
  if (!dynamic_cast<objMuseumBundle*>(owner.Get())) return;
  for (int i = 0; i < kMaxAllAtOnce; ++i) {
    if (!InsertOne(true)) break;
  }
}

void objSocketMenu::MoveSelection() {
  if (PointerMode() || moveInputCd > 0) return;
  const int size = BagSize();
  // The order must match the direction numbers of SocketMenuStep. It also sets the priority when
  // several directions are held, since the loop returns after the first.
  constexpr LogicalInput kDirections[] = {LogicalInput::Right, LogicalInput::Left, LogicalInput::Up,
                                          LogicalInput::Down};
  for (int direction = 0; direction < 4; ++direction) {
    if (!InputCheckDown(kDirections[direction])) continue;
    grid.slotSelected = SocketMenuStep(grid.slotSelected, direction, size);
    moveInputCd = kRepeat;
    if (grid.slotSelected >= 0 && grid.slotSelected < kInventorySlots)
      grid.itemSlot[static_cast<std::size_t>(grid.slotSelected)].pop = 0;
    SoundPlay(sndDialogue, {.pitch = CosmeticRange(0.9, 1.1)});
    return;
  }
}

void objSocketMenu::OnStep() {
  // An owner destroyed while the picker is open closes it through the same fade.
  if (!owner.Get()) kill = true;
  if (!kill) {
    alpha = std::min(1.0, alpha + 0.1);
  } else {
    alpha = std::max(0.0, alpha - 0.1);
    // Repeated on every step of the fade, so the world gets no interaction until the menu is gone.
    SwallowInteract();
    if (alpha <= 0) {
      DestroyInstance(*this);
      return;
    }
  }
  grid.alpha = alpha;
  anim = std::min(100.0, anim + 1);
  scale = ElasticEaseOutShortcut(1, 2, anim, 60);
  grid.inventorySelectionAnim += 0.45;
  if (grid.inventorySelectionAnim > 9) grid.inventorySelectionAnim = 0;
  for (SlotLook& look : grid.itemSlot) AnimateLook(look);
  // The looks above keep animating during the fade, but input stops here.
  if (kill) return;
  if (moveInputCd > 0) moveInputCd -= 1;

  const bool bundle = dynamic_cast<objMuseumBundle*>(owner.Get()) != nullptr;
  bool one = false;
  // A click quicker than a frame is never seen held, so a fresh press counts as held too.
  if (TouchMode()) {
    one = (InteractDown() || InteractPress()) && grid.useInput;
  } else if (CurrentRoomName() != "rmGame") {
    // Outside rmGame a held button goes on inserting at the cooldown's pace; in rmGame each unit
    // needs its own press.
    one = InteractDown() || InteractPress();
  } else {
    one = InteractPress();
  }
  if (one && moveInputCd <= 0) InsertOne();
  // InsertOne closes the picker for an owner that is not a bundle, and nothing more may happen in
  // that step.
  if (kill) return;
  const bool all = moveAllTouch ||
                   (PointerMode() ? InputCheckPressed(LogicalInput::B) : InputCheckPressed(LogicalInput::Y));
  // A single insert that succeeded has just reset the cooldown, so it wins over a bulk move asked
  // for in the same step.
  if (bundle && all && moveInputCd <= 0) InsertAll();
  MoveSelection();
  if (InputCheckPressed(LogicalInput::Menu)) kill = true;
}

// Cleared after OnStep has read it, so a touch counts for a later step only if the flag is set
// again.
void objSocketMenu::OnEndStep() { grid.useInput = false; }

// Closes the picker on a press outside the bag and the touch button. It has to follow OnGui, where
// DrawControls finds a tap on that button.
void objSocketMenu::OnGuiEnd() {
  if (kill || !canKill || grid.useInput || moveAllTouch) return;
  const Input* devices = WorldDevices();
  if (!devices) return;
  const bool pressed = TouchMode() ? devices->TouchPressed(0) : devices->MousePressed(mouse::kLeft);
  if (pressed) kill = true;
}

void objSocketMenu::OnGui() {
  // A tap found by DrawControls stands until the next OnGui, long enough for OnGuiEnd to spare the
  // picker and for OnStep to read it.
  moveAllTouch = false;
  if (!owner.Get()) return;
  const double w = GuiWidth();
  const double h = GuiHeight();
  SetColor(colors::kBlack);
  SetAlpha(alpha / 2);
  DrawRectangle(0, 0, w, h);
  DrawReset();
  const int n = BagSize();
  if (ItemCarrier* carrier = LocalCarrier()) {
    const int backpack = carrier->WornGear(static_cast<int>(Gear::Backpack));
    if (const ItemRecord* record = backpack == kNoItem ? nullptr : GameItem(backpack)) {
      // Under the first column of the bag, whose backpack it is.
      const Vec2 last = PlayerSlotCentre(std::max(0, n - 1) / 8 * 8, w, h, -n);
      DrawSpriteExt(record->sprite, 0, last.x, last.y + 90, 2 * scale, 2 * scale, 0, colors::kWhite, alpha);
    }
  }
  DrawInventorySlots(grid, SlotGridPointerFromDevices(), scale, -n);
  if (dynamic_cast<objMuseumBundle*>(owner.Get())) {
    DrawEntries();
    DrawControls();
  }
}

void objSocketMenu::DrawEntries() {
  auto* bundle = dynamic_cast<objMuseumBundle*>(owner.Get());
  if (!bundle) return;
  const double x = GuiWidth() - 200;
  // More entries stand closer together: 4 are 82 apart, 10 are 70 apart.
  const double spacing = 90 - 2 * bundle->maxItems;
  const int middle = GuiHeight() / 2;
  const double top = middle - bundle->maxItems / 2.25 * spacing;
  const bool western = IsFontWestern();
  for (int i = 0; i < bundle->maxItems; ++i) {
    const auto& record = bundle->item[static_cast<std::size_t>(i)];
    const int item = static_cast<int>(record[0]);
    const int need = static_cast<int>(record[1]);
    const int donated = MuseumDonated(bundle->number, i);
    const double y = top + i * spacing;
    // The floor keeps the scale above zero for an entry whose own scale is zero or negative.
    const double s = std::max(0.01, record[4]);
    const bool flashing = record[7] > 0;
    // Offsets are scaled about the entry's centre, so box, bar, icon and text grow together.
    const auto at = [&](double dx, double dy) { return Vec2{x + dx * s, y + dy * s}; };
    const Vec2 a = at(-100, -30);
    const Vec2 b = at(100, 30);
    const bool complete = donated >= need;
    DrawBoxExt(complete ? sprTextBox : sprTextBoxDisabled, 0, a.x, a.y, b.x, b.y, alpha, colors::kWhite);
    if (!complete) {
      const Vec2 bar = at(-100, 12);
      DrawSpriteStretched(sprBundleBar, 0, bar.x, bar.y, 200 * s, 15 * s, colors::kWhite, alpha);
      const double fill = need > 0 ? std::clamp(static_cast<double>(donated) / need, 0.0, 1.0) : 0;
      if (fill > 0)
        DrawSpriteStretched(sprBundleBar, 1, bar.x, bar.y, 200 * s * fill, 15 * s, colors::kWhite, alpha);
    }
    const Vec2 icon = at(-75, 0);
    SetColor(colors::kBlack);
    SetAlpha(alpha * 0.4);
    DrawCircle(icon.x, icon.y, 24 * s);
    DrawReset();
    if (const ItemRecord* shown = GameItem(item); shown && shown->sprite) {
      if (flashing) SetFlatColor(colors::kWhite);
      DrawSpriteExt(shown->sprite, 0, icon.x, icon.y, 4 * s, 4 * s, 0, colors::kWhite, alpha);
      // The flat colour must be lifted again, or later drawing would come out white as well.
      if (flashing) SetFlatColor(std::nullopt);
    }
    SetHAlign(HAlign::Left);
    SetVAlign(VAlign::Middle);
    SetAlpha(alpha);
    if (complete) {
      SetFont(western ? Fonts().font : GetMainFont());
      SetColor(flashing ? colors::kWhite : kComplete);
      const Vec2 t = at(-35, 0);
      DrawTextTransformed(t.x, t.y, Localize("uiCompleted"), kEntryText * s, kEntryText * s, 0);
    } else {
      SetFont(Fonts().font);
      // Red tells the player that none of the wanted item is owned.
      SetColor(ItemCount(item) <= 0 ? kNoneOwned : colors::kWhite);
      const Vec2 t = at(-35, -6);
      DrawTextTransformed(t.x, t.y, std::to_string(donated) + "/" + std::to_string(need), kEntryText * s,
                          kEntryText * s, 0);
    }
    DrawReset();
  }
}

void objSocketMenu::DrawControls() {
  const double w = GuiWidth();
  const double h = GuiHeight();
  if (TouchMode()) {
    const std::string text = Localize("uiMoveItemAll");
    SetFont(GetMainFont());
    const double textW = std::min(TextWidth(text), 160.0) * scale / 2;
    const double textH = TextHeight(text) * scale / 2;
    const double pad = 5 * scale;
    const double cx = w / 2;
    const double bottom = h - 5 * scale;
    const double x1 = cx - textW / 2 - pad;
    const double x2 = cx + textW / 2 + pad;
    const double y1 = bottom - textH - 2 * pad;
    DrawBox(sprTextBox, 0, x1, y1, x2, bottom, alpha);
    SetHAlign(HAlign::Center);
    SetVAlign(VAlign::Middle);
    SetAlpha(alpha);
    DrawTextTransformed(cx, (y1 + bottom) / 2, text, scale / 2, scale / 2, 0);
    DrawReset();
    const Input* devices = WorldDevices();
    // The test uses the box as just drawn, so the touch area follows the opening animation.
    if (devices && devices->TouchPressed(0)) {
      const Vec2 at = devices->TouchGui(0);
      if (at.x >= x1 && at.x <= x2 && at.y >= y1 && at.y <= bottom) moveAllTouch = true;
    }
    return;
  }
  const double y = h - 40;
  const SpriteId sheet = Glyph();
  // This local hides the menu's own scale, so the hints do not bounce with the opening animation.
  const double scale = GlyphScaleFor(2);
  const auto hint = [&](double x, int frame, const char* key) {
    if (frame >= 0) DrawSpriteExt(sheet, frame, x, y, scale, scale, 0, colors::kWhite, alpha);
    SetFont(GetMainFont());
    SetHAlign(HAlign::Left);
    SetVAlign(VAlign::Middle);
    SetColor(colors::kWhite);
    SetAlpha(alpha);
    DrawText(x + 24, y, Localize(key));
    DrawReset();
  };
  hint(w / 2 - 220, GlyphFind(LogicalInput::Interact), "uiMoveItemSingle");
  // The button named here must stay the one OnStep tests for a bulk move.
  hint(w / 2 + 20, GlyphFind(PointerMode() ? LogicalInput::B : LogicalInput::Y), "uiMoveItemAll");
}
