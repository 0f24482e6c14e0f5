/*
 * Drives a boss by alarms: 0 makes it wander, 1 throws its bone and 2 summons helpers, while the
 * ends of its animations bring it back to idle and time what follows. The thrown bone is an object
 * of its own, and hasBoomerang ties the two together: Throw clears it, and the returning bone
 * calls Catch, which sets it and arms the next throw. The bone speeds up on its way out, then
 * homes on the king, striking each thing at most once on each leg. Neither outlives its use: the
 * king's death removes the bones, and a bone without a king removes itself.
 */
#include "enemies/objSkeletonKing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "assets/art/enemies.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "combat/damage.h"
#include "combat/hit_feedback.h"
#include "combat/livestock.h"
#include "core/easing.h"
#include "enemies/boss_frame.h"
#include "enemies/enemy_frame.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"
#include "net/session/roles.h"
#include "objects/creatures/parFamiliar.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSolid.h"
#include "objects/placed/parStructure.h"
#include "player/objPlayer.h"
#include "ui/effects/objDissolveKill.h"
#include "world/game_world.h"

TILLWICK_KIND(objSkeletonKing, {.parent = "parBoss", .sprite = sprSkeletonKingUnburrow});
TILLWICK_KIND(objSkeletonBoomerang, {.sprite = sprSkeletonBoomerang});

