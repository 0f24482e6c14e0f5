/*
 * Turns the command line into LaunchOptions, or into a LaunchExit with an exit code and the text
 * to go with it. Both programs share one parser, and each registers its own extra options on top
 * of the common ones. Most values go straight into the options; size, insets and seed land in
 * locals first and are checked or copied once parsing is done.
 */
#include "app/launch_options.h"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <utility>

namespace {

// Serves both directions, names to values when parsing and values to names in PlatformName. The
// count must match the rows: a larger one would leave a null name, from which the parser's map
// cannot build a string.
constexpr std::array<std::pair<const char*, Platform>, 9> kPlatforms{{
    {"linux", Platform::Linux},
    {"windows", Platform::Windows},
    {"macos", Platform::MacOs},
    {"uwp", Platform::Uwp},
    {"android", Platform::Android},
    {"ios", Platform::Ios},
    {"switch", Platform::Switch},
    {"ps4", Platform::Ps4},
    {"xboxone", Platform::XboxOne},
}};

// "1280x720", each side from 16 to 16384 pixels.
bool ParseSize(const std::string& text, int& width, int& height) {
  const auto cross = text.find('x');
  if (cross == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // Each number has to fill its whole side of the "x". For "1280x720p" the second parse stops at
  // the "p", short of `end`, and the text is refused; an empty side is caught by the error code
  // instead. The outputs may already be written when this returns false.
  const auto first = std::from_chars(begin, begin + cross, width);
  const auto second = std::from_chars(begin + cross + 1, end, height);
  const auto plausible = [](int side) { return side >= 16 && side <= 16384; };
  return first.ptr == begin + cross && first.ec == std::errc() && second.ptr == end &&
         second.ec == std::errc() && plausible(width) && plausible(height);
}

// "LEFT,RIGHT", each from 0 to 4096 display pixels.
bool ParseInsets(const std::string& text, double& left, double& right) {
  const auto comma = text.find(',');
  if (comma == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // Parsed into locals so that a refused text leaves the caller's values alone. Only whole pixels
  // pass: "88.5,0" stops at the dot, and -1 parses but fails the range.
  int first = 0, second = 0;
  const auto a = std::from_chars(begin, begin + comma, first);
  const auto b = std::from_chars(begin + comma + 1, end, second);
  const auto plausible = [](int side) { return side >= 0 && side <= 4096; };
  if (a.ptr != begin + comma || a.ec != std::errc() || b.ptr != end || b.ec != std::errc() ||
      !plausible(first) || !plausible(second))
    return false;
  left = first;
  right = second;
  return true;
}

}  // namespace

const char* PlatformName(Platform platform) {
  for (const auto& [name, value] : kPlatforms) {
    if (value == platform) return name;
  }
  return "linux";
}

std::variant<LaunchOptions, LaunchExit> ParseLaunchOptions(Program program, int argc,
                                                           const char* const* argv) {
  const bool drive = program == Program::Drive;
  CLI::App app{drive ? "Plays Tillwick without a window, steered by a script." : "Tillwick, an island game.",
               drive ? "tillwick-drive" : "tillwick"};
  LaunchOptions options;

  std::map<std::string, Platform> platforms;
  for (const auto& [name, value] : kPlatforms) platforms.emplace(name, value);
  // The transformer turns the typed name into its enum value before it is stored; ignore_case lets
  // "PS4" match "ps4".
  app.add_option("--platform", options.platform, "Which platform's paths of the game run")
      ->transform(CLI::CheckedTransformer(platforms, CLI::ignore_case));
  app.add_option("--language", options.language, "Language of the texts, such as english");
  app.add_option("--data-dir", options.dataDir, "Folder for saves and settings");
  // Kept as text, since empty then means that no size was given, which the Windows default below
  // depends on.
  std::string size;
  app.add_option("--size", size, "Window or screen size as WIDTHxHEIGHT (default 1280x720)");
  std::uint64_t seed = 0;
  auto* seedOption = app.add_option("--seed", seed, "Seed of the random source");
  app.add_option("--relay", options.relay, "Address of the relay server for two-player games");
  std::string insets;
  app.add_option("--safe-insets", insets,
                 "The display's cut-outs at its left and right edges as LEFT,RIGHT in pixels (phones)");
  if (drive) {
    app.add_flag("--render", options.render, "Draw the frames, so that `shot` can save them");
    app.add_flag("--realtime", options.realtime, "Run at 60 frames a second instead of flat out");
    app.add_option("--record-audio", options.recordAudio,
                   "Write what the game plays to this .wav file, 1/60 s a frame, instead of a device");
    // Being required, a missing script is a parse error and ends with code 2.
    app.add_option("script", options.script, "Script to run; - reads standard input")->required();
  } else {
    app.add_flag("--fullscreen", options.fullscreen, "Start in full screen");
    app.add_option("--dev-tool", options.devTool,
                   "Write a developers' file into the data folder and quit: get-info, generate-language or "
                   "cosmetics-generate")
        ->check(CLI::IsMember({"get-info", "generate-language", "cosmetics-generate"}));
  }

  try {
    // CallForHelp derives from ParseError, so it has to be caught first; otherwise --help would
    // end with code 2 and not 0.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return LaunchExit{0, app.help()};
  } catch (const CLI::ParseError& error) {
    return LaunchExit{2, std::string(app.get_name()) + ": " + error.what() + " (see --help)"};
  }
  if (!size.empty() && !ParseSize(size, options.width, options.height)) {
    return LaunchExit{2, std::string(app.get_name()) + ": --size takes WIDTHxHEIGHT, such as 1280x720"};
  }
  // The Windows game opens its window at 2400 by 1080 unless told otherwise; the drive tool keeps its
  // own frame size.
  if (size.empty() && !drive && options.platform == Platform::Windows) {
    options.width = kWindowsWindowWidth;
    options.height = kWindowsWindowHeight;
  }
  if (!insets.empty() && !ParseInsets(insets, options.safeInsetLeft, options.safeInsetRight)) {
    return LaunchExit{2, std::string(app.get_name()) + ": --safe-insets takes LEFT,RIGHT, such as 88,0"};
  }
  // The count tells `--seed 0` from no seed at all. When it is not given, options.seed stays as it
  // was and GameHost::Open picks one.
  if (seedOption->count() > 0) options.seed = seed;
  return options;
}
