/*
 * Runs the fish trap from wait to catch to collection. HandleFishTraps counts fishing down and
 * puts an item in caught[0]; OnUse sizes it with FishTrapQuantity, drops it and empties the slot,
 * which lets the countdown move again. OnStep and OnDraw animate the label from the other slots of
 * caught. FishTrapCatch makes no rolls of its own, so its result follows from its arguments.
 */
#include "crafting/machines/objFishTrap.h"

#include <algorithm>
#include <cmath>

#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/structure.h"
#include "core/easing.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "core/sound_throttle.h"
#include "crafting/lighthouse_reach.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "player/skills.h"
#include "ui/draw_state.h"
#include "ui/effects/effect_switches.h"
#include "world/current_lands.h"

TILLWICK_KIND(objFishTrap, {.parent = "parStructure", .sprite = sprFishTrap});

namespace {

constexpr double kTickFrames = 20;
constexpr double kHitPointsPerDamage = 5;
constexpr double kBuilderBoost = 8;
constexpr double kElectrifiedBoost = 4;
constexpr double kFishingSkillFrames = 45;
constexpr double kRateFrames = 30;
constexpr double kShortestWait = 15;
constexpr double kRarePercent = 1;
constexpr int kRelicLands = 4;
constexpr double kLighthouseFactor = 1.5;
constexpr double kLuckFactor = 1.8;
constexpr double kLowEnergy = 0.2;
constexpr int kFishFeat = 34;
constexpr double kFishFeatStep = 2;
constexpr int kSingleIslandMode = 1;
const Color kLabelYellow{255, 217, 90};
const Color kLabelGreen{155, 214, 90};

double FishingSkillCut() { return HasSkill(Skill::Fishing) ? kFishingSkillFrames : 0; }

// Distance to the nearest edge of the box, 0 for a point inside it.
double BoxToPoint(const Box& box, Vec2 point) {
  const double dx = std::max({box.left - point.x, point.x - box.right, 0.0});
  const double dy = std::max({box.top - point.y, point.y - box.bottom, 0.0});
  return std::hypot(dx, dy);
}

}  // namespace

// Fish fills two of the four ordinary places, so even rolls give fish half the time, seaweed and
// sand a quarter each. Rolls out of range are clamped to the ends of their table.
int FishTrapCatch(bool rare, bool singleIsland, int landsOwned, int biome, int ordinaryRoll, int relicRoll) {
  constexpr Item kOrdinary[] = {Item::Fish, Item::Fish, Item::Seaweed, Item::Sand};
  // By biome, grass to volcano.
  constexpr Item kRelics[] = {Item::Anchor, Item::SunkenAnkh, Item::SkeletonFish, Item::FrozenSquid,
                              Item::LavaEel};
  const int ordinary = ToId(kOrdinary[std::clamp(ordinaryRoll, 0, 3)]);
  if (!rare) return ordinary;
  if (singleIsland) return ToId(kRelics[std::clamp(relicRoll, 0, 4)]);
  // A rare roll still gives the ordinary catch with fewer than four lands owned or a biome outside
  // the table, which also keeps the index below in range.
  if (landsOwned < kRelicLands || biome < 0 || biome > 4) return ordinary;
  return ToId(kRelics[biome]);
}

// The count stays fractional until the end, as rounding at each factor would change it. If the
// amulet leaves 1, one lighthouse and the lucky buff give 1 * 1.5 * 1.8 = 2.7, so 3; rounding
// after the lighthouse would give 2 * 1.8 = 3.6, so 4.
int FishTrapQuantity(const GameObject& trap) {
  double count = AmuletCalculate(1);
  const Box box = trap.BoundingBox();
  for (const LighthouseReach& lighthouse : Lighthouses()) {
    // The aoe of a lighthouse is a full radius here, measured from its position to the nearest
    // edge of the trap.
    if (BoxToPoint(box, lighthouse.position) <= lighthouse.aoe) count *= kLighthouseFactor;
  }
  if (HasBuff(Buff::Lucky)) count *= kLuckFactor;
  return static_cast<int>(std::lround(count));
}

