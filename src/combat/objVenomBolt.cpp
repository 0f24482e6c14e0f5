/*
 * Flies the venom bolts and applies their poison. A volley creates four bolts that differ only in
 * direction; each step then moves a bolt, updates its size, and finally lets Touch poison or
 * strike what it overlaps. The life alarm does not remove the bolt but switches it to shrinking,
 * and the step destroys it once its scale reaches zero. Leaving the room ends it too.
 */
#include "combat/objVenomBolt.h"

#include "assets/art/enemies.h"
#include "assets/sound/effects.h"
#include "combat/gear_held.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/holdings.h"
#include "objects/creatures/parEnemy.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSpecialObject.h"
#include "objects/placed/parStructure.h"
#include "player/objPlayer.h"
#include "player/selection.h"
#include "ui/draw_state.h"
#include "ui/effects/objSmallWhiteCircle.h"

TILLWICK_KIND(objVenomBolt, {.sprite = sprVenomBolt});

namespace {

constexpr double kLifeFrames = 90;
constexpr double kMaxSpeed = 2;
constexpr double kPoisonFrames = 120;
constexpr int kTrailLength = 48;
constexpr Color kVenom = Color::FromNumber(32768);

bool Livestock(const Instance& creature) {
  const std::string_view kind = creature.KindName();
  return kind == "objCow" || kind == "objSheep" || kind == "objChicken" || kind == "objMagicDeer";
}

void PoisonSound() { SoundPlay(Choose({sndPoison1, sndPoison2}), {.pitch = CosmeticRange(0.85, 1.15)}); }

void Poison(GameObject& thing) {
  thing.poison = kPoisonFrames;
  thing.blend = kVenom;
  PoisonSound();
}

}  // namespace

void objVenomBolt::OnCreate() {
  // It starts at no size and grows in OnStep, while its colour starts as venom green and drifts
  // toward white there.
  scale = xscale = yscale = 0;
  blend = kVenom;
  imageSpeed = RandomRange(1, 1.25);
  SetAlarm(kLifeAlarm, static_cast<int>(kLifeFrames));
}

void objVenomBolt::OnAlarm(int index) {
  if (index != kLifeAlarm) return;
  shrinking = true;
  // Growing and shrinking share this counter, so it restarts to play the shrinking curve from its
  // beginning.
  scaleAnim = 0;
}

void objVenomBolt::OnStep() {
  TrailCalculate(trail, x, y, kTrailLength);
  x += LengthDirX(boltSpeed, boltDirection);
  y += LengthDirY(boltSpeed, boltDirection);
  angle = boltDirection;
  blend = MergeColor(blend, colors::kWhite, 0.1);
  // From 0.5 the speed climbs by 0.1 a step, reaching about 2 after some fifteen steps.
  if (boltSpeed < kMaxSpeed) boltSpeed += 0.1;
  scaleAnim += 1;
  if (shrinking) {
    // With bouncy animations off the scale is 0 at once, so the bolt goes on its first shrinking
    // step. With them on, the elastic curve may touch zero before its 60 frames are over, and that
    // first touch ends the bolt.
    scale = GameOptions().bouncyAnimations ? ElasticEaseOutShortcut(1.5, 0, scaleAnim, 60) : 0;
    if (scale <= 0) {
      DestroyInstance(*this);
      // Leaving here keeps a destroyed bolt from spawning bubbles or poisoning anything in the
      // same step.
      return;
    }
  } else {
    scale = ElasticEaseOutShortcut(0, 1, scaleAnim, 60);
  }
  xscale = yscale = scale;
  if (Random(100) < 45) {
    if (Ref<objSmallWhiteCircle> bubble =
            SingleCircleSpawn(x + RandomRange(-4, 4), y + RandomRange(-4, 4), depth)) {
      bubble->SetMotion(90 + RandomRange(-60, 60), RandomRange(0.2, 0.6));
      bubble->colorOne = kVenom;
      bubble->maxScale = RandomRange(3, 6);
    }
  }
  depth = -y - 2;
  const World& world = TheWorld();
  if (x < 0 || y < 0 || x > world.RoomWidth() || y > world.RoomHeight()) {
    DestroyInstance(*this);
    return;
  }
  Touch();
}

