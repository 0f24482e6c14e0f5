/*
 * Keeps three things in step for the host's permission screen: the tick images of each row, the
 * screen's own status fields and the permission flags in the session globals. OnCreate lays the
 * rows out from one table, and OnNodeClick compares the clicked name with the same table, so a
 * click finds its row by name and passes through SetRow. The two lobby buttons fire the canvas's
 * destroy event first and then open the next screen.
 */
#include "frontend/muti_create_room.h"

#include <array>
#include <string>

#include "assets/art/ui.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "frontend/lobby_look.h"
#include "frontend/main_menu.h"
#include "frontend/muti_save_select.h"
#include "net/session/session_globals.h"

TILLWICK_KIND(uiMutiCreateRoom, {.parent = "uiManager"});

namespace {

// label, yes and no are node names, used to find the nodes again; the matching Key fields are the
// localization keys of the texts shown.
struct PermissionRow {
  const char* label;
  const char* labelKey;
  const char* yes;
  const char* yesKey;
  const char* no;
  const char* noKey;
};

// The order of the rows counts: PermissionOf and SetRow pick by index, 0 for building, 1 for
// buying islands and anything else for the storehouse. The loops run to a literal 3, so a new row
// needs changes there as well.
constexpr std::array<PermissionRow, 3> kRows{{
    {"eleTitleTextBuilding", "uiMutiCRBuilding", "eleTitleBuildingCb", "uiMutiCRBuildingEnable",
     "eleTitleBuildingCbNo", "uiMutiCRBuildingDisenable"},
    {"eleTitleTextBuyIsland", "uiMutiCRBuyIsland", "eleTitleBuyIslandCb", "uiMutiCRBuyIslandEnable",
     "eleTitleBuyIslandCbNo", "uiMutiCRBuyIslandDisenable"},
    {"eleTitleTextUseStorehouse", "uiMutiCRUseStorehouse", "eleTitleUseStorehouseCb",
     "uiMutiCRUseStorehouseEnable", "eleTitleUseStorehouseCbNo", "uiMutiCRUseStorehouseDisenable"},
}};

constexpr double kRowPitch = 70;
constexpr double kBoxScale = 3;
constexpr double kTextScale = 1.5;

// Returns a reference into the session, so that callers assign the permission through it.
bool& PermissionOf(int row) {
  SessionGlobals& session = TheSession();
  return row == 0   ? session.ClientCanBuilding
         : row == 1 ? session.ClientCanBuyIsland
                    : session.ClientCanUseRepository;
}

// Skips nodes that are marked destroyed but still listed, and gives null when no live node has the
// name.
uiNode* FindNamed(const uiManager& menu, const std::string& name) {
  for (uiNode* node : menu.LiveNodes())
    if (!node->destroyed && node->name == name) return node;
  return nullptr;
}

}  // namespace

