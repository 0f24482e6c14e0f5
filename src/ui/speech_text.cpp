#include "ui/speech_text.h"

#include <algorithm>
#include <cmath>

#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/io/text.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "ui/draw_state.h"
#include "ui/ui_input.h"

TILLWICK_KIND(objText, {});

namespace {

constexpr double kScale = 0.25;
constexpr double kPadding = 4;
constexpr double kWrapShare = 2.0 / 3;

// Breaks the line at spaces so that no row is wider than `width` (in the current font's pixels). Each
// break takes the place of a space, so the characters typed so far count the same; a single word wider
// than the width keeps its own row.
std::string WrapToWidth(const std::string& line, double width) {
  std::string wrapped = line;
  std::size_t rowStart = 0;
  std::size_t lastSpace = std::string::npos;
  for (std::size_t i = 0; i <= wrapped.size(); ++i) {
    if (i < wrapped.size() && wrapped[i] == '\n') {
      rowStart = i + 1;
      lastSpace = std::string::npos;
      continue;
    }
    if (i < wrapped.size() && wrapped[i] != ' ') continue;
    // At the end of a word: does the row still fit with it?
    if (lastSpace != std::string::npos &&
        TextWidth(std::string_view(wrapped).substr(rowStart, i - rowStart)) > width) {
      wrapped[lastSpace] = '\n';
      rowStart = lastSpace + 1;
    }
    lastSpace = i < wrapped.size() ? i : std::string::npos;
  }
  return wrapped;
}

}  // namespace

SpeechHooks& TheSpeechHooks() {
  static SpeechHooks hooks;
  return hooks;
}

void objText::OnCreate() { alpha = 0; }

bool objText::NextLineExists() const {
  return text + 1 < static_cast<int>(dialogue.size()) &&
         !dialogue[static_cast<std::size_t>(text) + 1].empty();
}

void objText::Advance() {
  if (!NextLineExists()) {
    kill = true;
    return;
  }
  fade = true;
  SetAlarm(1, 60);
  if (owner && TheSpeechHooks().setTalking) TheSpeechHooks().setTalking(*owner, true);
}

void objText::OnStep() {
  givingWay_ = TheSpeechHooks().screenOver && TheSpeechHooks().screenOver();
  alpha = Approach(alpha, kill || fade || givingWay_ ? 0 : 1, 0.1);
  if (dialogueSound > 0) dialogueSound -= 1;
  hover = Wave(0, 1, 1, 0, Clock().Milliseconds() / 1000);
  // Interact, or a click or tap anywhere, except a tap on the exit button; a press meant for a menu over
  // the bubble does not move it on.
  const bool interact = InteractPress() || TheUiInput().interactPressed;
  if (Alarm(1) <= 0 && exitsCutscene && !givingWay_ && textSpd >= TextLength(Line()) && interact) Advance();
  Instance* speaker = owner.Get();
  if (!speaker) {
    DestroyInstance(*this);
    return;
  }
  SetFont(westernFont || IsFontWestern() ? Fonts().font : GetMainFontLarge());
  const auto area = TheSpeechHooks().visibleArea ? TheSpeechHooks().visibleArea() : std::nullopt;
  // Rows of at most two thirds of the screen, clear of the bars along its edges.
  shown_ = area ? WrapToWidth(Line(), ((*area)[2] - (*area)[0]) * kWrapShare / kScale) : Line();
  // Over the speaker's head, whatever the speaker's origin: the pointer's tip a few pixels above it.
  const SpriteInfo& look = GetSprite(speaker->Sprite());
  const double halfH = TextHeight(shown_) * kScale / 2 + kPadding - 1;
  x = speaker->x;
  y = speaker->y - look.originY - halfH - 2 + hover;
  // A speaker near the edge of the screen (a tall boss at the top) keeps its whole bubble in view.
  if (area) {
    const auto [left, top, right, bottom] = *area;
    const double halfW = TextWidth(shown_) * kScale / 2 + kPadding;
    if (right - left > 2 * (halfW + 2)) x = std::clamp(x.Get(), left + halfW + 2, right - halfW - 2);
    if (bottom - top > 2 * (halfH + 6)) y = std::clamp(y.Get(), top + halfH + 2, bottom - halfH - 6);
  }
  if (kill && alpha <= 0) DestroyInstance(*this);
}

void objText::OnAlarm(int index) {
  if (index == 0) {
    if (NextLineExists()) SetAlarm(0, 60 * (TextLength(Line()) / 10.0));
    Advance();
  } else if (index == 1) {
    textSpd = 0;
    fade = false;
    text = std::min(text + 1, static_cast<int>(dialogue.size()) - 1);
  }
}

void objText::OnDraw() {
  const bool plain = westernFont || IsFontWestern();
  // The bubble is measured in the font that draws the line, so it always fits its text.
  SetFont(plain ? Fonts().font : GetMainFontLarge());
  // Before the first step the line is laid out as it stands.
  const std::string& line = shown_.empty() ? Line() : shown_;
  // The sprite fonts are drawn four screen pixels to one: at a quarter scale each glyph pixel is one
  // pixel of the world, so the letters stay as crisp as the characters they come from.
  const double w = TextWidth(line) * kScale;
  const double h = TextHeight(line) * kScale;
  const double halfW = w / 2 + kPadding;
  const double halfH = h / 2 + kPadding - 1;
  SetColor(colors::kBlack);
  SetAlpha(alpha / 1.75);
  DrawRoundRectangle(x - halfW, y - halfH, x + halfW, y + halfH, 4);
  DrawTriangle(x - 4, y + halfH, x + 4, y + halfH, x, y + halfH + 4);
  SetColor(colors::kWhite);
  SetAlpha(alpha);
  const int length = TextLength(line);
  if (textSpd < length) {
    // Out of sight under a menu the line waits, and says nothing.
    if (!givingWay_) {
      textSpd += 0.65;
      if (dialogueSound == 0) {
        dialogueSound = 4;
        SoundPlay(voice ? voice : sndDialogue, {.priority = 1, .pitch = CosmeticRange(0.9, 1.1)});
      }
    }
  } else if (exitsCutscene && GameOptions().inputMethod != InputMethod::Touch) {
    // The line is complete: the Interact glyph says how to go on, as large as the prompts over objects.
    const int frame = GlyphFind(LogicalInput::Interact);
    const double glyph = WorldPromptScale();
    if (frame >= 0)
      DrawSpriteExt(Glyph(), frame, x + halfW, y + halfH, glyph, glyph, 0, colors::kWhite, alpha);
  }
  // The typed part is laid where the whole line will stand, so the letters never shift as they come.
  const std::string shown = TextCopy(line, 1, static_cast<int>(std::floor(textSpd)));
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Top);
  if (plain) {
    DrawTextTransformed(x - w / 2, y - h / 2, shown, kScale, kScale, 0);
  } else {
    DrawTextOutline(x - w / 2, y - h / 2, shown, colors::kWhite, alpha, kScale, kScale, 0);
  }
  DrawReset();
}

void objText::OnDestroy() {
  if (owner && TheSpeechHooks().setTalking) TheSpeechHooks().setTalking(*owner, false);
  if (exitsCutscene && TheSpeechHooks().endCutscene) TheSpeechHooks().endCutscene(*this);
}
