/*
 * Splits its work between steps and drawing, with both calling Measure so that what is drawn and
 * what is touched share the same boxes. OnCreate sorts the unlocked cosmetics into four lists.
 * OnStep handles the categories, Back, the random button and scrolling, while OnGui draws the grid
 * and notices a tap on a cell in the same pass. Such a pick waits in selectItem until the next
 * OnStep puts it on the player. Closing and the random outfit are both delayed through alarms.
 */
#include "menus/objMobileCosmeticItemMenu.h"

#include <algorithm>
#include <cmath>

#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "player/cosmetic_look.h"
#include "player/objPlayer.h"
#include "save/load/game_save.h"
#include "ui/draw_state.h"
#include "ui/screen_buttons.h"
#include "world/world_control.h"

TILLWICK_KIND(objMobileCosmeticItemMenu, {});

namespace {

// Cells are 100 pixels wide with centres 110 apart, which leaves 10 between them. The inset of 60
// in Cell likewise puts the first cell 10 from the panel's edge.
constexpr double kCell = 100;
constexpr double kPitch = 110;

void PlayVaried(SoundId sound) { SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)}); }

double SpriteW(SpriteId sprite) { return GetSprite(sprite).width; }
double SpriteH(SpriteId sprite) { return GetSprite(sprite).height; }

// The buttons are hidden, not removed, so the same call with false brings them back.
void SetExitButtonsHidden(bool hidden) {
  TheWorld().ForEach<objExitButton>([&](objExitButton& button) { button.bNoDraw = hidden; });
}

// A label in the main font, outlined, shrunk to fit `width` when it would not.
void Label(double x, double y, std::string_view text, double scale, double width, HAlign h, VAlign v) {
  SetFont(GetMainFont());
  SetHAlign(h);
  SetVAlign(v);
  const double natural = TextWidth(text) * scale;
  // Text 300 wide at scale 1.5 in a width of 150 is drawn at 0.75. The test for a positive natural
  // width keeps empty text from causing a division by zero.
  const double fitted = natural > width && natural > 0 ? scale * width / natural : scale;
  DrawTextOutline(x, y, text, colors::kWhite, 1, fitted, fitted, 0);
  // Font, alignment and colour set before a call do not survive it, so callers must set their own
  // state again afterwards.
  DrawReset();
}

// The order must match the category numbers in List, the cosmetic types in OnCreate and the slots
// of the player's cosmetic array.
const char* const kCategoryKeys[] = {"uiMobilCustomizationHead", "uiMobilCustomizationBody",
                                     "uiMobilCustomizationBackpack", "uiMobilCustomizationWing"};

}  // namespace

// Depends on nothing but the GUI size and the sprites, so it can be called afresh whenever boxes
// are needed. At 1280 by 720 the outer panel is 1152 by 648 and the main panel 921.6 wide, leaving
// 190.4 for the left column.
objMobileCosmeticItemMenu::Layout objMobileCosmeticItemMenu::Measure(double gw, double gh) {
  Layout l;
  const double ow = gw * 0.9;
  const double oh = gh * 0.9;
  l.outer = {(gw - ow) / 2, (gh - oh) / 2, (gw + ow) / 2, (gh + oh) / 2};
  const double mw = ow * 0.8;
  const double mh = oh * 0.92;
  l.main = {l.outer.x2 - 10 - mw, gh / 2 - mh / 2, l.outer.x2 - 10, gh / 2 + mh / 2};
  // The 40 pixels are the margins: 15 left of the buttons, 15 between them and the main panel, and
  // 10 right of it.
  const double bw = ow - mw - 40;
  const double bh = bw * SpriteH(sprMobileCosmeticItemBtn) / SpriteW(sprMobileCosmeticItemBtn);
  const double bx = l.outer.x1 + 15;
  for (int i = 0; i < 4; ++i) {
    const double top = l.main.y1 + i * (bh + 10);
    l.category[i] = {bx, top, bx + bw, top + bh};
  }
  l.back = {bx, l.main.y2 - bh, bx + bw, l.main.y2};
  const double pw = SpriteW(sprMobileBigTreeWardrobeBg);
  const double ph = SpriteH(sprMobileBigTreeWardrobeBg);
  l.preview = {l.main.x2 - 10 - pw, l.main.y1 + 10, l.main.x2 - 10, l.main.y1 + 10 + ph};
  const double rw = SpriteW(sprCosmeticRandamBtn);
  const double rh = SpriteH(sprCosmeticRandamBtn);
  const double rx = (l.preview.x1 + l.preview.x2) / 2;
  const double ry = l.preview.y1 + 338;
  l.random = {rx - rw / 2, ry - rh / 2, rx + rw / 2, ry + rh / 2};
  // Cell divides by this number, so a panel too narrow for one column must still report 1. A main
  // panel of 921.6 beside a preview 300 wide gives 611.6 / 110, so 5.
  l.perRow = std::max(1, static_cast<int>(std::floor((mw - pw - 10) / kPitch)));
  l.grid = {l.main.x1, l.main.y1, l.main.x1 + mw - pw - 15, l.main.y1 + mh - 5};
  return l;
}

