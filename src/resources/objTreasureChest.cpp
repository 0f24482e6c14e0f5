/*
 * Runs the chests from entrance to fade-out. Alarm 0, one frame after creation, settles whether a
 * chest makes an entrance or already stands there; then Move carries it through the air, the
 * landing and the fade once opened, and each chest's OnStep builds on its result. OnUse starts the
 * lid through StartOpening, OnAnimationEnd holds it on the last frame, and Opened() reads exactly
 * that state. The ice block is separate: it melts toward meltTo and leaves a big chest behind.
 * Opened small chests are remembered by erasing their ids from smallChests.
 */
#include "resources/objTreasureChest.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "assets/art/enemies.h"
#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "content/gear.h"
#include "core/easing.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "core/sound_throttle.h"
#include "crafting/museum/museum_state.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "inventory/drop_item.h"
#include "inventory/inventory.h"
#include "inventory/item_pop_up.h"
#include "net/session/roles.h"
#include "objects/creatures/parEntity.h"
#include "objects/placed/parHerb.h"
#include "objects/use_prompt.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "resources/treasure.h"
#include "resources/void/objVoidPortal.h"
#include "save/load/game_save.h"
#include "ui/effects/effect_switches.h"
#include "ui/effects/fire_effect.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objSmoke.h"
#include "ui/speech_text.h"
#include "world/current_lands.h"
#include "world/world_control.h"

// ChestBase is not registered as a kind, so no kind name covers all of the chests; ClearGround
// recognises them by dynamic_cast instead.
TILLWICK_KIND(objTreasureChest, {.parent = "parObject", .sprite = sprTreasureChest});
TILLWICK_KIND(objTreasureChestSmall, {.parent = "parObject", .sprite = sprTreasureChestSmall});
TILLWICK_KIND(objTreasureChestSmallFrozen,
              {.parent = "objTreasureChestSmall", .sprite = sprTreasureChestSmall});
TILLWICK_KIND(objTreasureChestVoid, {.parent = "parObject", .sprite = sprTreasureChestVoid});
TILLWICK_KIND(objFrozenChest, {.parent = "parSpecialObject", .sprite = sprFrozenChest});

namespace {

// The chest feats: big chests count toward two, a skull chest completes one.
constexpr int kTreasureHunterFeat = 43;
constexpr int kPirateFeat = 78;
constexpr int kSkullChestFeat = 47;

constexpr double kSettleFrames = 60;
constexpr double kSettled = 100;
constexpr double kRemarkFrames = 150;
constexpr double kFadeRate = 0.05;
// A landing, and the ice giving way, shake the pad a quarter of a second.
constexpr int kThudFrames = 15;
constexpr Color kFreezeTeal = Color::FromNumber(8421376);
constexpr Color kBurnYellow = Color::FromNumber(65535);

bool IsNamed(const Instance& instance, std::string_view name) { return KindName(instance.Kind()) == name; }

bool InGameRoom() { return CurrentRoomName() == "rmGame"; }

bool HostOrOffline() { return isNotConnect() || isHost(); }

const std::vector<int>& WornGear() {
  static const std::vector<int> kNone;
  const objPlayer* player = LocalPlayer();
  return player ? player->gearCurrent : kNone;
}

bool WearsAny(Gear category) {
  const auto index = static_cast<std::size_t>(ToId(category));
  const std::vector<int>& worn = WornGear();
  return index < worn.size() && worn[index] != kNoItem;
}

// Moves the chest a pixel-step straight away from what it touches.
void PushAway(Instance& chest, const Instance& other, double speed) {
  const double direction = PointDirection(other.x, other.y, chest.x, chest.y);
  chest.x = chest.x + LengthDirX(speed, direction);
  chest.y = chest.y + LengthDirY(speed, direction);
}

// The list is complete before the caller starts on it, so callers can destroy or move what it
// holds as they loop. An unknown kind name gives an empty list.
std::vector<Instance*> Touching(const Instance& self, const char* kindName) {
  std::vector<Instance*> found;
  const KindId kind = FindKind(kindName);
  if (!kind) return found;
  const Box box = self.BoundingBox();
  CollisionRectangleList(box.left, box.top, box.right, box.bottom, kind, false, &self, found, false);
  return found;
}

bool IsSpecial(const Instance& instance) {
  const KindId special = FindKind("parSpecialObject");
  return special && IsKindOrChild(instance.Kind(), special);
}

}  // namespace

