#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

// What the game and the drive tool are told on their command lines. Both take the same options, so a
// script runs the very game that a player starts; each adds a few of its own.

#include "core/platform.h"

struct LaunchOptions {
  Platform platform = Platform::Linux;
  // Empty: the language of the configuration, or of the edition on first start.
  std::string language;
  // Empty: $XDG_DATA_HOME/tillwick (the game) or a fresh temporary folder (the drive tool).
  std::string dataDir;
  int width = 1280;
  int height = 720;
  std::optional<std::uint64_t> seed;
  // Empty: the relay address of the edition settings.
  std::string relay;
  bool fullscreen = false;
  // The game's own: a developers' tool to run once the game has started, before it quits at once
  // (app/dev_tools.h); empty plays the game.
  std::string devTool;
  // The display's cut-outs at its left and right edges in display pixels, as a phone reports them.
  double safeInsetLeft = 0;
  double safeInsetRight = 0;

  // The drive tool's own.
  bool render = false;
  bool realtime = false;
  // Empty: the silent device; otherwise a .wav file that gets what the game plays, frame by frame.
  std::string recordAudio;
  std::string script;
};

enum class Program { Game, Drive };

// The window the Windows game opens when no size is given.
inline constexpr int kWindowsWindowWidth = 2400;
inline constexpr int kWindowsWindowHeight = 1080;

// Parsing ended the run before it began: --help printed its text (code 0), or the command line was
// wrong and one line says why (code 2). The text goes to standard output or standard error by `code`.
struct LaunchExit {
  int code = 0;
  std::string text;
};

std::variant<LaunchOptions, LaunchExit> ParseLaunchOptions(Program program, int argc,
                                                           const char* const* argv);
