#include "ui/effects/objZap.h"

#include <cmath>

#include "assets/sound/effects.h"
#include "combat/zap_targets.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/creatures/parEntity.h"
#include "objects/game_object.h"
#include "objects/player_find.h"
#include "ui/effects/beams.h"

TILLWICK_KIND(objZap, {});

namespace {

constexpr double kFade = 0.05;
constexpr int kStrikeAlarm = 0;
constexpr int kStrikeDelay = 10;
// A chain jumps between things this close together, while fewer bolts than this are about.
constexpr double kChainReach = 48;
constexpr int kChainMost = 8;
// Once the bolt has faded this far, it may leap on, with this chance in a hundred a step.
constexpr double kChainFade = 0.3;
constexpr int kChainChance = 5;

}  // namespace

void objZap::OnStep() {
  Instance* struck = target.Get();
  if (struck && alpha <= kChainFade && TheWorld().Count(KindOf<objZap>()) < kChainMost &&
      Random(100) < kChainChance) {
    if (GameObject* next = ZapTargetNear(*struck, kChainReach, true, struck)) {
      if (Ref<objZap> leap = ZapAt(*struck, *next)) leap->depth = depth + 1;
    }
  }
  if (const Instance* aim = target.Get()) {
    targetX = aim->x;
    targetY = aim->y;
  }
  alpha -= kFade;
  if (alpha <= 0) DestroyInstance(*this);
}

void objZap::OnDraw() {
  SetAlpha(alpha);
  DrawLightning(*this, x, y, targetX, targetY, true, color);
  SetAlpha(1);
}

void objZap::OnAlarm(int index) {
  if (index != kStrikeAlarm) return;
  auto* struck = dynamic_cast<GameObject*>(target.Get());
  if (!struck || !struck->Exists()) return;
  SoundPlay(Choose({sndThunder1, sndThunder2, sndThunder3}), {.pitch = CosmeticRange(0.9, 1.1)});
  // The bolt strikes with a third of the player's blow.
  parEntity* player = PlayerFind(0);
  const double dmg = player ? player->dmg : 0;
  if (player) player->dmg = std::ceil(dmg / 3);
  struck->OnHit();
  if (player) player->dmg = dmg;
}

Ref<objZap> ZapAt(const Instance& source, Instance& target) {
  Ref<objZap> zap =
      Create<objZap>(source.x + RandomRange(-4, 4), source.y + RandomRange(-4, 4), source.depth + 1);
  if (!zap) return zap;
  zap->target = Ref<Instance>(target);
  zap->targetX = target.x;
  zap->targetY = target.y;
  zap->SetAlarm(kStrikeAlarm, kStrikeDelay);
  return zap;
}

Ref<objZap> ZapSpawn(const Instance& source, Instance* target) {
  if (!target) target = ZapTargetNear(source, kChainReach, true, nullptr, true);
  if (target) return ZapAt(source, *target);
  // Nothing near: a bolt into the air beside the source, which strikes nothing.
  Ref<objZap> zap =
      Create<objZap>(source.x + RandomRange(-4, 4), source.y + RandomRange(-4, 4), source.depth + 1);
  if (!zap) return zap;
  zap->targetX = source.x + RandomRange(-8, 8);
  zap->targetY = source.y + RandomRange(-8, 8);
  return zap;
}

void ZapSpark(const Instance& behind, double x, double y, Color color) {
  Ref<objZap> zap = Create<objZap>(x + RandomRange(-4, 4), y, behind.depth + 1);
  if (!zap) return;
  zap->targetX = x + RandomRange(-8, 8);
  zap->targetY = y + RandomRange(-8, 8);
  zap->color = color;
}
