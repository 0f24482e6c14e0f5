#include "resources/objGiantBeet.h"

#include <algorithm>
#include <array>

#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "combat/gear_held.h"
#include "core/localization.h"
#include "core/sound_throttle.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "inventory/holdings.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/creatures/parNPC.h"
#include "player/feats.h"
#include "player/skills.h"
#include "resources/yield.h"
#include "ui/effects/objCircle.h"
#include "ui/speech_text.h"
#include "world/world_control.h"

TILLWICK_KIND(objGiantBeet, {.parent = "parNatural", .sprite = sprGiantBeetAIdle});
TILLWICK_KIND(objGiantBeetSmaller, {.parent = "parNatural", .sprite = sprGiantBeetBIdle});

namespace {

constexpr double kHitPoints = 6;
// Ten seconds without a blow before a beet starts to heal.
constexpr double kRegenDelay = 600;
constexpr int kBeetFeat = 20;
constexpr int kIdleLines = 5;
constexpr int kTopPanic = 5;
// Red, in the controller's colour numbers.
constexpr int kHurtOverlay = 255;

template <class Visit>
void ForEachBeet(Visit&& visit) {
  TheWorld().ForEach<objGiantBeet>([&](objGiantBeet& beet) { visit(static_cast<parGiantBeet&>(beet)); });
  TheWorld().ForEach<objGiantBeetSmaller>(
      [&](objGiantBeetSmaller& beet) { visit(static_cast<parGiantBeet&>(beet)); });
}

// One of the smaller beets' cries, now and then.
void MaybeCry(parGiantBeet& beet) {
  if (!beet.Talking() && Random(100) < 30) beet.Say("dialogueBeet" + std::to_string(5 + IRandom(4)));
}

}  // namespace

void parGiantBeet::OnCreate() {
  ResourceNode::OnCreate();
  hp = hpMax = kHitPoints;
  panic = 0;
}

bool parGiantBeet::Talking() const {
  bool talking = false;
  TheWorld().ForEach<objText>([&](objText& box) {
    if (!box.kill && box.owner.Get() == this) talking = true;
  });
  return talking;
}

void parGiantBeet::Say(const std::string& key) { Dialogue(*this, {Localize(key)}); }

void parGiantBeet::OnHit() {
  // In a two-player game only the host's blows count; its damage message tells the partner.
  if (isClient()) return;
  if (WorldControl* control = TheWorldControl()) {
    control->shake = Choose({-0.5, 0.5});
    control->overlayAlpha = 0.15;
    control->overlayColor = kHurtOverlay;
  }
  animTime = 0;
  flash = 8;
  hpWhite = hp;
  hp -= 1;
  regenDelay = kRegenDelay;
  const Ref<parGiantBeet> self(*this);
  if (HoldsGear(Item::Obliterator)) DestroyInstance(*this);
  checkAndSetInstanceDamage(*this, hp, 1, burn);
  CircleSpawnPreset(*this);
  if (PlayerHasBuff(buffs::kGreedy) && Random(100) < 75) {
    DropItem(*this, Item::Coin, 1, {.collectAtOnce = killedByPlayer <= 0 && HasSkill(Skill::Automation)});
    SoundPlay(sndCoinSpawn, {.pitch = CosmeticRange(0.9, 1.1)});
  }
  SoundPlay(sndHitMeat, {.pitch = CosmeticRange(0.9, 1.1)});
  if (giant_) {
    // The great beet's cry drowns every other voice.
    CloseSpeechBoxes();
    TheWorld().ForEach<objGiantBeetSmaller>([](objGiantBeetSmaller& small) {
      small.panic += 1;
      MaybeCry(small);
    });
    if (auto* great = dynamic_cast<objGiantBeet*>(this)) great->PanicShout();
    return;
  }
  TheWorld().ForEach<objGiantBeetSmaller>([](objGiantBeetSmaller& small) {
    small.panic += 1;
    MaybeCry(small);
  });
  TheWorld().ForEach<objGiantBeet>([](objGiantBeet& great) {
    if (great.panic <= 0) great.panic = 1;
    if (!great.Talking()) great.PanicShout();
  });
  (void)self;
}

void parGiantBeet::OnStep() {
  ResourceNode::OnStep();
  if (!Exists()) return;
  // Healing starts ten seconds after the last blow (the object tick counts the delay down) and takes
  // about seventeen more.
  if (regenDelay <= 0 && hp < hpMax) hp = std::min(hpMax, hp + hpMax / 1000);
  bool damaged = false;
  ForEachBeet([&](parGiantBeet& beet) { damaged = damaged || beet.hp < beet.hpMax; });
  if (!damaged) panic = 0;
  if (giant_) {
    SetSprite(panic > 0 ? sprGiantBeetAPanic : sprGiantBeetAIdle);
    usable = panic <= 0;
    imageSpeed = freeze > 0 ? 0 : 1;
  } else {
    SetSprite(panic > 0 ? sprGiantBeetBPanic : sprGiantBeetBIdle);
    imageSpeed = freeze > 0 ? 0 : static_cast<objGiantBeetSmaller*>(this)->startImgSpd;
  }
}

void parGiantBeet::OnDestroy() {
  ResourceNode::OnDestroy();
  PlaySoundBalanced(sndHerbDestroyed);
  DropYield(*this, Item::Beet, giant_ ? 30 : 15, Coverage::Point, false);
  if (FeatDone(kBeetFeat)) return;
  // The last of the set, of either kind, earns the feat; this one still counts among its kind.
  const int giants = TheWorld().Count(KindOf<objGiantBeet>());
  const int smaller = TheWorld().Count(KindOf<objGiantBeetSmaller>());
  const bool last = giant_ ? smaller == 0 : giants == 0 && smaller <= 1;
  if (last) FeatSet(kBeetFeat, 100);
}

void objGiantBeet::OnCreate() {
  giant_ = true;
  parGiantBeet::OnCreate();
  xp = 20;
  selectionSize = 3;
  usable = true;
  funnyLine = 0;
}

void objGiantBeet::PanicShout() {
  const int level = static_cast<int>(panic);
  // At the top of its fright it has nothing left to say.
  if (level < kTopPanic) Say("dialogueBeet" + std::to_string(10 + level));
  panic += 1;
  if (panic > kTopPanic) panic = 1;
}

void objGiantBeet::OnUse() {
  if (Talking() || panic > 0) return;
  Say("dialogueBeet" + std::to_string(funnyLine));
  funnyLine = (funnyLine + 1) % kIdleLines;
}

void objGiantBeetSmaller::OnCreate() {
  giant_ = false;
  parGiantBeet::OnCreate();
  xp = 10;
  selectionSize = 2;
  startImgSpd = RandomRange(0.5, 0.8);
}
