/*
 * Runs a cast from throw to catch. UseFishingRod looks for water and creates the float; OnEndStep
 * then drives it: bobberCastTimer climbs for the flight, a single landing test sets bobberWater,
 * and catchTimer first waits for a bite and then measures the window to reel in. A second use of
 * the rod sends user event 0, which turns the timer back, and at zero Collect drops the catch and
 * ends the float. OnDraw shows this state and counts down missTimeout.
 */
#include "resources/objBobber.h"

#include <algorithm>
#include <cmath>

#include "assets/art/creatures.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/skill_ids.h"
#include "content/use_script.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "inventory/drop_item.h"
#include "objects/placed/parObject.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "resources/yield.h"
#include "ui/draw_state.h"
#include "world/current_lands.h"
#include "world/game_world.h"

TILLWICK_KIND(objBobber, {.sprite = sprBobber});

namespace {

constexpr double kRodTip = 12;
constexpr double kWalkAway = 16;
constexpr double kArcHeight = 42;
constexpr double kCastReach = 128;
constexpr double kNoWaterReach = 136;
constexpr Color kYellow = Color::FromNumber(65535);
constexpr Color kGreen = Color::FromNumber(65280);
constexpr Color kRed = Color::FromNumber(255);
constexpr Color kOrange = Color::FromNumber(4235519);

void PlayAround(SoundId sound) { SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)}); }

bool WaterAt(double x, double y) {
  if (IsVoidZone()) return true;
  if (CurrentRoomName() != "rmGame") return false;
  return TheGameWorld().terrain.WaterCollision(x, y);
}

}  // namespace

// The common catch is drawn first and is the answer wherever a rarer one fails: when the 1 percent
// roll misses, when fewer than four lands are owned, or in an unlisted biome. A single island
// skips the land count and draws from all five finds.
Item RollCatch(double floatX, double floatY) {
  Item caught = Choose({Item::Fish, Item::Fish, Item::Seaweed, Item::Sand});
  if (IsVoidZone()) return Chance(75) ? Item::KrakenEye : caught;
  if (!Chance(1)) return caught;
  if (IsSingleIsland()) {
    return Choose({Item::Anchor, Item::SunkenAnkh, Item::SkeletonFish, Item::FrozenSquid, Item::LavaEel});
  }
  if (GetLandsOwned() < 4) return caught;
  switch (GetBiome(floatX, floatY)) {
    case Biome::Grass: return Item::Anchor;
    case Biome::Desert: return Item::SunkenAnkh;
    case Biome::Graveyard: return Item::SkeletonFish;
    case Biome::Snow: return Item::FrozenSquid;
    case Biome::Volcano: return Item::LavaEel;
    default: return caught;
  }
}

void objBobber::Arm() {
  caughtItem = -4;
  caughtSprite = {};
  catchTimer = 0;
  // Counted in steps: roughly 900 to 1800 until a bite, then 48 to 72 to answer it.
  catchTime = 60 * RandomRange(15, 30) - (HasSkill(Skill::Fishing) ? 5 : 0);
  catchTimeout = 60 * RandomRange(0.8, 1.2);
}

void objBobber::OnCreate() {
  lineOffset.clear();
  Arm();
  PlayAround(sndCastOut);
}

void objBobber::OnUserEvent(int number) {
  switch (number) {
    case 0:
      bobberCastState = 1;
      PlayAround(sndReelIn);
      break;
    case 1: Collect(); break;
    case 2: Arm(); break;
    default: break;
  }
}

Vec2 objBobber::FloatAt() const { return {x + bobberOffset.x * bobberCastDirection, y + bobberOffset.y}; }

void objBobber::Collect() {
  if (caughtItem != -4) {
    PlayAround(sndFishTrapCollect);
    Item caught = static_cast<Item>(caughtItem);
    const objPlayer* player = LocalPlayer();
    // Below a fifth of full energy the catch turns into a plain fish, whatever was hooked: with a
    // maximum of 100, that is under 20.
    if (player && player->energy < player->energyMax * 0.2) caught = Item::Fish;
    // The yield chain is judged at the rod tip, where this instance stands.
    const int count = Round(YieldCount(*this, 1, Coverage::Point));
    DropItem(*this, caught, count, {.forced = true});
    const bool counts = caught == Item::Fish || caught == Item::SkeletonFish || caught == Item::LavaEel ||
                        caught == Item::FrozenSquid;
    if (counts && !FeatDone(34)) FeatAdd(34, 2);
  }
  DestroyInstance(*this);
}