// With 5 per row, index 7 is row 1, column 2, centred 280 right of and 170 below the main panel's
// corner when unscrolled. The scroll offset is zero or negative and moves cells up.
objMobileCosmeticItemMenu::Box objMobileCosmeticItemMenu::Cell(const Layout& l, int index) const {
  const int row = index / l.perRow;
  const int column = index % l.perRow;
  const double cx = l.main.x1 + 60 + kPitch * column;
  const double cy = l.main.y1 + 60 + kPitch * row + scroll_y_offset;
  return {cx - kCell / 2, cy - kCell / 2, cx + kCell / 2, cy + kCell / 2};
}

const std::vector<int>& objMobileCosmeticItemMenu::List(int category) const {
  switch (category) {
    case 1: return bodies;
    case 2: return backpacks;
    case 3: return wings;
    // Any number outside 1 to 3 gives the heads, so the result is always one of the four lists.
    default: return heads;
  }
}

void objMobileCosmeticItemMenu::OnCreate() {
  currBtnSelected = 0;
  selectItem = -4;
  ResetScroll();
  fireHeadAnim = 0;
  heads.clear();
  bodies.clear();
  backpacks.clear();
  wings.clear();
  if (const ContentRegistry* content = GameContent()) {
    for (int id = 0; id < static_cast<int>(content->cosmetics.size()); ++id) {
      const CosmeticRecord* record = CosmeticGet(*content, id);
      // Ids without a record and cosmetics still locked are left out, so the grid and the random
      // draw share the same choice.
      if (!record || !CosmeticUnlockedNow(id)) continue;
      switch (record->type) {
        case 0: heads.push_back(id); break;
        case 1: bodies.push_back(id); break;
        case 2: backpacks.push_back(id); break;
        case 3: wings.push_back(id); break;
        default: break;
      }
    }
  }
  // The last valid index of each list, so an empty list gets -1. The lists are not refilled after
  // this, which keeps the bounds true.
  for (int i = 0; i < 4; ++i) itemSelectedMax[i] = static_cast<int>(List(i).size()) - 1;
  SetExitButtonsHidden(true);
}

// The counterpart of OnCreate: the exit buttons stay hidden until this runs.
void objMobileCosmeticItemMenu::OnDestroy() {
  SetExitButtonsHidden(false);
  SaveGame();
}

// The offset has to return to 0 for a new category, because OnGui measures the scroll range only
// at that offset. Until it has, a range of 0 lets nothing move.
void objMobileCosmeticItemMenu::ResetScroll() {
  scroll_y_offset = 0;
  scroll_y_pre = 0;
  scroll_y_max = 0;
  scroll_start_check = false;
  scroll_disable = false;
}

void objMobileCosmeticItemMenu::OnStep() {
  fireHeadAnim += 0.25;
  // The frame climbs by quarters from 0 to 9 and then starts over, so one loop takes 37 steps.
  if (fireHeadAnim > 9) fireHeadAnim = 0;
  objPlayer* player = LocalPlayer();
  // Wears what OnGui picked since the last step. It comes before the input checks, so their early
  // returns cannot hold a pick back, and the pick is dropped if there is no player.
  if (selectItem != -4) {
    if (player) player->cosmetic[std::clamp(currBtnSelected, 0, 3)] = selectItem;
    selectItem = -4;
  }
  const Input* devices = WorldDevices();
  if (!devices) return;
  // While a finger is scrolling, nothing else is read, so sliding over a button or pressing the
  // menu key has no effect until the finger lifts.
  if (scroll_start_check) {
    if (!devices->TouchDown(0) && !devices->TouchDown(1)) {
      scroll_start_check = false;
    } else {
      const double y = devices->TouchGui(devices->TouchDown(0) ? 0 : 1).y;
      // A press at 400 with the list at -50 stores 450; moving to 350 then gives -100. The limits
      // need scroll_y_max to be zero or more, which OnGui ensures.
      scroll_y_offset = std::clamp(y - scroll_y_pre, -scroll_y_max, 0.0);
    }
    return;
  }
  // Escape, or B on a pad, is the Back button: a pad player who used a wardrobe has no other way out.
  if (InputCheckPressed(LogicalInput::Menu)) {
    PressBack();
    return;
  }
  if (!devices->TouchPressed(0)) return;
  const Vec2 at = devices->TouchGui(0);
  const Layout l = Measure(GuiWidth(), GuiHeight());
  for (int i = 0; i < 4; ++i) {
    // Pressing the category already shown is skipped, so it keeps its scroll position.
    if (!l.category[i].Holds(at.x, at.y) || i == currBtnSelected) continue;
    currBtnSelected = i;
    ResetScroll();
    PlayVaried(sndUiSelect);
  }
  if (l.back.Holds(at.x, at.y)) PressBack();
  if (l.random.Holds(at.x, at.y)) {
    PlayVaried(sndUiSelect);
    // The outfit is drawn in OnAlarm, not here, so the sound comes first.
    SetAlarm(kRandomAlarm, 10);
  }
  if (l.grid.Holds(at.x, at.y)) {
    // A grid that fits starts no drag, but its cells can still be picked, since OnGui tests those
    // taps itself.
    if (scroll_disable) return;
    // Stores the finger's position less the current scroll, so a second drag continues from where
    // the list stands instead of jumping back.
    scroll_y_pre = at.y - scroll_y_offset;
    scroll_start_check = true;
  }
}

