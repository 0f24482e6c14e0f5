/*
 * Brings the Switch edition up and keeps one pad bound to the game. Start-up opens the user, sizes
 * the GUI and counts the connected pads: none leads to the controller screen, one is bound at
 * once, and several turn on the search that SwitchControllerPoll runs. Later connects and losses
 * reach SwitchSystemControl as system events, which arm alarm 1, and that alarm shows the screen.
 * The bound pad is kept in GameInput().gamepadIndex and the flags in TheSwitch(), which all these
 * paths share.
 */
#include "platform/switch_services.h"

#include <algorithm>

#include "core/platform.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/input/input.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "platform/console_sdk.h"
#include "world/world_control.h"

TILLWICK_KIND(SwitchSystemControl, {.persistent = true});

SwitchGlobals& TheSwitch() {
  static SwitchGlobals globals;
  return globals;
}
TILLWICK_GLOBALS(SwitchGlobals, TheSwitch());

namespace {

SwitchSystemControl* Control() {
  return Cast<SwitchSystemControl>(TheWorld().Nth(KindOf<SwitchSystemControl>(), 0));
}

int ConnectedPads(const Input& devices) {
  int count = 0;
  for (int slot = 0; slot < pad::kSlots; ++slot) count += devices.PadConnected(slot) ? 1 : 0;
  return count;
}

bool PadUsed(const Input& devices, int slot) {
  for (int button = pad::kFirstButton; button < pad::kFirstButton + pad::kButtonCount; ++button) {
    if (devices.PadPressed(slot, button)) return true;
  }
  for (int axis = pad::kFirstAxis; axis < pad::kFirstAxis + pad::kAxisCount; ++axis) {
    // An axis counts from 0.3 up, so a stick that rests at 0.1 does not make its pad a candidate.
    if (devices.PadAxis(slot, axis) >= 0.3) return true;
  }
  return false;
}

// The controller screen comes up 5 steps after the latest connect or loss.
void ArmApplet(SwitchSystemControl& control) { control.SetAlarm(1, std::max(control.Alarm(1), 5)); }

}  // namespace

void SwitchStartUp() {
  // The controller has to exist before SwitchInit, which may open the controller screen and then
  // starts this instance's ignore timer. A repeated start-up does not add a second one.
  if (!TheWorld().Any(KindOf<SwitchSystemControl>())) Create<SwitchSystemControl>(0, 0);
  SwitchInit();
}

void SwitchInit() {
  SwitchOpenAccount();
  SwitchInitGraphics();
  SwitchInitControls();
}

void SwitchOpenAccount() {
  TheSwitch().SWITCH_PLAYER_ID = ConsoleOpenPreselectedUser();
  LogDebug("Switch user account opened: {}", TheSwitch().SWITCH_PLAYER_ID);
}

void SwitchInitGraphics() { SetResolution(); }

void SetResolution() {
  const Input* devices = WorldDevices();
  // Without devices, or with a window that has no size yet, the GUI keeps the size it had.
  if (!devices || devices->WindowWidth() <= 0 || devices->WindowHeight() <= 0) return;
  SetGuiSize(devices->WindowWidth(), devices->WindowHeight());
}

void SwitchInitControls() {
  SwitchGlobals& globals = TheSwitch();
  // With -1 no slot matches the bound pad, so SwitchControllerPoll considers every connected pad.
  GameInput().gamepadIndex = -1;
  globals.GAMEPAD_TYPE = -1;
  globals.switchGamepadAssigned = false;
  globals.switchGamepadPoll = false;
  ConsoleSetControllerSupport({0, 0, 1, 0, 1, 1, 1, 1});
  ConsoleSetSupportedStyles(3);
  const Input* devices = WorldDevices();
  int connected = 0;
  int last = 0;
  // Without devices the loop does not run, the count stays 0 and the controller screen is opened.
  for (int slot = 0; devices && slot < pad::kSlots; ++slot) {
    if (devices->PadConnected(slot)) {
      ++connected;
      last = slot;
    }
  }
  if (connected == 0) {
    SwitchControllerModeSelect();
  } else if (connected == 1) {
    SwitchControllerBind(last);
  } else {
    globals.switchGamepadPoll = true;
  }
}

void SwitchControllerModeSelect() {
  SwitchGlobals& globals = TheSwitch();
  const Input* devices = WorldDevices();
  if (globals.switchGamepadAssigned && devices) {
    LogDebug("Controller screen over the bound pad: {}", devices->PadDescription(GameInput().gamepadIndex));
  }
  // The quiet period has to start before the screen is shown. While the timer runs, OnAsync arms
  // no alarm, so pads that connect or drop because of the screen do not open it again. A duration
  // of 2 ends at the second end step that follows.
  if (SwitchSystemControl* control = Control()) control->ignoreEventsTimer = control->ignoreEventsDuration;
  // The screen is shown again while it reports no success, but not for ever: a console that keeps
  // refusing it would hold the game in this loop.
  for (int attempt = 0; attempt < kSwitchAppletAttempts; ++attempt) {
    // Zero is the success result; only then is the pad selected on the screen bound.
    if (ConsoleShowControllerApplet() == 0) {
      globals.switchAppletGaveUp = false;
      SwitchControllerBind(ConsoleAppletSelectedPad());
      return;
    }
  }
  LogWarning("The controller screen failed {} times; the first pad used will drive the game",
             kSwitchAppletAttempts);
  // SwitchControllerPoll reads this flag right after its own call here, so a failed screen leaves
  // the search on even with a single pad connected.
  globals.switchAppletGaveUp = true;
  globals.switchGamepadPoll = true;
}

