/*
 * Runs the two explosives a player can use, from the item's use to the blast. UseBomb creates the
 * bomb, which counts its fuse in OnStep; OnDestroy does the blowing up, so the fuse and the chain
 * alarm both end in the same blast. The EMP grenade is told apart by its picture alone, set after
 * creation and read when the bomb ends. The atomic bomb instead steps through nukeState and
 * strikes once, in Wipe, through a registry that also holds sleeping instances.
 */
#include "combat/objBomb.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "assets/art/effects.h"
#include "assets/art/enemies.h"
#include "assets/art/items.h"
#include "assets/sound/effects.h"
#include "combat/objExplosion.h"
#include "combat/zap_targets.h"
#include "content/content_registry.h"
#include "content/item_ids.h"
#include "content/use_script.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "net/session/objNetManager.h"
#include "objects/creatures/parEnemy.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parNatural.h"
#include "objects/placed/parObject.h"
#include "objects/player_find.h"
#include "objects/solid_grid.h"
#include "player/feats.h"
#include "ui/draw_state.h"
#include "ui/effects/objSmoke.h"
#include "ui/effects/objZap.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

TILLWICK_KIND(objBomb, {.parent = "parZOZavObject", .sprite = sprItemBomb});
TILLWICK_KIND(objAtomicBomb, {.sprite = sprItemAtomicBomb});

namespace {

constexpr double kFuseSteps = 150;
constexpr double kFuseShown = 180;
constexpr double kFlashFrames = 30;
constexpr double kReachLoss = 10;
constexpr int kChainDelay = 10;
constexpr int kCrowdFeat = 24;
constexpr int kCrowd = 3;
constexpr int kEmpZaps = 20;
constexpr double kEmpReach = 300;
constexpr double kEmpSpread = 32;
constexpr double kBurn = 240;
constexpr Color kRed{255, 0, 0};
constexpr Color kIrradiated{0, 255, 0};
constexpr double kFallSpeed = 5;
constexpr int kFlashHold = 15;
constexpr double kFlashFade = 0.025;
constexpr int kRumbleSteps = 6;

double Distance(const Instance& a, const Instance& b) { return std::hypot(a.x - b.x, a.y - b.y); }

void Puffs(const Instance& at, int count) {
  for (int i = 0; i < count; ++i) {
    if (Ref<objSmoke> puff = Create<objSmoke>(at.x, at.y - 2, at.depth - 1)) {
      puff->fade = 0.05;
      puff->maxScale = 0.2;
    }
  }
}

void Shake(double amount) {
  if (WorldControl* control = TheWorldControl()) control->shake = amount;
}

// Every registered instance of `kind` within `reach` of `at`, asleep ones too.
std::vector<Ref<GameObject>> RegisteredNear(KindId kind, const Instance& at, double reach) {
  // Matches are gathered as references before anything is changed: Wipe destroys instances, which
  // could shift the registry while it is walked by index.
  std::vector<Ref<GameObject>> found;
  const int count = TrueInstanceNumber(kind);
  for (int i = 0; i < count; ++i) {
    GameObject* candidate = TrueInstanceFind(kind, i);
    if (candidate && candidate->Exists() && Distance(*candidate, at) <= reach)
      found.push_back(Ref<GameObject>(*candidate));
  }
  return found;
}

}  // namespace

// --- The bomb -------------------------------------------------------------------------------------------

void objBomb::OnCreate() {
  parZOZavObject::OnCreate();
  TrueInstanceInit(*this);
  fuse = 0;
  scale = 0;
  flash = kFlashFrames;
  range = 64;
  lightRadius = 0.3;
  SolidInit(*this);
  SoundPlay(sndBombPlace, {.pitch = CosmeticRange(0.9, 1.1)});
  if (!SoundPlaying(sndBombFuse)) SoundPlay(sndBombFuse, {.loop = true});
}

bool objBomb::IsEmp() const { return Sprite() == sprEMPGrenade; }

void objBomb::MakeEmp() { SetSprite(sprEMPGrenade); }

