/*
 * Maps the numbered option slots to the fields of Options and back, and steps single settings.
 * Reading and writing share BooleanSlot and NumberSlot, which return a pointer to the field or
 * null; slots that hold texts or a limited set of numbers are dealt with before them. StepOption
 * flips its switches through the same boolean table. The input-method rules stand in StepOption
 * and NormalizeInputMethod, which report that vibration should stop and leave the stopping to the
 * caller.
 */
#include "core/options.h"

#include <algorithm>
#include <vector>

#include "engine/base/math.h"

namespace {

// Each table lists its texts in the order of its enum, because an index is cast straight to the
// enum value and back. Changing a text changes what files and mods must hold.
constexpr std::array<std::string_view, 3> kToastNames{"yes", "new only", "no"};
constexpr std::array<std::string_view, 3> kGlyphNames{"xbox", "ps4", "switch"};
constexpr std::array<std::string_view, 3> kAoeNames{"yes", "build only", "no"};

// Slots 24 and 25 lead the layout; the layout itself starts at 26.
constexpr int kFirstTouchSlot = 26;

template <class Enum, std::size_t N>
bool EnumFromName(const std::array<std::string_view, N>& names, const std::string& text, Enum& out) {
  // An unknown text leaves `out` as it was, which lets SetOptionSlot refuse it without losing the
  // old setting.
  const auto found = std::find(names.begin(), names.end(), text);
  if (found == names.end()) return false;
  out = static_cast<Enum>(found - names.begin());
  return true;
}

template <class Enum>
Enum Cycle(Enum value, int step) {
  // The remainder keeps the sign in C++, so 3 is added before the second one: value 0 with step -1
  // gives -1, then 2, the last of the three values.
  return static_cast<Enum>(((static_cast<int>(value) + step) % 3 + 3) % 3);
}

// Templates so that one table serves reading a const list and writing a mutable one.
template <class List>
auto BooleanSlot(List& options, int slot) -> decltype(&options.fullscreen) {
  switch (slot) {
    case static_cast<int>(Option::Fullscreen): return &options.fullscreen;
    case static_cast<int>(Option::Vsync): return &options.vsync;
    case static_cast<int>(Option::ControllerVibration): return &options.controllerVibration;
    case static_cast<int>(Option::ShowFPS): return &options.showFps;
    case static_cast<int>(Option::ScreenFlash): return &options.screenFlash;
    case static_cast<int>(Option::ScreenShake): return &options.screenShake;
    case static_cast<int>(Option::XpPopups): return &options.xpPopups;
    case static_cast<int>(Option::FloatAnimations): return &options.floatAnimations;
    case static_cast<int>(Option::BouncyAnimations): return &options.bouncyAnimations;
    case static_cast<int>(Option::CameraPan): return &options.cameraPan;
    case static_cast<int>(Option::Weather): return &options.weather;
    case 23: return &options.agreementAccepted;
    case 24: return &options.touchStickFixed;
    default: return nullptr;
  }
}

template <class List>
auto NumberSlot(List& options, int slot) -> decltype(&options.zoom) {
  switch (slot) {
    case static_cast<int>(Option::SoundVolume): return &options.soundVolume;
    case static_cast<int>(Option::MusicVolume): return &options.musicVolume;
    case static_cast<int>(Option::Zoom): return &options.zoom;
    case 19: return &options.clientCanBuildRow;
    case 20: return &options.clientCanBuyLandRow;
    case 21: return &options.clientCanUseStorehouseRow;
    case 22: return &options.forceToLeaveRow;
    default: break;
  }
  // Past this point only the touch layout is left, slots 26 to 121.
  if (slot < kFirstTouchSlot || slot >= kOptionSlots) return nullptr;
  // Finds the field by trying each preset, control and coordinate against TouchSlot, so the slot
  // arithmetic is written once and the two directions cannot disagree.
  for (int preset = 1; preset <= kTouchPresets; ++preset) {
    for (int control = 0; control < static_cast<int>(TouchControl::Count); ++control) {
      for (int field = 0; field < 4; ++field) {
        if (TouchSlot(static_cast<TouchControl>(control), preset, field) != slot) continue;
        auto& place = options.touchLayout[preset - 1][control];
        const decltype(&options.zoom) fields[] = {&place.x, &place.y, &place.size, &place.opacity};
        return fields[field];
      }
    }
  }
  return nullptr;
}

}  // namespace