void objFishTrap::OnCreate() {
  parStructure::OnCreate();
  hitSounds = {sndHitWood1, sndHitWood2};
  assignDroid = true;
  structure = ToId(Structure::FishTrap);
  selectionSize = 1;
  hp = hpMax = BuildingHitPoints(kHitPointsPerDamage);
  usable = true;
  crafted = true;
  floats = true;
  water = true;
  // The first wait is 5400 to 9000 frames, shorter on average than the 7200 to 9600 rolled for
  // later ones before bonuses.
  fishing = 60 * RandomRange(90, 150) - FishingSkillCut();
  caught = {kNoItem, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  caughtColor = colors::kWhite;
  imageSpeed = 0;
}

void objFishTrap::OnHit() { HitAndKnock(); }

void HandleFishTraps(objFishTrap& trap) {
  if (trap.fishing > 0) {
    // The wait falls only while the basket is empty, so a new catch never replaces one still
    // waiting.
    if (!trap.HasCatch()) trap.fishing -= kTickFrames;
    return;
  }
  // The builder's boost is used up by 20 a catch, not a tick, and takes 8 * 30 = 240 frames off
  // the next wait.
  const bool boosted = trap.builderScroll > 0;
  if (boosted) trap.builderScroll -= kTickFrames;
  const double rate =
      trap.efficiency + kBuilderBoost * boosted + kElectrifiedBoost * trap.electrified + trap.droidEfficiency;
  // With a roll of 140, efficiency 2, a builder and the Fishing skill this is 8400 - 45 - 30 * 10
  // = 8055 frames. The lower limit keeps large bonuses from making the wait zero or negative.
  trap.fishing = std::max(kShortestWait, 60 * RandomRange(120, 160) - FishingSkillCut() - kRateFrames * rate);
  // All three rolls are made before the choice, even those that FishTrapCatch ends up ignoring.
  const int ordinaryRoll = IRandom(3);
  const bool rare = Random(100) <= kRarePercent;
  const int relicRoll = IRandom(4);
  trap.caught[0] = FishTrapCatch(rare, TheGame().gameMode == kSingleIslandMode, GetLandsOwned(),
                                 static_cast<int>(GetBiome(trap.x, trap.y)), ordinaryRoll, relicRoll);
  // Restarts the label's pop, which OnStep counts up from 0.
  trap.caught[10] = 0;
  trap.flash = 10;
  SoundPlay(sndFishTrapCatch, {.pitch = CosmeticRange(0.9, 1.1)});
  // Must come after caught[0] is filled, since OnUse returns at once on an empty basket.
  if (HasGear(Item::FishNet)) trap.OnUse();
}

void objFishTrap::OnMachineTick() { HandleFishTraps(*this); }

// Taking the catch: by hand, by a droid or by the net.
void objFishTrap::OnUse() {
  if (!HasCatch()) return;
  objPlayer* player = LocalPlayer();
  // Only a collection without a droid halts the player's movement.
  if (!targetedByDroid && player) {
    player->h = 0;
    player->v = 0;
  }
  const bool babyDroid = targetedByDroid && EffectSwitches().babyDroids;
  SoundPlay(sndFishTrapCollect, {.pitch = babyDroid ? CosmeticRange(1.2, 1.4) : CosmeticRange(0.9, 1.1)});
  int item = static_cast<int>(caught[0]);
  // A player too tired to haul gets only a fish, whatever lay in the basket.
  if (player && player->energy < kLowEnergy * player->energyMax) item = ToId(Item::Fish);
  const int quantity = FishTrapQuantity(*this);
  if (quantity > 0) {
    DropItem(*this, static_cast<Item>(item), quantity,
             {.collectAtOnce = HasGear(Item::FishNet), .forced = true});
  }
  const bool fish = item == ToId(Item::Fish) || item == ToId(Item::SkeletonFish) ||
                    item == ToId(Item::LavaEel) || item == ToId(Item::FrozenSquid);
  // Judged after the swap for tired players, so their replacement fish counts. The feat grows by 2
  // a collection, however many items dropped.
  if (fish && !FeatDone(kFishFeat)) FeatAdd(kFishFeat, kFishFeatStep);
  // Emptying the slot ends the catch: a second call to OnUse does nothing, and the countdown may
  // run again.
  caught[0] = kNoItem;
}

void objFishTrap::OnStep() {
  // The prompt offers itself only while a catch waits.
  usable = HasCatch();
  parStructure::OnStep();
  if (!Exists()) return;
  if (caught[10] < 100) caught[10] += 1;
  // The label grows towards 0.8 while its tilt goes from 30 to 0, both timed over 60 steps.
  caught[4] = ElasticEaseOutShortcut(0, 0.8, caught[10], 60);
  caught[6] = ElasticEaseOutShortcut(30, 0, caught[10], 60);
  // The colour follows the bobbing: yellow at floatY 0, halfway at 2.5, and green from 5 on, up or
  // down.
  caughtColor = MergeColor(kLabelYellow, kLabelGreen, std::clamp(std::abs(floatY) / 5, 0.0, 1.0));
  imageIndex = HasCatch() ? 1 : 0;
}

void objFishTrap::OnDraw() {
  parObject::OnDraw();
  if (!HasCatch()) return;
  const std::string label = Localize("effectCaught");
  // The label swells as the trap bobs. With scale 1 and the pop finished at 0.8, floatY 0 gives
  // 0.75 * 0.8 * 0.5 = 0.3 and floatY 5 gives 0.6.
  const double size = 0.75 * caught[4] * (scale / 2 + floatY / 10);
  SetFont(GetMainFont());
  SetHAlign(IsFontWestern() ? HAlign::Left : HAlign::Center);
  SetVAlign(VAlign::Middle);
  const double tx = IsFontWestern() ? x + 5 : x;
  const double ty = IsFontWestern() ? y + floatY - 10 : y + floatY - 14;
  DrawTextOutline(tx, ty, label, caughtColor, alpha, size, size, caught[6]);
  // A white copy over the label fades with flash, at full strength at the 10 a new catch sets.
  if (flash > 0) DrawTextOutline(tx, ty, label, colors::kWhite, alpha * flash / 10, size, size, caught[6]);
  DrawReset();
}
