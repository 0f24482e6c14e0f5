/*
 * Runs the farm animals from creation to death drops. LivestockBody holds the shared course:
 * Table() supplies an animal's numbers at creation, the step counts down the rest after a petting,
 * alarm 1 calls Produce() and sets itself again, and destruction ends in DeathDrops(). The derived
 * animals fill in only those hooks and the petting yield. petDelay is the state shared by petting,
 * feeding and both cooldown routines, and usable follows from it to show the prompt.
 */
#include "combat/livestock.h"

#include <cmath>

#include "assets/art/creatures.h"
#include "assets/sound/effects.h"
#include "combat/gear_held.h"
#include "content/gear.h"
#include "content/skill_ids.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "inventory/holdings.h"
#include "mods/mod_events.h"
#include "net/session/objNetManager.h"
#include "objects/placed/parResource.h"
#include "objects/player_find.h"
#include "objects/rewards.h"
#include "objects/use_prompt.h"
#include "objects/world_flags.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "ui/effects/effect_switches.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objLoveAnim.h"
#include "world/current_lands.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

TILLWICK_KIND(objCow, {.parent = "parCritter", .sprite = sprCowIdle});
TILLWICK_KIND(objChicken, {.parent = "parCritter", .sprite = sprChickenIdle});
TILLWICK_KIND(objSheep, {.parent = "parCritter", .sprite = sprSheepIdle});
TILLWICK_KIND(objMagicDeer, {.parent = "parCritter", .sprite = sprMagicDeerIdle});

namespace {

// Compared with a strict greater-than: with 2 lands the threshold is 8, so a count of 8 still lets
// a drop through and 9 does not.
constexpr double kPoopPerLand = 4;

void PlayAround(SoundId sound, double low = 0.9, double high = 1.1) {
  SoundPlay(sound, {.pitch = CosmeticRange(low, high)});
}

int LandsOwned() { return GetLandsOwned(); }

bool WearsPinkBow() {
  const ItemCarrier* carrier = LocalCarrier();
  // Asks whether the slot holds anything, not which item it is.
  return carrier && carrier->WornGear(ToId(Gear::PinkBow)) != kNoItem;
}

Item PickGem(bool withFairy) {
  if (withFairy) return Choose({Item::Topaz, Item::Ruby, Item::Emerald, Item::Amethyst, Item::BottledFairy});
  // Coin is listed twice, so it comes up two times in six against one in six for each gem.
  return Choose({Item::Topaz, Item::Ruby, Item::Emerald, Item::Amethyst, Item::Coin, Item::Coin});
}

}  // namespace

bool IsLivestock(const Instance& instance) {
  return dynamic_cast<const LivestockBody*>(&instance) != nullptr;
}

void LivestockBody::OnCreate() {
  // The parent's set-up runs first so that the values below replace its defaults.
  parCritter::OnCreate();
  const Numbers n = Table();
  hp = hpMax = hpLast = n.hp;
  xp = double(IRandomRange(int(n.xpLow), int(n.xpHigh)));
  movementMaximum = RandomRange(n.speedLow, n.speedHigh);
  // Friction and acceleration scale with the speed drawn for this animal: a top speed of 0.12
  // gives 0.02 and 0.03, so slow and fast animals take equally many frames to get going.
  movementFriction = movementMaximum / 6;
  movementAcceleration = movementMaximum / 4;
  pathfindSpeed = movementMaximum;
  sprIdle = n.idle;
  sprWalk = n.walk;
  SetSprite(n.idle);
  behaviourTargets.clear();
  // Without a registered lure kind the target list stays empty.
  if (const KindId lure = FindKind("objLure"))
    behaviourTargets.push_back({.kind = lure, .type = TargetType::Structure, .minimumDistance = 12});
  behaviourEngagementDistance = 240;
  behaviourEngagementTime = 15 + RandomRange(0, 15);
  behaviourAttack = false;
  behaviourAttackDistance = 10;
  behaviourAttackTime = 5;
  selectionSize = 1.5;
  petDelay = 0;
  usable = false;
  targetedByDroid = false;
  // The first produce comes after 3600 to 12000 frames, 1 to 3⅓ minutes at 60 frames a second;
  // OnAlarm sets the later, longer waits.
  SetAlarm(1, 60 * RandomRange(60, 200));
}

void LivestockBody::OnScanned() { behaviourEngagementTime = 180 + RandomRange(0, 180); }

void LivestockBody::OnStep() {
  parCritter::OnStep();
  // The parent's step may have ended the animal, so its existence is checked before its fields are
  // touched.
  if (!Exists() || !Pettable()) return;
  if (petDelay <= 0) {
    usable = true;
  } else {
    usable = false;
    petDelay -= 1;
  }
}

// Takes off 20 at a time to match the 20 frames between calls, so petDelay can end below 0 and
// readiness is tested with <= 0. OnStep takes off its own 1 a frame, which adds up with this for
// an animal that gets both.
void HandlePets(LivestockBody& animal) {
  if (!animal.Pettable()) return;
  if (animal.petDelay <= 0) {
    animal.usable = true;
  } else {
    animal.usable = false;
    animal.petDelay -= 20;
  }
}

