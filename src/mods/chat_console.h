#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/script/console.h"
#include "mods/mod_wrapper.h"

class Input;

// The desktop chat console: T opens it, Escape closes it, Enter submits. A line that begins with "/"
// runs the command of that name that a mod registered; any other line reaches the mods as the event
// "OnChatMessage". Nothing is drawn of it. The game itself registers no command.

struct ChatCommand {
  WrapperTarget script;
  bool cheat = false;
};

// Creates the command registry, empty; once at program start. Registrations outlive recompiles.
void CommandInit();
void CommandCreate(const std::string& name, bool cheat, WrapperTarget script,
                   const std::vector<std::string>& hints);
const ChatCommand* FindCommand(std::string_view name);
// The name first, then the arguments, split at single spaces; the last part keeps the rest whole.
std::vector<std::string> CommandParse(std::string_view line);

// Tab completion of item names for "/give", as the world controller keeps it.
struct ChatCompletion {
  std::string match;
  std::vector<std::string> matches;
  int index = -1;
};

script::ScriptConsole& TheChatConsole();
ChatCompletion& TheChatCompletion();

// What the keyboard did in this step, for the console: typed text, editing keys, Tab, and the release
// of Enter and Escape.
script::ConsoleKeys ReadConsoleKeys(Input& devices);
// One step: completion, then the update with the open key (T closed, Escape open), then the dispatch of
// a submitted line. `pressed` tells whether a key went down in this step, for the completion.
struct ConsoleStepKeys {
  script::ConsoleKeys keys;
  bool openKey = false;  // T while closed, Escape while open
  bool tabPressed = false;
  bool spacePressed = false;
  bool otherKeyPressed = false;
};
void ChatConsoleStep(const ConsoleStepKeys& step);
void ChatConsoleStep(Input& devices);
// Runs a submitted line as the console does.
void ChatDispatch(const std::string& line);

// The request that the main menu makes on every return to it: shut the mods down and compile them anew.
void CommandRecompile();
