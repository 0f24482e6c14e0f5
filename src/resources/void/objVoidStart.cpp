/*
 * Fades a full-screen hint in over about ten steps, holds it until alarm 0 sets closing, then
 * fades it out and destroys the instance, with OnStep moving the values and OnGui only drawing
 * from them.
 */
#include "resources/void/objVoidStart.h"

#include <algorithm>

#include "core/easing.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "ui/draw_state.h"

TILLWICK_KIND(objVoidStart, {.depth = -9000});

void objVoidStart::OnCreate() { SetAlarm(0, kLifeFrames); }

void objVoidStart::OnAlarm(int index) {
  if (index == 0) closing = true;
}

void objVoidStart::OnStep() {
  animTime = std::min(animTime + 1, 60.0);
  if (!closing) {
    fade = std::min(1.0, fade + 0.1);
    return;
  }
  StatePair& interact = Status(LogicalInput::Interact);
  // The reference points into the input state itself, so the change is seen by whatever reads
  // Interact later in the step. A button already held is left alone, since only Pressed is
  // replaced.
  if (interact[0] == InputState::Pressed) interact[0] = InputState::Released;
  fade -= 0.1;
  if (fade <= 0) DestroyInstance(*this);
}

void objVoidStart::OnGui() {
  SetColor(colors::kBlack);
  // The backdrop reaches half opacity at most, as fade stops at 1.
  SetAlpha(fade / 2);
  DrawRectangle(0, 0, 1280, 720);
  const double grow = ElasticEaseOutShortcut(1, 3, animTime, 60) / 1.7;
  const double turn = ElasticEaseOutShortcut(30, 0, animTime, 60);
  const std::string text = Localize("voidStartHint");
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  const double cx = GuiWidth() / 2.0, cy = GuiHeight() / 2.0;
  if (IsFontWestern()) {
    SetColor(colors::kWhite);
    SetAlpha(fade);
    DrawTextTransformed(cx, cy, text, grow, grow, turn);
  } else {
    DrawTextOutline(cx, cy, text, colors::kWhite, fade, grow, grow, turn);
  }
  DrawReset();
}