void LivestockBody::OnEndStep() {
  if (UsePromptStep(*this)) {
    ModEventFireEntityInteract(Id());
    OnUse();
    // Being used may remove the animal, in which case the parent's end step must not run on it.
    if (!Exists()) return;
  }
  parCritter::OnEndStep();
}

void LivestockBody::OnDraw() {
  parCritter::OnDraw();
  if (usable) DrawUsePrompt(*this, 12);
}

void LivestockBody::OnHit() {
  if (TheWorldFlags().invulnerableAnimals) return;
  PlayAround(sndHitMeat);
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  flash = 8;
  xscale = scale * 1.25;
  yscale = scale / 1.25;
  // Keeps the health from before the blow, so it has to come before the subtraction.
  hpWhite = hp;
  hp -= PlayerDamage();
  // killedByPlayer still holds what earlier hits left: objArrow::Strike sets the mark only after
  // OnHit returns, so an arrow's own mark does not count here until the next hit.
  if (killedByPlayer > 0 && HoldsGear(Item::Obliterator)) hp = 0;
  checkAndSetInstanceDamage(*this, hp, PlayerDamage(), burn);
  CircleSpawnPreset(*this);
  if (PlayerHasBuff(buffs::kGreedy) && Random(100) <= 75) {
    DropItem(*this, Item::Coin, 1, {.collectAtOnce = killedByPlayer <= 0 && HasSkill(Skill::Automation)});
    PlayAround(sndCoinSpawn);
  }
}

void LivestockBody::OnUse() { Pet(false); }

void LivestockBody::Pet(bool byDroid) {
  // A resting animal is refused here as well, because a droid's call does not pass through the
  // usable flag.
  if (!Pettable() || petDelay > 0) return;
  if (!byDroid) {
    if (objPlayer* player = LocalPlayer()) player->h = player->v = 0;
  }
  const bool baby = byDroid && EffectSwitches().babyDroids;
  PlayAround(sndUseStructure, baby ? 1.2 : 0.9, baby ? 1.4 : 1.1);
  // A rest of 1800 to 5400 frames, 30 to 90 seconds when only OnStep counts it down.
  petDelay = 60 * RandomRange(30, 90);
  usable = false;
  // The bonuses join the base before the yield chain: a sheep with base 2, the glittery buff and a
  // pink bow enters it with 2 + 4 + 1 = 7.
  double n = PetBase() + (PlayerHasBuff(buffs::kGlittery) ? 4 : 0) + (WearsPinkBow() ? 1 : 0);
  PetDrop(Round(YieldCount(*this, n, PetCoverage())));
  xscale = scale * 1.2;
  yscale = scale * 0.8;
  for (int i = 0; i < 3; ++i)
    Create<objLoveAnim>(x + RandomRange(-4, 4), y - 8 + RandomRange(-8, 8), depth - 1);
}

void LivestockBody::OnAlarm(int index) {
  if (index != 1) {
    parCritter::OnAlarm(index);
    return;
  }
  Produce();
  // The alarm has to be set again here or the animal would produce only once; the wait is now 5 to
  // 10 minutes at 60 frames a second.
  SetAlarm(1, 60 * RandomRange(300, 600));
}

void LivestockBody::DropPoopIfRoom() {
  if (DropCount(Item::Poop) > kPoopPerLand * LandsOwned()) return;
  // The drop can come back empty, and then no sound is played.
  if (auto poop = DropItem(*this, Item::Poop, 1, {.forced = true, .landing = Vec2{double(x), double(y)}});
      poop.empty()) {
    return;
  }
  PlayAround(sndPoop, 0.85, 1.15);
}

void LivestockBody::DropMeat(double base, Coverage coverage) {
  const int n = Round(YieldCount(*this, base, coverage));
  DropItem(*this, burn > 0 ? Item::CookedMeat : Item::Meat, n);
}

void LivestockBody::DropHide() {
  const int m = Round(YieldCount(*this, double(IRandomRange(1, 3)), Coverage::None));
  DropItem(*this, Item::Hide, m);
}

void LivestockBody::OnDestroy() {
  // Read before the parent's handler, so nothing that handler does to the flag can change the
  // decision.
  const bool silent = disappear;
  parCritter::OnDestroy();
  if (silent || noDrops) return;
  DeathDrops();
}

// --- The four animals ----------------------------------------------------------------------------------

LivestockBody::Numbers objCow::Table() const { return {4, 4, 8, 0.05, 0.15, sprCowIdle, sprCowWalk}; }

void objCow::DeathDrops() {
  PlayAround(sndCowKill);
  DropMeat(1, Coverage::Point);
  DropHide();
}

LivestockBody::Numbers objChicken::Table() const {
  return {3, 3, 6, 0.1, 0.2, sprChickenIdle, sprChickenWalk};
}

