/*
 * Runs a landed star from its landing to its last drop. Impact strikes once at the nodes,
 * creatures and structures around the landing point; from then on OnStep pulses the glow and sets
 * the hum's volume by the player's distance. Mining it out and the touch of a structure both end
 * in OnDestroy, which pays out the yield, and OnCleanUp silences the loop that OnCreate started.
 */
#include "resources/objStarfall.h"

#include <cmath>

#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "combat/damage.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/creatures/parCritter.h"
#include "objects/creatures/parEnemy.h"
#include "objects/creatures/parEntity.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "player/progress_queries.h"
#include "resources/yield.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "world/world_control.h"

TILLWICK_KIND(objStarfall, {.parent = "parNatural", .sprite = sprStarfall, .collidesWith = {"parStructure"}});

namespace {

constexpr double kBurnFrames = 180;
constexpr double kStructureRegenHold = 360;
constexpr double kTouchRegenHold = 300;
constexpr double kHearing = 256;
constexpr double kGlowPeriod = 180;
constexpr double kGemPercent = 10;
constexpr double kGlintPercent = 5;

// With the default radii of 32 and 43.2, a target 30 away loses all its hp, one 40 away burns for
// 180 frames and one 50 away is left alone. hpWhite takes the old hp before the zero is written;
// swapped, it would hold zero too.
void Strike(GameObject& target, double distance, double inner, double outer) {
  if (distance <= inner) {
    target.hpWhite = target.hp;
    target.hp = 0;
  } else if (distance <= outer) {
    target.burn = kBurnFrames;
    target.blend = colors::kRed;
  }
}

}  // namespace

void objStarfall::OnCreate() {
  parNatural::OnCreate();
  imageSpeed = 0;
  imageIndex = Choose({0.0, 1.0});
  selectionSize = 2;
  audioLoop = SoundPlay(sndStarfallIdle, {.loop = true, .gain = 0, .pitch = 1.5});
}

void objStarfall::Impact() {
  SoundPlay(sndStarfallImpact);
  if (WorldControl* control = TheWorldControl()) {
    control->shake = Choose({-10.0, 10.0});
    control->hitZoom = -0.25;
    control->overlayColor = 0xFFFFFF;
    control->overlayAlpha = 0.85;
  }
  const auto strike = [&](Instance& other) {
    // The star is itself a parNatural, so without this test its own landing would kill it at
    // distance zero.
    if (&other == this || !other.Active()) return;
    Strike(static_cast<GameObject&>(other), std::hypot(other.x - x, other.y - y), impactRadius,
           impactOuterRadius);
  };
  TheWorld().ForEach<parNatural>(strike);
  TheWorld().ForEach<parEnemy>(strike);
  TheWorld().ForEach<parCritter>(strike);
  // A player standing where it lands is struck too; no dodge saves it.
  if (const parEntity* player = PlayerFind(0); player && player->BoundingBox().Overlaps(BoundingBox()))
    DmgPlayer(impactDamage, true);
  TheWorld().ForEach<parStructure>([&](Instance& other) {
    auto& structure = static_cast<parStructure&>(other);
    // Structures know only the inner radius: farther out they do not even burn.
    if (!structure.Active() || std::hypot(structure.x - x, structure.y - y) > impactRadius) return;
    structure.hpWhite = structure.hp;
    structure.hp = 0;
    structure.regenDelay = kStructureRegenHold;
  });
}

void objStarfall::OnStep() {
  parNatural::OnStep();
  if (!Exists()) return;
  if (const parEntity* player = PlayerFind(0)) {
    const double distance = std::hypot(player->x - x, player->y - y);
    // The gain is 0.75 right at the star and 0.375 at 128 away; from 256 on the max holds it at
    // zero rather than negative.
    VoiceSetGain(audioLoop, 0.75 * std::max(0.0, 1 - distance / kHearing));
  }
  // A slow white pulse; drawn at a fifth of its value, it stays bright for most of the period.
  glowTime += 1;
  // Swings between 0 and 30, reaching 30 at glowTime 45 and 0 at 135. It is written anew each
  // step, so a flash set elsewhere does not last.
  flash = 15 + 15 * std::sin(2 * kPi * glowTime / kGlowPeriod);
  // A glint now and then behind the star.
  if (Random(100) < kGlintPercent) {
    const SpriteInfo& sprite = GetSprite(Sprite());
    SingleCircleSpawn(x + RandomRange(-sprite.width / 3.0, sprite.width / 3.0),
                      y + RandomRange(-sprite.height / 3.0, sprite.height / 3.0), depth + 1);
  }
}

void objStarfall::OnHit() {
  parNatural::OnHit();
  SoundPlay(Choose({sndStarfallHit1, sndStarfallHit2, sndStarfallHit3, sndStarfallHit4}),
            {.pitch = CosmeticRange(0.99, 1.01)});
}

void objStarfall::OnCollision(Instance& other) {
  // The cast rests on collidesWith in the kind above, which names parStructure alone.
  auto& structure = static_cast<parStructure&>(other);
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  CircleSpawnPreset(structure);
  structure.animTime = 0;
  structure.flash = 8;
  structure.hp -= impactDamage;
  structure.regenDelay = kTouchRegenHold;
  DestroyInstance(*this);
}

void objStarfall::OnDestroy() {
  SoundPlay(sndStarfallDestroyed, {.pitch = CosmeticRange(0.9, 1.1)});
  parNatural::OnDestroy();
  // noDrops skips the yield but not the sound or the parent's part.
  if (noDrops) return;
  DropYield(*this, Item::StarFragment, BaseCount(1, 2));
  if (HasSkill(Skill::Geology)) DropYield(*this, Item::Coal, BaseCount(1, 3, true));
  RollGem(*this, kGemPercent);
}

void objStarfall::OnCleanUp() {
  parNatural::OnCleanUp();
  VoiceStop(audioLoop);
}