// Makes this pad drive the game and takes GAMEPAD_TYPE from its description. The whole text has to
// match; any other description leaves the type as it was.
void SwitchControllerBind(int pad) {
  GameInput().gamepadIndex = pad;
  Input* devices = WorldDevices();
  if (devices) devices->SetPadDeadZone(pad, 0.25);
  const std::string description = devices ? devices->PadDescription(pad) : std::string();
  if (description == "Handheld") {
    TheSwitch().GAMEPAD_TYPE = 1;
  } else if (description == "Pro Controller") {
    TheSwitch().GAMEPAD_TYPE = 2;
  } else if (description == "Joy-Con") {
    TheSwitch().GAMEPAD_TYPE = 4;
  }
  TheSwitch().switchGamepadAssigned = true;
}

bool SwitchControllerPoll(const Input& devices) {
  SwitchGlobals& globals = TheSwitch();
  int connected = 0;
  int candidate = -1;
  for (int slot = 0; slot < pad::kSlots; ++slot) {
    if (!devices.PadConnected(slot)) continue;
    ++connected;
    // The bound pad is passed over, so its own input never reopens the screen. When several others
    // are used in the same frame, the lowest slot wins.
    if (candidate < 0 && slot != GameInput().gamepadIndex && PadUsed(devices, slot)) candidate = slot;
  }
  // Another pad was used while one is bound, so the player decides on the screen. The pads are
  // counted again afterwards instead of reusing `connected`, which was taken before the screen
  // came up.
  if (candidate >= 0 && globals.switchGamepadAssigned) {
    SwitchControllerModeSelect();
    globals.switchGamepadPoll = ConnectedPads(devices) > 1 || globals.switchAppletGaveUp;
    return true;
  }
  // With nothing bound the used pad is taken without asking. The search stays on only if further
  // pads are connected.
  if (candidate >= 0) {
    SwitchControllerBind(candidate);
    globals.switchGamepadPoll = connected > 1;
  }
  // The single connected pad leaves nothing to search for once a pad is assigned.
  if (connected == 1 && globals.switchGamepadAssigned) globals.switchGamepadPoll = false;
  return false;
}

bool IsSwitchHandheldMode() {
  return GameInput().platform == Platform::Switch && ConsoleOperationMode() == "handheld";
}

void SwitchSystemControl::OnCreate() {
  ignoreEventsTimer = 1;
  ignoreEventsDuration = 2;
}

// Counts the quiet period down and looks at the pads once, at the step where it reaches 0. This
// makes up for connects that OnAsync dropped meanwhile: two or more pads turn the search on. The
// early return keeps the check from running again each step.
void SwitchSystemControl::OnEndStep() {
  if (ignoreEventsTimer <= 0) return;
  if (--ignoreEventsTimer == 0) {
    if (const Input* devices = WorldDevices(); devices && ConnectedPads(*devices) > 1)
      TheSwitch().switchGamepadPoll = true;
  }
}

void SwitchSystemControl::OnAlarm(int index) {
  if (index == 1) SwitchControllerModeSelect();
}

void SwitchSystemControl::OnAsync(const AsyncEvent& event) {
  if (event.kind != AsyncKind::System) return;
  const SystemMessage* message = event.Payload<SystemMessage>();
  if (!message) return;
  if (message->eventType == "operation mode changed") {
    // Docking or undocking changes the display's size, so the GUI has to follow.
    SetResolution();
  } else if (message->eventType == kPadDiscovered) {
    // A connect during the quiet period is dropped, not put off.
    if (ignoreEventsTimer <= 0) ArmApplet(*this);
  } else if (message->eventType == kPadLost) {
    // With no pad assigned there is no binding to replace, so a loss opens nothing.
    if (!TheSwitch().switchGamepadAssigned) return;
    const int bound = GameInput().gamepadIndex;
    const Input* devices = WorldDevices();
    if (devices && devices->PadDescription(bound) == "Joy-Con" && TheSwitch().GAMEPAD_TYPE == 4 &&
        (ConsoleJoyConConnected(bound, true) || ConsoleJoyConConnected(bound, false))) {
      LogDebug("Only one half of the two-piece pad was lost");
    }
    if (ignoreEventsTimer <= 0) {
      ArmApplet(*this);
      LogDebug("Controller screen in {} steps", Alarm(1));
    } else {
      LogDebug("The controller screen is already showing");
    }
  }
}