// Only arranges the closing. The panel keeps stepping and drawing until OnAlarm destroys it.
void objMobileCosmeticItemMenu::PressBack() {
  PlayVaried(sndMenuClose);
  // The press that closes is no use of whatever stands before the player.
  StatePair& interact = Status(LogicalInput::Interact);
  if (interact[0] == InputState::Pressed) interact[0] = InputState::Released;
  SetAlarm(kCloseAlarm, 10);
}

void objMobileCosmeticItemMenu::OnAlarm(int index) {
  if (index == kCloseAlarm) {
    DestroyInstance(*this);
    // Returns at once, so no member is used after the instance has been destroyed.
    return;
  }
  if (index != kRandomAlarm) return;
  objPlayer* player = LocalPlayer();
  if (!player) return;
  for (int category = 0; category < 4; ++category) {
    const std::vector<int>& list = List(category);
    // An empty category leaves what the player wears there unchanged and keeps its bound of -1
    // away from IRandom.
    if (list.empty()) continue;
    player->cosmetic[category] = list[static_cast<std::size_t>(IRandom(itemSelectedMax[category]))];
  }
}

void objMobileCosmeticItemMenu::OnGui() {
  const double gw = GuiWidth();
  const double gh = GuiHeight();
  const Layout l = Measure(gw, gh);
  const objPlayer* player = LocalPlayer();
  SetColor(colors::kBlack);
  SetAlpha(0.8);
  DrawRectangle(0, 0, gw, gh);
  DrawReset();
  DrawSpriteNineSlice(sprMobileCosmeticItemMenuBg, 0, l.outer.x1, l.outer.y1, l.outer.x2 - l.outer.x1,
                      l.outer.y2 - l.outer.y1);
  DrawSpriteNineSlice(sprMobileCosmeticItemMenuBg, 1, l.main.x1, l.main.y1, l.main.x2 - l.main.x1,
                      l.main.y2 - l.main.y1);

  // The four categories and Back.
  for (int i = 0; i < 4; ++i) {
    const Box& b = l.category[i];
    const double h = b.y2 - b.y1;
    DrawSpriteNineSlice(sprMobileCosmeticItemBtn, i == currBtnSelected ? 2 : 0, b.x1, b.y1, b.x2 - b.x1, h);
    const double icon = (h - 4) / SpriteH(sprCosmeticItemBtnIcon);
    DrawSpriteExt(sprCosmeticItemBtnIcon, i, b.x1 + 8 + (h - 4) / 2, (b.y1 + b.y2) / 2, icon, icon, 0,
                  colors::kWhite, 1);
    const double textX = b.x1 + 12 + (h - 4);
    Label(textX, (b.y1 + b.y2) / 2, Localize(kCategoryKeys[i]), 1.5, b.x2 - textX - 8, HAlign::Left,
          VAlign::Middle);
  }
  DrawSpriteNineSlice(sprMobileCosmeticItemBtn, 1, l.back.x1, l.back.y1, l.back.x2 - l.back.x1,
                      l.back.y2 - l.back.y1);
  Label((l.back.x1 + l.back.x2) / 2, (l.back.y1 + l.back.y2) / 2, Localize("uiBack"), 1.5,
        l.back.x2 - l.back.x1 - 16, HAlign::Center, VAlign::Middle);

  // The grid, clipped to its area: a row that scrolls past the edge is cut there, not dropped.
  SetClip(::Box{static_cast<int>(std::floor(l.grid.x1)), static_cast<int>(std::floor(l.grid.y1)),
                static_cast<int>(std::ceil(l.grid.x2)), static_cast<int>(std::ceil(l.grid.y2))});
  const std::vector<int>& list = List(currBtnSelected);
  const Input* devices = WorldDevices();
  const bool pressed = devices && devices->TouchPressed(0);
  const Vec2 at = devices ? devices->TouchGui(0) : Vec2{};
  const int count = static_cast<int>(list.size());
  // Counting at least one cell makes an empty category show a row of blank frames, not nothing.
  const int cells = std::max(count, 1);
  // Rounds up to full rows: 7 cosmetics with 5 per row give (7 + 4) / 5 = 2 rows, and the last 3
  // of the 10 cells are blank.
  const int rows = (cells + l.perRow - 1) / l.perRow;
  const ContentRegistry* content = GameContent();
  for (int index = 0; index < rows * l.perRow; ++index) {
    const Box cell = Cell(l, index);
    // Skips cells wholly outside the grid, including their tap test; a cell that is partly visible
    // is still drawn and clipped.
    if (cell.y2 < l.grid.y1 || cell.y1 > l.grid.y2) continue;
    const double cx = (cell.x1 + cell.x2) / 2;
    const double cy = (cell.y1 + cell.y2) / 2;
    if (index >= count) {
      DrawSpriteNineSlice(sprCosmeticItemSelecteFrame, 0, cell.x1, cell.y1, kCell, kCell, colors::kWhite,
                          0.5);
      continue;
    }
    const int id = list[static_cast<std::size_t>(index)];
    const bool worn = player && player->cosmetic[std::clamp(currBtnSelected, 0, 3)] == id;
    {
      DrawSpriteNineSlice(sprCosmeticItemSelecteFrame, worn ? 1 : 0, cell.x1, cell.y1, kCell, kCell);
      const CosmeticRecord* record = content ? CosmeticGet(*content, id) : nullptr;
      DrawCosmeticSample(id, cx, cy, kCell);
      if (record) Label(cx, cell.y2 - 6, record->name, 0.75, kCell - 8, HAlign::Center, VAlign::Bottom);
    }
    // Only the part of a cell inside the grid area takes a tap.
    if (pressed && cell.x1 <= at.x && at.x <= cell.x2 && cell.y1 <= at.y && at.y <= cell.y2 &&
        l.grid.Holds(at.x, at.y)) {
      PlayVaried(sndUiSelect);
      // Left for the next OnStep to put on, so the frame marking the worn cosmetic follows after
      // that step.
      selectItem = id;
    }
  }
  // Has to be lifted before the preview, which lies outside the grid and would otherwise be cut
  // away.
  SetClip(std::nullopt);
  // Cell includes the current scroll, so the range is measured only with the list at its top;
  // measured later, it would shrink as the list moved up.
  if (scroll_y_offset == 0) {
    const Box last = Cell(l, rows * l.perRow - 1);
    scroll_y_max = (last.y1 + last.y2) / 2 - (l.grid.y2 - l.grid.y1) + 10;
    // Rows that fit leave nothing to drag, even for a finger that was already down on the grid before
    // they were measured; otherwise the last row comes up to the grid's foot.
    if (scroll_y_max < 0) {
      scroll_disable = true;
      scroll_y_max = 0;
    } else {
      scroll_y_max += kCell / 2;
    }
  }

  // The preview: the player as the choices dress it, and the random button.
  DrawSprite(sprMobileBigTreeWardrobeBg, 0, l.preview.x1, l.preview.y1);
  DrawSprite(sprCosmeticRandamBtn, 0, l.random.x1, l.random.y1);
  Label(l.random.x1 + 109, (l.random.y1 + l.random.y2) / 2, Localize("uiMobileCustomizationRandam"), 1.2,
        l.random.x2 - l.random.x1 - 70, HAlign::Center, VAlign::Middle);
  if (player) {
    const double px = (l.preview.x1 + l.preview.x2) / 2;
    const double py = (l.preview.y1 + l.preview.y2) / 2 + 60;
    DrawFigure(MenuFigure(*player, px, py, 7.5));
    // The animated sample goes over the figure at the same point and scale, so the two must be
    // moved or resized together.
    if (player->cosmetic[ToId(CosmeticType::Head)] == ToId(Cosmetic::FireHead))
      DrawSpriteExt(sprFireHeadSample, fireHeadAnim, px, py, 7.5, 7.5, 0, colors::kWhite, 1);
  }
}
