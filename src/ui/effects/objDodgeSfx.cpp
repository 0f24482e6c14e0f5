/*
 * Shows a word in two phases counted by `scaleAnim`: it springs in and stands for 100 steps, then
 * rises and fades until it removes itself. Text and colour are set on creation and only the colour
 * is altered later, by whitening, so a creator can replace both right after making it.
 */
#include "ui/effects/objDodgeSfx.h"

#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "ui/draw_state.h"
#include "ui/effects/spring.h"

TILLWICK_KIND(objDodgeSfx, {});

namespace {

constexpr double kSpringSteps = 60;
constexpr double kSettled = 100;
// Outlined text sits this much higher, so that both styles share one baseline.
constexpr double kOutlineLift = 4;

}  // namespace

void objDodgeSfx::OnCreate() {
  txt = Localize("effectDodge");
  xscale = 0;
  yscale = 0;
  blend = Color::FromNumber(16711935);
  SoundPlay(sndDodge, {.pitch = CosmeticRange(0.9, 1.1)});
}

void objDodgeSfx::OnStep() {
  if (scaleAnim < kSettled) {
    scaleAnim += 1;
    SpringIn(*this, scaleAnim, kSpringSteps, 0.5, -90);
  } else {
    // From alpha 1 the fade takes about 20 steps, in which the word climbs about 10 pixels.
    alpha = Approach(alpha, 0, 0.05);
    y -= 0.5;
    if (alpha <= 0) {
      DestroyInstance(*this);
      return;
    }
  }
  blend = MergeColor(blend, colors::kWhite, 0.025);
  depth = -y - 32;
}

void objDodgeSfx::DrawLabel(Color color, double textAlpha) const {
  // The plain text takes colour and opacity from the drawing state, the outlined text takes them
  // as arguments.
  if (IsFontWestern()) {
    SetFont(Fonts().font);
    SetColor(color);
    SetAlpha(textAlpha);
    DrawTextTransformed(x, y, txt, xscale, yscale, angle);
  } else {
    SetFont(GetMainFont());
    DrawTextOutline(x, y - kOutlineLift, txt, color, textAlpha, xscale, yscale, angle);
  }
  DrawReset();
}

void objDodgeSfx::OnDraw() {
  DrawLabel(blend, alpha);
  if (flash > 0) {
    // Counted down here, so the flash lasts 30 draws whatever the steps do.
    flash -= 1;
    SetFlatColor(colors::kWhite);
    DrawLabel(colors::kWhite, flash / 30);
  }
}