void CameraKick(double shake, double zoom, double overlay) {
  WorldControl* control = TheWorldControl();
  if (!control) return;
  if (shake != 0) control->shake = Choose({-shake, shake});
  if (zoom != 0) control->hitZoom = zoom;
  if (overlay != 0) {
    control->overlayColor = 0xFFFFFF;
    control->overlayAlpha = overlay;
  }
}

bool PresetRewardOwned(int reward, const std::vector<int>& gearCurrent) {
  // Empty gear slots hold kNoItem too, so without this test a chest with no preset would match one
  // and count as owned.
  if (reward == kNoItem) return false;
  if (std::find(gearCurrent.begin(), gearCurrent.end(), reward) != gearCurrent.end()) return true;
  const auto wears = [&](Gear category, Item item) {
    const auto index = static_cast<std::size_t>(ToId(category));
    return index < gearCurrent.size() && gearCurrent[index] == ToId(item);
  };
  // An upgrade sits in the slot of its base rod: with BlizzardRod in the IceRod slot, a preset
  // IceRod counts as owned although its id is nowhere in the list.
  return (reward == ToId(Item::ThunderRod) && wears(Gear::ThunderRod, Item::StormRod)) ||
         (reward == ToId(Item::IceRod) && wears(Gear::IceRod, Item::BlizzardRod)) ||
         (reward == ToId(Item::FireRod) && wears(Gear::FireRod, Item::MeteorRod)) ||
         (reward == ToId(Item::NecroRod) && wears(Gear::NecroRod, Item::DeathRod));
}

// One roll serves all lands: with 3 lands a 7 gives 21 coins, and the range is 15 to 30. No lands
// give 0, which OpenOnCoinsAndGems does not drop.
int SmallChestCoins(int landsOwned) { return landsOwned * static_cast<int>(IRandomRange(5, 10)); }

// --- Both chests --------------------------------------------------------------------------------------

void ChestBase::OnCreate() {
  parObject::OnCreate();
  imageSpeed = 0;
  imageIndex = 0;
  flash = 0;
  usable = true;
  // A chest is opened, never broken: blows only rattle it.
  canAttack = false;
  // The wait of one frame lets the creator set grounded, spawnAnimation or setReward after Create
  // returns; OnAlarm then acts on them.
  SetAlarm(0, 1);
}

void ChestBase::Appear(double shadowScale) {
  shadowScale_ = shadowScale;
  spawnAnimation = true;
  // Only y is raised; ystart keeps the landing spot that Move and the shadow measure against.
  if (!grounded) y = y - kRiseHeight;
  // awakeForDrop_ records that antiCull was switched on here, so that the landing clears it only
  // then and leaves a creator's own setting alone.
  if (!grounded && !antiCull) awakeForDrop_ = antiCull = true;
  // The flash is also the hang time: Move starts the fall only when it has run out, and 48 pixels
  // at 4 a step then take 12 steps.
  flash = kAppearFlash;
  CameraKick(0, -0.1, 0.4);
  Ref<objCircle> ring = CircleSpawn(x - 3, y - 2, depth - 1, 12);
  if (ring) {
    for (std::size_t i = 0; i < ring->ar.size(); ++i) {
      ring->ar[i].direction = 30.0 * static_cast<double>(i);
      ring->ar[i].speed = 4;
      ring->ar[i].maxSize = 32;
    }
  }
  // Nothing happens when this alarm fires, as the chests' OnAlarm handles index 0 only; Move and
  // ClearGround read its remaining time as the push window. It counts from the entrance, so hang
  // and fall use up about 72 of its 90 frames.
  SetAlarm(1, kPushFrames);
  // Small chests come down in groups: one shimmer is heard for them all.
  if (Is<objTreasureChest>() || !SoundPlaying(sndChestSpawn)) SoundPlay(sndChestSpawn);
}

