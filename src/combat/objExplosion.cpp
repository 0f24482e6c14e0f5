/*
 * Turns one created instance into a single round of damage followed by a fading picture.
 * ExplosionCreate sets the range, the caller may then change the damage and what is spared, and
 * the first OnStep runs Blast, which reads all of these; later changes to them no longer alter the
 * damage. Blast goes through objects, walls, lanterns, the frozen chest, plants and creatures in
 * turn, each group with its own exceptions. When the animation ends, OnStep fades the picture out
 * and destroys the instance.
 */
#include "combat/objExplosion.h"

#include "assets/art/enemies.h"
#include "assets/sound/effects.h"
#include "combat/damage.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/creatures/parEnemy.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSpecialObject.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "objects/world_flags.h"
#include "player/objPlayer.h"
#include "quests/dungeons/dungeon_rooms.h"
#include "resources/objTreasureChest.h"
#include "ui/effects/objLightUpSfx.h"
#include "ui/effects/objSmoke.h"
#include "world/world_control.h"

TILLWICK_KIND(objExplosion, {.sprite = sprExplosion});

namespace {

constexpr double kReachLoss = 10;
constexpr double kDirectLight = 40;
constexpr double kBurn = 240;
constexpr double kMelt = 90;
constexpr Color kScorched{255, 0, 0};

bool Named(const Instance& instance, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) {
    if (instance.KindName() == name) return true;
  }
  return false;
}

// Set alight and blackened by smoke.
void Scorch(GameObject& thing, double damage) {
  // hpWhite must take the old hit points before the loss: 50 hit by 22 leaves hpWhite at 50 and hp
  // at 28.
  thing.hpWhite = thing.hp;
  thing.hp -= damage;
  thing.burn = kBurn;
  thing.blend = kScorched;
  SmokeRing(thing);
}

}  // namespace

// The caller lends only its depth; it is not spared unless `ignore` is set on the result. The
// value passed as `diameter` is measured from the centre: 64 hurts what lies within 54 pixels.
// Returns null when no blast could be created.
objExplosion* ExplosionCreate(double x, double y, double diameter, bool damagePlayer,
                              const Instance* caller) {
  Ref<objExplosion> blast = Create<objExplosion>(x, y, caller ? caller->depth - 1 : -y);
  if (!blast) return nullptr;
  blast->range = diameter;
  blast->dmgPlayer = damagePlayer;
  return blast.Get();
}

void objExplosion::OnCreate() {
  const parEntity* player = PlayerFind(0);
  // A player damage of 5 gives 22; without a player it is 12. A caller can replace it before the
  // first step.
  dmg = 12 + 2 * (player ? player->dmg : 0);
  xscale = yscale = 2;
  for (int i = 0; i < 12; ++i) {
    if (Ref<objSmoke> puff =
            Create<objSmoke>(x + RandomRange(-16, 16), y + RandomRange(-16, 16), depth - 1)) {
      puff->SetMotion(Random(360), RandomRange(0.5, 1.5));
      puff->maxScale = RandomRange(0.4, 0.8);
    }
  }
  if (Ref<objLightUpSfx> light = Create<objLightUpSfx>(x, y, depth)) light->lightRadius = 1;
}

bool objExplosion::Spared(const Instance& other) const { return ignore.Get() == &other; }

