/*
 * Shows a text that springs in, stands until alarm 0 sets `leaving`, then rises and fades. Each
 * step also compares its extent with those of the other pop-ups and moves it off the ones it
 * overlaps. Renew puts a live pop-up back to the start of this course.
 */
#include "ui/effects/objXpPopUp.h"

#include "core/easing.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "ui/draw_state.h"
#include "ui/effects/spring.h"

TILLWICK_KIND(objXpPopUp, {});

namespace {

constexpr double kStandSteps = 84;
constexpr double kSpringSteps = 60;

}  // namespace

void objXpPopUp::OnCreate() {
  startAngle = Choose({-30.0, 30.0});
  xscale = 0;
  yscale = 0;
  SetAlarm(0, kStandSteps);
}

void objXpPopUp::Renew(std::string text, double atX, double atY) {
  txt = std::move(text);
  x = atX;
  y = atY;
  anim = 0;
  flash = 15;
  // A pop-up may be renewed while it is already fading, so both the flag and the opacity have to
  // be put back.
  leaving = false;
  alpha = 1;
  startAngle = Choose({-60.0, 60.0});
  SetAlarm(0, kStandSteps);
}

void objXpPopUp::OnAlarm(int index) {
  if (index == 0) leaving = true;
}

void objXpPopUp::OnStep() {
  anim += 1;
  SpringIn(*this, anim, kSpringSteps, scale, startAngle);
  if (leaving) {
    // From alpha 1 it climbs about 20 pixels before it is gone.
    y -= 1;
    alpha = Approach(alpha, 0, 0.05);
    if (alpha <= 0) {
      DestroyInstance(*this);
      return;
    }
  }
  depth = -y - 99;
  // Each overlapping neighbour pushes this one a pixel straight away from it.
  const Box mine = Extent();
  // `mine` is measured once, before any push, so every neighbour is tested against the same box.
  TheWorld().ForEach<objXpPopUp>([&](objXpPopUp& other) {
    if (&other == this) return;
    const Box theirs = other.Extent();
    const bool overlap = mine.left <= theirs.right && theirs.left <= mine.right &&
                         mine.top <= theirs.bottom && theirs.top <= mine.bottom;
    if (!overlap) return;
    // Points from the neighbour to this one. Only this one moves; the neighbour does its own
    // pushing in its own step.
    const double away = PointDirection(other.x, other.y, x, y);
    x += LengthDirX(1, away);
    y += LengthDirY(1, away);
  });
}

Box objXpPopUp::Extent() const {
  // Measuring needs the pop-up font, so the font in use is put back afterwards.
  const FontId before = GetFont();
  SetFont(Fonts().fontXp);
  // A text 200 wide at scale 0.35 reaches 35 to each side.
  const double halfWidth = TextWidth(txt) * std::abs(xscale) / 2;
  const double halfHeight = TextHeight(txt) * std::abs(yscale) / 2;
  SetFont(before);
  return {ToInt(x - halfWidth), ToInt(y - halfHeight), ToInt(x + halfWidth), ToInt(y + halfHeight)};
}

void objXpPopUp::DrawLabel(double textAlpha) const {
  SetAlpha(textAlpha);
  DrawTextTransformed(x, y, txt, xscale, yscale, angle);
}

void objXpPopUp::OnDraw() {
  SetFont(Fonts().fontXp);
  DrawLabel(alpha);
  if (flash > 0) {
    flash -= 1;
    SetFlatColor(colors::kWhite);
    // Above 1 until `flash` falls to 5, then it fades out over the last draws.
    DrawLabel(flash / 5);
    SetFlatColor(std::nullopt);
  }
  DrawReset();
}
