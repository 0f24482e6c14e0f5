#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "content/gear.h"
#include "engine/base/math.h"

class ContentRegistry;
class objPlayer;

// The gear cells of the player menu's Gear tab. There are 43 buttons: 0 Skills, 1 Feats, and 2 to 42
// one gear category each, laid out in four panels (tools, accessories, artifacts, seals). Each button
// keeps the item it showed when the menu opened and a little pop animation of its own; the panels
// themselves draw from the live gear every frame.

inline constexpr int kGearButtons = 43;
inline constexpr int kNoGear = -4;

struct GearButton {
  // The category's current item when the menu opened; kNoGear for Skills, Feats and empty categories.
  int item = kNoGear;
  double popScale = 0;
  double labelAlpha = 0;
  // Frames since the pop last restarted.
  int popTimer = 0;
};
using GearButtons = std::array<GearButton, kGearButtons>;

// The category of buttons 2 to 42; none for Skills and Feats.
std::optional<Gear> GearOfButton(int button);
// The button reached from `button` by a direction step: 0 up, 1 down, 2 left, 3 right.
enum class GearStep { Up, Down, Left, Right };
int GearNeighbour(int button, GearStep step);

// The player's current item of a category, kNoGear when none (or no player).
int GearCurrent(const objPlayer* player, Gear category);
// The 1-based rank of `item` in its category's tiers; 0 when it is not among them.
int GearTier(const ContentRegistry& registry, int item, Gear category);

// Takes each category's current item, as the menu does when it opens.
void CaptureGearButtons(GearButtons& buttons, const objPlayer* player);
// The per-frame upkeep: pop timers, the elastic pop and the name labels fading toward the selection.
void StepGearButtons(GearButtons& buttons, int slotSelected, bool bouncy);

// The inspection text of a button's item: its name, for tools their attack line, and the description.
std::string GearInspectText(const ContentRegistry& registry, int button, int item, const objPlayer* player,
                            bool western);

// What a panel needs of the menu that draws it, and what it reports back.
struct GearPanelContext {
  GearButtons* buttons = nullptr;
  int* slotSelected = nullptr;
  bool* useInput = nullptr;
  const objPlayer* player = nullptr;
  const ContentRegistry* registry = nullptr;
  double opacity = 1;
  // Half the tab's animated scale: the icons' size factor.
  double iconScale = 1;
  double cursorAnim = 1;
  bool keyboardMouse = true;
  // The first pointer in GUI pixels, and whether it went down this frame.
  Vec2 pointer;
  bool pressed = false;
};

// A panel's texts, drawn after every panel so that they lie above all boxes, icons and cursors.
struct GearLabel {
  std::string text;
  Vec2 at;
  double alpha = 1;
  double scale = 1;
  bool western = true;
};

// The cell centres of a panel line (0 tools, 1 accessories, 2 artifacts, 3 seals) anchored at (x, y),
// in walking order, with their buttons. Empty for another line.
struct GearCell {
  int button = 0;
  Vec2 centre;
};
std::vector<GearCell> GearLineCells(int line, double x, double y);

// Draws panel `line` at (x, y) and takes the pointer on its cells; adds the panel's texts to `labels`.
void DrawGearLine(GearPanelContext& context, int line, double x, double y, std::vector<GearLabel>& labels);
// Draws the collected texts.
void DrawGearLabels(const std::vector<GearLabel>& labels);

// The character screen's panels: one panel at a time, lines 0 tools (four columns of three, the last
// position empty), 1 accessories, 2 seals, 3 artifacts, at a pitch of `sep`. Only the first finger's new
// press counts, and only while the screen's tap lock is below 0 and the panel is not sliding.
struct GearLineNewContext {
  int* slotSelected = nullptr;
  bool* slotTouchOnce = nullptr;
  double* touchCD = nullptr;
  bool sliding = false;
  double cursorAnim = 1;
  double opacity = 1;
  const objPlayer* player = nullptr;
  const ContentRegistry* registry = nullptr;
  Vec2 pointer;
  bool pressed = false;
};
// The cells of a line anchored at (x, y), walked column by column; empty for another line.
std::vector<GearCell> GearLineNewCells(int line, double x, double y, double sep);
// The x of the panel box's right edge; 0 for a line outside 0 to 3.
double GearLineNewRight(int line, double x, double sep);
// Draws the panel, takes a tap on its cells and returns its right edge (0 for another line).
double DrawGearLineNew(GearLineNewContext& context, int line, double x, double y, double sep,
                       std::vector<GearLabel>& labels);
