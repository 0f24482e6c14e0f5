#pragma once

#include <array>
#include <optional>

#include "engine/base/math.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/reflection.h"
#include "menus/land_offer.h"

// The button bar at the top right of the play screen: a red toggle that slides the row open and shut,
// and settings, attributes (the character screen), buy land, bag and build. Build, bag and the toggle
// always show; the three orange buttons fade in between them and the toggle while the row is open. The
// coin counter of the HUD rides along left of the build button. The same object runs the buy-land
// mode: a wider view over the island with a purchase marker on every land for sale, a cursor moved by
// taps, drags, the pointer or the direction inputs, and a confirm bar at the top with Buy and Back.
//
// It is created on every platform (the mouse is the first finger), lives across rooms and is destroyed
// only on the way out to the input-select room.
class objMobileGameOptionBtnContrl : public Instance, public LandOfferHost {
 public:
  // A rectangle of GUI pixels, borders included; empty when right < left.
  struct Rect {
    double left = 0;
    double top = 0;
    double right = -1;
    double bottom = -1;
    bool Contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
  };

  enum Kind { kBuild = 0, kBag = 1, kBuyLand = 2, kAttributes = 3, kSettings = 4, kToggle = 5 };

  struct Button {
    double barX = 0;
    double barY = 40;
    int barKind = kToggle;
    double barScale = 0.9;
    bool barExpanded = false;
    bool barPressed = false;
    bool barMoving = false;
    double barSlide = 0;
    double barRestX = 0;
    double barShiftedX = 0;
    double barFromX = 0;
    double barToX = 0;
    double barDeltaX = 0;
    double barDuration = 0.5;
    double barStartTime = 0;
    double barAlpha = 0;
  };

  // In list order: toggle, settings, attributes, buy land, bag, build.
  std::array<Button, 6> btnList;
  bool bDraw = false;
  bool bInDungeons = false;
  bool bBuildModeOrBuyLandMode = false;
  bool bStartPropertyMode = false;
  double coinNumPosX = 0;
  double coinNumPosY = 40;
  // The row's opacity under a cutscene's black bars, as last drawn.
  double coverFade = 1;
  // The zoom factor the world camera takes while `bBuildModeOrBuyLandMode` is set.
  double zoomFactor = 1;

  // The buy-land mode.
  bool bStartBuyLandMode = false;
  bool buyLandMode_Btn_Cancel = false;
  int buyLandMode_BtnCheckCd = 0;
  double selectLandX = 0;
  double selectLandY = 0;
  double drawLandSelectionX = 0;
  double drawLandSelectionY = 0;
  double cursorAnim = 0;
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
  int moveInputCd = 0;

  void OnCreate() override;
  void OnCleanUp() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnDraw() override;
  void OnGui() override;
  void OnAlarm(int index) override;
  void OnGesture(const Gesture& gesture) override;

  // One button: paints it, advances its slide, starts its slide open or shut, tests this frame's press.
  void draw(const Button& button) const;
  void openUpdate(Button& button);
  void setOpen(Button& button);
  void checkTouch(Button& button);
  // The button's hit box in GUI pixels; empty for the orange buttons while the row is shut.
  Rect ButtonBox(const Button& button) const;

  // Opens the attribute panel in the next step, as the attributes button does (a tap on the portrait).
  void OpenAttributesSoon();
  // Turns the buy-land mode on, as the buy-land button does where lands can be bought.
  void EnterBuyLandMode();
  // The GUI boxes of the confirm bar's Buy and Back buttons.
  Rect ConfirmButtonBox() const;
  Rect BackButtonBox() const;
  // The point the camera follows while the mode is on.
  Vec2 CameraPoint() const;

  bool IsBar() const override { return true; }
  bool PointerOverControls() const override;
  bool OfferViewOpen() const override { return bStartBuyLandMode; }
  Instance& HostInstance() override { return *this; }

  TILLWICK_FIELDS(objMobileGameOptionBtnContrl, Instance, bDraw, bInDungeons, bBuildModeOrBuyLandMode,
                  bStartPropertyMode, coinNumPosX, coinNumPosY, zoomFactor, bStartBuyLandMode,
                  buyLandMode_Btn_Cancel, buyLandMode_BtnCheckCd, selectLandX, selectLandY, tapped, dragIndex,
                  isLastInputDrag, moveInputCd)

 private:
  void Layout();
  void ModeUpkeep(bool& endStep);
  void BuyLandStep();
  void LeaveBuyLandMode();
  void PressButton(Button& button);
  void SelectLandAt(double x, double y, bool pause);
  void ConfirmBarPress();
  void DrawConfirmBar() const;
};

// The bar, or null.
objMobileGameOptionBtnContrl* TheGameOptionBar();

// Whether the bar's buttons and the coin counter may show and take presses: not while any screen they
// lead to (or any other menu) is up, nor in the skill, feat and loading rooms.
bool isCanMobileGameOptionMenuDraw();

// What the world camera takes of the bar: its zoom factor (1 unless the bar runs the build or buy-land
// view) and, in the buy-land mode, the point to look at.
double GameOptionBarZoomFactor();
std::optional<Vec2> GameOptionBarCameraPoint();

// Creates the bar in the island room when there is none and no screen transition runs.
void EnsureGameOptionBar();
// Removes the bar on the way out of play to the input-select room.
void DestroyGameOptionBar();
