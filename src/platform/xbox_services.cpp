/*
 * Follows the signed-in Xbox One user and the pad that user plays with. XboxOneSystemControl
 * checks pad ownership, constrained mode and suspension each step, and takes sign-outs and pad
 * changes as system events. Losing the active pad clears its index and turns on
 * xboxOneGamepadPoll, the search that XboxOneControllerPoll ends. A sign-out and a profile switch
 * share one clean-up, which leads back to the sign-in room. The user id, the search flag and the
 * presence are shared through TheXbox().
 */
#include "platform/xbox_services.h"

#include <memory>

#include "app/edition.h"
#include "core/platform.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/input/input.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "input/logical_input.h"
#include "menus/objMobileGameOptionBtnContrl.h"
#include "platform/console_sdk.h"
#include "save/console_file_cache.h"
#include "save/file_queue.h"
#include "save/game_config.h"
#include "world/world_control.h"

TILLWICK_KIND(XboxOneSystemControl, {.persistent = true});
TILLWICK_KIND(XboxOneSuspendControl, {.persistent = true});

XboxGlobals& TheXbox() {
  static XboxGlobals globals;
  return globals;
}
TILLWICK_GLOBALS(XboxGlobals, TheXbox());

namespace {

constexpr std::string_view kSignInRoom = "rmXboxLogin";

// Stays null until XboxFileCache is first called, so the existence check can ask without making a
// cache.
std::unique_ptr<ConsoleFileCache>& Cache() {
  static std::unique_ptr<ConsoleFileCache> cache;
  return cache;
}

bool OnXbox() { return GameInput().platform == Platform::XboxOne; }

bool PadUsed(const Input& devices, int slot) {
  for (int button = pad::kFirstButton; button < pad::kFirstButton + pad::kButtonCount; ++button) {
    if (devices.PadPressed(slot, button)) return true;
  }
  for (int axis = pad::kFirstAxis; axis < pad::kFirstAxis + pad::kAxisCount; ++axis) {
    if (devices.PadAxis(slot, axis) >= 0.3) return true;
  }
  return false;
}

// What a sign-out and the profile switch both do: the user is let go everywhere and the sign-in room
// opens with nobody signed in.
void LetUserGo() {
  // This call needs the old user id, so it has to come before the id becomes -1.
  ConsoleStatsRemoveUser(TheXbox().xboxOneUserId);
  ConsoleSetSaveDataUser(kConsoleNobody);
  // XboxOneSetRichPresence skips a value equal to the recorded one. Back at 0, the next user's
  // presence is sent even if it is the same as the last user's.
  TheXbox().xboxOneRichPresence = 0;
  TheXbox().xboxOneUserId = -1;
  GameFileQueue().Clear();
  // Asking first avoids making a cache only to shut it down.
  if (XboxFileCacheExists()) XboxFileCache().ShutDown();
  DestroyGameOptionBar();
  // A user let go in the sign-in room itself does not make the room start again.
  if (CurrentRoomName() != kSignInRoom) RoomGoto(kSignInRoom);
}

}  // namespace

// The feat numbers have gaps while the achievements run from 1 to 23: feat 15 gives 9, and feat 4
// has no entry. A lookup therefore has to allow for a missing feat.
const std::map<int, int>& XboxOneAchievementMap() {
  static const std::map<int, int> map{{0, 1},   {1, 2},   {2, 3},   {3, 4},   {5, 5},   {6, 6},
                                      {7, 7},   {8, 8},   {15, 9},  {23, 10}, {46, 11}, {75, 12},
                                      {76, 13}, {77, 14}, {78, 15}, {79, 16}, {80, 17}, {81, 18},
                                      {82, 19}, {83, 20}, {87, 21}, {98, 22}, {102, 23}};
  return map;
}

ConsoleFileCache& XboxFileCache() {
  if (!Cache()) {
    // Once the saved files are in memory the configuration is read from them.
    Cache() = std::make_unique<ConsoleFileCache>(GameFileQueue(), [] { (void)LoadGameConfig(); });
  }
  return *Cache();
}

bool XboxFileCacheExists() { return Cache() != nullptr; }

void XboxOneStartUp() {
  // The guard is made at start-up so that a suspend request is answered even before anyone has
  // signed in.
  if (!TheWorld().Any(KindOf<XboxOneSuspendControl>())) Create<XboxOneSuspendControl>(0, 0);
  XboxOneInit();
}

void XboxOneInit() {
  TheXbox().xboxOneGamepadPoll = false;
  if (const Input* devices = WorldDevices();
      devices && devices->WindowWidth() > 0 && devices->WindowHeight() > 0) {
    SetGuiSize(devices->WindowWidth(), devices->WindowHeight());
  }
}

void XboxOneControllerPoll(const Input& devices) {
  for (int slot = 0; slot < pad::kSlots; ++slot) {
    if (!devices.PadConnected(slot)) continue;
    const int user = ConsolePadUser(slot);
    // A pad that belongs to another user is passed over; one that belongs to nobody may be taken.
    if (user != TheXbox().xboxOneUserId && user != kConsoleNobody) continue;
    if (!PadUsed(devices, slot)) continue;
    // The first used pad in slot order wins and ends the search. If none is found the flag stays
    // on for a later poll.
    GameInput().gamepadIndex = slot;
    TheXbox().xboxOneGamepadPoll = false;
    return;
  }
}