bool ChestBase::Move(double pushSpeed) {
  if (animTime < kSettled) animTime += 1;
  if (flash > 0) flash -= 1;
  if (Opened()) {
    usePrompt[9] = 0;
    // About 20 steps from full alpha to gone. After the false below, callers return at once and
    // touch the chest no more.
    alpha = alpha - kFadeRate;
    if (alpha <= 0) {
      DestroyInstance(*this);
      return false;
    }
    return true;
  }
  if (!grounded) {
    xscale = ElasticEaseOutShortcut(0, scale, animTime, kSettleFrames);
    yscale = xscale;
    angle = ElasticEaseOutShortcut(-90, 0, animTime, kSettleFrames);
    // Before alarm 0 has run, y still equals ystart, and without the appeared test the chest would
    // count as landed before it ever rose.
    if (appeared && y >= ystart) {
      y = ystart;
      grounded = true;
      if (awakeForDrop_) awakeForDrop_ = antiCull = false;
      animTime = 0;
      if (Is<objTreasureChest>() || !SoundPlaying(sndChestDrop)) SoundPlay(sndChestDrop);
      PadRumble(1, 1, kThudFrames);
      CameraKick(1.5, -0.05, 0);
    } else if (flash <= 0) {
      y = std::min<double>(ystart, y + kFallSpeed);
    }
    depth = -y - 32;
  } else {
    angle = 0;
    // A landing or a blow resets animTime, and the chest starts 1.4 wide and 0.6 high, then
    // springs back to its scale within 60 frames. The void chest, at scale 0.75, starts at 1.05 by
    // 0.45.
    xscale = ElasticEaseOutShortcut(1.4 * scale, scale, animTime, kSettleFrames);
    yscale = ElasticEaseOutShortcut(0.6 * scale, scale, animTime, kSettleFrames);
    depth = -y;
    if (Alarm(1) > 0) {
      for (Instance* creature : Touching(*this, "parEntity")) {
        if (PushedBy(*creature)) PushAway(*this, *creature, pushSpeed);
      }
    }
  }
  if (freeze > 0 && ThawsWithTime()) freeze -= 1;
  return true;
}

bool ChestBase::PushedBy(const Instance& creature) const {
  return !IsNamed(creature, "objLanternArtifact") && !IsNamed(creature, "objHaloArtifact") &&
         !IsNamed(creature, "objBossKey");
}

void ChestBase::ClearGround(std::string_view spared) {
  for (Instance* other : Touching(*this, "parObject")) {
    // A chest never breaks another, nor a museum bundle: each holds a reward of its own.
    if (dynamic_cast<const ChestBase*>(other)) continue;
    if (IsNamed(*other, "objMuseumBundle") || (!spared.empty() && IsNamed(*other, spared))) continue;
    if (!IsSpecial(*other)) {
      DestroyInstance(*other);
    } else if (Alarm(1) > 0) {
      PushAway(*this, *other, 1);
    }
  }
}

void ChestBase::StartOpening() {
  animTime = 0;
  // Cleared at once, so a second use does nothing while the lid moves; Opened() stays false until
  // OnAnimationEnd stops it.
  usable = false;
  imageIndex = 0;
  imageSpeed = 1;
}

void ChestBase::OnAnimationEnd() {
  if (imageSpeed <= 0) return;
  imageSpeed = 0;
  imageIndex = ImageNumber() - 1;
}

void ChestBase::OnHit() {
  // In the air a rattle would restart the growth from nothing and its flash would hold up the
  // fall, so blows there are ignored.
  if (grounded) Rattle();
}

void ChestBase::Rattle() {
  PlaySoundBalanced(Choose({sndHitWood1, sndHitWood2}));
  CameraKick(0.2, 0, 0);
  animTime = 0;
  flash = 8;
  CircleSpawnPreset(*this);
}

void ChestBase::OnDraw() {
  if (!grounded && y < ystart) {
    // The shadow grows as the chest nears the ground: with shadowScale_ 1.5 and scale 1 it is
    // about 1.67 at height 48 and 2.5 at height 8. The floor of 1 bounds the division.
    const double height = std::max(1.0, ystart - y);
    const double size = shadowScale_ * scale + 8 / height;
    DrawSpriteExt(sprShadow, 0, x, ystart, size, size, 0, colors::kWhite, alpha);
  }
  parObject::OnDraw();
}

// --- The big chest ------------------------------------------------------------------------------------

void objTreasureChest::OnCreate() {
  ChestBase::OnCreate();
  selectionSize = 2;
}

void objTreasureChest::OnAlarm(int index) {
  if (index != 0) return;
  appeared = true;
  // The whole chest goes, before its entrance, when its preset is already worn; a chest without a
  // preset is never turned away here.
  if (PresetRewardOwned(setReward, WornGear())) {
    DestroyInstance(*this);
    return;
  }
  if (!spawnAnimation) {
    Appear(1.5);
  } else {
    grounded = true;
  }
}

void objTreasureChest::OnStep() {
  if (!Move(1) || Opened()) return;
  // Whatever the chest comes down on gives way; landmarks and the like push it aside instead.
  for (Instance* herb : Touching(*this, "parHerb")) DestroyInstance(*herb);
  if (!grounded) return;
  ClearGround();
  if (usable && ::UsePromptStep(*this)) OnUse();
}

