/*
 * Turns a drop in a creature's hit points into a short-lived text instance. HandleDamageNumbers
 * compares `hp` with `hpLast`, and on a real loss creates the number and hands it its text and
 * tilt. The number then grows, straightens, holds and fades by itself.
 */
#include "ui/effects/objDamageNumber.h"

#include <cmath>

#include "core/easing.h"
#include "engine/base/format.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/creatures/parEntity.h"
#include "ui/draw_state.h"
#include "ui/effects/effect_switches.h"
#include "ui/number_text.h"

TILLWICK_KIND(objDamageNumber, {});

namespace {

constexpr double kTargetScale = 0.35;
constexpr double kSteadySteps = 40;
constexpr double kSmallestLoss = 0.01;
constexpr double kDepth = -999;

bool IsAPlayer(const Instance& instance) {
  for (const std::string_view name : {"objPlayer", "objClientPlayer"}) {
    // A name that finds no kind is passed over and matches nothing.
    const KindId kind = FindKind(name);
    if (kind && instance.Kind() == kind) return true;
  }
  return false;
}

}  // namespace

void objDamageNumber::OnCreate() {
  xscale = 0;
  yscale = 0;
  alpha = 0;
  // The pull of 0.05 a step uses up the upward start of 0.8 to 1.5 in 16 to 30 steps, which makes
  // the hop.
  SetGravity(0.05, 270);
  SetHspeed(RandomRange(-0.5, 0.5));
  SetVspeed(-RandomRange(0.8, 1.5));
}

void objDamageNumber::OnStep() {
  angle = Approach(angle, 0, 0.5);
  xscale = Lerp(xscale, kTargetScale, 0.15);
  yscale = xscale.Get();
  blend = colors::kRed;
  // Fading from 1 by 0.15 takes 7 steps once the steady time is over.
  if (time > kSteadySteps) {
    alpha = Approach(alpha, 0, 0.15);
    if (alpha <= 0) {
      DestroyInstance(*this);
      return;
    }
  } else {
    alpha = Approach(alpha, 1, 0.3);
  }
  time += 1;
  depth = -y - 99;
}

void objDamageNumber::OnDraw() {
  SetFont(Fonts().font);
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  SetColor(blend);
  SetAlpha(alpha);
  DrawTextTransformed(x, y, NumDisplay(val), xscale, yscale, angle);
  DrawReset();
}

std::string DamageText(double loss) {
  // 2.999 is not whole, so it shows as "3.00".
  return std::floor(loss) == loss ? Format("{}", ToInt64(loss)) : Format("{:.2f}", loss);
}

void HandleDamageNumbers(parEntity& entity) {
  if (!EffectSwitches().damageNumbers || IsAPlayer(entity)) return;
  if (entity.hpLast == entity.hp) return;
  const double loss = entity.hpLast - entity.hp;
  // Stored before the loss is judged, so healing moves the mark as well: from 10 up to 12 shows
  // nothing, and a later fall to 11 shows 1.
  entity.hpLast = entity.hp;
  if (loss <= kSmallestLoss) return;
  // Lifts the number by the sprite's origin height; without a sprite it starts at the creature's
  // own y.
  const double originY = entity.Sprite() ? GetSprite(entity.Sprite()).originY : 0;
  Ref<objDamageNumber> number = Create<objDamageNumber>(entity.x, entity.y - originY, kDepth);
  number->val = DamageText(loss);
  number->angle = Choose({-15.0, 15.0});
}
