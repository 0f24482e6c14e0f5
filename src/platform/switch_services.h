#pragma once

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

class Input;

// The Switch's own start-up and controller binding: it opens the preselected user, sizes the screen,
// and decides which pad drives the game, through the console's controller screen where several could.

struct SwitchGlobals {
  // The bound pad's kind: 1 the console held in the hands, 2 a pro pad, 4 a two-piece pad; -1 unbound.
  int GAMEPAD_TYPE = -1;
  bool switchGamepadAssigned = false;
  // The input poll looks for a pad with input.
  bool switchGamepadPoll = false;
  int SWITCH_PLAYER_ID = 0;
  // The controller screen gave up after failing again and again (see SwitchControllerModeSelect).
  bool switchAppletGaveUp = false;
  TILLWICK_FIELDS(SwitchGlobals, NoFields, GAMEPAD_TYPE, switchGamepadAssigned, switchGamepadPoll,
                  SWITCH_PLAYER_ID, switchAppletGaveUp)
};
SwitchGlobals& TheSwitch();

// The controller screen is shown at most this many times in a row; a console that keeps refusing it
// leaves the pad unbound and the search on, so that the first pad used is taken.
inline constexpr int kSwitchAppletAttempts = 5;

// Start-up on the Switch: the system controller, then SwitchInit.
void SwitchStartUp();
void SwitchInit();
void SwitchOpenAccount();
void SwitchInitGraphics();
void SwitchInitControls();
void SwitchControllerModeSelect();
void SwitchControllerBind(int pad);
// The search for a pad with input; true when it showed the controller screen, and the caller then
// skips the rest of its poll for the frame.
bool SwitchControllerPoll(const Input& devices);
// True exactly on a Switch held in the hands.
bool IsSwitchHandheldMode();
// The GUI takes the display's size again.
void SetResolution();

class SwitchSystemControl : public Instance {
 public:
  int ignoreEventsTimer = 1;
  int ignoreEventsDuration = 2;

  void OnCreate() override;
  void OnEndStep() override;
  void OnAlarm(int index) override;
  void OnAsync(const AsyncEvent& event) override;

  TILLWICK_FIELDS(SwitchSystemControl, Instance, ignoreEventsTimer, ignoreEventsDuration)
};
