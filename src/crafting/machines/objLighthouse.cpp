/*
 * Supplies the reach of the room's lighthouses to yield rules and fades a tower that hides the
 * player. ListLighthouses is installed as the shared source during static initialisation, and each
 * query then walks the living instances, so no list has to be kept up to date.
 */
#include "crafting/machines/objLighthouse.h"

#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/structure.h"
#include "core/easing.h"
#include "core/sound_throttle.h"
#include "crafting/lighthouse_reach.h"
#include "crafting/machines/objMiningRod.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "player/skills.h"

TILLWICK_KIND(objLighthouse, {.parent = "parStructure", .sprite = sprLighthouse});

namespace {

constexpr double kSeeThroughAlpha = 0.5;
constexpr double kSeeThroughStep = 0.08;

std::vector<LighthouseReach> ListLighthouses() {
  std::vector<LighthouseReach> found;
  // Sleeping ones count as well.
  TheWorld().ForEachInstanceOf<objLighthouse>([&](objLighthouse& lighthouse) {
    found.push_back({{lighthouse.x, lighthouse.y}, lighthouse.BoundingBox(), lighthouse.aoe});
  });
  return found;
}

// The yield rules ask through the source as soon as the game runs.
const bool kInstalled = (InstallLighthouseSource(), true);

}  // namespace

// Calling this again only sets the same function once more.
void InstallLighthouseSource() { SetLighthouseSource(ListLighthouses); }

void objLighthouse::OnCreate() {
  parStructure::OnCreate();
  hitSounds = {sndHitRock1, sndHitRock2};
  structure = ToId(Structure::Lighthouse);
  selectionSize = 3;
  hp = hpMax = BuildingHitPoints();
  crafted = true;
  // Handed out unhalved, so it serves as a radius.
  aoe = HasSkill(Skill::Logistics) ? 225 : 150;
  lightRadius = 1;
  antiCull = true;
  imageSpeed = 1;
}

void objLighthouse::OnDraw() { parObject::OnDraw(); }

void objLighthouse::OnHit() { HitAndKnock(); }

void objLighthouse::OnStep() {
  parStructure::OnStep();
  if (!Exists()) return;
  // With no machine tick to spend it, the builder's boost drains here by 1 a step.
  if (builderScroll > 0) builderScroll -= 1;
  // The tower counts as hiding a player within 20 pixels to either side and 17 to 109 above its
  // origin. Without a player it turns opaque again.
  const objPlayer* player = LocalPlayer();
  const bool behind =
      player && player->x >= x - 20 && player->x <= x + 20 && player->y >= y - 109 && player->y <= y - 17;
  // At 0.08 a step, going from opaque to half takes seven steps.
  alpha = Approach(alpha, behind ? kSeeThroughAlpha : 1, kSeeThroughStep);
}