void objBomb::OnStep() {
  // UseBomb sets the picture only after Create returns, so the bomb is announced on its first
  // step, when IsEmp gives its final answer.
  if (!announced_) {
    announced_ = true;
    AnnounceNetCreation(*this);
  }
  // The test comes before the count: the 151st step brings the fuse to 151 and the 152nd blows the
  // bomb up.
  if (fuse > kFuseSteps) {
    DestroyInstance(*this);
    return;
  }
  fuse += 1;
  // The swell quickens as the fuse burns down: one pulse every 1/f seconds, up to 1 + f.
  const double f = fuse / kFuseShown;
  // The phase is summed step by step, so a growing f quickens the pulse without a jump. At fuse
  // 90, f is 0.5: the phase gains 1/120 a step and the scale can peak at 1.5.
  pulse += f / 60;
  scale = 1 + f * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * pulse));
  if (flash > 0) flash -= 1;
  depth = -y - 8;
  if (TheWorld().Count(KindOf<objBomb>()) >= kCrowd && !FeatDone(kCrowdFeat)) FeatSet(kCrowdFeat, 100);
}

void objBomb::OnAlarm(int index) {
  // Ending through DestroyInstance runs OnDestroy, so a bomb set off by another passes the chain
  // on to its own neighbours.
  if (index == kChainAlarm) DestroyInstance(*this);
}

// The four blasts sit on the corners of a square, 32 pixels off on each axis. Each of the 20
// rounds then asks for a target anew, and a round that finds none does nothing.
void objBomb::EmpStorm() {
  for (const double dx : {kEmpSpread, -kEmpSpread}) {
    for (const double dy : {kEmpSpread, -kEmpSpread}) ExplosionCreate(x + dx, y + dy, range, false, this);
  }
  for (int i = 0; i < kEmpZaps; ++i) {
    if (GameObject* target = ZapTargetNear(*this, kEmpReach, false)) ZapAt(*this, *target);
  }
}

// The blast belongs here and not in OnCleanUp, which also runs for a bomb left behind with the
// room. With a range of 64 the chain reaches bombs up to 54 pixels away.
void objBomb::OnDestroy() {
  parZOZavObject::OnDestroy();
  if (IsEmp()) {
    EmpStorm();
  } else {
    ExplosionCreate(x, y, range, true, this);
  }
  // Bombs close by go off a moment later.
  const double reach = range - kReachLoss;
  TheWorld().ForEach<objBomb>([&](objBomb& other) {
    if (&other != this && other.Exists() && DistanceToInstance(*this, other) <= reach)
      other.SetAlarm(kChainAlarm, kChainDelay);
  });
}

void objBomb::OnCleanUp() {
  TrueInstanceCleanup(*this);
  SolidClean(*this);
  // All burning bombs share one hiss: it stops with the last of them, whether it blows up or is left
  // behind with the room.
  bool anotherBurns = false;
  TheWorld().ForEachInstanceOf(KindOf<objBomb>(), [&](Instance& other) {
    if (&other != this) anotherBurns = true;
  });
  if (!anotherBurns) SoundStop(sndBombFuse);
}

void objBomb::OnDraw() {
  SetColor(kRed);
  SetAlpha(fuse / 240);
  DrawCircle(x, y, range);
  DrawReset();
  const Box box = BoundingBox();
  DrawSpriteExt(sprShadow, 0, x, box.bottom, 0.5 + scale / 2, 0.5 + scale / 2, 0, colors::kWhite, 0.5);
  DrawSpriteExt(Sprite(), 0, x, y, scale, scale, 0, colors::kWhite, 1);
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(Sprite(), 0, x, y, scale, scale, 0, colors::kWhite, flash / kFlashFrames);
    SetFlatColor(std::nullopt);
  }
}

// --- The atomic bomb ------------------------------------------------------------------------------------

void objAtomicBomb::OnCreate() {
  depth = -(y + 1000);
  nukeFallSound = SoundPlay(sndAtomicBombFall);
}