namespace {

constexpr double kRoomMargin = 16;
constexpr double kBoomerangHearts = 4;
constexpr Color kThrowTint{255, 0, 0};

// Where the bone sits in the hand, frame by frame; (0, 0) shows no bone.
struct BoneOffset {
  int dx;
  int dy;
};
constexpr std::array<BoneOffset, 16> kIdleBone{{{-29, -23},
                                                {-29, -23},
                                                {-29, -23},
                                                {-29, -23},
                                                {-29, -23},
                                                {-29, -23},
                                                {-30, -23},
                                                {-30, -24},
                                                {-29, -25},
                                                {-29, -24},
                                                {-29, -23},
                                                {-29, -22},
                                                {-29, -22},
                                                {-29, -23},
                                                {-29, -23},
                                                {-29, -23}}};
constexpr std::array<BoneOffset, 13> kUnburrowBone{{{0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {-27, -21},
                                                    {-29, -22},
                                                    {-29, -23},
                                                    {-29, -23}}};
constexpr std::array<BoneOffset, 8> kWalkBone{
    {{-29, -23}, {-29, -25}, {-29, -24}, {-29, -22}, {-29, -23}, {-29, -24}, {-29, -25}, {-29, -22}}};
// The hand shows the bone on frames 0 to 2 and is empty for the rest of the summoning.
constexpr std::array<BoneOffset, 9> kAbilityBone{
    {{-29, -23}, {-28, -22}, {-25, -20}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}};

// Takes a fractional frame to a table entry: 17.6 in a table of 16 gives entry 1, and a frame
// below zero gives entry 0. Wrapping keeps the index inside even if the sprite has more frames
// than the table.
template <std::size_t N>
BoneOffset Pick(const std::array<BoneOffset, N>& table, double frame) {
  return table[static_cast<std::size_t>(std::max(0.0, std::floor(frame))) % N];
}

BoneOffset BoneAt(SpriteId sprite, double frame) {
  if (sprite == sprSkeletonKingIdle) return Pick(kIdleBone, frame);
  if (sprite == sprSkeletonKingUnburrow) return Pick(kUnburrowBone, frame);
  if (sprite == sprSkeletonKingWalk) return Pick(kWalkBone, frame);
  if (sprite == sprSkeletonKingAbility) return Pick(kAbilityBone, frame);
  // Any other sprite shows no bone.
  return {0, 0};
}

// Seconds become frames at 60 a second, so 10 to 15 gives 600 to 900.
double RandomSeconds(double low, double high) { return RandomRange(low * 60, high * 60); }

}  // namespace

// --- The king --------------------------------------------------------------------------------------

void objSkeletonKing::OnCreate() {
  enemy = int(Enemy::SkeletonKing);
  AmblingBoss::OnCreate();
  hasBoomerang = true;
  SetSprite(sprSkeletonKingUnburrow);
  imageIndex = 0;
  SetAlarm(0, 5);
  // The end of the rise replaces this wait with 60 frames, so the first throw normally follows a
  // second after the king stands.
  SetAlarm(1, 480);
  SetAlarm(2, RandomSeconds(10, 15));
  AnnounceIslandBoss(*this, "bossName4");
}

void objSkeletonKing::OnAnimationEnd() {
  if (Sprite() == sprSkeletonKingUnburrow) {
    SetSprite(sprSkeletonKingIdle);
    SetAlarm(0, 5);
    SetAlarm(1, 60);
  } else if (Sprite() == sprSkeletonKingAbility) {
    SetSprite(sprSkeletonKingIdle);
    // Half a second's pause after a summoning before it wanders again.
    SetAlarm(0, 30);
  }
}

void objSkeletonKing::OnAlarm(int index) {
  switch (index) {
    case 0: Wander(false); break;
    case 1: Throw(); break;
    case 2: Summon(); break;
    case 11:
      // Stops every voice of this sound, so it first makes sure that no newer bone is in flight.
      if (!TheWorld().Any(KindOf<objSkeletonBoomerang>())) SoundStop(sndSkeletonKingHugeBoomerang);
      break;
    default: break;
  }
}

void objSkeletonKing::Throw() {
  // Returns without arming the alarm again; with the bone away, Catch sets the time of the next
  // throw.
  if (!hasBoomerang) return;
  blend = kThrowTint;
  xscale = scale * 1.25;
  yscale = scale / 1.25;
  hasBoomerang = false;
  Ref<objSkeletonBoomerang> bone = Create<objSkeletonBoomerang>(x, y, depth - 2);
  if (const objPlayer* player = LocalPlayer(); bone && player) {
    // Aims at this machine's own player, once; the bone keeps this heading until it turns back.
    bone->heading = PointDirection(x, y, player->x, player->y);
  }
  FaceLocalPlayer();
  SoundPlay(sndSkeletonKingAttack, {.pitch = CosmeticRange(0.9, 1.1)});
}

void objSkeletonKing::Summon() {
  // Armed before the early return below, so the rhythm of 480 to 900 frames goes on even where
  // this machine makes no summons.
  SetAlarm(2, RandomSeconds(8, 15));
  SetSprite(sprSkeletonKingAbility);
  imageIndex = 0;
  FaceLocalPlayer();
  SoundPlay(sndSkeletonKingSpawnAbility, {.pitch = CosmeticRange(0.9, 1.1)});
  // A machine that makes none still shows the animation and plays the sound.
  if (!MakesSummons()) return;
  const World& world = TheWorld();
  const GameWorld& island = TheGameWorld();
  // The number of tries, not of arrivals: a blocked place or an unknown kind uses up a try.
  const int count = static_cast<int>(IRandomRange(3, 6));
  for (int i = 0; i < count; ++i) {
    const double roll = RandomRange(0, 1);
    // Half are skeletons, a quarter archers and a quarter floating skulls; a roll of 0.6 gives an
    // archer.
    const char* kind = roll < 0.5 ? "objSkeleton" : roll < 0.75 ? "objSkeletonArcher" : "objFloatingSkull";
    // Each axis draws its own distance and angle, so it shifts by up to 100 pixels either way, and
    // the clamp then keeps the place 16 pixels inside the room.
    const double atX = std::clamp(x + LengthDirX(RandomRange(32, 100), RandomRange(0, 360)), kRoomMargin,
                                  world.RoomWidth() - kRoomMargin);
    const double atY = std::clamp(y + LengthDirY(RandomRange(32, 100), RandomRange(0, 360)), kRoomMargin,
                                  world.RoomHeight() - kRoomMargin);
    // Tests the place with the king's own collision shape, not that of the creature to come.
    if (PlaceMeeting(*this, atX, atY, KindOf<parObject>()) || island.terrain.WaterCollision(atX, atY))
      continue;
    const KindId summoned = FindKind(kind);
    if (!summoned) continue;
    Instance* made = TheWorld().Create(summoned, atX, atY);
    if (!made) continue;
    // Looked up by name because the floating skull has no such field. It must follow Create, as
    // the skeleton's OnCreate writes the same field.
    if (FieldSlot survives = FindField(*made, "survivesDay")) survives.SetBool(true);
    // 30 in 100 of the skeletons, so 15 in 100 of the unblocked tries. The skeleton takes on its
    // big form at its first begin step, after this flag is set.
    if (std::string_view(kind) == "objSkeleton" && Random(100) < 30) {
      if (FieldSlot big = FindField(*made, "bigSkeleton")) big.SetBool(true);
    }
  }
}

void objSkeletonKing::OnStep() {
  if (isClient() && hp < 1) hp = 1;
  // It neither steers nor walks until it has risen and is fully visible.
  if (Sprite() == sprSkeletonKingUnburrow || alpha < 1) return;
  const bool summoning = Sprite() == sprSkeletonKingAbility;
  Steer(summoning);
  // Walking starts only from the idle sprite, so it cannot cut a summoning short.
  if (OwningMachine() && !summoning && (h != 0 || v != 0) && Sprite() == sprSkeletonKingIdle) {
    SetSprite(sprSkeletonKingWalk);
  }
}

void objSkeletonKing::OnEndStep() { AmbleEndStep(Sprite() != sprSkeletonKingUnburrow); }

void objSkeletonKing::OnHit() {
  StandardHit({.forgetTarget = false, .boss = HitSteps::Boss::Island});
  // About one hit in five brings the throw forward to the next frame. If the bone is away, that
  // alarm passes without effect.
  if (Random(100) < 20) SetAlarm(1, 1);
}

// Called by the bone when it touches the king on its way back. The next throw comes 360 to 720
// frames later, unless a hit hastens it.
void objSkeletonKing::Catch() {
  xscale = scale * 1.25;
  yscale = scale / 1.25;
  hasBoomerang = true;
  SetAlarm(1, RandomSeconds(6, 12));
  SetAlarm(11, 30);
}

void objSkeletonKing::OnDestroy() {
  AmblingBoss::OnDestroy();
  // Removed here so that none flies on or keeps sounding after the king's death.
  TheWorld().ForEach<objSkeletonBoomerang>([](objSkeletonBoomerang& bone) { DestroyInstance(bone); });
  IslandBossDeath(*this, {.deathSound = sndSkeletonKingDestroyed,
                          .countLow = 1,
                          .countHigh = 2,
                          .margin = 32,
                          .main = Item::GreatSkull,
                          .mainPerCount = 3,
                          .legendaryGems = 3});
}

void objSkeletonKing::OnDraw() {
  DrawShadowAndBody();
  const BoneOffset bone = BoneAt(Sprite(), imageIndex);
  if (hasBoomerang && Sprite() != sprSkeletonKingUnburrow && bone.dx != 0 && bone.dy != 0) {
    // The offset is mirrored and stretched with the body, so the bone stays in the hand during a
    // squash: -29 at facing 1 and xscale 1.25 lands 35 pixels to the left.
    DrawSpriteExt(sprSkeletonKingBone, 0, x + (bone.dx + 1) * facing * xscale, y + bone.dy * yscale + floatY,
                  xscale * facing, yscale, angle + facing * -8, blend, alpha);
  }
  DrawFrostAndBar();
}

// --- The boomerang ----------------------------------------------------------------------------------

void objSkeletonBoomerang::OnCreate() {
  speed = 1;
  returnTimer = 300;
  flash = 15;
  scale = 0;
  targets.clear();
  // The loop starts silent and is faded in. The handle is kept so that the catch and the clean-up
  // reach this voice alone.
  boomerangSound =
      SoundPlay(sndSkeletonKingHugeBoomerang, {.loop = true, .gain = 0, .pitch = CosmeticRange(0.9, 1.1)});
  VoiceSetGain(boomerangSound, 1, 6);
}

void objSkeletonBoomerang::OnStep() {
  const Instance* king = TheWorld().Nth(KindOf<objSkeletonKing>(), 0);
  // Without a king there is nobody to catch it.
  if (!king) {
    DestroyInstance(*this);
    return;
  }
  if (returnTimer > 0) {
    returnTimer -= 1;
    // Gains 0.15 a step on the way out only, from 1 to 4 after 20 steps and 46 at most after 300;
    // it comes back at the speed it reached.
    speed += 0.15;
    // Leaving the room ends the way out early, and the block below turns the bone round in this
    // same step.
    if (OutsideRoom(*this)) returnTimer = 0;
  }
  if (returnTimer <= 0) {
    // Cleared once at the turn, so whatever was struck going out can be struck again coming back.
    // Clearing on each step would strike it on every frame of contact.
    if (!clearedList) {
      targets.clear();
      clearedList = true;
    }
    // Aimed anew each step, so it finds the king even if he has moved.
    heading = PointDirection(x, y, king->x, king->y);
  }
  // It turns faster as it flies faster: 8 degrees a step at speed 4.
  spin += 2 * speed;
  scaleAnim = std::min(scaleAnim + 1, 60.0);
  scale = ElasticEaseOutShortcut(0, 1, scaleAnim, 60);
  if (flash > 0) flash -= 1;
  if (Random(100) < 40) HitBurst(x, y + 4, Color{255, 64, 64}, 1);
  depth = -y - 2;
  // Comes last because the catch destroys the bone, and nothing should work on it afterwards.
  Strike();
}

bool objSkeletonBoomerang::Struck(const Instance& instance) const {
  return std::ranges::any_of(targets, [&](const Ref<Instance>& hit) { return hit.Get() == &instance; });
}

void objSkeletonBoomerang::Strike() {
  std::vector<Instance*> touched;
  InstancePlaceList(*this, x, y, KindOf<parEntity>(), touched);
  for (Instance* other : touched) {
    // The king can catch it only on the way back; otherwise it would be caught as it leaves his
    // hand.
    if (Returning()) {
      if (auto* king = dynamic_cast<objSkeletonKing*>(other)) {
        SoundPlay(sndSkeletonKingCatch, {.pitch = CosmeticRange(0.95, 1.05)});
        VoiceSetGain(boomerangSound, 0, 15);
        king->Catch();
        DestroyInstance(*this);
        return;
      }
    }
    GameObject* thing = EnemyShotTarget(*other);
    if (!thing || Struck(*other)) continue;
    // Noted before the damage is decided, so a player who is invulnerable at first contact is
    // spared for the rest of this leg.
    targets.emplace_back(*other);
    if (auto* player = dynamic_cast<objPlayer*>(other)) {
      // Each machine hurts only its own player; the check below passes over the partner's figure.
      if (player == LocalPlayer() && player->invulFrames <= 0) DmgPlayer(kBoomerangHearts);
      continue;
    }
    if (other->KindName() == "objClientPlayer") continue;
    thing->OnHit();
  }
  std::vector<Instance*> structures;
  // Buildings share the list of struck things, so one throw hits a building twice at most, once
  // each way.
  InstancePlaceList(*this, x, y, KindOf<parStructure>(), structures);
  for (Instance* other : structures) {
    auto* structure = dynamic_cast<GameObject*>(other);
    if (!structure || Struck(*other)) continue;
    targets.emplace_back(*other);
    structure->OnHit();
  }
}

// Moves after OnStep has set speed and heading, so a turn back takes effect in the same frame.
void objSkeletonBoomerang::OnEndStep() {
  x += LengthDirX(speed, heading);
  y += LengthDirY(speed, heading);
}

void objSkeletonBoomerang::OnDestroy() {
  // The bone is drawn by spin, so its angle is brought into line before the dissolve takes over.
  angle = spin;
  DissolveKill(*this);
}

// The sound loops and would play on after the bone is gone.
void objSkeletonBoomerang::OnCleanUp() { VoiceStop(boomerangSound); }

void objSkeletonBoomerang::OnDraw() {
  DrawSpriteExt(sprShadow, 0, x, y + 8, scale * 1.5, scale, 0, colors::kWhite, 0.25);
  DrawSpriteExt(sprSkeletonBoomerang, 0, x, y, scale, scale, spin, Color{255, 200, 200}, 1);
  SetBlendMode(BlendMode::Add);
  // A red copy at a third of full strength, shifted by up to 2 pixels each way on every draw,
  // makes a flickering glow.
  DrawSpriteExt(sprSkeletonBoomerang, 0, x + CosmeticRange(-2, 2), y + CosmeticRange(-2, 2), scale, scale,
                spin, Color{255, 0, 0}, 1.0 / 3);
  // The blend mode outlasts the call, so it is put back or whatever is drawn next would be added
  // too.
  SetBlendMode(BlendMode::Normal);
  if (flash > 0) {
    SetBlendMode(BlendMode::Add);
    DrawSpriteExt(sprSkeletonBoomerang, 0, x, y, scale, scale, spin, colors::kWhite, flash / 15);
    SetBlendMode(BlendMode::Normal);
  }
}
