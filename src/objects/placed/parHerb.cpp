#include "objects/placed/parHerb.h"

#include <algorithm>
#include <cmath>

#include "core/easing.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/player_find.h"
#include "objects/rewards.h"
#include "objects/solid_grid.h"
#include "objects/world_flags.h"
#include "player/progress_queries.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objDissolveKill.h"
#include "world/dirt.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

TILLWICK_KIND(parHerb, {.parent = "parZOZavObject"});

namespace {

constexpr double kFirstRipeFrame = 2;
constexpr double kFlashFrames = 8;
constexpr double kGatheringBonus = 0.25;

}  // namespace

void parHerb::OnCreate() {
  parZOZavObject::OnCreate();
  hp = hpMax = 1;
  hpWhite = 0;
  xp = 1;
  grows = false;
  growthRate = growthTimer = 0;
  imageSpeed = 0;
  imageIndex = double(IRandom(std::max(ImageNumber(), 1) - 1));
  facing = Choose({-1.0, 1.0});
  flash = kFlashFrames;
  TrueInstanceInit(*this);
  if (!TheWorldFlags().loading) SolidInit(*this);
  // Soil with a plant on it does not crumble.
  if (const int soil = DirtAt(x, y); soil != kNoDirt) DirtHoldDespawn(soil);
}

bool parHerb::Harvestable() const { return !(grows && imageIndex < kFirstRipeFrame); }

void parHerb::OnHit() {
  if (!visible || !Harvestable()) return;
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  flash = kFlashFrames;
  hpWhite = hp;
  hp -= PlayerDamage();
  // The obliterator takes a ripe plant whoever swung.
  if (HasGear(Item::Obliterator)) hp = 0;
  checkAndSetInstanceDamage(*this, hp, PlayerDamage(), -1);
  CircleSpawnPreset(*this);
}

void parHerb::OnStep() {
  // A client's copy waits for the host's word on its death.
  if (isClient() && hp < 1) hp = 1;
  if (hpMax > 0 && hp < 0.95 * hpMax) hpWhite = Approach(hpWhite, 0, hpMax / 50);
  if (hp <= 0) {
    DestroyInstance(*this);
    return;
  }
  if (flash > 0) flash -= 1;
  depth = -y + 1;
}

// Full experience for the player's harvest, half rounded up for any other death; a gatherer gets a
// quarter more on top, rounded up.
void parHerb::OnDestroy() {
  parZOZavObject::OnDestroy();
  if (noDrops) return;
  // A plant gives way softly: a little punch of zoom and no shake.
  if (WorldControl* control = TheWorldControl()) control->hitZoom = -0.05;
  DissolveKill(*this);
  if (xp <= 0) return;
  const double bonus = HasSkill(Skill::Gathering) ? std::ceil(xp * kGatheringBonus) : 0;
  GainXp(*this, killedByPlayer > 0 ? xp + bonus : std::ceil((xp + bonus) / 2));
}

void parHerb::OnCleanUp() {
  SolidClean(*this);
  TrueInstanceCleanup(*this);
  // The soil it leaves starts its two minutes again, unless something is planted there first.
  if (const int soil = DirtAt(x, y); soil != kNoDirt) DirtStartDespawn(soil);
}
