#include "crafting/station.h"

#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/structure.h"
#include "core/sound_throttle.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/player_find.h"
#include "player/skills.h"
#include "ui/effects/objSmoke.h"

TILLWICK_KIND(objFurnace, {.parent = "parStructure", .sprite = sprFurnace});
TILLWICK_KIND(objForge, {.parent = "parStructure", .sprite = sprForge});

namespace {

constexpr double kHitPointsPerDamage = 10;
constexpr double kRestFrame = 0;
constexpr double kFirstWorkingFrame = 1;

}  // namespace

void CraftingStation::OnCreate() {
  parStructure::OnCreate();
  const Look look = StationLook();
  facing = 1;
  crafted = true;
  usable = true;
  assignDroid = true;
  selectionSize = look.size;
  craftSnd = look.craftSound;
  workingSound_ = look.workingSound;
  hitSounds_[0] = look.hitSounds[0];
  hitSounds_[1] = look.hitSounds[1];
  lightRadius = look.light;
  hp = hpMax = kHitPointsPerDamage * PlayerDamage() * (HasSkill(Skill::Architecture) ? 2 : 1);
  structure = look.structure;
  SetSprite(look.sprite);
  imageIndex = kRestFrame;
  imageSpeed = 0;
  // Recomputed now that the station knows what it is, so its own add-ons count from the start.
  OnPlaced();
}

void CraftingStation::OnStep() {
  parStructure::OnStep();
  if (!Exists()) return;
  if (HasJob()) {
    if (imageIndex < kFirstWorkingFrame) imageIndex = kFirstWorkingFrame;
    imageSpeed = 1;
  } else {
    imageIndex = kRestFrame;
    imageSpeed = 0;
  }
}

void CraftingStation::OnHit() {
  parStructure::OnHit();
  PlaySoundBalanced(hitSounds_[IRandom(2)]);
}

// The rest frame is not part of the working loop.
void CraftingStation::OnAnimationEnd() {
  if (!HasJob()) return;
  imageIndex = kFirstWorkingFrame;
  if (workingSound_) PlaySoundBalanced(workingSound_);
}

void objFurnace::OnAnimationEnd() {
  CraftingStation::OnAnimationEnd();
  if (!HasJob()) return;
  if (!isNuclear) {
    Create<objSmoke>(x, y - 24, depth - 9);
  } else if (JobRuns() && fuelTimer > 0) {
    Ref<objSmoke> puff = Create<objSmoke>(x, y - 30, depth - 9);
    puff->blend = Color{74, 208, 90};
  }
}

CraftingStation::Look objFurnace::StationLook() const {
  return {.structure = ToId(Structure::Furnace),
          .size = 2,
          .sprite = sprFurnace,
          .craftSound = sndCraftFurnace,
          .workingSound = sndFurnaceWorking,
          .hitSounds = {sndHitRock1, sndHitRock2},
          .light = 0.4};
}

CraftingStation::Look objForge::StationLook() const {
  return {.structure = ToId(Structure::Forge),
          .size = 2,
          .sprite = sprForge,
          .craftSound = sndCraftForge,
          .workingSound = sndForgeWorking,
          .hitSounds = {sndHitRock1, sndHitRock2}};
}