void objTreasureChest::OnUse() {
  if (!usable) return;
  const bool blue = Sprite() == sprTreasureChestBLue;
  if (!blue) {
    // A worn skeleton key opens the chest without spending a Key. With neither, the chest stays
    // closed and usable, and the player speaks a remark unless already talking.
    const bool skeletonKey = WearsAny(Gear::SkeletonKey);
    if (!skeletonKey && ItemCount(ToId(Item::Key)) < 1) {
      objPlayer* player = LocalPlayer();
      if (player && !player->talking) {
        Ref<objText> remark = Create<objText>(player->x, player->y);
        if (remark) {
          remark->owner = Ref<Instance>(*player);
          remark->dialogue[0] = Localize("dialoguePlayer8");
          remark->SetAlarm(0, kRemarkFrames);
        }
      }
      return;
    }
    if (!skeletonKey) RemoveItem(ToId(Item::Key), 1);
  }
  SoundPlay(sndChestOpen);
  StartOpening();
  // A museum bundle's chest: the bundle's reward is collected.
  if (completeBundle != kNoItem) MuseumMarkCollected(completeBundle);
  if (setReward == kNoItem) setReward = GetRandomTreasure();
  if (Ref<objItemGet> popUp = Create<objItemGet>(x, y, depth - 1)) {
    popUp->item = setReward;
    // Only the blue chest of a boss's chamber leads out of the dungeon.
    popUp->exitDungeon = blue && exitDungeon;
  }
  TheGame().treasureChestsOpened += 1;
  // Against the 100 that completes a feat, chests alone need 20 openings at 5 each and 46 at 2.18,
  // as 45 give only 98.1.
  FeatAdd(kTreasureHunterFeat, 5);
  FeatAdd(kPirateFeat, 2.18);
  if (InGameRoom()) SaveGame();
}

// --- The small chest ----------------------------------------------------------------------------------

namespace {

// The rooms besides the island, where the small chests are placed ones with ids of their own.
bool InPlacedChestRoom() { return CurrentRoom() >= 0 && !InGameRoom(); }

// The list holds the closed chests, so a missing id means opened. OnUse erases the id at the
// moment of use.
bool StillClosed(int id) {
  const std::vector<int>& closed = TheGame().smallChests;
  return std::find(closed.begin(), closed.end(), id) != closed.end();
}

}  // namespace

void objTreasureChestSmall::OnCreate() {
  ChestBase::OnCreate();
  spawnAnimation = true;
}

void objTreasureChestSmall::OnAlarm(int index) {
  if (index != 0) return;
  appeared = true;
  if (!spawnAnimation) {
    Appear(0.5);
  } else {
    grounded = true;
    // A chest placed with a dungeon stays open for good once opened: it is gone on the next visit.
    if (InPlacedChestRoom() && !StillClosed(Id())) {
      DestroyInstance(*this, false);
      return;
    }
  }
  if (!InGameRoom() || bossChest) return;
  const Biome biome = GetBiome(x, y);
  // More than a look: OnUse goes by this sprite and pays out a single spirit orb in place of coins
  // and gems.
  if (biome == Biome::Graveyard) SetSprite(sprTreasureChestSkull);
  if (biome == Biome::Volcano) onFire = true;
}

void objTreasureChestSmall::OnStep() {
  // Must precede Move, which counts freeze down: with 1 frame left, Move would bring it to 0 and
  // the fire would burn on.
  if (freeze > 0) onFire = false;
  if (!Move(0.5)) return;
  blend = freeze > 0 ? kFreezeTeal : MergeColor(blend, colors::kWhite, 0.05);
  if (Opened()) return;
  if (grounded) ClearGround();
  if (onFire) {
    FireEffect(*this);
    usePrompt[9] = 0;
    return;
  }
  if (grounded && usable && ::UsePromptStep(*this)) OnUse();
}

void objTreasureChestSmall::OnUse() {
  if (!Openable()) return;
  if (InPlacedChestRoom()) std::erase(TheGame().smallChests, Id());
  if (Sprite() == sprTreasureChestSkull) {
    SoundPlay(sndChestOpen, {.pitch = OpeningPitch()});
    StartOpening();
    FeatSet(kSkullChestFeat, 100);
    DropItem(*this, Item::SpiritOrb, 1, {.forced = true});
    return;
  }
  OpenOnCoinsAndGems();
}

