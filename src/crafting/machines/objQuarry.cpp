/*
 * Adds to a quarry's progress on each machine tick and, once the limit is met, starts again from
 * zero and creates a rock spawner at the corner of the quarry's land. The step is separate and
 * only handles looks: the crane's frame, read from that same progress, and a fade while the player
 * stands behind.
 */
#include "crafting/machines/objQuarry.h"

#include <cmath>

#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/structure.h"
#include "core/easing.h"
#include "core/sound_throttle.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "resources/objBigResSpawner.h"
#include "world/land_grid.h"

TILLWICK_KIND(objQuarry, {.parent = "parStructure", .sprite = sprQuarry});

namespace {

constexpr double kTickFrames = 20;
constexpr double kHitPointsPerDamage = 30;
constexpr double kBuilderBoost = 4;
constexpr double kElectrifiedBoost = 4;
constexpr double kSeeThroughAlpha = 0.5;
constexpr double kSeeThroughStep = 0.08;

}  // namespace

void objQuarry::OnCreate() {
  parStructure::OnCreate();
  hitSounds = {sndHitRock1, sndHitRock2};
  assignDroid = true;
  structure = ToId(Structure::Quarry);
  selectionSize = 3;
  hp = hpMax = BuildingHitPoints(kHitPointsPerDamage);
  crafted = true;
  spawnCount = kSpawnStart;
  spawnLimit = kSpawnLimit;
  imageSpeed = 0;
}

void objQuarry::OnHit() { HitAndKnock(); }

bool HandleQuarries(objQuarry& quarry) {
  // Tested before the subtraction, so a scroll with 10 frames left still boosts one full tick.
  const bool boosted = quarry.builderScroll > 0;
  if (boosted) quarry.builderScroll -= kTickFrames;
  // Efficiency 1 alone adds 20 a tick, so 36000 takes 1800 ticks. A builder's scroll makes it (1 +
  // 4) * 20 = 100, or 360 ticks.
  quarry.spawnCount += (quarry.efficiency + quarry.droidEfficiency + kElectrifiedBoost * quarry.electrified +
                        kBuilderBoost * boosted) *
                       kTickFrames;
  if (quarry.spawnCount < quarry.spawnLimit) return false;
  // What runs past the limit is not carried over.
  quarry.spawnCount = 0;
  quarry.animTime = 0;
  quarry.flash = 8;
  // Rounds down to a multiple of the land size, so the spawner gets the land's top left corner
  // wherever the quarry stands on it.
  const double left = std::floor(quarry.x / kLandSize) * kLandSize;
  const double top = std::floor(quarry.y / kLandSize) * kLandSize;
  if (Ref<objBigResSpawner> spawner = Create<objBigResSpawner>(left, top))
    spawner->type = objBigResSpawner::kRocks;
  return true;
}

void objQuarry::OnMachineTick() { HandleQuarries(*this); }

void objQuarry::OnStep() {
  parStructure::OnStep();
  if (!Exists()) return;
  // The crane turns a little while the pit works; its frame shows how far the regrowth has come.
  imageIndex = std::floor(std::fmod(spawnCount / 60, 4));
  const objPlayer* player = LocalPlayer();
  // A box 60 wide, from 19 to 49 above the quarry's position, where the building would hide the
  // player.
  const bool behind =
      player && player->x >= x - 30 && player->x <= x + 30 && player->y >= y - 49 && player->y <= y - 19;
  alpha = Approach(alpha, behind ? kSeeThroughAlpha : 1, kSeeThroughStep);
}
