/*
 * Runs a rooted boss that fights with seeds and changes place by burrowing. Its sprite is its
 * state: OnStep starts an action only from the idle sprite, alarms 1 and 2 fire the volleys, and
 * the end of each animation leads on to the next state. Alarm 0 is a lock that halts the three
 * cooldowns after an action begins. Seeds fly on their own once launched, pop on the first thing
 * they may strike, and vanish when no beet is left.
 */
#include "enemies/objDarkBeet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/art/effects.h"
#include "assets/art/enemies.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "combat/damage.h"
#include "core/easing.h"
#include "core/localization.h"
#include "enemies/boss_frame.h"
#include "enemies/enemy_frame.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "net/session/roles.h"
#include "objects/creatures/parFamiliar.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSpecialObject.h"
#include "objects/placed/parStructure.h"
#include "player/objPlayer.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objDissolveKill.h"
#include "ui/speech_text.h"
#include "world/game_world.h"

TILLWICK_KIND(objDarkBeet, {.parent = "parBoss", .sprite = sprDarkBeetIdle});
TILLWICK_KIND(objDarkBeetProjectile, {.sprite = sprDarkBeetProjectile});

namespace {

constexpr double kActionLock = 180;
// Fans come 48 frames apart, so the sixth fires 240 frames after the first. That outlasts the
// 180-frame lock, and the cooldowns are running again by then.
constexpr int kNovaFans = 6;
constexpr int kBarrageShots = 100;
constexpr double kFanGap = 48;
// A hundred shots 10 frames apart span 990 frames from first to last.
constexpr double kBarrageGap = 10;
constexpr double kEmergeReach = 200;
constexpr int kEmergeTries = 180;
constexpr double kRoomMargin = 16;
constexpr int kFreezeThaw = 10;
constexpr double kSeedHearts = 5;
constexpr double kSeedScale = 0.6;
constexpr int kLines = 4;
constexpr double kLineFrames = 240;
// Its words stand in front of the trees and rocks about it.
constexpr double kBubbleDepth = 100000;
constexpr Color kRage{255, 0, 0};
constexpr Color kFreezeTint{0, 128, 128};
// The fan leans to one side: from 40 degrees on one hand to 30 on the other.
constexpr double kFanOffsets[] = {-40, -30, -20, -10, 0, 10, 20, 30};

}  // namespace

// The heading is filled in after creation, since the seed's own OnCreate sets only its speed and
// looks.
void DarkBeetShot(double atX, double atY, double atDepth, double heading) {
  if (Ref<objDarkBeetProjectile> seed = Create<objDarkBeetProjectile>(atX, atY, atDepth)) {
    seed->heading = heading;
  }
}

// --- The beet ---------------------------------------------------------------------------------------

void objDarkBeet::OnCreate() {
  enemy = int(Enemy::DarkBeet);
  parBoss::OnCreate();
  behaviourEngage = false;
  behaviourWander = false;
  movementOverride = true;
  selectionSize = 2;
  antiCull = true;
  // With atkSpd 200 the nova comes due after 200 counted frames, the burrow after 300 and the
  // barrage after 400.
  burrowCd = atkSpd * 1.5;
  novaCd = atkSpd;
  barrageCd = atkSpd * 2;
  attacks = 0;
  phaseChange = false;
  funnyLine = 0;
  SetSprite(sprDarkBeetIdle);
  flash = 60;
  xscale = yscale = scale / 2;
  CircleSpawn(x, y - 2, depth - 1, 16);
  AnnounceIslandBoss(*this, "bossName5");
}

// Aims at this machine's own player; without one the shots go toward 270 degrees.
double objDarkBeet::AimAtPlayer() const {
  const objPlayer* player = LocalPlayer();
  return player ? PointDirection(x, y, player->x, player->y) : 270;
}