void objBobber::OnEndStep() {
  objPlayer* player = LocalPlayer();
  // Putting the rod away destroys the float without Collect, so a hooked catch is lost.
  if (player && player->HeldItem() != ToId(Item::FishingRod)) {
    DestroyInstance(*this);
    return;
  }
  if (bobberCastState == 0) {
    bobberCastTimer += 2;
  } else {
    // The clamp cuts a long wait down to 60 at once, so reeling in takes at most 21 steps however
    // long the float was out: 500 becomes 60, then 57, and so on down to 0.
    bobberCastTimer = std::clamp(bobberCastTimer - 3, 0.0, 60.0);
    bobberWave = 0;
    if (bobberCastTimer <= 0) {
      OnUserEvent(1);
      // Collect has destroyed this instance, so nothing below may run.
      return;
    }
  }
  const double p = std::min(bobberCastTimer, 60.0) / 60;
  bobberOffset.x += (std::abs(bobberTarget.x - x) * p - bobberOffset.x) * 0.35;
  // The height follows half a sine, 42 pixels up at p = 0.5 and level again at 1; each step closes
  // half the gap, so the float trails the curve.
  bobberOffset.y += (-kArcHeight * std::sin(kPi * p) - bobberOffset.y) * 0.5;
  // The flight adds one line point a step, 30 of them as the timer goes from 2 to 60; afterwards
  // only the last point follows the float. Reeling in brings the timer back to 60 or less and adds
  // points again.
  if (bobberCastTimer <= 60) {
    lineOffset.push_back(bobberOffset.y);
    lineMaximum = static_cast<int>(lineOffset.size());
  } else {
    if (!lineOffset.empty()) lineOffset.back() = bobberOffset.y;
    // The landing test runs once, and an object over the water counts as dry ground; without
    // bobberWater no bite ever comes.
    if (!bobberLanded) {
      bobberLanded = true;
      const Vec2 at = FloatAt();
      if (WaterAt(at.x, at.y) && !InstancePosition(at.x, at.y, KindOf<parObject>())) {
        bobberWater = true;
        if (!IsVoidZone()) PlayAround(sndBobSplash);
      }
    }
    if (bobberWater) {
      if (!IsVoidZone()) {
        bobberWave = std::sin(Clock().Milliseconds() / 500);
        // The easing above halves the height each step, so a steady wave of 1 added here settles
        // at about 2 pixels.
        bobberOffset.y += bobberWave;
      } else {
        const double tick = bobberAnimationTick;
        bobberOffset.x += 3 * std::sin(tick / 25) * std::cos(Radians(360 * std::sin(tick / 50)));
        bobberOffset.y -= 3 * std::cos(tick / 25) * std::sin(Radians(360 * std::cos(tick / 50)));
        bobberAnimationTick += 0.15;
      }
    }
  }
  for (double& point : lineOffset) {
    point = bobberCastState == 0 ? point * (1 - 0.065) : point + (bobberOffset.y - point) * 0.015;
  }
  depth = player ? player->depth + 1 : -y + 1;

  // Reeling in stops this block, so a catch hooked at that moment stays until Collect.
  if (bobberWater && bobberCastState == 0) {
    if (caughtItem == -4) {
      if (catchTimer > catchTime) {
        PlayAround(sndFishTrapCatch);
        const Vec2 at = FloatAt();
        caughtItem = ToId(RollCatch(at.x, at.y));
        caughtTimer = 0;
        flash = 10;
        if (const ItemRecord* record = GameItem(caughtItem)) caughtSprite = record->sprite;
        catchTimer = 0;
      } else {
        catchTimer += 1;
      }
    } else if (catchTimer > catchTimeout) {
      missTimer = 0;
      missTimeout = 75;
      flash = 10;
      // Arm clears the catch and rolls a new wait, so the float stays out and can get another
      // bite.
      Arm();
      PlayAround(sndMissCatch);
    } else {
      catchTimer += 1;
    }
  }
  caughtTimer = std::min(100.0, caughtTimer + 1);
  missTimer = std::min(100.0, missTimer + 1);
  caughtScale = ElasticEaseOutShortcut(0, 0.8, caughtTimer, 60);
  caughtAngle = ElasticEaseOutShortcut(30, 0, caughtTimer, 60);
  missScale = ElasticEaseOutShortcut(0, 0.5, missTimer, 60);
  missAngle = ElasticEaseOutShortcut(15, 0, missTimer, 60);
  floatY = GameOptions().floatAnimations ? Wave(0, 2, 1.5, x / 128, Clock().Milliseconds() / 1000)
                                         : Approach(floatY, 0, 0.5);
  caughtColor = MergeColor(kYellow, kGreen, floatY / 5);
  missColor = MergeColor(kRed, kOrange, floatY / 5);
  if (flash > 0) flash -= 1;
  // The float's own position stays where the tip was at the cast. Turning from facing 1 to -1
  // moves the tip 24 pixels, past the 16 allowed, and ends the cast as walking does; Collect still
  // drops a hooked catch.
  if (player && PointDistance(player->x + kRodTip * player->facing, player->y, x, y) > kWalkAway) {
    OnUserEvent(1);
  }
}