void objChicken::PetDrop(int count) {
  // The golden egg replaces the ordinary eggs rather than joining them, and needs at least 4 lands
  // besides the roll of about one in a hundred.
  if (Random(100) <= 1 && LandsOwned() >= 4) {
    DropItem(*this, Item::GoldenEgg, 1);
    PlayAround(sndGemDrop);
    return;
  }
  DropItem(*this, Item::Egg, count);
}

void objChicken::DeathDrops() {
  PlayAround(sndChickenKill);
  DropMeat(1, Coverage::Point);
}

LivestockBody::Numbers objSheep::Table() const { return {4, 4, 8, 0.05, 0.15, sprSheepIdle, sprSheepWalk}; }

// Rolled afresh on each call, so two pettings of the same sheep can differ.
int objSheep::PetBase() const { return int(IRandomRange(1, 2)); }

void objSheep::PetDrop(int count) { DropItem(*this, Item::Fiber, count); }

void objSheep::Produce() {
  // The limit here is the number of resources against the lands owned, not the poop lying about:
  // with 3 lands, a fourth resource stops the drop.
  if (TrueInstanceNumber(KindOf<parResource>()) > LandsOwned()) return;
  DropItem(*this, Item::Poop, 1, {.forced = true, .landing = Vec2{double(x), double(y)}});
  PlayAround(sndPoop, 0.85, 1.15);
}

void objSheep::DeathDrops() {
  PlayAround(sndSheepKill);
  DropMeat(double(IRandomRange(1, 2)), Coverage::Box);
  DropHide();
}

LivestockBody::Numbers objMagicDeer::Table() const {
  return {8, 16, 32, 0.025, 0.1, sprMagicDeerIdle, sprMagicDeerWalk};
}

int objMagicDeer::PetBase() const { return int(IRandomRange(1, 2)); }

void objMagicDeer::PetDrop(int count) {
  if (Random(100) <= 25) {
    const Item gem = PickGem(true);
    // A bottled fairy comes singly whatever the yield; gems use the full count.
    DropItem(*this, gem, gem == Item::BottledFairy ? 1 : count);
    return;
  }
  DropItem(*this, Item::Coin, count);
}

void objMagicDeer::Produce() {
  if (DropCount(Item::Poop) > kPoopPerLand * LandsOwned()) return;
  DropItem(*this, Item::Coin, int(IRandomRange(2, 8)), {.landing = Vec2{double(x), double(y)}});
  PlayAround(sndPoop, 0.85, 1.15);
}

void objMagicDeer::DeathDrops() {
  PlayAround(sndSheepKill, 0.7, 0.9);
  PlayAround(sndMagicDeerKill);
  const int k = Round(YieldCount(*this, double(IRandomRange(4, 8)), Coverage::None));
  // Each gem is picked separately, so one deer can leave a mixture.
  for (int i = 0; i < k; ++i) DropItem(*this, PickGem(false), 1);
  if (!FeatDone(19)) FeatSet(19, 100);
}

// Does not look at petDelay or Pettable(): a resting animal can be fed, which starts its rest
// anew, and so can a cow. Deciding whether feeding is allowed is left to the caller.
bool FeedAnimal(LivestockBody& animal) {
  animal.petDelay = 60 * RandomRange(30, 90);
  animal.xscale = animal.scale * 1.2;
  animal.yscale = animal.scale * 0.8;
  animal.flash = 5;
  animal.blend = Color::FromNumber(65280);
  animal.hp = animal.hpMax;
  for (int i = 0; i < 8; ++i) {
    Create<objLoveAnim>(animal.x + RandomRange(-4, 4), animal.y + RandomRange(-8, 8), animal.depth - 1);
  }
  double n =
      double(IRandomRange(4, 8)) + (PlayerHasBuff(buffs::kGlittery) ? 4 : 0) + (WearsPinkBow() ? 1.5 : 0);
  n = Round(YieldCount(animal, n, Coverage::Point));
  // Poop is the fallback for an animal that matches no branch below, which is the cow.
  Item produce = Item::Poop;
  SoundId sound = sndCowHappy;
  if (animal.Is<objChicken>()) {
    produce = Item::Egg;
    sound = sndChickenHappy;
  } else if (animal.Is<objSheep>()) {
    produce = Item::Fiber;
    sound = sndSheepHappy;
  } else if (animal.Is<objMagicDeer>()) {
    produce = Item::Coin;
    // Doubled after rounding, so a deer's coins are always an even number: 5 becomes 10.
    n *= 2;
    sound = sndMagicDeerHappy;
  }
  if (animal.Is<objChicken>() && Random(100) <= 1) {
    // A quarter of the heap, rounded up, so 6 eggs turn into 2 golden ones. Unlike petting, this
    // asks for no number of lands.
    DropItem(animal, Item::GoldenEgg, int(std::ceil(n / 4)));
  } else {
    DropItem(animal, produce, int(n));
  }
  PlayAround(sound);
  if (animal.Is<objMagicDeer>()) PlayAround(sndSheepHappy, 0.7, 0.9);
  return true;
}
