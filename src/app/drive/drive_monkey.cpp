// The monkey: seeded random input from the devices of the platform being played, with a save now and
// then as a player makes one, and every save it saw written read back.

#include <array>
#include <filesystem>

#include "app/drive/drive_runner.h"
#include "app/game_host.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/runtime/room.h"
#include "frontend/menu_state.h"
#include "frontend/room_names.h"
#include "frontend/transition.h"
#include "input/logical_input.h"
#include "net/session/roles.h"
#include "player/objPlayer.h"
#include "save/load/game_load.h"
#include "save/load/save_check.h"
#include "save/save_files.h"
#include "save/save_slots.h"

namespace {

// The devices a platform is played with, as shares of the frames on which one of them does something.
struct MonkeyDevices {
  double keys = 0;
  double mouse = 0;
  double touch = 0;
  double pad = 0;
};

MonkeyDevices DevicesOf(Platform platform) {
  switch (platform) {
    case Platform::Android:
    case Platform::Ios: return {.keys = 0.03, .touch = 0.4};
    // The Switch has a touch screen beside its pads.
    case Platform::Switch: return {.keys = 0.02, .touch = 0.15, .pad = 0.35};
    case Platform::Ps4:
    case Platform::XboxOne: return {.keys = 0.02, .pad = 0.45};
    default: return {.keys = 0.25, .mouse = 0.33, .pad = 0.04};
  }
}

constexpr std::array kMonkeyKeys = {vk::Key('W'), vk::Key('A'), vk::Key('S'), vk::Key('D'), vk::Key('E'),
                                    vk::kSpace,   vk::kEscape,  vk::kEnter,   vk::Key('1'), vk::Key('2')};
// Two fingers at most, as a player holds a phone; the first is the one the mouse stands in for.
constexpr int kMonkeyFingers = 2;
// A phone's button bar, where the player menu's saves are: its toggle, its Buy Land button and the
// mode's Back button, which leaves the mode and saves.
constexpr Vec2 kPhoneBarToggle{1205, 40};
constexpr Vec2 kPhoneBuyLand{979, 40};
constexpr Vec2 kPhoneBuyLandBack{900, 32};
// A full save made on purpose every so many frames, and how long the menu it closes stays open.
constexpr int kSaveEveryLeast = 600;
constexpr int kSaveEveryMost = 2400;
constexpr int kSaveMenuFrames = 40;
// A pad's battery runs out about once in this many frames; it is back within a few seconds.
constexpr int kPadDropFrames = 20000;

bool PadPlatform(Platform platform) { return IsConsole(platform); }

}  // namespace

int DriveRunner::MonkeySaves() const { return monkeySaves_; }

void DriveRunner::MonkeyPress(int code, bool pad) {
  Input& input = host_.GetInput();
  if (code == kUnbound) return;
  if (pad) {
    input.Push(InputEvent::PadButton(0, code, true));
    Frames(1);
    input.Push(InputEvent::PadButton(0, code, false));
  } else {
    input.Push(InputEvent::Key(code, true));
    Frames(1);
    input.Push(InputEvent::Key(code, false));
  }
}

void DriveRunner::MonkeyTap(Vec2 at, int frames) {
  Input& input = host_.GetInput();
  const Vec2 window = input.GuiLetterbox().ToWindow(at);
  input.Push(InputEvent::Touch(InputEventType::TouchDown, 0, window.x, window.y));
  Frames(2);
  input.Push(InputEvent::Touch(InputEventType::TouchUp, 0, window.x, window.y));
  Frames(frames);
}

void DriveRunner::MonkeyRelease(std::uint32_t fingers) {
  Input& input = host_.GetInput();
  for (const int key : kMonkeyKeys) input.Push(InputEvent::Key(key, false));
  input.Push(InputEvent::MouseButton(mouse::kLeft, false));
  input.Push(InputEvent::MouseButton(mouse::kRight, false));
  for (int finger = 0; finger < kMonkeyFingers; ++finger) {
    if (fingers & (1u << finger)) {
      const Vec2 at = input.TouchWindow(finger);
      input.Push(InputEvent::Touch(InputEventType::TouchUp, finger, at.x, at.y));
    }
  }
  if (input.PadConnected(0)) {
    for (int button = pad::kFirstButton; button < pad::kFirstButton + pad::kButtonCount; ++button)
      input.Push(InputEvent::PadButton(0, button, false));
    for (int axis = pad::kFirstAxis; axis < pad::kFirstAxis + pad::kAxisCount; ++axis)
      input.Push(InputEvent::PadAxis(0, axis, 0));
  }
}

