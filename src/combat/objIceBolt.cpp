/*
 * Moves a bolt of ice in a straight line and settles what it hits, at most one target per bolt.
 * OnStep gathers everything touched at the new position and goes through that list three times, by
 * priority; a hit on anything but the player goes through Strike. Whatever ends the bolt,
 * OnDestroy dissolves it.
 */
#include "combat/objIceBolt.h"

#include "assets/art/enemies.h"
#include "assets/sound/effects.h"
#include "combat/damage.h"
#include "core/easing.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/creatures/parEnemy.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSolid.h"
#include "objects/placed/solved_state.h"
#include "objects/world_flags.h"
#include "player/objPlayer.h"
#include "quests/dungeons/dungeon_rooms.h"
#include "ui/effects/objDissolveKill.h"

TILLWICK_KIND(objIceBolt, {.sprite = sprIceBolt});

namespace {

constexpr double kTrailReach = 128;
constexpr Color kFrost{143, 227, 232};

bool Livestock(const Instance& creature) {
  const std::string_view kind = creature.KindName();
  return kind == "objCow" || kind == "objSheep" || kind == "objChicken" || kind == "objMagicDeer";
}

}  // namespace

void objIceBolt::OnCreate() {
  flash = 15;
  scale = 0;
  xscale = yscale = 0;
}

bool objIceBolt::FromPlayer() const {
  const objPlayer* player = LocalPlayer();
  // The null check matters: with no player and no owner, the two null pointers would otherwise
  // compare equal.
  return player && owner.Get() == player;
}

void objIceBolt::Strike(GameObject& struck, bool freezes) {
  // Marked before the hit runs, so the mark is already there if the hit kills.
  if (FromPlayer()) struck.killedByPlayer = 60;
  // A landmark that answers to the shot itself (the eye statue) hears of it before the hit.
  const Ref<objIceBolt> self(*this);
  if (auto* trigger = dynamic_cast<StrikeTarget*>(&struck)) trigger->OnStruckBy(*this);
  // The trigger may have destroyed the bolt; the reference is then empty and the normal hit is
  // left out.
  if (!self.Get()) return;
  TheWorld().RunUserEvent(struck, kHit);
  if (freezes) struck.freeze = kIceBoltFreeze;
  // The cold splits a secret chamber's cracked wall.
  BreakSecretWall(struck);
  SoundPlay(sndFreeze, {.pitch = CosmeticRange(0.9, 1.1)});
  DestroyInstance(*this);
}

void objIceBolt::OnStep() {
  x += LengthDirX(boltSpeed, boltDirection);
  y += LengthDirY(boltSpeed, boltDirection);
  angle = boltDirection;
  // Halfway, at 64 pixels, this is 0.5 and OnDraw's trail is 12 pixels long; from 128 on it stays
  // at 24.
  dist = std::min(1.0, PointDistance(xstart, ystart, x, y) / kTrailReach);
  scaleAnim += 1;
  scale = ElasticEaseOutShortcut(0, maxScale, scaleAnim, 60);
  xscale = yscale = scale;
  depth = -y - 2;
  if (OutsideRoom(*this)) {
    DestroyInstance(*this);
    return;
  }
  std::vector<Instance*> touched;
  InstancePlaceList(*this, x, y, kAnyKind, touched);
  // The more particular rule first: a world object before a solid, livestock and the player before
  // creatures at large.
  for (Instance* other : touched) {
    // Crafted objects and rainbows are not struck here, though a crafted one that is solid can
    // still stop the bolt in the last pass. Mirrors take the hit but do not freeze.
    if (other == owner.Get()) continue;
    auto* object = dynamic_cast<parObject*>(other);
    if (!object || object->crafted || other->KindName() == "objRainbow") continue;
    Strike(*object, other->KindName() != "objMirror");
    return;
  }
  for (Instance* other : touched) {
    auto* thing = dynamic_cast<GameObject*>(other);
    if (!thing || other == owner.Get()) continue;
    // An enemy's bolt passes other enemies, since only the player's may strike them; livestock can
    // be struck by either.
    if (other->Is<parEnemy>() && other->KindName() != "objSpikes" && FromPlayer()) {
      Strike(*thing, true);
      return;
    }
    if (Livestock(*other) && !TheWorldFlags().invulnerableAnimals) {
      Strike(*thing, true);
      return;
    }
    if (other == LocalPlayer() && !FromPlayer()) {
      auto* player = static_cast<objPlayer*>(other);
      // The frost follows only if DmgPlayer reports true, but the bolt is spent either way.
      if (DmgPlayer(1)) player->freeze = kIceBoltPlayerFreeze;
      DestroyInstance(*this);
      return;
    }
  }
  for (Instance* other : touched) {
    const auto* solid = dynamic_cast<const parSolid*>(other);
    if (solid && !solid->water) {
      DestroyInstance(*this);
      return;
    }
  }
}

void objIceBolt::OnDestroy() { DissolveKill(*this); }

void objIceBolt::OnDraw() {
  DrawSpriteExt(sprShadow, 0, x, y + 8, 0.75 * scale, 0.75 * scale, 0, colors::kWhite, 0.5 * alpha);
  // A frost trail back toward where it came from, longer as it gets going.
  SetColor(kFrost);
  SetAlpha(0.35 * alpha);
  DrawLine(x, y, x - LengthDirX(24 * dist, boltDirection), y - LengthDirY(24 * dist, boltDirection),
           3 * scale);
  SetAlpha(1);
  SetColor(colors::kWhite);
  // Counted down per draw, not per step, so the 15 of OnCreate last 15 draws.
  if (flash > 0) flash -= 1;
  DrawShot(sprIceBolt, x, y, xscale, yscale, angle, Color{255, 0, 0}, alpha, flash);
}
