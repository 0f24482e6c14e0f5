/*
 * Runs the jester's trivia show as two objects that hand control back and forth. Velkin's OnUse
 * walks `step` from 0 to 17 and speaks the lines of each step; the player's talk only starts it,
 * and after that alarm 0 keeps calling OnUse. At a question he sets showAnswers on the control
 * object, which raises the boxes, reads the input and, in Choose, closes the speech boxes. The
 * control reads `step` back to pick the answer texts and to notice the end, where EndShow pays the
 * reward and sets `kill`, and the jester fades out.
 */
#include "quests/npcs/objVelkin.h"

#include <algorithm>
#include <cmath>

#include "assets/art/npcs.h"
#include "assets/art/ui.h"
#include "assets/music.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/base/format.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "net/session/roles.h"
#include "objects/use_prompt.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "resources/objTreasureChest.h"
#include "ui/draw_state.h"
#include "ui/number_text.h"
#include "ui/speech_text.h"
#include "ui/ui_input.h"
#include "world/land_grid.h"
#include "world/music_fader.h"
#include "world/time_control.h"
#include "world/world_control.h"

TILLWICK_KIND(objVelkin, {.parent = "parNPC", .sprite = sprVelkinIdle});
TILLWICK_KIND(objVelkinTriviaControl, {});

namespace {

constexpr int kShowTimer = 0;
constexpr int kFirstTalkFeat = 56;
constexpr int kShowFeat = 15;
// Has to equal the control's triviaQuestions: OnUse stops speaking at the one, OnStep begins the
// ending at the other.
constexpr int kLastStep = 17;

std::string Jester(int line) { return Localize(Format("dialogueJester{}", line)); }

double Seconds() { return Clock().Milliseconds() / 1000.0; }

}  // namespace

bool TriviaShowRunning() { return TheWorld().Any(KindOf<objVelkinTriviaControl>()); }

// --- The jester -------------------------------------------------------------------------------------

void objVelkin::OnCreate() {
  parNPC::OnCreate();
  npc = -4;
  voice = sndVoiceVelkin;
  step = 0;
  kill = false;
}

void objVelkin::RestoreQuestNumber(int saved) {
  // A show cut short by a save and a reload starts again from the top: it pays only at its end, so
  // nothing is given twice, and a jester that waited mid-show would never speak again.
  (void)saved;
  step = 0;
}

void objVelkin::OnAlarm(int index) {
  if (index != kShowTimer) return;
  // Set again before OnUse, so the show is polled: a call that comes while he is still talking
  // does nothing, and the next one tries again.
  SetAlarm(kShowTimer, 30);
  OnUse();
}

void objVelkin::OnEndStep() {
  // Should the parent's step destroy this instance, reading `kill` or `alpha` afterwards would
  // touch a dead object; the Ref tells whether it is still there.
  const Ref<objVelkin> self(*this);
  parNPC::OnEndStep();
  if (!self.Get() || !kill) return;
  alpha -= 0.05;
  if (alpha <= 0) DestroyInstance(*this);
}

void objVelkin::OnDraw() {
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): Velkin draws its own mark in place of quest marks
  parEntity::OnDraw();
  const WorldControl* control = TheWorldControl();
  if (step == 0 && !kill && !(control && control->cutscene)) {
    SetFont(Fonts().fontXp);
    SetHAlign(HAlign::Left);
    SetVAlign(VAlign::Top);
    SetAlpha(alpha);
    DrawTextTransformed(x + 6, y - 26 - questMarker, "!", 0.35, 0.35, 0);
    DrawReset();
  }
  DrawUsePrompt(*this, 16);
}