int TouchSlot(TouchControl control, int preset, int field) {
  // Presets count from 1, the arithmetic from 0. The results fill slots 26 to 121 without gap or
  // overlap; the last is InteractY, preset 3, field 3: 102 + 16 + 3 = 121.
  const int p = preset - 1;
  switch (control) {
    case TouchControl::Stick: return kFirstTouchSlot + 4 * p + field;
    case TouchControl::InteractX: return 98 + 8 * p + field;
    case TouchControl::InteractY: return 102 + 8 * p + field;
    default: {
      // The five round buttons keep the positions of all presets together, then their sizes.
      const int base = 38 + 12 * (static_cast<int>(control) - static_cast<int>(TouchControl::ShortcutA));
      // Each button takes 12 slots, six for positions and six for sizes and opacities. ShortcutB
      // has base 50, so its opacity in preset 2 is 50 + 6 + 2 + 1 = 59.
      return field < 2 ? base + 2 * p + field : base + 6 + 2 * p + (field - 2);
    }
  }
}

OptionValue OptionSlot(const Options& options, int slot) {
  switch (slot) {
    case static_cast<int>(Option::Language): return options.language;
    case static_cast<int>(Option::InputMethod): return static_cast<double>(options.inputMethod);
    case static_cast<int>(Option::ToastNotifications):
      return std::string(kToastNames[static_cast<int>(options.toastNotifications)]);
    case static_cast<int>(Option::GlyphFormat):
      return std::string(kGlyphNames[static_cast<int>(options.glyphFormat)]);
    case static_cast<int>(Option::ShowAOE): return std::string(kAoeNames[static_cast<int>(options.showAoe)]);
    case 25: return static_cast<double>(options.touchPreset);
    default: break;
  }
  // No slot is in both tables, and each answers null for a slot it does not hold, so a slot
  // unknown to both reads as 0.
  if (const bool* flag = BooleanSlot(options, slot)) return *flag ? 1.0 : 0.0;
  if (const double* number = NumberSlot(options, slot)) return *number;
  return 0.0;
}

bool SetOptionSlot(Options& options, int slot, const OptionValue& value) {
  // The variant holds one of the two types, so one of these pointers is null, and each case tests
  // the one it needs before reading it.
  const auto* text = std::get_if<std::string>(&value);
  const auto* number = std::get_if<double>(&value);
  switch (slot) {
    case static_cast<int>(Option::Language):
      if (!text) return false;
      options.language = *text;
      return true;
    case static_cast<int>(Option::ToastNotifications):
      return text && EnumFromName(kToastNames, *text, options.toastNotifications);
    case static_cast<int>(Option::GlyphFormat):
      return text && EnumFromName(kGlyphNames, *text, options.glyphFormat);
    case static_cast<int>(Option::ShowAOE): return text && EnumFromName(kAoeNames, *text, options.showAoe);
    case static_cast<int>(Option::InputMethod): {
      if (!number) return false;
      const int method = ToInt(*number);
      // Only the values that InputMethod names get through: -4 and 0 to 4.
      if (method != -4 && (method < 0 || method > 4)) return false;
      options.inputMethod = static_cast<InputMethod>(method);
      return true;
    }
    case 25:
      if (!number || *number < 0 || *number > kTouchPresets) return false;
      options.touchPreset = ToInt(*number);
      return true;
    default: break;
  }
  if (!number) return false;
  if (bool* flag = BooleanSlot(options, slot)) {
    *flag = *number > 0.5;
    return true;
  }
  if (double* field = NumberSlot(options, slot)) {
    *field = *number;
    return true;
  }
  return false;
}