// Reads back the save just written; one that would not load is kept beside the data for a look.
bool DriveRunner::MonkeyCheckSave(const DriveCommand& command, int slot) {
  ++monkeySaves_;
  const std::optional<std::string> unreadable = SlotUnreadable(slot);
  if (!unreadable) return true;
  std::error_code ignored;
  const std::filesystem::path kept = DataFolder() / "monkey-unreadable-save";
  std::filesystem::create_directories(kept, ignored);
  std::filesystem::copy(
      DataFolder() / SlotFolder(slot), kept,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ignored);
  return Fail(command, "save " + std::to_string(monkeySaves_) + " in slot " + std::to_string(slot) +
                           " would not load: " + *unreadable);
}

bool DriveRunner::Monkey(const DriveCommand& command, int frames) {
  Input& input = host_.GetInput();
  const Platform platform = GameInput().platform;
  const MonkeyDevices devices = DevicesOf(platform);
  const bool pads = devices.pad > 0;
  // A console is played with its pad in hand; elsewhere the pad is picked up now and then.
  if (PadPlatform(platform) && !input.PadConnected(0)) input.Push(InputEvent::PadConnected(0, "Drive pad"));
  std::uint32_t fingers = 0;
  int padBackAt = -1;
  int nextSave = static_cast<int>(monkeyDice_.IntRange(kSaveEveryLeast, kSaveEveryMost));
  int savesSeen = SavesWritten();
  int savedSlot = -1;
  for (int frame = 0; frame < frames && !host_.QuitRequested(); ++frame) {
    if (frame == nextSave) {
      nextSave += static_cast<int>(monkeyDice_.IntRange(kSaveEveryLeast, kSaveEveryMost));
      // The player menu opened and closed by its own button, which saves where the game may.
      const objPlayer* player = LocalPlayer();
      if (CurrentRoomName() == kGameRoomName && player && player->canMove && !IsMenuOpen()) {
        MonkeyRelease(fingers);
        fingers = 0;
        if (platform == Platform::Android || platform == Platform::Ios) {
          // A phone has no menu key: the button bar's Buy Land mode is opened and left.
          MonkeyTap(kPhoneBarToggle, 45);
          MonkeyTap(kPhoneBuyLand, 40);
          MonkeyTap(kPhoneBuyLandBack, 30);
          MonkeyTap(kPhoneBarToggle, 30);
          frame += 4 * 2 + 45 + 40 + 30 + 30;
        } else {
          const bool byPad = PadPlatform(platform) && input.PadConnected(0);
          const int code = (byPad ? GameInput().gamepadInputs
                                  : GameInput().keyboardInputs)[static_cast<int>(LogicalInput::Menu)][0];
          MonkeyPress(code, byPad);
          Frames(kSaveMenuFrames);
          MonkeyPress(code, byPad);
          frame += kSaveMenuFrames + 2;
        }
      }
    }
    const double roll = monkeyDice_.Next();
    double share = devices.keys;
    if (roll < share) {
      const int key = kMonkeyKeys[monkeyDice_.Int(kMonkeyKeys.size() - 1)];
      input.Push(InputEvent::Key(key, monkeyDice_.Next() < 0.6));
    } else if (roll < (share += devices.mouse)) {
      const double what = monkeyDice_.Next();
      if (what < 0.6) {
        PushGuiPointer(monkeyDice_.Real(input.GuiWidth()), monkeyDice_.Real(input.GuiHeight()));
      } else if (what < 0.9) {
        input.Push(InputEvent::MouseButton(monkeyDice_.Next() < 0.8 ? mouse::kLeft : mouse::kRight,
                                           monkeyDice_.Next() < 0.5));
      } else {
        input.Push(InputEvent::Wheel(monkeyDice_.Next() < 0.5 ? 1 : -1));
      }
    } else if (roll < (share += devices.touch)) {
      const int finger = static_cast<int>(monkeyDice_.Int(kMonkeyFingers - 1));
      const std::uint32_t bit = 1u << finger;
      if (!(fingers & bit)) {
        const Vec2 at = input.GuiLetterbox().ToWindow(
            {monkeyDice_.Real(input.GuiWidth()), monkeyDice_.Real(input.GuiHeight())});
        input.Push(InputEvent::Touch(InputEventType::TouchDown, finger, at.x, at.y));
        fingers |= bit;
      } else if (monkeyDice_.Next() < 0.75) {
        // A finger slides a little: a stick dragged, a list scrolled.
        const Vec2 at = input.TouchWindow(finger);
        input.Push(InputEvent::Touch(InputEventType::TouchMove, finger, at.x + monkeyDice_.Range(-40, 40),
                                     at.y + monkeyDice_.Range(-40, 40)));
      } else {
        const Vec2 at = input.TouchWindow(finger);
        input.Push(InputEvent::Touch(InputEventType::TouchUp, finger, at.x, at.y));
        fingers &= ~bit;
      }
    } else if (roll < share + devices.pad) {
      if (!input.PadConnected(0)) {
        if (padBackAt < 0) input.Push(InputEvent::PadConnected(0, "Drive pad"));
      } else if (monkeyDice_.Next() < 0.6) {
        const int button = pad::kFirstButton + static_cast<int>(monkeyDice_.Int(pad::kButtonCount - 1));
        input.Push(InputEvent::PadButton(0, button, monkeyDice_.Next() < 0.55));
      } else {
        const int axis = pad::kFirstAxis + static_cast<int>(monkeyDice_.Int(pad::kAxisCount - 1));
        // Let go about a third of the time, so the sticks rest as well as lean.
        const double value = monkeyDice_.Next() < 0.35 ? 0 : monkeyDice_.Range(-1, 1);
        input.Push(InputEvent::PadAxis(0, axis, value));
      }
    }
    if (pads && input.PadConnected(0) && monkeyDice_.Int(kPadDropFrames - 1) == 0) {
      input.Push(InputEvent::PadDisconnected(0));
      padBackAt = frame + static_cast<int>(monkeyDice_.IntRange(30, 300));
    }
    if (frame == padBackAt) {
      input.Push(InputEvent::PadConnected(0, "Drive pad"));
      padBackAt = -1;
    }
    Frames(1);
    if (const int written = SavesWritten(); written != savesSeen) {
      savesSeen = written;
      savedSlot = TheGame().saveFile;
      if (!MonkeyCheckSave(command, savedSlot)) return false;
    }
  }
  // Whatever the monkey left held goes up, so the script goes on from quiet devices.
  MonkeyRelease(fingers);
  if (padBackAt >= 0) input.Push(InputEvent::PadConnected(0, "Drive pad"));
  // In a two-player session the game plays on with the partner: coming back to a save would leave it.
  if (host_.QuitRequested() || savedSlot < 0 || !IsSlotNumber(savedSlot) || !SaveFileExists(savedSlot) ||
      !isNotConnect())
    return true;
  // The last save is played on, as a player who comes back to it.
  Frames(1);
  if (!ContinueGame(savedSlot))
    return Fail(command, "the saved slot " + std::to_string(savedSlot) + " is gone");
  for (int frame = 0; frame < kNewGameFrames && !host_.QuitRequested(); ++frame) {
    Frames(1);
    if (CurrentRoomName() != kGameRoomName || TransitionRunning()) continue;
    if (LastLoad().outcome == LoadOutcome::Refused)
      return Fail(command, "the last save, in slot " + std::to_string(savedSlot) +
                               ", could not be continued: " + LastLoad().error);
    if (const objPlayer* player = LocalPlayer(); player && player->canMove) return true;
  }
  return Fail(command, "no player could move in the continued game of slot " + std::to_string(savedSlot));
}
