/*
 * Queues prompts, edits the first one's field from the frame's input and collects the answers. Ask
 * puts a prompt at the back of the queue, Update works on the front one, and Answer moves its
 * result to the answers that TakeAnswers hands out. Typed and default text pass through the same
 * filter, so a field holds only what its kind allows.
 */
#include "engine/input/prompts.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/base/format.h"
#include "engine/input/typing.h"

namespace {

// Right and bottom are inclusive, hence the minus one: 100 wide from 532 ends at 631.
Box Sized(int left, int top, int width, int height) {
  return {.left = left, .top = top, .right = left + width - 1, .bottom = top + height - 1};
}

// Only what the field can hold: no control characters anywhere, and digits with one leading minus in a
// number, so that every integer answer parses.
void AppendTyped(Prompt& prompt, std::string_view typed) {
  for (char byte : typed) {
    unsigned char code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code == 0x7F) continue;
    if (prompt.kind == PromptKind::Integer) {
      bool digit = byte >= '0' && byte <= '9';
      // A minus counts only as the first character, so "4-2" typed into a number becomes "42".
      bool sign = byte == '-' && prompt.field.empty();
      if (!digit && !sign) continue;
    }
    prompt.field += byte;
  }
  // Cut from the back, since the latest typing is what does not fit.
  while (CountCharacters(prompt.field) > Prompts::kMaxFieldCharacters) DropLastCharacter(prompt.field);
}

// An empty field or a lone "-" does not parse and gives 0.
double ParseInteger(const std::string& field) {
  double value = 0;
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  return error == std::errc() && end == field.data() + field.size() ? value : 0;
}

}  // namespace

// For a question on a 1280 by 720 GUI the panel is 480 by 124 with its corner at 400, 298. The
// buttons then start at x 532 and 648, 16 pixels apart around the centre at 640. A field adds 44
// to the height.
PromptLayout LayoutPrompt(PromptKind kind, int guiWidth, int guiHeight) {
  constexpr int kPadding = 16;
  constexpr int kMessageHeight = 48;
  constexpr int kFieldHeight = 28;
  constexpr int kButtonWidth = 100;
  constexpr int kButtonHeight = 28;
  int width = std::min(guiWidth - 2 * kPadding, 480);
  int height = kPadding + kMessageHeight + kPadding + kButtonHeight + kPadding;
  if (kind != PromptKind::Question) height += kFieldHeight + kPadding;
  PromptLayout layout;
  layout.panel = Sized((guiWidth - width) / 2, (guiHeight - height) / 2, width, height);
  int left = layout.panel.left + kPadding;
  int inner = width - 2 * kPadding;
  int top = layout.panel.top + kPadding;
  layout.message = Sized(left, top, inner, kMessageHeight);
  top += kMessageHeight + kPadding;
  if (kind != PromptKind::Question) {
    layout.field = Sized(left, top, inner, kFieldHeight);
    top += kFieldHeight + kPadding;
  }
  int centre = layout.panel.left + width / 2;
  layout.yes = Sized(centre - kPadding / 2 - kButtonWidth, top, kButtonWidth, kButtonHeight);
  layout.no = Sized(centre + kPadding / 2, top, kButtonWidth, kButtonHeight);
  return layout;
}

int Prompts::Ask(PromptKind kind, std::string message, std::string field) {
  int id = nextId_++;
  Prompt prompt{.id = id, .kind = kind, .message = std::move(message)};
  AppendTyped(prompt, field);
  waiting_.push_back(std::move(prompt));
  return id;
}

int Prompts::AskQuestion(std::string message) { return Ask(PromptKind::Question, std::move(message), ""); }

int Prompts::AskText(std::string message, std::string defaultText) {
  return Ask(PromptKind::Text, std::move(message), std::move(defaultText));
}

int Prompts::AskInteger(std::string message, double defaultValue) {
  return Ask(PromptKind::Integer, std::move(message), Format("{}", Round(defaultValue)));
}

// Needs a waiting prompt. The reference into the queue dies with pop_front, so everything is read
// from it before that. The frame count restarts so that the next prompt's caret begins visible.
void Prompts::Answer(bool ok) {
  Prompt& prompt = waiting_.front();
  PromptAnswer answer{.id = prompt.id, .ok = ok};
  if (ok && prompt.kind != PromptKind::Question) answer.text = prompt.field;
  if (ok && prompt.kind == PromptKind::Integer) answer.value = ParseInteger(prompt.field);
  answers_.push_back(std::move(answer));
  waiting_.pop_front();
  frames_ = 0;
}

void Prompts::Update(const PromptInput& input) {
  if (waiting_.empty()) return;
  Prompt& prompt = waiting_.front();
  ++frames_;
  if (prompt.kind != PromptKind::Question) {
    std::string_view typed = input.typed;
    // Backspaces are applied in their place among the typing: "ab\bc" on an empty field gives
    // "ab", then "a", then "ac".
    for (std::size_t cut; (cut = typed.find('\b')) != typed.npos; typed.remove_prefix(cut + 1)) {
      AppendTyped(prompt, typed.substr(0, cut));
      DropLastCharacter(prompt.field);
    }
    AppendTyped(prompt, typed);
  }

  // Typing is applied before the buttons and keys are looked at, so text that arrives in the same
  // frame as Enter is part of the answer.
  PromptLayout layout = LayoutPrompt(prompt.kind, input.guiWidth, input.guiHeight);
  auto clickedOn = [&](const Box& box) {
    return input.clicked && box.Contains(Floor(input.click.x), Floor(input.click.y));
  };
  bool question = prompt.kind == PromptKind::Question;
  // At most one prompt is answered per call, so a single Enter cannot also answer the next one.
  // When accepting and cancelling fall in the same frame, accepting wins.
  if (input.enter || (question && input.yesKey) || clickedOn(layout.yes)) {
    Answer(true);
  } else if (input.escape || (question && input.noKey) || clickedOn(layout.no)) {
    Answer(false);
  }
}

std::vector<PromptAnswer> Prompts::TakeAnswers() { return std::exchange(answers_, {}); }