void objVelkin::OnUse() {
  // The gate for both callers, the player and the alarm. Without the test of `talking`, an alarm
  // would move on to the next line in the middle of the current one.
  if (talking || kill || step >= kLastStep) return;
  objVelkinTriviaControl* show = nullptr;
  TheWorld().ForEach<objVelkinTriviaControl>([&](objVelkinTriviaControl& c) { show = &c; });
  if (step == 0) {
    if (!FeatDone(kFirstTalkFeat)) FeatAdd(kFirstTalkFeat, 7.7);
    hasSpoken = true;
    usable = false;
    Ref<objVelkinTriviaControl> made = Create<objVelkinTriviaControl>(x, y, depth);
    // The control needs this link before its first step: with an empty `jester`, OnStep takes the
    // show for abandoned and destroys the control.
    if (made) made->jester = Ref<objVelkin>(*this);
    PlayMusic(musicVelkin);
    if (WorldControl* control = TheWorldControl()) {
      control->cutscene = true;
      control->zoom = std::clamp(control->zoom - 0.15, 0.5, 1.0);
    }
    if (const objPlayer* player = LocalPlayer()) facing = player->x >= x ? 1 : -1;
    CloseSpeechBoxes();
    Dialogue(*this, {Jester(0), Jester(1), Jester(2), Jester(3)});
    step = 1;
    SetAlarm(kShowTimer, 15);
    return;
  }
  if (step % 2 == 1) {
    const int k = (step - 1) / 2;
    SetSprite(sprVelkinDance);
    Dialogue(*this, {Jester(4 + 3 * k)});
    step += 1;
    if (show) {
      show->showAnswers = true;
      // The boxes may still be sinking from the question before; 0 makes them rise from the start.
      show->anim.fill(0);
    }
  } else if (step < 16) {
    const int k = (step - 2) / 2;
    Dialogue(*this, {Jester(5 + 3 * k), Jester(6 + 3 * k)});
    step += 1;
  } else {
    Dialogue(*this, {Jester(26), Jester(27), Jester(28), Jester(29), Jester(30)});
    step = kLastStep;
  }
}

// --- The show's screen ------------------------------------------------------------------------------

Vec2 objVelkinTriviaControl::BoxCentre(int i) const {
  // The boxes stand 450 apart with box 1 in the middle. At scale 0 the centre lies on the bottom
  // edge of the screen, at scale 1 it is 180 above it.
  return {GuiWidth() / 2.0 + 450.0 * i - 450, GuiHeight() - scale[static_cast<std::size_t>(i)] * 180};
}

void objVelkinTriviaControl::EndShow() {
  objVelkin* host = jester.Get();
  if (WorldControl* control = TheWorldControl()) {
    control->cutscene = false;
    control->zoom = std::min(1.0, control->zoom + 0.15);
  }
  PlayMusicOfTheHour();
  if (host) {
    host->kill = true;
    host->SetSprite(sprVelkinIdle);
    // A client that made a chest as well would add a second one to the host's.
    if (isNotConnect() || isHost()) Create<objTreasureChest>(host->x, host->y);
  }
  SolveFanfare();
  if (!FeatDone(kShowFeat)) FeatSet(kShowFeat, 100);
  DestroyInstance(*this);
}

void objVelkinTriviaControl::Choose() {
  const auto chosen = static_cast<std::size_t>(buttonSelected);
  // OnStep takes off 1 a step and OnGui draws red at flash / 15, so the flash fades out over 15
  // steps.
  flash[chosen] = 15;
  showAnswers = false;
  // Both marks are cleared, or the press that answered this question would answer the next one
  // too.
  optionTouch = false;
  mouseInput = false;
  if (objVelkin* host = jester.Get()) host->SetSprite(sprVelkinIdle);
  PadRumble(1, 1);
  if (WorldControl* control = TheWorldControl()) {
    // The `::` is needed, since inside this class a plain Choose means the member function.
    control->shake = ::Choose({-1.0, 1.0});
    control->hitZoom = -0.15;
    control->overlayColor = 255;
    control->overlayAlpha = 0.5;
  }
  SoundPlay(sndTriviaAnswer, {.pitch = CosmeticRange(0.85, 1.15)});
  CloseSpeechBoxes();
}

