#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/base/math.h"

// Questions the game or a mod puts to the player: yes or no, a line of text, or a whole number. Each
// request returns an id at once; the answer comes back later under that id, among the asynchronous
// results of a frame. The engine shows them itself as a modal panel over the GUI, one at a time in the
// order they were asked, and answers them from the keyboard, the mouse or a tap. While one is showing,
// the game sees no input.

enum class PromptKind { Question, Text, Integer };

struct PromptAnswer {
  int id = 0;
  // Yes or OK; false for No, Cancel or Escape.
  bool ok = false;
  std::string text;  // what was in the field; empty for a question or a cancel
  double value = 0;  // the number of an integer prompt
};

struct Prompt {
  int id = 0;
  PromptKind kind = PromptKind::Question;
  std::string message;
  std::string field;
};

// Where the panel and its parts lie in GUI pixels; drawing and the mouse both follow it.
struct PromptLayout {
  Box panel;
  Box message;
  Box field;  // empty for a question
  Box yes;    // OK or Yes
  Box no;     // Cancel or No
};
PromptLayout LayoutPrompt(PromptKind kind, int guiWidth, int guiHeight);

// The frame's input as a prompt sees it.
struct PromptInput {
  bool enter = false;
  bool escape = false;
  bool yesKey = false;  // Y
  bool noKey = false;   // N
  // What was typed, in order, with "\b" for each Backspace.
  std::string typed;
  // A left click or a tap, in GUI pixels.
  bool clicked = false;
  Vec2 click;
  int guiWidth = 0;
  int guiHeight = 0;
};

class Prompts {
 public:
  static constexpr int kMaxFieldCharacters = 1024;

  int AskQuestion(std::string message);
  int AskText(std::string message, std::string defaultText);
  int AskInteger(std::string message, double defaultValue);

  bool Active() const { return !waiting_.empty(); }
  // The prompt that is showing, or null.
  const Prompt* Current() const { return waiting_.empty() ? nullptr : &waiting_.front(); }
  // Lets the showing prompt take the frame's input; an answered prompt makes way for the next.
  void Update(const PromptInput& input);
  // The answers given since the last call, oldest first.
  std::vector<PromptAnswer> TakeAnswers();
  // Frames the current prompt has shown, for the caret's blink.
  int Frames() const { return frames_; }

 private:
  int Ask(PromptKind kind, std::string message, std::string field);
  void Answer(bool ok);

  std::deque<Prompt> waiting_;
  std::vector<PromptAnswer> answers_;
  int nextId_ = 1;
  int frames_ = 0;
};

// Draws the showing prompt over the GUI with the drawing interface; call it after the game's GUI.
void DrawPrompts(const Prompts& prompts, int guiWidth, int guiHeight);