void objBobber::OnDraw() {
  const objPlayer* player = LocalPlayer();
  const double tipX = player ? player->x + kRodTip * player->facing : double(x);
  const double tipY = player ? player->y - 6 : double(y);
  const double dx = bobberOffset.x;
  const double dy = bobberOffset.y;
  const int n = static_cast<int>(lineOffset.size());
  if (n > 1) {
    SetColor(Color::Hex(0xFFFAF0));
    SetAlpha(0.8);
    double lastX = tipX;
    double lastY = tipY;
    for (int i = 1; i <= n; ++i) {
      const double px = x + dx * (double(i) / n) * bobberCastDirection;
      const double py = y + lineOffset[i - 1];
      DrawLine(lastX, lastY, px, py, 1);
      lastX = px;
      lastY = py;
    }
    SetAlpha(1);
    SetColor(colors::kWhite);
  }
  const double bx = x + (dx - 2) * bobberCastDirection;
  const double by = y + dy;
  // As the wave pushes the float down, up to 4 rows are cut off its foot so that it looks sunk: a
  // wave of 0.6 hides 2.
  const int cut = IsVoidZone() ? 0 : static_cast<int>(4 * std::max(0.0, bobberWave));
  const SpriteInfo& info = GetSprite(sprBobber);
  DrawSpritePart(sprBobber, 0, 0, 0, info.width, info.height - cut, bx - info.originX, by - info.originY);
  SetFont(Fonts().font);
  if (bobberCastState == 0 && caughtItem != -4) {
    SetColor(caughtColor);
    DrawTextTransformed(bx + (IsFontWestern() ? 5 : 0), by - 6 - 12 - floatY, Localize("effectCaught"),
                        caughtScale, caughtScale, caughtAngle);
  }
  if (bobberCastState == 1 && caughtItem != -4 && caughtSprite) {
    DrawSpriteExt(caughtSprite, 0, bx, by + 6 + 4, 0.5, 0.5, 0, colors::kWhite, 1);
  }
  if (bobberCastState == 0 && missTimeout > 0) {
    missTimeout -= 1;
    SetColor(missColor);
    DrawTextTransformed(bx + (IsFontWestern() ? 5 : 0), by - 6 - 12 - floatY, Localize("effectMiss"),
                        missScale, missScale, missAngle);
  }
  SetColor(colors::kWhite);
}

bool UseFishingRod(int) {
  objPlayer* player = LocalPlayer();
  if (!player) return false;
  if (Instance* out = TheWorld().Nth(KindOf<objBobber>(), 0)) {
    TheWorld().RunUserEvent(*out, 0);
    return false;
  }
  const double face = player->facing >= 0 ? 1 : -1;
  const double tipX = player->x + kRodTip * face;
  double targetX = tipX + kNoWaterReach * face;
  // Looks ahead in steps of 4 pixels, tip included, and aims at the first water; with none within
  // 128 pixels the float still flies, aimed at 136.
  for (int ahead = 0; ahead <= kCastReach; ahead += 4) {
    if (WaterAt(tipX + ahead * face, player->y)) {
      targetX = tipX + ahead * face;
      break;
    }
  }
  Ref<objBobber> bobber = Create<objBobber>(tipX, player->y, player->depth + 1);
  if (!bobber) return false;
  bobber->bobberCastDirection = face;
  bobber->bobberTarget = {targetX, double(player->y)};
  player->h = player->v = 0;
  return false;
}

void RegisterFishingUse() { SetUseScriptFunction(UseScript::FishingRod, UseFishingRod); }
