#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "inventory/holdings.h"

class objPlayer;

// The heads-up display of the world: the player's portrait with its experience ring and level badge,
// the health and energy bars, the coins, and the toolbar row at the bottom centre. The layout is worked
// out apart from the drawing so that it can be checked at any GUI size.

// A rectangle in GUI pixels, corners included on the top left only.
struct HudRect {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
};

// Where everything of the status panel and the toolbar goes on a GUI of the given size.
struct HudLayout {
  // The portrait's anchor and its centre, and the radii of its rims and experience band.
  Vec2 anchor;
  Vec2 portrait;
  double rimRadius = 0;
  double ringRadius = 0;
  double innerRadius = 0;
  // The top left of the level badge, and of the fills of the two bars.
  Vec2 levelBadge;
  Vec2 health;
  Vec2 energy;
  // The right end of the coin count.
  Vec2 coinsRight;
  // The toolbar cells in toolbar order, and the plate behind them.
  std::vector<HudRect> toolbarCells;
  HudRect toolbarPlate;
  int toolbarColumns = 0;
};

inline constexpr double kHudHealthLength = 180;
inline constexpr double kHudEnergyLength = 184;
inline constexpr double kHudBarHeight = 20;
// A toolbar cell is 24 units of a plate drawn at 3, seven to a line.
inline constexpr double kHudToolbarCell = 72;
inline constexpr int kHudToolbarLine = 7;

// `safeLeft` and `safeRight` are the screen's safe-area insets in GUI pixels.
HudLayout LayoutHud(double guiWidth, double guiHeight, int toolbarEntries, double safeLeft = 0,
                    double safeRight = 0);

// The health fill: the 2-pixel line when empty, 182 pixels when full.
double HealthFillWidth(double hp, double hpMax);
// A share of the energy bar; nothing for a share below 0, the whole bar at most.
double EnergyFillWidth(double value, double energyMax);

// The width of the food preview under the energy bar: the energy that eating `foodEnergy` would bring
// the bar to, from the pending refill when there is one, at most the maximum, less 3; nothing when the
// food brings none or the target is 3 or less.
double FoodPreviewWidth(double energy, double eat, double energyMax, double foodEnergy);

// The item whose energy the preview shows, kNoItem for none: the bag slot picked on the player menu's
// Items tab; else, on the first of the vault's, the shared chest's and the market's screens that is
// open, the bag slot picked there or the item of the store slot picked. `bag` is the usable bag.
int FoodPreviewItem(std::span<const InventorySlot> bag);

// Whether a screen that covers the corner is open (the inventory, the wardrobe, the layout editor, the
// skill and feats windows, the attribute panel, the bar's buy-land mode, the museum's socket picker):
// then the status panel gives way to it.
bool HudStatusPanelHidden();

// A press of the first finger (or the mouse) on the portrait while no menu is open opens the attribute
// panel in the next step, as the bar's attributes button does.
void HudPortraitTap(const HudLayout& layout);

// The clock of a single-island or speed run at the bottom right, in those modes only.
void DrawSpeedRunClock();

// The scale of the level number on its badge: one digit large, two smaller so that they fit.
double LevelNumberScale(int level);

// The cell framed as held: the selection, the first entry when the selection is stale, -1 when there are
// no entries.
int HudSelectedCell(int toolSelected, int entries);

// The count under a toolbar entry: "x" and the number held for materials and consumables, the arrows
// left under a bow unless a quiver makes them endless, nothing for other gear. `empty` marks a count of
// 0, shown in red.
struct ToolbarCount {
  std::string text;
  bool empty = false;
};
ToolbarCount ToolbarCountFor(int item, bool quiverWorn);

// Past seven entries the toolbar folds down to the line of the held entry, one row high: the other
// lines' cells shrink to nothing where they stand. The folder button sits at the plate's lower right.
void FoldToolbar(HudLayout& layout, int toolSelected);
HudRect ToolbarFolderButton(const HudLayout& layout);

// What the toolbar knows between frames: the fold, and whether the pointer is over it, where the player
// does not swing. The fold starts open in every room.
struct HudToolbarState {
  bool folded = false;
  bool hoverActive = false;
  // The plate of the last frame, for the touch mask and the hover test.
  HudRect plate;
  bool hasPlate = false;
};
HudToolbarState& TheHudToolbar();

// The toolbar's input, once a step before the player acts: a click or tap on an entry holds it, one on
// the folder button folds or unfolds. True when the pointer is over the toolbar.
bool HudToolbarStep(objPlayer& player);
// While a cutscene runs or an item pop-up is shown the toolbar is neither drawn nor takes clicks.
bool HudToolbarHidden();
// Whether the pointer is over last frame's toolbar plate; presses there belong to the toolbar.
bool PointerOverHudToolbar();

// Draws the status panel and coins of `player` on the GUI layer, and its toolbar unless a cutscene hides
// it. `toolbarAlpha` fades the toolbar while a menu is up.
void DrawHud(const objPlayer& player, bool showToolbar, double toolbarAlpha = 1);
// The toolbar alone, for the bag to show it over its own backdrop.
void DrawHudToolbar(const objPlayer& player, double toolbarAlpha);
