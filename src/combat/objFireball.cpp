/*
 * Flies a fireball along a straight centre line while its drawn and colliding position swings from
 * side to side. Each OnStep moves the line, places the ball, then asks Bursts whether anything
 * touched should set it off; Burst leaves the damage to an objExplosion and removes the ball.
 * Losing its owner or leaving the room ends it without a blast.
 */
#include "combat/objFireball.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assets/art/enemies.h"
#include "assets/sound/effects.h"
#include "combat/objExplosion.h"
#include "core/easing.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/creatures/parCritter.h"
#include "objects/creatures/parEnemy.h"
#include "objects/creatures/parFamiliar.h"
#include "objects/creatures/parNPC.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSolid.h"
#include "objects/world_flags.h"
#include "player/objPlayer.h"

TILLWICK_KIND(objFireball, {.sprite = sprFireball});

namespace {

// Twelve degrees a step makes a full swing in 30 steps, reaching 8 pixels to either side.
constexpr double kWeaveStep = 12 * std::numbers::pi / 180;
constexpr double kWeaveReach = 8;
constexpr double kEmberChance = 0.3;
constexpr Color kEmberColour{255, 147, 39};

bool Livestock(const Instance& creature) {
  const std::string_view kind = creature.KindName();
  return kind == "objCow" || kind == "objSheep" || kind == "objChicken" || kind == "objMagicDeer";
}

}  // namespace

void objFireball::OnCreate() {
  lightRadius = 0.3;
  blend = Color{255, 0, 0};
  scale = 0;
  xscale = yscale = 0;
  dir = Choose({-1.0, 1.0});
  increment = kWeaveStep * dir;
  amplitude = kWeaveReach * dir;
  imageSpeed = RandomRange(1, 1.25);
  if (!SoundPlaying(sndFireball) || Random(100) < 20)
    SoundPlay(sndFireball, {.pitch = CosmeticRange(0.9, 1.1)});
}

void objFireball::OnBeginStep() { DustEntityStep(dustParticles); }

void objFireball::OnStep() {
  if (!owner) {
    DestroyInstance(*this);
    return;
  }
  if (!started) {
    // The centre line starts from the position on the first step, so a thrower can still move the
    // ball after creating it.
    started = true;
    xx = x;
    yy = y;
  }
  angle = fireDirection;
  blend = MergeColor(blend, colors::kWhite, 0.1);
  // The test comes before the gain: from 0.25 with a limit of 1.3, the speed settles at 1.35 after
  // 11 steps.
  if (fireSpeed < maxSpd) fireSpeed += 0.1;
  scaleAnim += 1;
  scale = ElasticEaseOutShortcut(0, maxScale, scaleAnim, 60);
  xscale = yscale = scale;
  t += increment;
  shift = amplitude * std::sin(t);
  // The line is kept apart from x and y, because adding the swing to the position itself would
  // pile up from step to step.
  xx += LengthDirX(fireSpeed, fireDirection);
  yy += LengthDirY(fireSpeed, fireDirection);
  x = xx + LengthDirX(shift, fireDirection + 90) + LengthDirX(fireSpeed, fireDirection);
  y = yy + LengthDirY(shift, fireDirection + 90) + LengthDirY(fireSpeed, fireDirection);
  if (CosmeticRange(0, 1) < kEmberChance) DustEntityAdd(dustParticles, x, y).color = kEmberColour;
  depth = -y - 2;
  if (OutsideRoom(*this)) {
    DestroyInstance(*this);
    return;
  }
  if (Bursts()) Burst();
}

// Looks for the first touched thing that counts. Rainbows, pets, spikes, familiars, NPCs and wild
// critters are flown through, and livestock too while animals are invulnerable. Water solids do
// not stop it.
bool objFireball::Bursts() {
  std::vector<Instance*> touched;
  InstancePlaceList(*this, x, y, kAnyKind, touched);
  const Instance* thrower = owner.Get();
  const bool enemyOwned = thrower && thrower->Is<parEnemy>();
  for (Instance* other : touched) {
    if (other == thrower) continue;
    if (auto* object = dynamic_cast<parObject*>(other)) {
      // Vines catch fire at the touch; the burning status does the rest.
      if (other->KindName() == "objVinedWall") object->burn = std::max(object->burn, 1.0);
      if (other->KindName() != "objRainbow") return true;
      continue;
    }
    // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): a place list holds no null
    if (other->Is<parEntity>()) {
      if (other->KindName() == "objPet" || other->KindName() == "objSpikes") continue;
      if (other->Is<parFamiliar>() || other->Is<parNPC>()) continue;
      if (other->Is<parCritter>() && (TheWorldFlags().invulnerableAnimals || !Livestock(*other))) continue;
      if (enemyOwned && other->Is<parEnemy>()) continue;
      return true;
    }
    if (const auto* solid = dynamic_cast<const parSolid*>(other); solid && !solid->water) return true;
  }
  return false;
}

void objFireball::Burst() {
  const objPlayer* player = LocalPlayer();
  const bool fromPlayer = player && owner.Get() == player;
  // The blast acts on its own first step, so these settings still count. A player damage of 5
  // gives 9, or 5 when tiny, in place of the usual 22; other throwers keep the default. The ranges
  // of 32 and 16 reach 22 and 6 pixels.
  objExplosion* blast = ExplosionCreate(x, y, tiny ? 16 : 32, !fromPlayer, this);
  if (blast) {
    blast->ignore = owner;
    if (fromPlayer) blast->dmg = tiny ? player->dmg : 4 + player->dmg;
  }
  DestroyInstance(*this);
}

void objFireball::OnDraw() {
  DrawSpriteExt(sprShadow, 0, x, y + 8, 0.75 * scale, 0.75 * scale, 0, colors::kWhite, 0.5 * alpha);
  DrawSpriteExt(Sprite(), imageIndex, x, y, xscale, yscale, 0, blend, alpha);
  SetBlendMode(BlendMode::Add);
  DrawSpriteExt(Sprite(), imageIndex, x + RandomRange(-2, 2), y + RandomRange(-2, 2), xscale, yscale, 0,
                Color{255, 0, 0}, alpha / 3);
  // Without this, whatever is drawn next would be added to the picture as well.
  SetBlendMode(BlendMode::Normal);
}

void objFireball::OnDrawEnd() { DustEntityDraw(dustParticles); }