void objExplosion::Blast() {
  // Set before anything is hit, so OnStep runs the blast only once.
  dealtDmg = true;
  if (!SoundPlaying(sndBombExplode) || Random(100) < 20)
    SoundPlay(sndBombExplode, {.pitch = CosmeticRange(0.9, 1.1)});
  const objPlayer* local = LocalPlayer();
  const bool atThePlayer = local && ignore.Get() == local;
  // A blast that spares the local player shows more strongly: the zoom is -0.16 and the overlay
  // 0.4, against -0.06 and 0.15 for others, which leave the shake alone.
  const double s = atThePlayer ? 2 : 0.75;
  PadRumble(1, 1);
  if (WorldControl* control = TheWorldControl()) {
    if (atThePlayer) control->shake = Choose({-s, s});
    control->hitZoom = -0.08 * s;
    control->overlayAlpha = 0.2 * s;
    control->overlayColor = 0xFFFFFF;
  }
  const double reach = range - kReachLoss;
  const auto within = [&](const Instance& other) { return DistanceToPoint(other, x, y) <= reach; };
  TheWorld().ForEach(KindOf<parObject>(), [&](Instance& other) {
    auto* object = dynamic_cast<parObject*>(&other);
    if (!object || Spared(other) || other.Is<parStructure>() || !within(other)) return;
    if (other.Is<parSpecialObject>() && !Named(other, {"objFireTempleBrazier", "objSkullBrazier"})) return;
    if (other.Is<objFrozenChest>()) return;
    // A skull brazier well inside the blast lights at once; one at the edge only starts to burn.
    if (Named(other, {"objSkullBrazier"}) && DistanceToInstance(*this, other) <= range - kDirectLight)
      TheWorld().RunUserEvent(other, kUse);
    if (Named(other, {"objGiantBeet", "objGiantBeetSmaller"})) {
      TheWorld().RunUserEvent(other, kHit);
      return;
    }
    Scorch(*object, dmg);
  });
  // A blast breaks the cracked walls of secret chambers and lights the dungeons' lanterns.
  std::vector<Instance*> walls;
  // Walls are collected first and broken after the walk, so whatever breaking one does to the room
  // cannot disturb the iteration.
  TheWorld().ForEach<objBreakableWall>([&](objBreakableWall& wall) {
    if (within(wall)) walls.push_back(&wall);
  });
  for (Instance* wall : walls) BreakSecretWall(*wall);
  LightLanternsNear(x, y, range - 10);
  if (auto* chest = dynamic_cast<objFrozenChest*>(TheWorld().Nth(KindOf<objFrozenChest>(), 0))) {
    if (DistanceToInstance(*this, *chest) <= reach) chest->meltTo -= kMelt;
  }
  TheWorld().ForEach(KindOf<parHerb>(), [&](Instance& other) {
    auto* plant = dynamic_cast<GameObject*>(&other);
    if (!plant || Spared(other) || !within(other)) return;
    if (Named(other, {"objMushroom"})) {
      TheWorld().RunUserEvent(other, kHit);
      return;
    }
    plant->hpWhite = plant->hp;
    plant->hp -= dmg;
  });
  // Sparing one enemy spares them all, which keeps an enemy's fireball from hurting its own side.
  // If the spared enemy is already gone, the reference is null and enemies are hit as usual.
  const Instance* spared = ignore.Get();
  const bool sparesEnemies = spared && spared->Is<parEnemy>();
  // Creatures that match no branch are left alone. The local player loses a flat 1, whatever `dmg`
  // is, and only if neither flag nor `ignore` spares them.
  TheWorld().ForEach(KindOf<parEntity>(), [&](Instance& other) {
    auto* creature = dynamic_cast<GameObject*>(&other);
    if (!creature || Spared(other) || !within(other)) return;
    if (other.Is<parEnemy>()) {
      if (!sparesEnemies) Scorch(*creature, dmg);
    } else if (Named(other, {"objCow", "objSheep", "objChicken", "objMagicDeer"})) {
      if (!TheWorldFlags().invulnerableAnimals) Scorch(*creature, dmg);
    } else if (Named(other, {"objButterfly", "objBeetle", "objDeathMoth", "objTorchBug"})) {
      DestroyInstance(other);
    } else if (&other == local && !ignoreAllies && dmgPlayer) {
      DmgPlayer(1);
    }
  });
}

void objExplosion::OnStep() {
  if (kill) {
    alpha -= 0.1;
    if (alpha <= 0) {
      DestroyInstance(*this);
      return;
    }
  }
  aoeAlpha = std::max(0.0, aoeAlpha - 0.1);
  if (!dealtDmg) Blast();
}

void objExplosion::OnAnimationEnd() {
  // Holding the last frame at speed 0 keeps the animation from starting over while OnStep fades
  // it, 0.1 a step.
  imageSpeed = 0;
  imageIndex = ImageNumber() - 1;
  kill = true;
}

void objExplosion::OnDraw() {
  if (aoeAlpha > 0) {
    SetColor(Color{255, 0, 0});
    SetAlpha(aoeAlpha * 0.35);
    DrawCircle(x, y, range);
    SetAlpha(1);
    SetColor(colors::kWhite);
  }
  const bool white = imageIndex < ImageNumber() / 2.0;
  if (white) SetFlatColor(colors::kWhite);
  DrawSpriteExt(Sprite(), imageIndex, x, y, xscale, yscale, 0, colors::kWhite, alpha);
  if (white) SetFlatColor(std::nullopt);
}
