#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

// The one-line chat console: its line editor, its recall of earlier command lines, its completion of
// command names and its log. It reads what the keyboard did in a step and draws nothing; the game
// decides which key opens it and what a submitted line means.

namespace script {

// What the keyboard did in one step.
struct ConsoleKeys {
  std::string typed;  // text entered, UTF-8
  bool left = false;
  bool right = false;
  bool home = false;
  bool end = false;
  bool backspace = false;
  bool del = false;
  bool up = false;  // recall an earlier command line
  bool down = false;
  bool tab = false;  // complete a command name
  bool enterReleased = false;
  bool escapeReleased = false;
};

struct ConsoleCompletion {
  std::string command;  // as typed, "/" included
  std::vector<std::string> hints;
  std::string help;
};

class ScriptConsole {
 public:
  static constexpr std::size_t kChatLength = 150;  // characters
  static constexpr std::size_t kCommandLength = 1200;
  static constexpr std::size_t kLogLines = 200;

  // Closed, the open key opens it with an empty line. Open, it edits the line; Escape's release closes
  // it and drops the line, Enter's release closes it and returns the line. Otherwise gives "".
  std::string Update(bool openKey, const ConsoleKeys& keys);
  bool IsOpen() const { return open_; }

  const std::string& Input() const { return input_; }
  // Replaces the line, puts the cursor at its end and ends a completion under way.
  void SetInput(std::string text);

  void AddLog(std::string line);
  const std::deque<std::string>& Log() const { return log_; }

  // A name registered again replaces its entry.
  void AddCompletion(ConsoleCompletion entry);
  // The entries whose command begins with the line's first word, in the order they were added.
  std::vector<const ConsoleCompletion*> Matches() const;
  const std::vector<std::string>& History() const { return history_; }

 private:
  void Insert(std::string_view text);
  void Complete();
  std::size_t Limit() const;

  bool open_ = false;
  std::string input_;
  std::size_t cursor_ = 0;
  std::deque<std::string> log_;
  std::vector<ConsoleCompletion> completions_;
  std::vector<std::string> history_;
  std::size_t recall_ = 0;  // position in history_ while recalling; history_.size() when not
  // A completion under way: what was typed, and which match now stands in the line.
  std::string completing_;
  std::size_t completion_ = 0;
  bool completingActive_ = false;
};

}  // namespace script
