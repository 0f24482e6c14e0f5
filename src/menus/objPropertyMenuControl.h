#pragma once

#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/reflection.h"
#include "menus/gear_panels.h"

// The character screen: a full-screen view of the player's character and progress, opened by the
// button bar's attributes button or a tap on the HUD portrait. The main page shows the player figure
// with the way to the wardrobe, the four equipment categories, the Skills and Feats buttons with their
// bars and counters, and the treasure and land counters. A category page shows that category's gear
// panel, where a tapped item is shown large with its description. The experience bar with the level is
// shown on both pages. Taps are the first touch, which is the mouse on desktops; a tap outside the
// panels closes the screen, and so does the exit button in the top-left corner or the Menu input (on a
// category page they go back). While it exists a menu counts as open and the button bar is hidden.
class objExitButton;

class objPropertyMenuControl : public Instance {
 public:
  // -1 the main page, 0 tools, 1 accessories, 2 seals, 3 artifacts.
  int equipEleSelect = -1;
  int slotSelected = -1;
  bool slotTouchOnce = false;
  double touchCD = -1;
  Ref<objExitButton> exitButton;
  GearButtons gearButton{};
  int gearInspect = kNoGear;
  int gearInspectIndex = -1;
  double gearInspectAnim = 0;
  double gearInspectScale = 0;
  double gearInspectAlpha = 0;
  bool bInDungeons = false;
  bool canNotLeave = false;
  bool bTransition = false;
  bool startClose = false;
  double attentionAnim = 0;
  double attentionAngle = 0;
  double cursorAnim = 1;
  double fireHeadAnim = 0;
  // The panel slides aside while an item is inspected, and back when the inspection ends.
  bool gearInspectDetails_startMove = false;
  double gearInspectDetails_startTime = 0;
  double gearInspectDetails_startX = 0;
  double gearInspectDetails_targetX = 0;
  double gearInspectDetails_moveDistance = 0;
  double gearInspectDetails_offsetX = 0;
  double gearInspectDetails_alpha = 1;

  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnGui() override;

  static constexpr int kWardrobeAlarm = 0;
  static constexpr int kSkillsAlarm = 1;
  static constexpr int kFeatsAlarm = 2;
  static constexpr int kCloseAlarm = 3;

  struct Box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Holds(double px, double py) const { return px >= x1 && px <= x2 && py >= y1 && py <= y2; }
  };
  struct Layout {
    Box wardrobePanel, wardrobeButton, listPanel, skills, feats, equip, back;
    // The category buttons on the main page and on a category page.
    Box category[4];
    Box categorySide[4];
    double panelScale = 1;
  };
  static Layout Measure(double guiWidth, double guiHeight);

  // The panel's anchor at rest: 300 pixels left of the equipment background's right edge.
  static double GearEquipPosX(const Layout& l) { return l.equip.x2 - 300; }

  TILLWICK_FIELDS(objPropertyMenuControl, Instance, equipEleSelect, slotSelected, touchCD, gearInspect,
                  bInDungeons, canNotLeave, bTransition, startClose, gearInspectDetails_startMove,
                  gearInspectDetails_offsetX, gearInspectDetails_alpha)

 private:
  void EndInspect();
  // The Menu input, or the exit button: back from an inspection or a category page, else close.
  void GoBack();
  void StartSlide(double from, double to);
  void StepSlide();
  bool WardrobeOpen() const;
  void DrawMainPage(const Layout& l);
  void DrawCategoryPage(const Layout& l);
  void DrawXpBar();
};
