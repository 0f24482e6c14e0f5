#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/reflection.h"
#include "menus/gear_panels.h"
#include "menus/land_offer.h"
#include "ui/par_menu.h"

class objExitButton;
class objPlayer;

// The player menu: the in-game menu with the tabs Gear, Items, Build, Buy Land and Config along a bar at
// the top of the screen. The Items tab hosts the inventory menu and the Build tab the build menu; the
// Buy Land tab lays out the purchase markers and moves a cursor from land to land; the Config tab hosts
// the settings page. Which tabs are offered depends on the room and on whether lands can be bought.
// The player opens it with the Menu input; it saves the game and the configuration when it closes.
class objPlayerMenu : public parMenu, public LandOfferHost {
 public:
  enum Tab { kGear = 0, kItems = 1, kBuild = 2, kBuyLand = 3, kConfig = 4, kTabs = 5 };
  // Five tabs in the island room while lands can be bought, four without Buy Land, three elsewhere.
  enum class Layout { Five, Four, Three };

  struct TabLook {
    std::string label;
    double iconScale = 0;
    double hover = 0;
    int flash = 0;
    double labelAlpha = 0;
    double pop = 0;
  };

  double opacity = 0;
  double darkenScreen = 0;
  int tabSelected = kItems;
  std::array<TabLook, kTabs> tab;
  double anim = 0;
  double scale = 1;
  double arrowAnim = 0;
  double attentionAnim = 0;
  Color attentionColor = colors::kWhite;
  double attentionAngle = 0;
  double moveInputCd = 0;
  double buildModeBlackBarOffset = 0;
  int slotSelected = 0;
  bool useInput = false;
  // The camera zoom factor this menu asks of the world camera.
  double zoomFactor = 1;
  // The Gear tab: its 43 buttons, and the item being inspected (kNoGear for none) with the button it
  // came from and the view's animation.
  GearButtons gearButton;
  int gearInspect = kNoGear;
  int gearInspectIndex = 0;
  double gearInspectAnim = 0;
  double gearInspectScale = 0;
  double gearInspectAlpha = 0;
  // The on-screen exit button, which closes the menu like the Menu input.
  Ref<objExitButton> exitButton;

  // The Buy Land cursor, in room pixels.
  double selectLandX = 0;
  double selectLandY = 0;
  double drawLandSelectionX = 0;
  double drawLandSelectionY = 0;
  double cursorAnim = 1;
  bool tapped = false;
  double tapX = 0;
  double tapY = 0;
  int dragIndex = -1;
  double cameraDragX = 0;
  double cameraDragY = 0;
  bool isLastInputDrag = false;
  // With the mouse: how far the view leans toward the pointer.
  double pointerLeanX = 0;
  double pointerLeanY = 0;

  void OnCreate() override;
  void OnCleanUp() override;
  void OnDestroy() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnDraw() override;
  void OnGui() override;
  void OnAlarm(int index) override;
  void OnGesture(const Gesture& gesture) override;

  // The tabs of the current layout, left to right.
  Layout CurrentLayout() const;
  std::vector<int> OfferedTabs() const;
  // Changes to `next`, as a shoulder input or a press on its icon does.
  void SelectTab(int next, bool byShoulder);
  // The screen centre of a tab's icon on the bar.
  Vec2 TabIconPosition(int index) const;
  // Whether a tab's icon calls for attention.
  bool Attention(int index) const;
  // Where the exit button stands.
  Vec2 CloseButtonPosition() const;
  // The point the world camera looks at while this menu wants one: the Buy Land cursor, or where a drag
  // took the camera.
  std::optional<Vec2> CameraPoint() const;

  bool PointerOverControls() const override;
  bool OfferViewOpen() const override;
  Instance& HostInstance() override { return *this; }

  TILLWICK_FIELDS(objPlayerMenu, parMenu, opacity, darkenScreen, tabSelected, anim, scale, moveInputCd,
                  buildModeBlackBarOffset, slotSelected, zoomFactor, selectLandX, selectLandY, tapped,
                  dragIndex, isLastInputDrag, gearInspect, gearInspectIndex, gearInspectAlpha)

 private:
  void HostMenus();
  void BuyLandStep();
  void ConfigStep();
  void GearAnimationStep();
  void GearTabStep();
  void DrawGearTab();
  // Whether Skills and Feats may leave the island room now.
  bool CanLeaveForSkills() const;
  void OpenSkillsOrFeats(std::string_view room);
  void MoveLandCursor(double x, double y, bool pause);
  void DrawTabBar();
  void TabBarPointer();
};

// The player menu, or null.
objPlayerMenu* ThePlayerMenu();

// Closes the player menu and the menus that stand in for it: the menu fades out, the hosted inventory
// and build menu are told to close, and the close sound plays.
void ClosePlayerMenu();

// The Menu input as the player reads it in play: it opens the menu when none is open, and closes an open
// player menu unless a hosted menu takes the input itself. Returns true when it opened or closed one.
bool PlayerMenuKey(objPlayer& player);

// The world camera's wishes while the player menu is open: its zoom factor (1 when no menu asks), and
// the point to follow.
double PlayerMenuZoomFactor();
std::optional<Vec2> PlayerMenuCameraPoint();
