/*
 * Lays out and draws the gear panels and takes the pointer on them, in one form through
 * DrawGearLine and in another, for the character screen, through DrawGearLineNew. Both share one
 * numbering of buttons, which GearOfButton turns into a category and GearCurrent into the player's
 * item. The selection and the input flags belong to the caller and are changed through pointers in
 * the context. Names and titles are not drawn with the cells but gathered in a list, which
 * DrawGearLabels draws afterwards so that they lie on top.
 */
#include "menus/gear_panels.h"

#include <algorithm>
#include <cmath>

#include "assets/art/items.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/item.h"
#include "core/easing.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/base/format.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/random.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "ui/number_text.h"

namespace {

// The distance between neighbouring cell centres. Half a cell is 80 / 2.25, about 35.6, so a cell
// is some 71 wide and about 9 are left free between two.
constexpr double kPitch = 80;
constexpr double kHalfCell = kPitch / 2.25;

// Buttons 2 to 42 in order.
constexpr std::array<Gear, kGearButtons - 2> kButtonGear{
    // Tools.
    Gear::Pickaxe, Gear::Shovel, Gear::Hammer, Gear::Sword, Gear::Bow, Gear::FishingRod, Gear::ThunderRod,
    Gear::IceRod, Gear::FireRod, Gear::NecroRod, Gear::Obliterator,
    // Accessories, row by row.
    Gear::Backpack, Gear::Wallet, Gear::Gloves, Gear::Boots, Gear::Book, Gear::Amulet,
    // Seals, row by row.
    Gear::SealOne, Gear::SealFour, Gear::SealSeven, Gear::SealTwo, Gear::SealFive, Gear::SealEight,
    Gear::SealThree, Gear::SealSix, Gear::SealNine,
    // Artifacts, row by row.
    Gear::Glasses, Gear::Lantern, Gear::FairyAura, Gear::Shield, Gear::FishNet, Gear::TopHat,
    Gear::SkeletonKey, Gear::Quiver, Gear::MagicScepter, Gear::MerchantMedallion, Gear::PinkBow,
    Gear::SkeletonMask, Gear::VampireWings, Gear::Halo, Gear::LunarMedallion};

// Up, Down, Left, Right from each button.
constexpr std::array<std::array<int, 4>, kGearButtons> kNeighbours{{
    {17, 5, 42, 1},   {42, 8, 0, 2},    {0, 13, 12, 3},   {0, 14, 2, 4},    {0, 19, 3, 5},
    {0, 19, 4, 6},    {0, 20, 5, 7},    {1, 21, 6, 8},    {1, 28, 7, 9},    {1, 28, 8, 10},
    {1, 29, 9, 11},   {1, 30, 10, 12},  {1, 31, 11, 2},   {2, 15, 32, 14},  {3, 16, 13, 19},
    {13, 17, 37, 16}, {14, 18, 15, 22}, {15, 0, 42, 18},  {16, 0, 17, 25},  {5, 22, 14, 20},
    {6, 23, 19, 21},  {7, 24, 20, 28},  {19, 25, 16, 23}, {20, 26, 22, 24}, {21, 27, 23, 33},
    {22, 0, 18, 26},  {23, 0, 25, 27},  {24, 0, 26, 38},  {9, 33, 21, 29},  {10, 34, 28, 30},
    {11, 35, 29, 31}, {12, 36, 30, 32}, {12, 37, 31, 13}, {28, 38, 24, 34}, {29, 39, 33, 35},
    {30, 40, 34, 36}, {31, 41, 35, 37}, {32, 42, 36, 15}, {33, 1, 27, 39},  {34, 1, 38, 40},
    {35, 1, 39, 41},  {36, 1, 40, 42},  {37, 1, 41, 17},
}};

// How one line's panel looks. The frame number serves the panel's box and the boxes of its cells
// alike; the two title places are for the western font and for the others.
struct PanelLook {
  int frame;
  const char* title;
  Vec2 plainTitle;
  Vec2 outlinedTitle;
  // Box corners relative to the anchor.
  double left, top, right, bottom;
};
// Indexed by the line given to DrawGearLine: artifacts are 2 and seals 3 here, the reverse of the
// character screen's lines. The boxes must enclose the cells of GearLineCells: the tools reach 5 *
// 80 + 35.6 = 435.6 to either side, inside the box's 451.4.
const std::array<PanelLook, 4> kPanels{{
    {0,
     "uiGearTools",
     {15, -kPitch / 1.5},
     {0, -64},
     -440 - kPitch / 7,
     -40 - kPitch / 7,
     440 + kPitch / 7,
     40 + kPitch / 7},
    {1, "uiGearAccessories", {15, -14}, {0, -22}, -90, -10, 90, 250},
    {2, "uiGearArtifacts", {20, -14}, {0, -22}, -198, -10, 226, 250},
    {3, "uiGearSeals", {-28, -14}, {-28, -22}, -170, -10, 90, 250},
}};

// The tier bar of a category and whether it shows the tier (else always frame 0).
struct TierBar {
  SpriteId sprite;
  bool tiered;
};
// The artifacts are not named and take the default, a bar without tiers. A category added without
// a case here ends up there as well.
TierBar TierBarOf(Gear gear) {
  switch (gear) {
    case Gear::Pickaxe: return {sprGearProgressBarA9, true};
    case Gear::Shovel: return {sprGearProgressBarA5, true};
    case Gear::Sword:
    case Gear::Bow: return {sprGearProgressBarA8, true};
    case Gear::ThunderRod:
    case Gear::IceRod:
    case Gear::FireRod:
    case Gear::NecroRod: return {sprGearProgressBarA2, true};
    case Gear::Hammer:
    case Gear::FishingRod:
    case Gear::Obliterator: return {sprGearProgressBarA1, false};
    case Gear::Backpack: return {sprGearProgressBarB6, true};
    case Gear::Wallet: return {sprGearProgressBarB9, true};
    case Gear::Gloves:
    case Gear::Boots:
    case Gear::Book:
    case Gear::Amulet: return {sprGearProgressBarB8, true};
    case Gear::SealOne:
    case Gear::SealTwo:
    case Gear::SealThree:
    case Gear::SealFour:
    case Gear::SealFive:
    case Gear::SealSix:
    case Gear::SealSeven:
    case Gear::SealEight:
    case Gear::SealNine: return {sprGearProgressBarD1, false};
    default: return {sprGearProgressBarC1, false};
  }
}

// The back of a gear cell centred at (cx, cy), `half` across from its centre: its box (lit when the
// gear is owned), the shadow under the icon, and an owned gear's tier bar.
void DrawGearCellBack(const ContentRegistry* registry, Gear gear, int item, double frame, double cx,
                      double cy, double half, double opacity) {
  // Ownership rests on the item alone, so an owned gear still gets its lit box and its bar when
  // the registry is missing; the bar then stays at frame 0.
  const bool owned = item != kNoGear;
  DrawBox(owned ? sprGearBox : sprGearBoxDisabled, frame, cx - half, cy - half, cx + half, cy + half,
          opacity);
  SetColor(colors::kBlack);
  SetAlpha(0.25 * opacity);
  DrawCircle(cx, cy - 4, 24);
  // Puts colour and alpha back after the shadow, so they do not carry over into what is drawn
  // next.
  DrawReset();
  if (!owned) return;
  const TierBar bar = TierBarOf(gear);
  const int tier = bar.tiered && registry ? GearTier(*registry, item, gear) : 0;
  DrawSpriteExt(bar.sprite, tier, cx, cy + 3, 1, 1, 0, colors::kWhite, opacity);
}

// Whole values lose their decimals and others keep two: 8.0 reads "8" and 4.5 reads "4.50".
std::string ShownNumber(double value) {
  if (value == std::floor(value)) return Format("{}", static_cast<long long>(value));
  return Format("{:.2f}", value);
}

// GearInspectText sets its own line breaks before the description, so those the text begins with
// are dropped. A text of nothing but breaks becomes empty.
std::string StripLeadingBreaks(std::string text) {
  const std::size_t first = text.find_first_not_of("\r\n");
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

// Buttons 0 and 1 carry no gear and give nothing, as does a number out of range. Button 2 is entry
// 0, the pickaxe, and button 13 is entry 11, the backpack.
std::optional<Gear> GearOfButton(int button) {
  if (button < 2 || button >= kGearButtons) return std::nullopt;
  return kButtonGear[button - 2];
}

// GearStep is used as the column, so its values must keep the table's order of Up, Down, Left,
// Right. From button 2 that gives 0, 13, 12 and 3. An unknown button leads to 0.
int GearNeighbour(int button, GearStep step) {
  if (button < 0 || button >= kGearButtons) return 0;
  return kNeighbours[button][static_cast<int>(step)];
}

// No player, or a category beyond the player's list, reads as no gear, so callers can pass a null
// player.
int GearCurrent(const objPlayer* player, Gear category) {
  if (!player) return kNoGear;
  const auto index = static_cast<std::size_t>(ToId(category));
  return index < player->gearCurrent.size() ? player->gearCurrent[index] : kNoGear;
}

// The tier is the item's place in its category's list, counted from 1: the third item is tier 3.
// The order of that list is therefore the order of the tiers. An item that is not in it, or an
// unknown category, gives 0.
int GearTier(const ContentRegistry& registry, int item, Gear category) {
  const GearCategoryRecord* record = GearCategoryGet(registry, ToId(category));
  if (!record) return 0;
  const auto at = std::ranges::find(record->items, item);
  return at == record->items.end() ? 0 : static_cast<int>(at - record->items.begin()) + 1;
}

// Sets each button back to its defaults, pop and label included, before it stores the item. The
// panels do not draw from this stored item; they ask GearCurrent again.
void CaptureGearButtons(GearButtons& buttons, const objPlayer* player) {
  for (int b = 0; b < kGearButtons; ++b) {
    buttons[b] = GearButton{};
    if (const std::optional<Gear> gear = GearOfButton(b)) buttons[b].item = GearCurrent(player, *gear);
  }
}

// Advances the values that DrawGearLine reads. The pop timer stops at 100, well past the 60 given
// to the ease, and starts again when a selection sets it to 0. A label needs 13 steps to appear in
// full, since 12 * 0.08 is 0.96.
void StepGearButtons(GearButtons& buttons, int slotSelected, bool bouncy) {
  for (int b = 0; b < kGearButtons; ++b) {
    GearButton& button = buttons[b];
    if (button.popTimer < 100) ++button.popTimer;
    button.popScale = bouncy ? ElasticEaseOutShortcut(0.75, 1, button.popTimer, 60) : 1;
    button.labelAlpha = Approach(button.labelAlpha, b == slotSelected ? 1 : 0, 0.08);
  }
}

std::string GearInspectText(const ContentRegistry& registry, int button, int item, const objPlayer* player,
                            bool western) {
  const ItemRecord* record = ItemGet(registry, item);
  if (!record) return {};
  std::string text = record->name;
  // Buttons up to 12 are the tools. One with damage in its record gets a damage line where the
  // switch yields a number, then its description; gear from 13 on shows its description alone.
  if (button <= 12) {
    if (record->damage > 0) {
      std::string damage;
      const double playerDamage = player ? PlayerDamage() : 0;
      switch (button) {
        case 8: damage = ShownNumber(0.3); break;
        case 9: damage = ShownNumber(playerDamage); break;
        // Worked out from the player's damage, not from the record: with 2 it reads 4 + 2 * 2 = 8,
        // and without a player 4.
        case 10: damage = ShownNumber(4 + 2 * playerDamage); break;
        case 12: damage = western ? "\u221e" : "INF"; break;
        case 2:
        case 5:
        // Wrath can raise the number but not lower it: damage 3 reads "4.50" at wrath 1.5 and
        // stays "3" at wrath 0 or without a player.
        case 6: damage = ShownNumber(record->damage * std::max(player ? player->wrath : 0.0, 1.0)); break;
        default: break;
      }
      text += "\n\n";
      if (!damage.empty()) text += damage + " " + Localize("uiAttackDamage") + "\n";
      text += StripLeadingBreaks(record->description);
    }
  } else {
    text += "\n\n" + record->description;
  }
  return text;
}

std::vector<GearCell> GearLineCells(int line, double x, double y) {
  std::vector<GearCell> cells;
  // The numbers must follow kButtonGear, which lists these panels row by row. For the seals,
  // column 1 of row 2 is button 19 + 2 * 3 + 1 = 26, centred at x - 40, y + 200.
  const auto grid = [&](int firstButton, int columns, int rows, double left) {
    // Walked column by column, numbered row by row.
    for (int col = 0; col < columns; ++col) {
      for (int row = 0; row < rows; ++row) {
        cells.push_back(
            {firstButton + row * columns + col, {x + left + kPitch * col, y + 40 + kPitch * row}});
      }
    }
  };
  switch (line) {
    case 0:
      // Centres the eleven tools on x: the sixth, button 7, lies on x itself and the outer two 400
      // to either side.
      for (int cell = 1; cell <= 11; ++cell) cells.push_back({cell + 1, {x + kPitch * (cell - 6), y}});
      break;
    case 1: grid(13, 2, 3, -40); break;
    case 2: grid(28, 5, 3, -144); break;
    case 3: grid(19, 3, 3, -120); break;
    default: break;
  }
  return cells;
}

void DrawGearLine(GearPanelContext& c, int line, double x, double y, std::vector<GearLabel>& labels) {
  // Without the button states, the selection or the use flag nothing is drawn. A null player or
  // registry is accepted: the first shows each cell as not owned, the second shows owned gear with
  // the unknown icon and no name.
  if (line < 0 || line > 3 || !c.buttons || !c.slotSelected || !c.useInput) return;
  const PanelLook& panel = kPanels[line];
  const bool western = IsFontWestern();
  const Vec2 titleAt = western ? panel.plainTitle : panel.outlinedTitle;
  labels.push_back(
      {Localize(panel.title), {x + titleAt.x, y + titleAt.y}, c.opacity, western ? 1.25 : 1, western});
  DrawBox(sprGearBox, panel.frame, x + panel.left, y + panel.top, x + panel.right, y + panel.bottom,
          c.opacity);

  for (const GearCell& cell : GearLineCells(line, x, y)) {
    // The optional is read without a test because GearLineCells hands out numbers from 2 to 42
    // only, and each of these has a gear. A new line of cells has to stay in that range.
    const Gear gear = *GearOfButton(cell.button);
    GearButton& button = (*c.buttons)[cell.button];
    const int item = GearCurrent(c.player, gear);
    const bool owned = item != kNoGear;
    const ItemRecord* record = owned && c.registry ? ItemGet(*c.registry, item) : nullptr;
    const double cx = cell.centre.x;
    const double cy = cell.centre.y;
    DrawGearCellBack(c.registry, gear, item, panel.frame, cx, cy, kHalfCell, c.opacity);
    const SpriteId icon = record ? record->sprite : sprUnknownItem;
    const double factor = owned ? 4 : 3;
    const double size = c.iconScale * factor * button.popScale;
    DrawSpriteExt(icon, 0, cx, cy - 4 - (owned ? 4 : 0), size, size, 0, colors::kWhite, c.opacity);
    if (record && button.labelAlpha > 0) {
      labels.push_back({record->name, western ? Vec2{cx + 4.5, cy + 16} : Vec2{cx, cy + 12},
                        button.labelAlpha, button.popScale, western});
    }

    // The pointer: with the mouse a hover selects and a click uses; otherwise a first tap selects and
    // a second tap on the same cell uses it.
    const bool inside = std::abs(c.pointer.x - cx) <= kHalfCell && std::abs(c.pointer.y - cy) <= kHalfCell;
    const auto select = [&] {
      *c.slotSelected = cell.button;
      if (owned) button.popTimer = 0;
      SoundPlay(sndDialogue, {.pitch = CosmeticRange(0.9, 1.1)});
    };
    if (c.keyboardMouse) {
      if (inside) {
        // Selects on the change alone; otherwise the sound and the pop would start again in each
        // frame the mouse rests on the cell.
        if (*c.slotSelected != cell.button) select();
        *c.useInput = c.pressed;
      }
    } else if (inside && c.pressed) {
      if (*c.slotSelected != cell.button) {
        select();
      } else {
        *c.useInput = true;
      }
    }

    // Tested after the pointer was handled, so a cell chosen in this frame is already framed in
    // it. The frame breathes with cursorAnim: at 0.5 it stands 4 outside the cell on each side.
    if (*c.slotSelected == cell.button) {
      const double grow = 8 * c.cursorAnim;
      DrawBox(sprLandCursor, 0, cx - kHalfCell - grow, cy - kHalfCell - grow, cx + kHalfCell + grow,
              cy + kHalfCell + grow, c.opacity);
    }
  }
}

// To be called once the panels are drawn, or later boxes and icons would cover the names. Labels
// that have faded to 0 are skipped, and the scale given is cut to 0.8 of itself.
void DrawGearLabels(const std::vector<GearLabel>& labels) {
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  for (const GearLabel& label : labels) {
    if (label.alpha <= 0) continue;
    // The sprite font has no capitals: the main font, outlined, in either style.
    SetFont(GetMainFont());
    DrawTextOutline(label.at.x, label.at.y, label.text, colors::kWhite, label.alpha, label.scale * 0.8,
                    label.scale * 0.8, 0);
  }
  DrawReset();
}

// --- The character screen's panels ----------------------------------------------------------------------

namespace {

// Box frame of each line of the character screen: tools, accessories, seals, artifacts.
constexpr int kNewLineFrame[4] = {0, 1, 3, 2};
constexpr int kNewLineFirstButton[4] = {2, 13, 19, 28};
constexpr int kNewLineColumns[4] = {4, 2, 3, 5};

struct NewBox {
  double left, top, right, bottom;
};

// Sets a margin of an eighth of the spacing around three rows. For the tools at a spacing of 80
// the box runs from x - 170 to x + 170 and from y - 10 to y + 250.
NewBox NewLineBox(int line, double x, double y, double s) {
  const double e = s / 8;
  switch (line) {
    case 0: return {x - 2 * s - e, y - e, x + 2 * s + e, y + 3 * s + e};
    case 1: return {x - s - e, y - e, x + s + e, y + 3 * s + e};
    case 2: return {x - 2 * s - e, y - e, x + s + e, y + 3 * s + e};
    case 3: return {x - 2 * s - e - 28, y - e, x + 2 * s + e + 36, y + 3 * s + e};
    default: return {0, 0, 0, 0};
  }
}

}  // namespace

// Tools are numbered down each column, the other lines along each row, as kButtonGear lists them.
// Column 3, row 1 of the tools is 2 + 3 * 3 + 1 = 12, the last tool; row 2 there would be 13, the
// backpack, and is skipped.
std::vector<GearCell> GearLineNewCells(int line, double x, double y, double s) {
  std::vector<GearCell> cells;
  if (line < 0 || line > 3) return cells;
  const int columns = kNewLineColumns[line];
  for (int col = 0; col < columns; ++col) {
    for (int row = 0; row < 3; ++row) {
      double cx = 0;
      int button = 0;
      switch (line) {
        case 0:
          // The tools run down the columns; the fourth column has two.
          if (col == 3 && row == 2) continue;
          button = kNewLineFirstButton[0] + col * 3 + row;
          cx = x + (col - 1.5) * s;
          break;
        case 1:
          button = kNewLineFirstButton[1] + row * columns + col;
          cx = x + (col - 0.5) * s;
          break;
        case 2:
          button = kNewLineFirstButton[2] + row * columns + col;
          // Three columns at -1.5, -0.5 and 0.5 spacings put the seals' middle half a spacing left
          // of x, which matches their box from -2 to +1.
          cx = x + (col - 1.5) * s;
          break;
        default:
          button = kNewLineFirstButton[3] + row * columns + col;
          // The five artifact columns stand 10 closer together than the spacing, 70 apart at a
          // spacing of 80.
          cx = x - 14 - 1.7 * s + col * (s - 10);
          break;
      }
      cells.push_back({button, {cx, y + (row + 0.5) * s}});
    }
  }
  return cells;
}

// Gives the edge that DrawGearLineNew returns, without drawing, so a caller can place things
// beforehand. The height has no part in it, hence the 0 for y.
double GearLineNewRight(int line, double x, double sep) {
  if (line < 0 || line > 3) return 0;
  return NewLineBox(line, x, 0, sep).right;
}

double DrawGearLineNew(GearLineNewContext& c, int line, double x, double y, double sep,
                       std::vector<GearLabel>& labels) {
  if (line < 0 || line > 3 || !c.slotSelected || !c.slotTouchOnce || !c.touchCD) return 0;
  const int frame = kNewLineFrame[line];
  const NewBox box = NewLineBox(line, x, y, sep);
  DrawBox(sprGearBox, frame, box.left, box.top, box.right, box.bottom, c.opacity);
  // The artifact cells are smaller because their columns are closer. At a spacing of 80 they are
  // about 68 wide in steps of 70; dividing by 2.25 would make them 71 wide, and they would
  // overlap.
  const double half = line == 3 ? sep / 2.35 : sep / 2.25;
  for (const GearCell& cell : GearLineNewCells(line, x, y, sep)) {
    const Gear gear = *GearOfButton(cell.button);
    const int item = GearCurrent(c.player, gear);
    const bool owned = item != kNoGear;
    const ItemRecord* record = owned && c.registry ? ItemGet(*c.registry, item) : nullptr;
    const double cx = cell.centre.x;
    const double cy = cell.centre.y;
    DrawGearCellBack(c.registry, gear, item, frame, cx, cy, half, c.opacity);
    const SpriteId icon = record ? record->sprite : sprUnknownItem;
    const double size = owned ? 4 : 3;
    DrawSpriteExt(icon, 0, cx, cy - (owned ? 8 : 4), size, size, 0, colors::kWhite, c.opacity);
    // Every owned cell names its item, at full size; the list draws at 0.8 of the scale it is given.
    if (record) labels.push_back({record->name, {cx, cy + 12}, c.opacity, 1 / 0.8, false});

    const bool inside = std::abs(c.pointer.x - cx) <= half && std::abs(c.pointer.y - cy) <= half;
    // A press counts only while touchCD is below 0 and the screen is not sliding. Taking it sets
    // touchCD to 10, so the same press cannot choose a second cell, in this line or in another
    // that shares the counter. Nothing here counts it down; that is left to the caller.
    if (inside && c.pressed && *c.touchCD < 0 && !c.sliding) {
      *c.slotSelected = cell.button;
      *c.slotTouchOnce = true;
      SoundPlay(sndDialogue, {.pitch = CosmeticRange(0.9, 1.1)});
      *c.touchCD = 10;
    }
    if (*c.slotSelected == cell.button) {
      const double grow = 8 * c.cursorAnim;
      DrawBox(sprLandCursor, 0, cx - half - grow, cy - half - grow, cx + half + grow, cy + half + grow,
              c.opacity);
    }
  }
  return box.right;
}
