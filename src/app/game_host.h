#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/launch_options.h"

class Input;
class Window;

// Everything the game stands on, opened in the order it needs: its files, the sprite and sound banks,
// a window or a renderer without one, sound, input, the rooms and the world. The game and the drive
// tool run the very same host; they differ only in where input comes from and whether time is real.
class GameHost {
 public:
  // Null, with one line in `error` saying why, when something the game cannot do without is missing:
  // the assets, a writable data folder, a display for the windowed game.
  static std::unique_ptr<GameHost> Open(Program program, const LaunchOptions& options, std::string& error);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  // One fixed step of the game: devices, sound, then every phase of the world's frame.
  void Step();
  // The player closed the window or the game asked to quit.
  bool QuitRequested() const;
  Input& GetInput() { return *input_; }
  // Writes the last frame; needs a renderer that draws pixels.
  bool SaveShot(const std::string& path);

  const std::filesystem::path& DataFolder() const { return dataFolder_; }
  const std::filesystem::path& AssetsFolder() const { return assetsFolder_; }

 private:
  GameHost() = default;

  std::unique_ptr<Window> window_;
  std::unique_ptr<Input> input_;
  std::filesystem::path dataFolder_;
  std::filesystem::path assetsFolder_;
  // A folder made for this run alone, removed at the end.
  bool ownsDataFolder_ = false;
};

// The assets beside the program: `build/assets` next to `build/bin`, or `share/tillwick/assets` of an
// installation. Empty when neither is there.
std::filesystem::path FindAssetsFolder();
