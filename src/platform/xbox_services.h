#pragma once

#include <map>

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

class ConsoleFileCache;
class Input;

// The Xbox One's own services: a console user signs in before the game starts (objXboxOneLogin), and a
// system controller then watches for that user signing out, the active pad being lost or taken over,
// constrained mode and suspension. Rich presence tells the console what the player is doing.

struct XboxGlobals {
  int xboxOneUserId = -1;
  bool xboxOneGamepadPoll = false;
  // 0 none; 1 menu, 2 classic, 3 hard, 4 single island, 5 speed run.
  int xboxOneRichPresence = 0;
  TILLWICK_FIELDS(XboxGlobals, NoFields, xboxOneUserId, xboxOneGamepadPoll, xboxOneRichPresence)
};
XboxGlobals& TheXbox();

// Feat number to achievement number.
const std::map<int, int>& XboxOneAchievementMap();

// Start-up on this console: the suspend guard, then XboxOneInit.
void XboxOneStartUp();
void XboxOneInit();
void XboxOneControllerPoll(const Input& devices);
void XboxOneSetRichPresence(int value);
// The rich presence of the game room's mode, when the game room starts.
void XboxOnePresenceForGame();
// The main menu's profile switch: the user is let go and the sign-in room opens.
void XboxOneProfileSwitch();
// The console file cache that the sign-in fills; made on first use.
ConsoleFileCache& XboxFileCache();
bool XboxFileCacheExists();

class XboxOneSystemControl : public Instance {
 public:
  int userSignOutHandler = 0;
  bool waitingToSuspend = false;
  bool constrained = false;

  void OnCreate() override;
  void OnStep() override;
  void OnAsync(const AsyncEvent& event) override;
  void OnUserEvent(int number) override;

  TILLWICK_FIELDS(XboxOneSystemControl, Instance, userSignOutHandler, waitingToSuspend, constrained)
};

// Answers suspend requests before the system controller exists.
class XboxOneSuspendControl : public Instance {
 public:
  void OnCreate() override;
  void OnStep() override;
  TILLWICK_FIELDS(XboxOneSuspendControl, Instance)
};
