#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/drive/drive_script.h"
#include "engine/base/log.h"
#include "engine/runtime/random.h"

class GameHost;
namespace script {
class Interpreter;
}
class WorldScriptHost;

// Plays a drive script against a running game: input goes in as the devices would send it, frames run
// one at a time, and expressions look at the world through the script language. The first command that
// fails prints its line and what was found; an error that the game logs while a command runs fails it
// too.
class DriveRunner {
 public:
  DriveRunner(GameHost& host, std::uint64_t seed, bool realtime, std::FILE* out, std::FILE* err);
  ~DriveRunner();

  // False once a command has failed; the failure is printed already.
  bool Run(const DriveCommand& command);

 private:
  // The game's functions that mods call too, as far as the mod interface has them.
  void RegisterGameFunctions();
  bool RunCommand(const DriveCommand& command);
  bool Fail(const DriveCommand& command, const std::string& what);
  void Frames(int count);
  // The value of `code`, or the error that compiling or running it met.
  bool Evaluate(const DriveCommand& command, bool expression, std::string& text, bool& truthy);
  bool Key(const DriveCommand& command);
  bool Mouse(const DriveCommand& command);
  bool Pad(const DriveCommand& command);
  void Monkey(int frames);
  // From wherever the game stands, through the start-up screens and the menus by their own input, into
  // a game: a new one in classic mode, or the saved `slot`.
  bool IntoGame(const DriveCommand& command, std::optional<int> slot);
  // Points at a GUI position, waits as a player would for the screen to notice, and clicks.
  void ClickGui(double x, double y);
  void SettleCamera();
  bool WalkTo(const DriveCommand& command, double targetX, double targetY, double near);

  // The start-up screens cannot be skipped before a configuration file exists: they need about 600
  // frames, the menus a few hundred more.
  static constexpr int kNewGameFrames = 3000;
  static constexpr int kWalkFrames = 3600;
  static constexpr int kWalkStuckFrames = 120;
  static constexpr int kSettleFrames = 120;
  void PushGuiPointer(double x, double y);

  GameHost& host_;
  bool realtime_;
  std::FILE* out_;
  std::FILE* err_;
  std::unique_ptr<WorldScriptHost> scriptHost_;
  std::unique_ptr<script::Interpreter> interpreter_;
  // The monkey's own dice, so that its input does not shift the game's random draws.
  RandomSource monkeyDice_;
  int errorsLogged_ = 0;
  LogListener errorWatch_;
};
