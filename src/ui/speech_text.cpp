#include "ui/speech_text.h"

#include <algorithm>
#include <cmath>

#include "assets/sound/effects.h"
#include "core/easing.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/io/text.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "ui/draw_state.h"
#include "ui/ui_input.h"

TILLWICK_KIND(objText, {});

namespace {

constexpr double kScale = 0.35;

}  // namespace

SpeechHooks& TheSpeechHooks() {
  static SpeechHooks hooks;
  return hooks;
}

void objText::OnCreate() { alpha = 0; }

bool objText::NextLineExists() const {
  return text + 1 < static_cast<int>(dialogue.size()) &&
         !dialogue[static_cast<std::size_t>(text + 1)].empty();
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
  alpha = Approach(alpha, kill || fade ? 0 : 1, 0.1);
  if (dialogueSound > 0) dialogueSound -= 1;
  hover = Wave(0, 1, 1, 0, Clock().Milliseconds() / 1000);
  const UiInput& input = TheUiInput();
  const bool interact = input.interactPressed || input.pointerPressed;
  if (Alarm(1) <= 0 && exitsCutscene && textSpd >= TextLength(Line()) && interact) Advance();
  Instance* speaker = owner.Get();
  if (!speaker) {
    DestroyInstance(*this);
    return;
  }
  SetFont(westernFont || IsFontWestern() ? Fonts().font : GetMainFontLarge());
  const double lineHeight = TextHeight(Line());
  x = speaker->x;
  y = speaker->y - GetSprite(speaker->Sprite()).height / 2.0 - std::clamp(lineHeight / 1.5, 0.0, 32.0) +
      hover;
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
  const std::string& line = Line();
  const double w = TextWidth(line);
  const double h = TextHeight(line);
  SetColor(colors::kBlack);
  SetAlpha(alpha / 1.75);
  DrawRoundRectangle(x - 4 - w / 5, y - h / 3, x + w / 5, y + h / 3, 4);
  DrawTriangle(x - 4, y + h / 3, x + 4, y + h / 3, x, y + h / 3 + 4);
  SetColor(colors::kWhite);
  SetAlpha(alpha);
  const int length = TextLength(line);
  if (textSpd < length) {
    textSpd += 0.65;
    if (dialogueSound == 0) {
      dialogueSound = 4;
      SoundPlay(sndDialogue, {.priority = 1, .pitch = CosmeticRange(0.9, 1.1)});
    }
  }
  const std::string shown = TextCopy(line, 1, static_cast<int>(std::floor(textSpd)));
  if (plain) {
    DrawTextTransformed(x + 4, y + 4, shown, kScale, kScale, 0);
  } else {
    DrawTextOutline(x, y + 1, shown, colors::kWhite, alpha, kScale, kScale, 0);
  }
  DrawReset();
}

void objText::OnDestroy() {
  if (owner && TheSpeechHooks().setTalking) TheSpeechHooks().setTalking(*owner, false);
  if (exitsCutscene && TheSpeechHooks().endCutscene) TheSpeechHooks().endCutscene();
}