void objDarkBeet::OnStep() {
  if (isClient() && hp < 1) hp = 1;
  if (Alarm(0) <= 0) {
    burrowCd -= 1;
    novaCd -= 1;
    barrageCd -= 1;
  }
  // The flag lets the halving happen once; without it atkSpd would halve again every frame. With
  // 300 full health it comes at 100. Cooldowns already running keep their length, and the next
  // ones set are shorter.
  if (!phaseChange && hp <= hpMax / 3) {
    phaseChange = true;
    atkSpd /= 2;
  }
  if (phaseChange) blend = kRage;
  if (Sprite() != sprDarkBeetIdle) return;
  // When several actions are due, the burrow goes before the nova and the nova before the barrage.
  // The ones passed over stay due and get their turn at a later idle frame.
  if (burrowCd <= 0) {
    SetAlarm(0, kActionLock);
    burrowCd = atkSpd * 1.5;
    SetSprite(sprDarkBeetBurrow);
    imageIndex = 0;
    SoundPlay(sndDarkBeetBurrow, {.pitch = CosmeticRange(0.9, 1.1)});
  } else if (novaCd <= 0) {
    SetSprite(sprDarkBeetAttack);
    imageIndex = 0;
    SetAlarm(0, kActionLock);
    // Later waits are longer than the opening ones: twice atkSpd for the nova here, four times for
    // the barrage.
    novaCd = atkSpd * 2;
    attacks = kNovaFans;
    SetAlarm(1, 1);
  } else if (barrageCd <= 0) {
    SetSprite(sprDarkBeetAttack);
    imageIndex = 0;
    SetAlarm(0, kActionLock);
    barrageCd = atkSpd * 4;
    attacks = kBarrageShots;
    SetAlarm(2, 1);
  }
}

void objDarkBeet::OnAlarm(int index) {
  if (index == 1) Fan();
  if (index == 2) BarrageShot();
}

void objDarkBeet::Fan() {
  SetSprite(sprDarkBeetAttack);
  imageIndex = 0;
  xscale = scale * 1.25;
  yscale = scale / 1.25;
  blend = kRage;
  SoundPlay(sndDarkBeetProjectileBurst, {.pitch = CosmeticRange(0.9, 1.1)});
  const double aim = AimAtPlayer();
  // The aim is taken once per fan, so its eight seeds keep their spacing. An aim of 90 sends them
  // out from 50 to 120 degrees, one of them straight at the player.
  for (const double offset : kFanOffsets) DarkBeetShot(x, y, depth - 99, aim + offset);
  attacks -= 1;
  if (attacks > 0) SetAlarm(1, kFanGap);
}

void objDarkBeet::BarrageShot() {
  SetSprite(sprDarkBeetAttack);
  xscale = scale * 1.25;
  yscale = scale / 1.25;
  blend = kRage;
  DarkBeetShot(x, y, depth - 99, AimAtPlayer() + RandomRange(-30, 30));
  const double spit = CosmeticRange(0, 3);
  SoundPlay(spit < 1   ? sndDarkBeetProjectile1
            : spit < 2 ? sndDarkBeetProjectile2
                       : sndDarkBeetProjectile3,
            {.pitch = CosmeticRange(0.9, 1.1)});
  attacks -= 1;
  if (attacks > 0) {
    SetAlarm(2, kBarrageGap);
    // Setting the attack animation back to frame 2 happens after every shot but the last, which
    // lets it run out to idle.
    imageIndex = 2;
  }
}

// One burrow passes through here three times: the dive ends in the move, the rise in the ring of
// seeds, and the ring's attack animation in idle.
void objDarkBeet::OnAnimationEnd() {
  if (Sprite() == sprDarkBeetAttack) {
    SetSprite(sprDarkBeetIdle);
  } else if (Sprite() == sprDarkBeetUnburrow) {
    Emerge();
  } else if (Sprite() == sprDarkBeetBurrow) {
    MoveUnderground();
  }
}

// Up again with a full ring of seeds.
void objDarkBeet::Emerge() {
  SetSprite(sprDarkBeetAttack);
  imageIndex = 0;
  SetAlarm(0, kActionLock);
  SoundPlay(sndDarkBeetProjectileCircle, {.pitch = CosmeticRange(0.9, 1.1)});
  // Steps of 15 degrees give headings from 0 to 345, closing the circle without a doubled seed.
  for (int i = 0; i < 24; ++i) DarkBeetShot(x, y, depth - 99, i * 15.0);
}