bool StepOption(Options& options, Option option, int direction, const OptionStepContext& context) {
  // A direction of 0 counts as a step to the right.
  const int step = direction < 0 ? -1 : 1;
  switch (option) {
    case Option::SoundVolume:
      options.soundVolume = Clamp(options.soundVolume + 0.1 * step, 0, 1);
      return false;
    case Option::MusicVolume:
      options.musicVolume = Clamp(options.musicVolume + 0.1 * step, 0, 1);
      return false;
    case Option::Zoom: options.zoom = Clamp(options.zoom + 25 * step, 0, 100); return false;
    // Right runs yes, new only, no; left runs back.
    case Option::ToastNotifications:
      options.toastNotifications = Cycle(options.toastNotifications, step);
      return false;
    case Option::ShowAOE: options.showAoe = Cycle(options.showAoe, step); return false;
    // Left runs xbox, ps4, switch; right runs back.
    case Option::GlyphFormat: options.glyphFormat = Cycle(options.glyphFormat, -step); return false;
    case Option::Language: {
      const auto& languages = context.languages;
      // Without this return the remainder below would divide by zero.
      if (languages.empty()) return false;
      const auto found = std::find(languages.begin(), languages.end(), options.language);
      // A language that is not in the list counts as the first: right then selects the second and
      // left the last.
      const int at = found == languages.end() ? 0 : static_cast<int>(found - languages.begin());
      const int count = static_cast<int>(languages.size());
      options.language = languages[((at + step) % count + count) % count];
      return false;
    }
    case Option::InputMethod: {
      if (context.desktop) {
        // Keyboard, gamepad and touch in a ring; the gamepad is passed over while none is connected.
        std::vector<InputMethod> ring = {InputMethod::KeyboardMouse};
        if (context.gamepadConnected) ring.push_back(InputMethod::Gamepad1);
        ring.push_back(InputMethod::Touch);
        // The three gamepad values count as one here, since the ring holds only Gamepad1.
        const InputMethod now = options.IsGamepad() ? InputMethod::Gamepad1 : options.inputMethod;
        const auto found = std::find(ring.begin(), ring.end(), now);
        // A method missing from the ring, such as NotChosen or a gamepad that is no longer
        // connected, steps as if from the keyboard. With no gamepad the ring has two entries, so
        // either direction then gives touch.
        const int at = found == ring.end() ? 0 : static_cast<int>(found - ring.begin());
        const int count = static_cast<int>(ring.size());
        options.inputMethod = ring[((at + step) % count + count) % count];
        // Vibration has to stop only when the step leaves the gamepad.
        return now != options.inputMethod && now == InputMethod::Gamepad1;
      }
      // The desktop's row offers only a gamepad (1) or touch (4).
      const int value = static_cast<int>(options.inputMethod) + step;
      int held = value;
      bool stopVibration = false;
      // From touch (4), left gives 3 and right gives 5, and both end at the gamepad. From the
      // gamepad (1), right gives 2 and so touch, while left gives 0 and stays at 1. Zero must be
      // caught here, before the test for values below 1 sends it to touch.
      if (value == 0 || value == 3) {
        held = 1;
      } else if (value == 2 || value < 1) {
        held = 4;
      } else if (value > 4) {
        held = 1;
        stopVibration = true;
      }
      // A console may hold the gamepad method even while none is reported connected; other systems
      // go to touch.
      if (held == 1 && !context.gamepadConnected && !context.console) held = 4;
      options.inputMethod = static_cast<InputMethod>(held);
      return stopVibration;
    }
    default: break;
  }
  // The remaining rows are switches. An option outside the boolean table gives null and changes
  // nothing.
  if (bool* flag = BooleanSlot(options, static_cast<int>(option))) *flag = !*flag;
  return false;
}

// A method that already fits comes through unchanged and returns false, so calling this on every
// step does not keep asking for a vibration stop.
bool NormalizeInputMethod(Options& options, const OptionStepContext& context) {
  const int value = static_cast<int>(options.inputMethod);
  if (context.desktop) {
    // Tested before the folding below, so that any of the three gamepad values falls back when no
    // gamepad is connected.
    if (options.IsGamepad() && !context.gamepadConnected) {
      options.inputMethod = InputMethod::KeyboardMouse;
      return true;
    }
    if (options.IsGamepad()) options.inputMethod = InputMethod::Gamepad1;
    if (value > 4) {
      options.inputMethod = InputMethod::KeyboardMouse;
      return true;
    }
    // NotChosen stays as it is on a desktop, while other negative values become touch.
    if (value < 0 && value != static_cast<int>(InputMethod::NotChosen))
      options.inputMethod = InputMethod::Touch;
    return false;
  }
  int held = value;
  bool stopVibration = false;
  // The order of these tests matters: 0 becomes the gamepad first, and what is still below 1,
  // NotChosen included, then becomes touch.
  if (held == 0) held = 1;
  if (held < 1) held = 4;
  if (held == 3) held = 1;
  if (held == 2) held = 4;
  if (held > 4) {
    stopVibration = true;
    held = 1;
  }
  // By now `held` is 1 or 4, so this concerns the gamepad alone. A stored 0 on a phone without a
  // gamepad runs 0, 1, 4 and returns true.
  if (held >= 1 && held <= 3 && !context.console && !context.gamepadConnected) {
    stopVibration = true;
    held = 4;
  }
  options.inputMethod = static_cast<InputMethod>(held);
  return stopVibration;
}