double objTreasureChestSmall::OpeningPitch() const {
  return targetedByDroid && EffectSwitches().babyDroids ? CosmeticRange(1.2, 1.4) : 1.0;
}

void objTreasureChestSmall::OpenOnCoinsAndGems() {
  SoundPlay(sndChestOpen, {.pitch = OpeningPitch()});
  StartOpening();
  const DropOptions forced{.forced = true};
  if (const int coins = SmallChestCoins(GetLandsOwned()); coins > 0)
    DropItem(*this, Item::Coin, coins, forced);
  const int gems = static_cast<int>(IRandomRange(1, 3));
  for (int i = 0; i < gems; ++i)
    DropItem(*this, Choose({Item::Ruby, Item::Amethyst, Item::Emerald, Item::Topaz}), 1, forced);
}

// --- The frozen small chest ---------------------------------------------------------------------------

namespace {

// The find rings out: the pad, the camera and the screen, and the fanfare once however many chests thaw.
constexpr double kThawFlash = 15;

}  // namespace

void objTreasureChestSmallFrozen::OnCreate() {
  objTreasureChestSmall::OnCreate();
  freeze = kFrozen;
  reflectLaser = 0;
  laserHeight = 0;
  laserXDir = {};
  laserYDir = {};
}

// Does not call the small chest's handler: there is no entrance and no look taken from the land,
// and the id is checked in every room.
void objTreasureChestSmallFrozen::OnAlarm(int index) {
  if (index != 0) return;
  appeared = true;
  grounded = true;
  // Opened once, it is gone for the rest of the game, wherever it stands.
  if (!StillClosed(Id())) DestroyInstance(*this, false);
}

void objTreasureChestSmallFrozen::OnStep() {
  if (!Move(0.5)) return;
  // Lit only while a beam keeps reaching it; it never sends one on.
  if (reflectLaser > 0) reflectLaser -= 1;
  blend = freeze > 0 ? kFreezeTeal : MergeColor(blend, colors::kWhite, 0.05);
  if (Opened()) return;
  if (grounded) ClearGround();
  // Without the solved test the flash and the fanfare would start over on each step the chest
  // spends free of ice.
  if (freeze <= 0 && !solved) Thaw();
  if (freeze > 0) {
    usePrompt[9] = 0;
    return;
  }
  if (grounded && usable && ::UsePromptStep(*this)) OnUse();
}

void objTreasureChestSmallFrozen::Thaw() {
  // Chests still in ice are marked solved as well: they stay sealed until their own freeze runs
  // out, but then thaw without another fanfare, and their blend turns teal again on their next
  // step.
  TheWorld().ForEach<objTreasureChestSmallFrozen>([](objTreasureChestSmallFrozen& chest) {
    chest.flash = kThawFlash;
    chest.animTime = 0;
    chest.solved = true;
    chest.blend = colors::kWhite;
  });
  // The last of the ice goes up as steam.
  SmokeRing(*this);
  PadRumble(1, 1, kThudFrames);
  CameraKick(1.5, -0.05, 0.5);
  if (!SoundPlaying(sndSecretFound)) SoundPlay(sndSecretFound);
}

void objTreasureChestSmallFrozen::OnUse() {
  if (!Openable()) return;
  std::erase(TheGame().smallChests, Id());
  OpenOnCoinsAndGems();
}

// It rattles in its ice wherever it is, not only once grounded.
void objTreasureChestSmallFrozen::OnHit() { Rattle(); }

SpriteId objTreasureChestSmallFrozen::FreezeOverlay() const { return sprTreasureChestSmallIce; }

// --- The void chest -----------------------------------------------------------------------------------

void objTreasureChestVoid::OnCreate() {
  ChestBase::OnCreate();
  spawnAnimation = true;
  scale = 0.75;
  xscale = yscale = scale;
}

void objTreasureChestVoid::OnAlarm(int index) {
  if (index != 0) return;
  appeared = true;
  if (!spawnAnimation) {
    Appear(0.5);
  } else {
    grounded = true;
  }
}