// Somewhere round the player, on land and clear of objects, never on its own row or column.
void objDarkBeet::MoveUnderground() {
  const objPlayer* player = LocalPlayer();
  const double aroundX = player ? double(player->x) : double(x);
  const double aroundY = player ? double(player->y) : double(y);
  const GameWorld& island = TheGameWorld();
  double spotX = x;
  double spotY = y;
  // The tries are capped so that a crowded or flooded place can't hang the game. If none passes,
  // the last spot drawn is used.
  for (int tries = 0; tries < kEmergeTries; ++tries) {
    // Each axis draws its own length and angle, so the spot can lie up to 200 pixels from the
    // player on both axes, not only within a circle of that radius.
    spotX = aroundX + LengthDirX(RandomRange(-kEmergeReach, kEmergeReach), RandomRange(0, 360));
    spotY = aroundY + LengthDirY(RandomRange(-kEmergeReach, kEmergeReach), RandomRange(0, 360));
    const bool dry = !island.terrain.WaterCollision(spotX, spotY);
    if (dry && !PlaceMeeting(*this, spotX, spotY, KindOf<parObject>()) && spotX != x && spotY != y) break;
  }
  const World& world = TheWorld();
  x = std::clamp(spotX, kRoomMargin, world.RoomWidth() - kRoomMargin);
  y = std::clamp(spotY, kRoomMargin, world.RoomHeight() - kRoomMargin);
  SetSprite(sprDarkBeetUnburrow);
  imageIndex = 0;
  SoundPlay(sndDarkBeetUnburrow, {.pitch = CosmeticRange(0.9, 1.1)});
  Speak();
}

// The first emergence always speaks; later ones a time in four, the lines in turn.
void objDarkBeet::Speak() {
  bool speaking = talking;
  // A bubble this beet already owns counts as speaking, so two lines never overlap.
  TheWorld().ForEach<objText>([&](objText& bubble) { speaking = speaking || bubble.owner.Get() == this; });
  // The line number wraps from 3 back to 0, so the first line is certain again each time its turn
  // comes round, not just at the first emergence.
  if (speaking || !(RandomRange(0, 100) <= 25 || funnyLine == 0)) return;
  if (Ref<objText> bubble = Create<objText>(x, y, -kBubbleDepth)) {
    bubble->owner = Ref<Instance>(*this);
    bubble->dialogue[0] = Localize("dialogueDarkBeet" + std::to_string(funnyLine));
    bubble->SetAlarm(0, kLineFrames);
  }
  funnyLine = (funnyLine + 1) % kLines;
}

void objDarkBeet::OnEndStep() {
  parBoss::OnEndStep();
  if (hp <= 0 && OwningMachine()) return;
  if (freeze > 0) {
    // These nine frames come off on top of the base end step, so a freeze of 180 lasts 20 frames
    // at most. The floor at 0 keeps the remainder from going negative.
    freeze = std::max(0.0, freeze - (kFreezeThaw - 1));
    blend = kFreezeTint;
  }
  // Clearing the velocity every frame keeps the beet rooted against any push; it changes place in
  // MoveUnderground.
  h = v = 0;
  depth = -y;
}

void objDarkBeet::OnHit() { StandardHit({.forgetTarget = false, .boss = HitSteps::Boss::Island}); }

void objDarkBeet::OnDestroy() {
  parBoss::OnDestroy();
  // The count multiplies the star fragments by two: a count of 4 gives 8 and a count of 6 gives
  // 12.
  IslandBossDeath(*this, {.deathSound = sndDarkBeetDestroyed,
                          .pitchLow = 0.9,
                          .pitchHigh = 1,
                          .countLow = 4,
                          .countHigh = 6,
                          .margin = 48,
                          .main = Item::StarFragment,
                          .mainPerCount = 2,
                          .legendaryGems = 5});
}

void objDarkBeet::OnDraw() {
  DrawSelectionCursor();
  DrawSpriteExt(sprShadow, 0, x + 0.5, y + 6, 2, 2, 0, colors::kWhite, 0.5 * alpha);
  DrawGameObject(*this);
  if (freeze > 0) {
    DrawSpriteExt(sprFreezeEffect, 0, x, y, xscale * selectionSize, yscale * selectionSize, 0, colors::kWhite,
                  std::min(1.0, freeze / 180));
  }
  const double height = GetSprite(Sprite()).height;
  DrawHealthBar(height / 5 + 2, height / 5);
}