void uiMutiCreateRoom::OnCreate() {
  uiManager::OnCreate();
  destroyBehavior = UiDestroyBehavior::FadeAndShrink;
  bDrawBG = true;
  // These values, the session flags and the images given to the boxes below must agree: all three
  // rows start as allowed.
  cbBuildingStatus = cbBuyIslandStatus = cbUseStorehouseStatus = 1;
  for (int row = 0; row < 3; ++row) PermissionOf(row) = true;

  LobbyCanvasAndTitle(*this, canvas_, 1, Localize("uiMutiCreateRoomTitle"));

  for (int row = 0; row < 3; ++row) {
    const PermissionRow& names = kRows[row];
    // Gives -70, 0 and 70, so the middle row lies on the centre of the canvas.
    const double dy = (row - 1) * kRowPitch;
    const UiPlace centre{.parent = canvas_,
                         .horzJustify = UiJustify::Center,
                         .vertJustify = UiJustify::Center,
                         .vertOffset = dy};
    UiPlace place = centre;
    place.name = std::string("dot") + names.label;
    place.horzOffset = -372;
    place.xscale = place.yscale = kBoxScale;
    UIAddSpriteNode(*this, place, sprMainMenuCreateRoomDot, 0, false);
    uiNode* label = UIAddTextNode(*this,
                                  {.parent = canvas_,
                                   .name = names.label,
                                   .vertJustify = UiJustify::Center,
                                   .vertOffset = dy,
                                   .xscale = kTextScale,
                                   .yscale = kTextScale},
                                  Localize(names.labelKey), 300, 24);
    // Left-aligned from just right of the mark, on every width of screen.
    label->horzJustify = UiJustify::Center;
    // The width is known only once the text node exists, so the offset is set afterwards. A label
    // 100 wide gets -345 + 75 = -270, which keeps its left edge at -345.
    label->horzOffset = -345 + label->width * kTextScale / 2;
    for (const bool yes : {true, false}) {
      place = centre;
      place.name = yes ? names.yes : names.no;
      place.horzOffset = yes ? -70 : 160;
      place.xscale = place.yscale = kBoxScale;
      uiNode* box = UIAddSpriteNode(*this, place, sprMainMenuCheckBox, yes ? 1 : 0, true);
      box->bounceOnHover = false;
      uiNode* text = UIAddTextNode(*this,
                                   {.parent = canvas_,
                                    .name = place.name + "Text",
                                    .horzJustify = UiJustify::Center,
                                    .vertJustify = UiJustify::Center,
                                    .vertOffset = dy,
                                    .xscale = kTextScale,
                                    .yscale = kTextScale},
                                   Localize(yes ? names.yesKey : names.noKey), 200, 24);
      // The text starts 34 right of its box's centre: beside the yes box at -70, a text 100 wide
      // gets -70 + 34 + 75 = 39.
      text->horzOffset = place.horzOffset + 34 + text->width * kTextScale / 2;
    }
  }
  LobbyButton(*this, canvas_, "backBtn", sprMainMenuBack2, -150, -40, Localize("uiCustomEidtBtnBack"), 1.8);
  LobbyButton(*this, canvas_, "createRoomBtn", sprMainMenuCreateRoom2, 150, -40, Localize("uiMutiCreateRoom"),
              1.8);
  UINodePresetZoomIn(*canvas_);
}

void uiMutiCreateRoom::OnStep() {
  uiManager::OnStep();
  LobbyDesktopClick(*this);
}

void uiMutiCreateRoom::OnGui() {
  // Drawn before the base draws the nodes, so that it lies behind them.
  if (bDrawBG) DrawLobbyBackdrop(true);
  uiManager::OnGui();
}

// Both boxes are set from the one value, so a row never shows two ticks, and a click on the box
// already ticked changes nothing. A box that is not found is skipped, while the status field and
// the session flag are still written.
void uiMutiCreateRoom::SetRow(int row, bool allowed) {
  const PermissionRow& names = kRows[row];
  if (uiNode* yes = FindNamed(*this, names.yes)) yes->imageIndex = allowed ? 1 : 0;
  if (uiNode* no = FindNamed(*this, names.no)) no->imageIndex = allowed ? 0 : 1;
  (row == 0 ? cbBuildingStatus : row == 1 ? cbBuyIslandStatus : cbUseStorehouseStatus) = allowed ? 1 : 0;
  PermissionOf(row) = allowed;
}

void uiMutiCreateRoom::OnNodeClick() {
  if (kill) return;
  for (int row = 0; row < 3; ++row) {
    if (eventNodeName == kRows[row].yes) SetRow(row, true);
    if (eventNodeName == kRows[row].no) SetRow(row, false);
  }
  if (eventNodeName == "backBtn") {
    UIFireManagerEvent(this, "destroy", canvas_);
    ChangeToCreateOrJoinRoom(false);
  } else if (eventNodeName == "createRoomBtn") {
    UIFireManagerEvent(this, "destroy", canvas_);
    // Created without a mode, the list keeps fromJoinRoom at false and so works as the host's
    // list.
    Create<uiMutiSaveSelect>(0, 0, LobbyFrontDepth());
  }
}
