#pragma once

// The system the game runs as. `--platform` chooses it, so every platform's paths of the game run here:
// bindings, glyphs, the input method, saves and services all ask it.
enum class Platform { Linux, Windows, MacOs, Uwp, Android, Ios, Switch, Ps4, XboxOne };

// The name that --platform takes, and that logs and mods see.
const char* PlatformName(Platform platform);

// A desktop system, the Windows store's included: keyboard and mouse at hand, no finger to scroll with.
constexpr bool IsDesktop(Platform platform) {
  return platform == Platform::Windows || platform == Platform::MacOs || platform == Platform::Linux ||
         platform == Platform::Uwp;
}

// A home or handheld console: the PS4, the Xbox One and the Switch.
constexpr bool IsConsole(Platform platform) {
  return platform == Platform::Ps4 || platform == Platform::XboxOne || platform == Platform::Switch;
}