// --- The seed ---------------------------------------------------------------------------------------

void objDarkBeetProjectile::OnCreate() {
  speed = 3;
  flash = 15;
  // The seed starts at no size and OnStep grows it. A still animation holds its first frame until
  // Pop.
  scale = 0;
  imageSpeed = 0;
  imageIndex = 0;
}

// The seed stays in place while its bursting animation plays, and the end of that animation
// destroys it.
void objDarkBeetProjectile::Pop() {
  kill = true;
  speed = 0;
  imageSpeed = 1;
}

void objDarkBeetProjectile::OnStep() {
  if (!TheWorld().Any(KindOf<objDarkBeet>())) {
    DestroyInstance(*this);
    return;
  }
  scaleAnim = std::min(scaleAnim + 1, 60.0);
  // The growth springs to 0.6 of the sprite's size over 60 frames.
  scale = ElasticEaseOutShortcut(0, kSeedScale, scaleAnim, 60);
  if (flash > 0) flash -= 1;
  depth = -y - 2;
  // A popped seed still grows and fades its flash but strikes nothing more, so one seed lands one
  // blow.
  if (kill) return;
  if (OutsideRoom(*this)) {
    DestroyInstance(*this);
    return;
  }
  std::vector<Instance*> touched;
  InstancePlaceList(*this, x, y, KindOf<parEntity>(), touched);
  // Entities that a seed may not strike are passed over, and the first valid one ends the search.
  for (Instance* other : touched) {
    GameObject* thing = EnemyShotTarget(*other);
    if (!thing) continue;
    Pop();
    if (auto* player = dynamic_cast<objPlayer*>(other)) {
      // A blinking player still stops the seed but takes no damage. An objClientPlayer also pops
      // it and isn't hit from here.
      if (player == LocalPlayer() && player->invulFrames <= 0) DmgPlayer(kSeedHearts);
    } else if (other->KindName() != "objClientPlayer") {
      thing->OnHit();
    }
    return;
  }
  if (Instance* structure = InstancePlace(*this, x, y, KindOf<parStructure>())) {
    Pop();
    if (auto* thing = dynamic_cast<GameObject*>(structure)) thing->OnHit();
    return;
  }
  // A special object merely stops the seed; unlike a structure it gets no OnHit.
  if (InstancePlace(*this, x, y, KindOf<parSpecialObject>())) Pop();
}

// Movement waits for the end step, so OnStep tests a new seed at its birthplace before it has
// moved.
void objDarkBeetProjectile::OnEndStep() {
  x += LengthDirX(speed, heading);
  y += LengthDirY(speed, heading);
}

void objDarkBeetProjectile::OnAnimationEnd() {
  if (kill) DestroyInstance(*this);
}

void objDarkBeetProjectile::OnDestroy() { DissolveKill(*this); }

void objDarkBeetProjectile::OnDraw() {
  const double frame = imageIndex;
  DrawSpriteExt(sprShadow, 0, x, y + 6, scale, scale / 2, 0, colors::kWhite, 0.5);
  DrawSpriteExt(sprDarkBeetProjectile, frame, x, y, scale, scale, 0, colors::kWhite, 1);
  SetBlendMode(BlendMode::Add);
  // A red copy shaken by up to 2 pixels, added at a third of full strength, makes the seed glow.
  DrawSpriteExt(sprDarkBeetProjectile, frame, x + CosmeticRange(-2, 2), y + CosmeticRange(-2, 2), scale,
                scale, 0, Color{255, 0, 0}, 1.0 / 3);
  if (flash > 0) {
    // The white flash fades with its counter: 15 is full strength, 5 a third.
    DrawSpriteExt(sprDarkBeetProjectile, frame, x, y, scale, scale, 0, colors::kWhite, flash / 15);
  }
  // Without this reset, whatever is drawn next would be added to the picture too.
  SetBlendMode(BlendMode::Normal);
}