// It passes through everything, poisoning what it brushes against on every frame it does.
void objVenomBolt::Touch() {
  std::vector<Instance*> touched;
  InstancePlaceList(*this, x, y, kAnyKind, touched);
  // Plants are only gathered in the loop and struck afterwards, since a hit may remove instances
  // while the list of raw pointers is still being walked.
  std::vector<Ref<GameObject>> plants;
  for (Instance* other : touched) {
    auto* thing = dynamic_cast<GameObject*>(other);
    if (!thing) continue;
    if (other->Is<parObject>()) {
      // An object already poisoned is passed over, so neither its timer nor the sound restarts
      // while the bolt crosses it. Structures, special objects and the giant beets are never
      // poisoned.
      if (thing->poison > 0 || other->Is<parStructure>() || other->Is<parSpecialObject>() ||
          other->KindName() == "objGiantBeet" || other->KindName() == "objGiantBeetSmaller")
        continue;
      Poison(*thing);
    } else if (other->Is<parEnemy>()) {
      if (thing->poison <= 0 && other->KindName() != "objSpikes") Poison(*thing);
    } else if (Livestock(*other)) {
      // Livestock is not tested for earlier poison: its timer goes back to 120 on each frame of
      // contact.
      Poison(*thing);
    } else if (other->Is<parHerb>()) {
      plants.push_back(Ref<GameObject>(*thing));
    }
  }
  // A plant is struck, and may fall at once.
  for (const Ref<GameObject>& plant : plants) {
    // Striking one plant may have removed another from the list, so each reference is checked
    // again before use.
    if (!plant.Get()) continue;
    PoisonSound();
    plant->OnHit();
  }
}

void objVenomBolt::OnDraw() {
  DrawSpriteExt(sprShadow, 0, x, y + 8, 0.75 * scale, 0.75 * scale, 0, colors::kWhite, 0.5 * alpha);
  DrawTrailExt(trail, 8 * scale, kVenom, SpriteId{}, 1, 0.5 * alpha);
  DrawSpriteExt(sprVenomBolt, 0, x, y, xscale, yscale, angle, blend, alpha);
  // A second, half-strength copy is added on top to make the bolt glow; the blend mode is shared
  // state and must return to normal afterwards.
  SetBlendMode(BlendMode::Add);
  DrawSpriteExt(sprVenomBolt, 0, x, y, xscale, yscale, angle, kVenom, alpha / 2);
  SetBlendMode(BlendMode::Normal);
}

void VenomVolley(const GameObject& player, double aim) {
  // The fan is lopsided: an aim of 90 gives bolts at 60, 75, 90 and 105.
  for (const double turn : {-30.0, -15.0, 0.0, 15.0}) {
    if (Ref<objVenomBolt> bolt = Create<objVenomBolt>(player.x, player.y, player.depth - 1))
      bolt->boltDirection = aim + turn;
  }
  SoundPlay(sndPoisonShoot, {.pitch = CosmeticRange(0.85, 1.15)});
}

void VenomVolleyIfVenomous() {
  const objPlayer* player = LocalPlayer();
  if (!player || !PlayerHasBuff(buffs::kVenomous)) return;
  // The facing gives the aim first, and the pointer replaces it when keyboard and mouse are in
  // use.
  double aim = player->facing < 0 ? 180 : 0;
  if (GameOptions().inputMethod == InputMethod::KeyboardMouse) {
    const Vec2 pointer = PointerInRoom();
    aim = PointDirection(player->x, player->y, pointer.x, pointer.y);
  }
  VenomVolley(*player, aim);
}
