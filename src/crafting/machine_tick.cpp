/*
 * Defines the sprinkler and its watering. The machine tick enters through OnMachineTick, and
 * irrigationDelay, set in OnCreate, is the state HandleSprinklers carries from one tick to the
 * next.
 */
#include "crafting/machine_tick.h"

#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/structure.h"
#include "core/sound_throttle.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "player/skills.h"
#include "world/dirt.h"
#include "world/instance_registry.h"

TILLWICK_KIND(objSprinkler, {.parent = "parStructure", .sprite = sprSprinkler});

namespace {

constexpr double kTickFrames = 20;
constexpr double kCell = 16;
constexpr double kHitPointsPerDamage = 3;

}  // namespace

void objSprinkler::OnCreate() {
  parStructure::OnCreate();
  hitSounds = {sndHitRock1, sndHitRock2};
  structure = ToId(Structure::Sprinkler);
  selectionSize = 1;
  hp = hpMax = BuildingHitPoints(kHitPointsPerDamage);
  irrigationDelay = kFirstDelay;
  imageSpeed = 1;
}

void objSprinkler::OnHit() { HitAndKnock(); }

void HandleSprinklers(objSprinkler& sprinkler) {
  // The tick that finds the delay used up waters without counting. From 30 the ticks leave 10,
  // then -10, and the third waters; from 60 they leave 40, 20 and 0, and the fourth waters. The
  // overshoot is dropped, since the delay is set afresh and not added to.
  if (sprinkler.irrigationDelay > 0) {
    sprinkler.irrigationDelay -= kTickFrames;
    return;
  }
  sprinkler.irrigationDelay = objSprinkler::kPeriod;
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      // Soil that went since the last watering is simply not found.
      const int soil = DirtAt(sprinkler.x + i * kCell, sprinkler.y + j * kCell);
      if (soil != kNoDirt) IrrigateDirt(soil);
    }
  }
}

void objSprinkler::OnMachineTick() { HandleSprinklers(*this); }
