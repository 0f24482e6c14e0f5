/*
 * Runs the chat console one step at a time: it reads the keyboard, completes item names for
 * "/give", lets the shared script console edit its line, and dispatches what was submitted. The
 * ChatConsoleStep that takes the devices gathers the keys for the overload that takes key flags,
 * which calls Complete, the console's Update and ChatDispatch in that order. Commands live in one
 * registry that CommandCreate fills and FindCommand reads. Registry, console and completion are
 * function-local statics, made at first use and shared by their callers.
 */
#include "mods/chat_console.h"

#include <algorithm>
#include <map>

#include "content/content_registry.h"
#include "core/game_state.h"
#include "engine/input/input.h"
#include "engine/input/vk.h"
#include "mods/mod_control.h"
#include "mods/mod_events.h"
#include "ui/ui_input.h"

namespace {

// The std::less<> comparator lets FindCommand search with a string_view without building a string.
// Names compare exactly, case included.
std::map<std::string, ChatCommand, std::less<>>& Commands() {
  static std::map<std::string, ChatCommand, std::less<>> commands;
  return commands;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Runs before the console applies this step's keys, so a key that ends the completion edits the
// text put back here.
void Complete(const ConsoleStepKeys& step) {
  script::ScriptConsole& console = TheChatConsole();
  ChatCompletion& completion = TheChatCompletion();
  const std::string& line = console.Input();
  if (line.empty() || line[0] != '/') return;
  const std::vector<std::string> parts = CommandParse(line);
  if (parts.empty() || parts[0] != "give") return;
  if (step.tabPressed) {
    // A completion under way goes on round its matches even when the name in the line has a space.
    if (parts.size() != 2 && completion.index < 0) return;
    if (completion.index < 0) {
      // Prefix and names are both in lower case, so "/give OA" finds "Oak". With no match the line
      // comes back as "/give oa".
      completion.match = Lower(parts[1]);
      completion.matches.clear();
      if (const ContentRegistry* content = GameContent()) {
        for (const auto& item : content->items) {
          if (!item) continue;
          const std::string name = Lower(item->name);
          if (!name.empty() && name.starts_with(completion.match)) completion.matches.push_back(name);
        }
      }
      if (!completion.matches.empty()) {
        std::string joined;
        for (const std::string& name : completion.matches) joined += (joined.empty() ? "" : ", ") + name;
        Trace("Matches: " + joined);
      }
      completion.index = completion.matches.empty() ? -1 : 0;
    } else {
      // Wraps round: with three matches, index 2 goes to 0. The divisor is never zero here,
      // because the index leaves -1 only when there is a match.
      completion.index = (completion.index + 1) % static_cast<int>(completion.matches.size());
    }
    console.SetInput("/give " +
                     (completion.index >= 0 ? completion.matches[completion.index] : completion.match));
    return;
  }
  if (step.otherKeyPressed && completion.index >= 0) {
    // Space keeps the match on show; any other key but Tab goes back to the prefix as it was
    // typed.
    if (step.spacePressed) {
      console.SetInput("/give " + completion.matches[completion.index] + " ");
    } else {
      console.SetInput("/give " + completion.match);
    }
    completion.index = -1;
  }
}

}  // namespace

void CommandInit() { Commands().clear(); }

void CommandCreate(const std::string& name, bool cheat, WrapperTarget script,
                   const std::vector<std::string>& hints) {
  Commands()[name] = ChatCommand{std::move(script), cheat};
  TheChatConsole().AddCompletion({"/" + name, hints, ""});
}

// The pointer leads into the registry. It holds until CommandInit clears the map, and registering
// the name again changes what it points at.
const ChatCommand* FindCommand(std::string_view name) {
  const auto found = Commands().find(name);
  return found == Commands().end() ? nullptr : &found->second;
}

// Returns at least one part, so callers may take the front. "/give oak 5" gives "give", "oak" and
// "5". Two spaces in a row end the splitting: "/say  hello there" gives "say" and "hello there".
std::vector<std::string> CommandParse(std::string_view line) {
  if (!line.empty() && line[0] == '/') line.remove_prefix(1);
  const auto space = line.find(' ');
  if (space == std::string_view::npos || space == 0) return {std::string(line)};
  std::vector<std::string> parts{std::string(line.substr(0, space))};
  std::string_view rest = line.substr(space + 1);
  while (!rest.empty()) {
    const auto next = rest.find(' ');
    if (next == std::string_view::npos || next == 0) {
      parts.emplace_back(next == 0 ? rest.substr(1) : rest);
      break;
    }
    parts.emplace_back(rest.substr(0, next));
    rest = rest.substr(next + 1);
  }
  return parts;
}

script::ScriptConsole& TheChatConsole() {
  static script::ScriptConsole console;
  return console;
}

ChatCompletion& TheChatCompletion() {
  static ChatCompletion completion;
  return completion;
}

void ChatDispatch(const std::string& line) {
  // An empty line stands for a step in which nothing was submitted.
  if (line.empty()) return;
  if (line[0] != '/') {
    ModEventFire("OnChatMessage", {{"message", std::string_view(line)}});
    return;
  }
  const std::vector<std::string> parts = CommandParse(line);
  const std::string& name = parts.front();
  if (const ChatCommand* command = FindCommand(name)) {
    if (!command->cheat || TheGameEntry().cheatsEnabled) {
      ModControl* control = TheModControl();
      std::vector<script::Value> arguments(parts.begin() + 1, parts.end());
      const script::Value array =
          control ? control->Interpreter().NewArray(std::move(arguments)) : script::Value();
      const script::Value args[] = {array};
      // Copied before the call, so a command that registers its own name again does not replace
      // the target while it runs.
      const WrapperTarget target = command->script;
      CallWrapper(target, args);
    } else {
      Trace("Could not use \"" + name + "\" command without cheats enabled!");
    }
  } else {
    Trace("Command not recognized!");
  }
  // Unknown and refused commands are logged too; "/clear" is left out, so it does not add itself
  // to the log.
  if (line != "/clear") TheChatConsole().AddLog(line);
}

void ChatConsoleStep(const ConsoleStepKeys& step) {
  script::ScriptConsole& console = TheChatConsole();
  if (console.IsOpen()) Complete(step);
  const std::string line = console.Update(step.openKey, step.keys);
  ChatDispatch(line);
}

script::ConsoleKeys ReadConsoleKeys(Input& devices) {
  script::ConsoleKeys keys;
  // The interface's input update has taken this step's typed text from the devices already.
  if (TheChatConsole().IsOpen()) keys.typed = TheUiInput().typed;
  keys.left = devices.KeyPressed(vk::kLeft);
  keys.right = devices.KeyPressed(vk::kRight);
  keys.home = devices.KeyPressed(vk::kHome);
  keys.end = devices.KeyPressed(vk::kEnd);
  keys.backspace = false;  // the typed text has Backspace applied already
  keys.del = devices.KeyPressed(vk::kDelete);
  keys.up = devices.KeyPressed(vk::kUp);
  keys.down = devices.KeyPressed(vk::kDown);
  keys.tab = false;  // Tab completes item names for "/give" here, not the console's own names
  keys.enterReleased = devices.KeyReleased(vk::kEnter);
  keys.escapeReleased = devices.KeyReleased(vk::kEscape);
  return keys;
}

void ChatConsoleStep(Input& devices) {
  const bool open = TheChatConsole().IsOpen();
  ConsoleStepKeys step;
  if (open) {
    // Backspace comes through the typed text as a removal that the console makes from its own line.
    step.keys.backspace = devices.KeyPressed(vk::kBackspace);
  }
  step.tabPressed = devices.KeyPressed(vk::kTab);
  step.spacePressed = devices.KeyPressed(vk::kSpace);
  step.otherKeyPressed = devices.KeyPressed(vk::kAnyKey) && !step.tabPressed;
  // ReadConsoleKeys returns a whole new key set with Backspace off, so the state read above is
  // carried across the assignment.
  const bool backspace = step.keys.backspace;
  step.keys = ReadConsoleKeys(devices);
  step.keys.backspace = backspace;
  // The typed text never holds a Tab's character for the line.
  std::erase_if(step.keys.typed, [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
  step.openKey = open ? devices.KeyPressed(vk::kEscape) : devices.KeyPressed('T');
  ChatConsoleStep(step);
}

// The shutdown happens within this call; the compile then goes on stage by stage in the
// controller's steps. Without a controller nothing happens.
void CommandRecompile() {
  if (ModControl* control = TheModControl()) control->RequestRecompile();
}
