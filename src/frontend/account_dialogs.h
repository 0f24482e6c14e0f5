#pragma once

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// The publisher account once signed in: the title's account button and its sign-out dialog, the title's
// sign-out watch, the game room's signed-out notice, and the tips board. Every way out of the account
// ends in the login room.

class objRellamUserBtn : public Instance {
 public:
  void OnStep() override;
  void OnGui() override;
  TILLWICK_FIELDS(objRellamUserBtn, Instance)
};

class objZeploLogoutDialog : public Instance {
 public:
  bool kill = false;
  bool bLogoutSuccess = false;
  double opacity = 1;

  void OnStep() override;
  void OnGui() override;
  void OnDestroy() override;
  TILLWICK_FIELDS(objZeploLogoutDialog, Instance, kill, bLogoutSuccess, opacity)
};

// Sends the title back to the login room as soon as the account has signed out, whatever is open.
class objZeploUserCenterControl : public Instance {
 public:
  void OnBeginStep() override;
  TILLWICK_FIELDS(objZeploUserCenterControl, Instance)
};

// Shown in the game room once the account is no longer signed in; OK leads to the login room. The
// game is saved as the notice opens, so the sign-out loses nothing.
class objZeploLogoutAlarmDialog : public Instance {
 public:
  bool kill = false;
  double opacity = 1;

  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;
  void OnDestroy() override;
  TILLWICK_FIELDS(objZeploLogoutAlarmDialog, Instance, kill, opacity)
};

// A board with a tip of play, drawn where the room placed it; it takes no input.
class objTipsControl : public Instance {
 public:
  int tip = 0;
  void OnCreate() override;
  void OnGui() override;
  TILLWICK_FIELDS(objTipsControl, Instance, tip)
};

// The world controller's test, every step: in the game room on a platform with an account sign-in, a
// signed-out account raises the notice. True while a notice exists.
bool SignedOutNoticeStep();
bool SignedOutNoticeOpen();
