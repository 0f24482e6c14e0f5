#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/drive/drive_runner.h"
#include "app/drive/drive_script.h"
#include "app/game_host.h"
#include "app/launch_options.h"

// The game without a window, steered by a script. A script file is checked whole before the game
// starts; a script read from standard input runs each line as it comes.
int main(int argc, char** argv) {
  auto parsed = ParseLaunchOptions(Program::Drive, argc, argv);
  if (const auto* exit = std::get_if<LaunchExit>(&parsed)) {
    std::fputs((exit->text + "\n").c_str(), exit->code == 0 ? stdout : stderr);
    return exit->code;
  }
  const LaunchOptions& options = std::get<LaunchOptions>(parsed);
  const bool fromInput = options.script == "-";

  std::vector<DriveCommand> commands;
  if (!fromInput) {
    std::ifstream file(options.script);
    if (!file) {
      std::fprintf(stderr, "tillwick-drive: cannot read the script %s\n", options.script.c_str());
      return 2;
    }
    std::stringstream text;
    text << file.rdbuf();
    auto script = ParseDriveScript(text.str());
    if (const auto* error = std::get_if<DriveParseError>(&script)) {
      std::fprintf(stderr, "%s:%d: %s\n", options.script.c_str(), error->line, error->message.c_str());
      return 1;
    }
    commands = std::move(std::get<std::vector<DriveCommand>>(script));
  }

  // Flat out, nobody listens: the silent device keeps the run quiet and the same on every machine.
  if (!options.realtime) setenv("ALSOFT_DRIVERS", "null", 0);
  std::string error;
  auto host = GameHost::Open(Program::Drive, options, error);
  if (!host) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  DriveRunner runner(*host, options.seed.value_or(0), options.realtime, stdout, stderr);
  if (!fromInput) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
      runner.DrawPictures(ShotFollows(std::span(commands).subspan(i + 1)));
      if (!runner.Run(commands[i])) return 1;
    }
    return 0;
  }
  std::string line;
  for (int number = 1; std::getline(std::cin, line); ++number) {
    auto parsedLine = ParseDriveLine(line, number);
    if (const auto* fault = std::get_if<DriveParseError>(&parsedLine)) {
      std::fprintf(stderr, "line %d: %s\n", fault->line, fault->message.c_str());
      return 1;
    }
    if (const auto* command = std::get_if<DriveCommand>(&parsedLine)) {
      if (!runner.Run(*command)) return 1;
      std::fflush(stdout);
    }
  }
  return 0;
}