void objVelkinTriviaControl::OnStep() {
  objVelkin* host = jester.Get();
  if (!host) {
    // The jester is gone (the room changed under it): the show goes with it.
    if (WorldControl* control = TheWorldControl()) control->cutscene = false;
    DestroyInstance(*this);
    return;
  }
  if (host->step >= triviaQuestions) {
    // The backdrop takes 13 steps to fade from full. The show closes when that is done and the
    // farewell is over, whichever comes later.
    rainbowAlpha = std::max(0.0, rainbowAlpha - 0.08);
    if (rainbowAlpha <= 0 && !host->talking) {
      EndShow();
      return;
    }
  } else {
    rainbowAlpha = std::min(1.0, rainbowAlpha + 0.08);
  }
  cursorAnim = Wave(1, 1.2, 1, 0, Seconds());
  for (int i = 0; i < kBoxes; ++i) {
    const auto b = static_cast<std::size_t>(i);
    if (showAnswers) {
      anim[b] = std::min(100.0, anim[b] + 1);
      if (flash[b] > 0) flash[b] -= 1;
      scale[b] = ElasticEaseOutShortcut(0.5, 1, anim[b], 60);
      hover[b] = Approach(hover[b], i == buttonSelected ? 0.25 : 0, 0.05);
    } else {
      anim[b] = std::max(0.0, anim[b] - 1);
      if (flash[b] > 0) flash[b] -= 1;
      scale[b] = Approach(scale[b], 0, 0.1);
    }
  }
  // Step 2 loads answers 0 to 2, step 16 answers 21 to 23. On odd steps the old texts stay on the
  // boxes.
  if (host->step >= 2 && host->step <= 16 && host->step % 2 == 0) {
    const int k = host->step / 2 - 1;
    for (int i = 0; i < kBoxes; ++i)
      text[static_cast<std::size_t>(i)] = Localize(Format("triviaAnswer{}", 3 * k + i));
  }
  if (inputMoveCd > 0) inputMoveCd -= 1;
  if (!showAnswers) return;
  const InputMethod method = GameOptions().inputMethod;
  if (method != InputMethod::KeyboardMouse && inputMoveCd <= 0) {
    int move = 0;
    if (InputCheckDown(LogicalInput::Left)) move = -1;
    if (InputCheckDown(LogicalInput::Right)) move = 1;
    if (move != 0) {
      // Adding kBoxes keeps a move to the left from going negative: from box 0, (0 - 1 + 3) % 3 =
      // 2. The cooldown lets a held direction move once every 10 steps.
      buttonSelected = (buttonSelected + move + kBoxes) % kBoxes;
      inputMoveCd = 10;
      anim[static_cast<std::size_t>(buttonSelected)] = 0;
      SoundPlay(sndDialogue, {.pitch = CosmeticRange(0.85, 1.15)});
    }
  }
  // Mouse and touch presses are found in OnGui, against the box positions, and wait in a field
  // until this step reads them.
  bool chosen = false;
  if (method == InputMethod::KeyboardMouse) {
    chosen = mouseInput;
  } else if (method == InputMethod::Touch) {
    chosen = optionTouch;
  } else {
    chosen = InteractPress();
  }
  if (chosen) Choose();
}

void objVelkinTriviaControl::OnEndStep() {
  if (objVelkin* host = jester.Get()) {
    // At y = 200 the jester and the player go to depth -5200 and the backdrop to -5100, so the
    // rainbow stays behind the two.
    host->depth = -5000 - y;
    if (objPlayer* player = LocalPlayer()) player->depth = -5000 - y;
    depth = host->depth + 100;
  }
}

void objVelkinTriviaControl::OnDraw() {
  if (rainbowAlpha <= 0) return;
  // One swing of the hue and back takes 30 seconds; the sine is shifted to run from 0 to 1.
  const double wave = (std::sin(Seconds() / 30 * 2 * M_PI) + 1) / 2;
  // The hue runs through the rainbow, deepened towards the ink colour so that the jester, the player
  // and the speech stand out on it.
  const Color colour =
      MergeColor(MergeColorRainbow(Color{255, 0, 0}, Color{255, 0, 255}, wave), Color{36, 28, 51}, 0.45);
  const double margin = 600;
  SetColor(colour);
  SetAlpha(rainbowAlpha);
  DrawRectangle(-margin, -margin, kRoomSize + margin, kRoomSize + margin);
  SetColor(Color{128, 128, 128});
  SetAlpha(rainbowAlpha / 4);
  DrawRectangle(-margin, -margin, kRoomSize + margin, kRoomSize + margin);
  DrawReset();
}

