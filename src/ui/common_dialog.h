#pragma once

#include <functional>
#include <string>

#include "engine/runtime/reflection.h"
#include "ui/anim_ease.h"

// The modal message box of the mobile screens: a title, a text, and OK alone or OK and Cancel. The
// opener sets the type and the texts right after creating it and reads which button was taken; the
// box closes itself 10 frames after a click. Types 2 and 3 save and go back to the title instead, 3
// after sending the partner of a two-player game home.
class objCommonDialog : public objAnimEase {
 public:
  // 0 OK alone; 1 OK and Cancel; 2 OK saves and returns to the title; 3 as 2 after the partner leaves.
  int btnType = 0;
  std::string dialogText;
  std::string dialogTitle;
  std::string btnOkText;
  std::string btnCancelText;
  // OK on the right and Cancel on the left; read once, when the buttons are placed at creation.
  bool isFlipYesAndNo = true;
  bool isOkClicked = false;
  bool isCancelClicked = false;

  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnGui() override;

  void Reset() { isOkClicked = isCancelClicked = false; }

  TILLWICK_FIELDS(objCommonDialog, objAnimEase, btnType, dialogText, dialogTitle, btnOkText, btnCancelText,
                  isFlipYesAndNo, isOkClicked, isCancelClicked)

 private:
  double bgX_ = 0;
  double bgY_ = 0;
  double titleY_ = 0;
  double dividerY_ = 0;
  double okX_ = 0;
  double cancelX_ = 0;
  double buttonY_ = 0;
  // OK has started saving and leaving; no click can cut that short or start it twice.
  bool leaving_ = false;
  // Past its first step: the pad's presses answer it from then on.
  bool padArmed_ = false;
};

// What OK of types 2 and 3 hands over to the save, the two-player session and the room change. Each is
// connected by its owner; a chain that meets an empty step logs it and stops there.
struct CommonDialogExits {
  // Sends the partner home before the host leaves.
  std::function<void()> forceToLeave;
  // Leaves the two-player room.
  std::function<void()> exitRoom;
  // Drops the shared chest, saves settings and game, marks the exit and goes to the input-select room
  // through a transition made at (x, y, depth).
  std::function<void(double x, double y, double depth)> saveAndReturn;
};
CommonDialogExits& TheCommonDialogExits();
// True while a dialog is open, which other screens treat as modal.
bool CommonDialogOpen();
