/*
 * Edits one UTF-8 line in place, with the cursor held as a byte offset that moves and deletes by
 * whole characters. Each step goes through Update, which applies completion, recall, cursor moves,
 * deletions and typed text in that order, and only then Enter. Replacing the line through SetInput
 * ends a completion under way, while Tab cycles through the matches for the text saved at its
 * first press.
 */
#include "engine/script/console.h"

#include <algorithm>

namespace script {
namespace {

// UTF-8 bytes after the first have the form 10xxxxxx: in "é" (C3 A9), C3 gives C0 and starts the
// character, A9 gives 80 and continues it.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t Characters(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

}  // namespace

std::size_t ScriptConsole::Limit() const { return input_.starts_with('/') ? kCommandLength : kChatLength; }

std::string ScriptConsole::Update(bool openKey, const ConsoleKeys& keys) {
  if (!open_) {
    if (openKey) {
      open_ = true;
      SetInput({});
      recall_ = history_.size();
    }
    return {};
  }
  if (keys.escapeReleased) {
    open_ = false;
    SetInput({});
    return {};
  }
  if (keys.tab) {
    Complete();
  } else if (!keys.typed.empty() || keys.backspace || keys.del) {
    // An edit ends the cycle, so the next Tab matches the line as it then stands; cursor moves
    // alone do not.
    completingActive_ = false;
  }
  if (keys.up && recall_ > 0) SetInput(history_[--recall_]);
  if (keys.down && recall_ < history_.size()) {
    ++recall_;
    // One past the newest entry is the empty line: with two entries, Down from index 1 gives 2 and
    // clears the input.
    SetInput(recall_ < history_.size() ? history_[recall_] : std::string());
  }
  if (keys.home) cursor_ = 0;
  if (keys.end) cursor_ = input_.size();
  if (keys.left && cursor_ > 0) {
    do --cursor_;
    while (cursor_ > 0 && IsContinuation(input_[cursor_]));
  }
  if (keys.right && cursor_ < input_.size()) {
    do ++cursor_;
    while (cursor_ < input_.size() && IsContinuation(input_[cursor_]));
  }
  if (keys.backspace && cursor_ > 0) {
    std::size_t start = cursor_;
    do --start;
    while (start > 0 && IsContinuation(input_[start]));
    input_.erase(start, cursor_ - start);
    cursor_ = start;
  }
  if (keys.del && cursor_ < input_.size()) {
    std::size_t stop = cursor_ + 1;
    while (stop < input_.size() && IsContinuation(input_[stop])) ++stop;
    input_.erase(cursor_, stop - cursor_);
  }
  // Runs before the Enter check, so text typed in the same step is part of the submitted line.
  Insert(keys.typed);
  if (keys.enterReleased) {
    open_ = false;
    std::string line = std::move(input_);
    // Resets the moved-from string and the cursor together.
    SetInput({});
    // Chat lines are not recalled, and a command repeated in a row is stored once.
    if (line.starts_with('/') && (history_.empty() || history_.back() != line)) history_.push_back(line);
    recall_ = history_.size();
    return line;
  }
  return {};
}

void ScriptConsole::Insert(std::string_view text) {
  // Control characters never enter the line; the text stops at the limit, on a whole character.
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    while (i + length < text.size() && IsContinuation(text[i + length])) ++length;
    std::string_view character = text.substr(i, length);
    i += length;
    if (static_cast<unsigned char>(character[0]) < 0x20 || character[0] == 0x7F) continue;
    // Counts characters, not bytes, so 150 two-byte letters still fit a chat line.
    if (Characters(input_) + 1 > (input_.empty() && character == "/" ? kCommandLength : Limit())) break;
    input_.insert(cursor_, character);
    cursor_ += character.size();
  }
}

void ScriptConsole::SetInput(std::string text) {
  input_ = std::move(text);
  cursor_ = input_.size();
  completingActive_ = false;
}

void ScriptConsole::AddLog(std::string line) {
  log_.push_back(std::move(line));
  while (log_.size() > kLogLines) log_.pop_front();
}

void ScriptConsole::AddCompletion(ConsoleCompletion entry) {
  for (ConsoleCompletion& known : completions_) {
    if (known.command == entry.command) {
      known = std::move(entry);
      return;
    }
  }
  completions_.push_back(std::move(entry));
}

std::vector<const ConsoleCompletion*> ScriptConsole::Matches() const {
  // During a cycle the line already holds a full command. After "/he" became "/heal", matching the
  // line itself would lose "/help".
  std::string_view typed = completingActive_ ? std::string_view(completing_) : std::string_view(input_);
  typed = typed.substr(0, typed.find(' '));
  std::vector<const ConsoleCompletion*> found;
  if (typed.empty()) return found;
  for (const ConsoleCompletion& entry : completions_) {
    // The pointers refer into completions_, so a later AddCompletion may invalidate them.
    if (entry.command.starts_with(typed)) found.push_back(&entry);
  }
  return found;
}

// Tab on the first word puts the next matching command in the line; once a blank follows the first
// word the line belongs to the command, and Tab leaves it alone.
void ScriptConsole::Complete() {
  if (!completingActive_) {
    if (input_.empty() || input_.find(' ') != std::string::npos) return;
    completing_ = input_;
    completion_ = 0;
  } else {
    ++completion_;
  }
  std::string typed = completing_;
  completingActive_ = true;
  std::vector<const ConsoleCompletion*> found = Matches();
  if (found.empty()) {
    completingActive_ = false;
    return;
  }
  // Wraps to the first match: with two matches, the third Tab gives 2 % 2 = 0.
  completion_ %= found.size();
  // Assigned directly because SetInput would end the cycle.
  input_ = found[completion_]->command;
  cursor_ = input_.size();
}

}  // namespace script