void objTreasureChestVoid::OnStep() {
  // Emptied stack by stack before it fades.
  if (Opened() && dropIndex < static_cast<int>(kDropPool.size())) {
    usePrompt[9] = 0;
    // dropTick starts at 0, so the first stack comes at once and the others at ticks 15, 30, 45
    // and 60. dropTime is a divisor and must not be 0.
    if (dropTick % dropTime == 0) {
      const Stack& stack = kDropPool[static_cast<std::size_t>(dropIndex)];
      // The five stacks fan out 18 degrees apart, from 243 for the first to 315 for the last.
      const double direction = 270 + (-45 + 90.0 * (dropIndex + 1) / kDropPool.size());
      // A gameModifier of 0 still pays the base; at 3, the 10 VoidStone become 30.
      const int count = stack.base * std::max(1, TheGame().gameModifier);
      DropItem(
          *this, stack.item, count,
          {.forced = true, .landing = Vec2{x + LengthDirX(18, direction), y + LengthDirY(18, direction)}});
      SoundPlay(sndGemDrop, {.pitch = CosmeticRange(0.9, 1.1)});
      ++dropIndex;
    }
    ++dropTick;
    return;
  }
  if (!Move(0.5) || Opened()) return;
  if (grounded) {
    x = std::clamp(x.Get(), 32.0, std::max(32.0, TheWorld().RoomWidth() - 32));
    y = std::clamp(y.Get(), 32.0, std::max(32.0, TheWorld().RoomHeight() - 32));
    // The portal it leaves behind is never in its way.
    ClearGround("objVoidPortal");
  }
  if (grounded && usable && ::UsePromptStep(*this)) OnUse();
}

// The droid that comes along to collect the stacks does not shove the chest about either.
bool objTreasureChestVoid::PushedBy(const Instance& creature) const {
  return ChestBase::PushedBy(creature) && !IsNamed(creature, "objDroid");
}

void objTreasureChestVoid::OnUse() {
  if (!usable || !grounded) return;
  SoundPlay(sndVoidChestOpen);
  StartOpening();
}

// A chest removed with stacks still inside, or outside a void zone, leaves no portal.
void objTreasureChestVoid::OnDestroy() {
  ChestBase::OnDestroy();
  // Faded away after its last stack: the way on stands where it was.
  if (dropIndex < static_cast<int>(kDropPool.size()) || !IsVoidZone()) return;
  if (Ref<objVoidPortal> portal = Create<objVoidPortal>(x, y)) portal->movementCollide = movementCollide;
}

// --- The ice block ------------------------------------------------------------------------------------

void objFrozenChest::OnCreate() {
  parSpecialObject::OnCreate();
  selectionSize = 2;
  freeze = kFrozen;
  meltTo = kFrozen;
  imageSpeed = 0;
  canAttack = false;
}

void objFrozenChest::OnStep() {
  parSpecialObject::OnStep();
  // The parent's countdown is only half the thaw: the end step holds the ice at `meltTo`.
  if (freeze <= 0) freeze = 0;
}

void objFrozenChest::OnEndStep() {
  // Burning lowers the target by 0.33 a step, so 180 lasts about 546 burning steps. Unheated, the
  // parent's countdown takes 1 off freeze and Approach puts it back; after a large drop in meltTo
  // both pull down, 2 a step.
  if (burn > 0) meltTo -= 0.33;
  freeze = Approach(freeze, std::max(meltTo, 0.0), 1);
  if (freeze != meltTo && meltTo > 0) FireEffect(*this);
  if (meltTo <= 0 && freeze <= 0) Release();
}

void objFrozenChest::Release() {
  // A guest in a session plays the effects but creates no chest. Setting grounded before the new
  // chest's first alarm makes Appear skip the lift, so it flashes in place.
  if (HostOrOffline()) {
    if (Ref<objTreasureChest> chest = Create<objTreasureChest>(x, y)) chest->grounded = true;
  }
  SoundPlay(sndSecretFound);
  PadRumble(1, 1, kThudFrames);
  CameraKick(1, -0.15, 0.35);
  DestroyInstance(*this);
}

void objFrozenChest::OnHit() {
  PlaySoundBalanced(Choose({sndHitRock1, sndHitRock2}));
  const objPlayer* player = LocalPlayer();
  if (player && killedByPlayer > 0 && HasGear(Item::DemonPickaxe)) {
    burn = 5 * 60;
    blend = kBurnYellow;
    SmokeRing(*this);
  }
  CameraKick(0.2, 0, 0);
  animTime = 0;
  flash = 8;
  CircleSpawnPreset(*this);
  // Obliterator skips the melting altogether. Release destroys the block, so it stays the last
  // call.
  if (player && killedByPlayer > 0 && HasGear(Item::Obliterator)) {
    meltTo = 0;
    freeze = 0;
    Release();
  }
}

void objFrozenChest::OnDraw() { parObject::OnDraw(); }