// Plants and resources are destroyed outright, while enemies only lose hit points: one with 130
// keeps 30, burning and tinted green. Mushrooms are left standing. Each reference is asked again
// before use, since destroying one instance may take another with it.
void objAtomicBomb::Wipe() {
  const KindId mushroom = FindKind("objMushroom");
  for (const Ref<GameObject>& plant : RegisteredNear(KindOf<parHerb>(), *this, nukeDistance)) {
    if (!plant.Get() || (mushroom && plant->IsKind(mushroom))) continue;
    Puffs(*plant, 3);
    DestroyInstance(*plant.Get());
  }
  for (const Ref<GameObject>& node : RegisteredNear(KindOf<parNatural>(), *this, nukeDistance)) {
    if (!node.Get()) continue;
    Puffs(*node, 3);
    DestroyInstance(*node.Get());
  }
  for (const Ref<GameObject>& enemy : RegisteredNear(KindOf<parEnemy>(), *this, nukeDistance)) {
    GameObject* struck = enemy.Get();
    if (!struck) continue;
    struck->hpWhite = struck->hp;
    struck->hp -= nukeDamage;
    struck->burn = kBurn;
    struck->blend = kIrradiated;
    Puffs(*struck, 3);
  }
}

void objAtomicBomb::OnStep() {
  depth = -(y + 1000);
  // A state change takes effect on the next step. From -320 at 5 a step the fall takes 64 steps;
  // the flash holds full white through tick 14, then loses 0.025 a step for about 40 steps.
  switch (nukeState) {
    case 0:
      nukeOffset = std::min(0.0, nukeOffset + kFallSpeed);
      if (nukeOffset >= 0) {
        nukeState = 1;
        nukeTick = 0;
        nukeFlash = 1;
      }
      break;
    case 1:
      Shake(RandomRange(-0.5, 0.5));
      // Tick 0 comes once in this state, so the wipe strikes a single time, under full white. The
      // voice is reset once stopped, so OnCleanUp does not stop it again.
      if (nukeTick == 0) {
        Wipe();
        SoundPlay(sndAtomicBombExplosion);
        if (nukeFallSound) VoiceStop(*nukeFallSound);
        nukeFallSound.reset();
      }
      nukeTick += 1;
      if (nukeTick >= kFlashHold) nukeFlash = std::max(0.0, nukeFlash - kFlashFade);
      if (nukeFlash <= 0) {
        nukeState = 2;
        nukeTick = 0;
      }
      break;
    default:
      // The shake grows with the tick, from none at 0 to at most 0.54 either way at 6.
      Shake(RandomRange(-0.45, 0.45) * nukeTick / 5);
      nukeTick += 1;
      if (nukeTick > kRumbleSteps) DestroyInstance(*this);
      break;
  }
}

void objAtomicBomb::OnDraw() {
  if (nukeState == 0) {
    DrawSpriteExt(sprItemAtomicBomb, 0, x, y + nukeOffset, 2, 2, 0, colors::kWhite, 1);
    return;
  }
  const Camera& view = TheWorld().GetCamera();
  SetColor(colors::kWhite);
  SetAlpha(nukeFlash);
  DrawRectangle(view.x - 64, view.y - 64, view.x + view.width + 64, view.y + view.height + 64);
  DrawReset();
}

void objAtomicBomb::OnCleanUp() {
  if (nukeFallSound) VoiceStop(*nukeFallSound);
}

// --- The use of the items -------------------------------------------------------------------------------

bool UseBomb(int item) {
  const parEntity* player = PlayerFind(0);
  if (!player) return false;
  if (item == ToId(Item::AtomicBomb)) {
    if (TheWorld().Any(KindOf<objAtomicBomb>())) return false;
    Create<objAtomicBomb>(player->x, player->y, player->depth);
    return true;
  }
  // Snaps to the middle of a 16-pixel cell: x 37 gives 2 * 16 + 8 = 40. Floor keeps this right
  // below zero too, where -3 gives -8.
  const double cx = std::floor(player->x / 16) * 16 + 8;
  const double cy = std::floor(player->y / 16) * 16 + 8;
  Ref<objBomb> bomb = Create<objBomb>(cx, cy, -cy - 8);
  if (!bomb) return false;
  const ItemRecord* record = GameItem(item);
  if (record && record->sprite) bomb->SetSprite(record->sprite);
  return true;
}

void RegisterBombUse() { SetUseScriptFunction(UseScript::Bomb, UseBomb); }