void objVelkinTriviaControl::OnGui() {
  const UiInput& input = TheUiInput();
  const InputMethod method = GameOptions().inputMethod;
  if (method == InputMethod::Touch) mouseInput = false;
  for (int i = 0; i < kBoxes; ++i) {
    const auto b = static_cast<std::size_t>(i);
    // A sunken box is skipped whole, its hit test below included.
    if (scale[b] <= 0.01) continue;
    const Vec2 c = BoxCentre(i);
    const double halfW = 150 + 37.5 * hover[b];
    const double halfH = 56.25 + 37.5 * hover[b];
    DrawSpriteNineSlice(sprTextBox, 4, c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH, colors::kWhite,
                        rainbowAlpha);
    if (flash[b] > 0) {
      SetColor(Color{255, 0, 0});
      SetAlpha(flash[b] / 15);
      DrawRectangle(c.x - halfW, c.y - halfH, c.x + halfW, c.y + halfH);
      SetAlpha(1);
    }
    const double textScale = scale[b] + hover[b];
    SetHAlign(HAlign::Center);
    SetVAlign(VAlign::Middle);
    if (IsFontWestern()) {
      SetFont(Fonts().font);
      SetColor(colors::kWhite);
      SetAlpha(rainbowAlpha);
      DrawTextTransformed(c.x, c.y, text[b], textScale, textScale, 0);
    } else {
      SetFont(GetMainFont());
      DrawTextOutline(c.x, c.y, text[b], colors::kWhite, rainbowAlpha, textScale, textScale, 0);
    }
    DrawReset();
    if (i == buttonSelected && method != InputMethod::Touch) {
      // The selection: a golden frame that pulses around the box.
      const double cw = 150 * cursorAnim + 37.5 * hover[b];
      const double ch = 56.25 * cursorAnim + 37.5 * hover[b];
      SetAlpha(rainbowAlpha);
      // The insets and thicknesses join into three bands: ink from 0 to 3, gold from 3 to 9, ink
      // again from 9 to 12.
      for (const auto& [inset, colour] :
           {std::pair{0.0, Color{36, 28, 51}}, std::pair{3.0, Color{255, 217, 90}},
            std::pair{9.0, Color{36, 28, 51}}}) {
        SetColor(colour);
        const double t = inset == 3.0 ? 6 : 3;
        DrawRectangle(c.x - cw + inset, c.y - ch + inset, c.x + cw - inset, c.y - ch + inset + t);
        DrawRectangle(c.x - cw + inset, c.y + ch - inset - t, c.x + cw - inset, c.y + ch - inset);
        DrawRectangle(c.x - cw + inset, c.y - ch + inset, c.x - cw + inset + t, c.y + ch - inset);
        DrawRectangle(c.x + cw - inset - t, c.y - ch + inset, c.x + cw - inset, c.y + ch - inset);
      }
      DrawReset();
    }
    // The hit area stays 300 by 150 while the drawn box grows with `hover`, so the growth never
    // changes which box the pointer is in.
    const bool inside = std::abs(input.pointer.x - c.x) <= 150 && std::abs(input.pointer.y - c.y) <= 75;
    if (!showAnswers || !inside) continue;
    if (method == InputMethod::KeyboardMouse) {
      if (i != buttonSelected) {
        buttonSelected = i;
        SoundPlay(sndDialogue, {.pitch = CosmeticRange(0.85, 1.15)});
      }
      mouseInput = input.pointerPressed;
    } else if (method == InputMethod::Touch && input.pointerPressed) {
      buttonSelected = i;
      mouseInput = true;
      optionTouch = true;
    }
  }
}