void XboxOneSetRichPresence(int value) {
  if (value == TheXbox().xboxOneRichPresence) return;
  static constexpr const char* kPresence[] = {"", "MainMenu", "Classic", "Hard", "SingleIsland", "SpeedRun"};
  // The empty entry for 0 only lets the value index the table directly, so 2 gives "Classic". The
  // range check also keeps the index inside the array, and a refused value leaves the record
  // unchanged.
  if (value < 1 || value > 5) {
    LogDebug("No rich presence has the value {}", value);
    return;
  }
  TheXbox().xboxOneRichPresence = value;
  ConsoleSetRichPresence(TheXbox().xboxOneUserId, true, kPresence[value],
                         EditionText("xboxServiceConfigId").value_or(""));
}

void XboxOnePresenceForGame() {
  if (!OnXbox()) return;
  // The order decides when modes overlap: a hard game on a single island is reported as hard.
  if (IsHardMode()) {
    XboxOneSetRichPresence(3);
  } else if (IsSingleIsland()) {
    XboxOneSetRichPresence(4);
  } else if (IsSpeedRun()) {
    XboxOneSetRichPresence(5);
  } else {
    XboxOneSetRichPresence(2);
  }
}

void XboxOneProfileSwitch() {
  LogDebug("Profile switch: user {} is let go", TheXbox().xboxOneUserId);
  LetUserGo();
}

void XboxOneSystemControl::OnCreate() {
  userSignOutHandler = 0;
  TheXbox().xboxOneGamepadPoll = false;
  waitingToSuspend = false;
  constrained = false;
  TheXbox().xboxOneRichPresence = 0;
}

void XboxOneSystemControl::OnStep() {
  if (!OnXbox()) return;
  XboxGlobals& xbox = TheXbox();
  int& active = GameInput().gamepadIndex;
  if (xbox.xboxOneUserId != -1 && active != -1) {
    const int user = ConsolePadUser(active);
    // A pad with no user is not a takeover, so it stays active.
    if (user != xbox.xboxOneUserId && user != kConsoleNobody) {
      LogDebug("Pad {} was taken over by user {}", active, user);
      active = -1;
      xbox.xboxOneGamepadPoll = true;
    }
  }
  if (ConsoleConstrained()) {
    constrained = true;
  } else if (constrained) {
    LogDebug("Constrained mode ended at frame {}", TheWorld().Frame());
    if (xbox.xboxOneUserId != -1 && !ConsoleUserSignedIn(xbox.xboxOneUserId)) OnUserEvent(userSignOutHandler);
    constrained = false;
  }
  // Suspension waits until the file queue is idle, so that file work under way can finish. The
  // flag remembers the request, so later steps keep trying even if the console no longer reports
  // it.
  if (ConsoleSuspending() || waitingToSuspend) {
    if (!waitingToSuspend) LogDebug("The console asks to suspend");
    if (GameFileQueue().Busy()) {
      waitingToSuspend = true;
    } else {
      LogDebug("Suspending");
      ConsoleSuspendNow();
      waitingToSuspend = false;
    }
  }
}

void XboxOneSystemControl::OnAsync(const AsyncEvent& event) {
  if (!OnXbox() || event.kind != AsyncKind::System) return;
  const SystemMessage* message = event.Payload<SystemMessage>();
  if (!message) return;
  XboxGlobals& xbox = TheXbox();
  if (message->eventType == "user signed out") {
    // The console is asked about the game's own user, so somebody else's sign-out changes nothing.
    if (xbox.xboxOneUserId != -1 && !ConsoleUserSignedIn(xbox.xboxOneUserId)) OnUserEvent(userSignOutHandler);
  } else if (message->eventType == kPadLost) {
    // Only the loss of the active pad starts the search; other pads are just logged.
    if (message->padIndex == GameInput().gamepadIndex) {
      GameInput().gamepadIndex = -1;
      xbox.xboxOneGamepadPoll = true;
    }
    LogDebug("Pad {} lost", message->padIndex);
  } else if (message->eventType == kPadDiscovered) {
    LogDebug("Pad {} discovered", message->padIndex);
    // A new pad is not bound here. It only starts the search, and has to be used before it is
    // taken.
    if (GameInput().gamepadIndex == -1) xbox.xboxOneGamepadPoll = true;
  }
}

// Number 0 is the sign-out event, matching the value OnCreate gives userSignOutHandler; a change
// to one has to be made to both.
void XboxOneSystemControl::OnUserEvent(int number) {
  if (number != 0) return;
  LogDebug("User {} signed out", TheXbox().xboxOneUserId);
  LetUserGo();
}

// The guard removes itself when the system controller is already there, because that one waits for
// the file queue, while the guard suspends at once.
void XboxOneSuspendControl::OnCreate() {
  if (TheWorld().Any(KindOf<XboxOneSystemControl>())) DestroyInstance(*this);
}

void XboxOneSuspendControl::OnStep() {
  if (ConsoleSuspending()) ConsoleSuspendNow();
}
