/*
 * Finds natural things and ripe herbs near the rod and strikes them one at a time with a laser.
 * HandleMiningRods, run from the machine tick, takes the next entry of targetList, and calls Scan
 * through the user event only when that list is empty. A strike leaves its end point in laserX and
 * laserY and lights laserFreeTimer; OnEndStep turns that into laserAlpha, from which OnDraw shows
 * the beam. The drawing does no damage.
 */
#include "crafting/machines/objMiningRod.h"

#include <algorithm>
#include <cmath>

#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/structure.h"
#include "core/sound_throttle.h"
#include "crafting/crafting_job.h"
#include "crafting/crafting_menu.h"
#include "crafting/machines/objPowerPlant.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parNatural.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "objects/solid_grid.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "ui/draw_state.h"
#include "ui/effects/beams.h"
#include "world/instance_registry.h"

TILLWICK_KIND(objMiningRod, {.parent = "parStructure", .sprite = sprMiningRod});

namespace {

constexpr double kTickFrames = 20;
constexpr double kLaserDamage = 4;
constexpr double kBeamLit = 30;
constexpr double kBeamTop = 19;
constexpr int kScanEvent = 3;
const Color kAreaPurple{128, 0, 128};

double BoxToPoint(const Box& box, double px, double py) {
  const double dx = std::max({box.left - px, px - box.right, 0.0});
  const double dy = std::max({box.top - py, py - box.bottom, 0.0});
  return std::hypot(dx, dy);
}

// A dungeon room that hides what lies in it while the player is outside.
bool InCoveredRoom(const Instance& thing) {
  // The kind is looked up by name; if there is none, nothing counts as covered.
  const KindId room = FindKind("objDungeonRoom");
  if (!room) return false;
  bool covered = false;
  TheWorld().ForEach(room, [&](Instance& candidate) {
    const Box box = candidate.BoundingBox();
    if (thing.x < box.left || thing.x > box.right || thing.y < box.top || thing.y > box.bottom) return;
    // Read by field name, and a room without a number there counts as open. One opaque room round
    // the thing is enough, edges included.
    const FieldSlot opaque = FindField(candidate, "opaque");
    covered = covered || opaque.GetNumber().value_or(0) != 0;
  });
  return covered;
}

}  // namespace

void DrawAreaCircle(double x, double y, double radius, double alpha) {
  SetColor(kAreaPurple);
  SetAlpha(0.05 * alpha);
  DrawCircle(x, y, radius);
  SetAlpha(0.18 * alpha);
  DrawCircle(x, y, radius, true);
  DrawReset();
}

// The flags count as 0 or 1, and nuclear changes only the limits. With atkSpd 300, efficiency 2
// and a builder, 300 - 60 - 200 = 40 frames either way; electrified as well, the sum is 10, held
// at 30, or at 15 when nuclear.
double MiningRodPeriod(double atkSpd, double efficiency, bool builder, double droid, bool electrified,
                       bool nuclear) {
  const double period = atkSpd - 30 * efficiency - 200 * builder - 30 * droid - 30 * electrified;
  return nuclear ? std::clamp(period, 15.0, 240.0) : std::clamp(period, 30.0, 480.0);
}

void objMiningRod::OnCreate() {
  parStructure::OnCreate();
  hitSounds = {sndHitRock1, sndHitRock2};
  assignDroid = true;
  structure = ToId(Structure::MiningRod);
  selectionSize = 1;
  hp = hpMax = BuildingHitPoints();
  crafted = true;
  aoe = HasSkill(Skill::Logistics) ? 192 : 96;
  atkSpd = kAttackSpeed;
  // Six ticks bring 120 down to 0, so the rod first looks for work on its seventh.
  attack_timer = 120;
  dmg = kLaserDamage;
  targetList.clear();
  laserTarget = {};
  laserX = x;
  laserY = y;
  laserAlpha = 0;
  laserFreeTimer = 0;
  imageSpeed = 0;
}

void objMiningRod::OnHit() { HitAndKnock(); }

void objMiningRod::OnUse() {
  if (isNuclear) OpenFuelPanel(*this);
}

void objMiningRod::OnUserEvent(int number) {
  if (number == kScanEvent) {
    Scan();
    return;
  }
  parStructure::OnUserEvent(number);
}

// Rebuilds the list from the solid grid, so only things that occupy a grid cell can become
// targets.
void objMiningRod::Scan() {
  targetList.clear();
  // The radius follows the skill as it stands at the scan, not the aoe stored at creation.
  const double radius = (HasSkill(Skill::Logistics) ? 384 : 192) / 2.0;
  const int reach = static_cast<int>(radius) / kSolidCellSize;
  // Floor rounds down below zero as well, where a plain cast would round towards zero and shift
  // the cell.
  const int cellX = static_cast<int>(std::floor(x / kSolidCellSize));
  const int cellY = static_cast<int>(std::floor(y / kSolidCellSize));
  const SolidGrid& grid = WorldSolidGrid();
  const Box box = BoundingBox();
  const KindId mushroom = FindKind("objMushroom");
  // The square of cells is cut off at the edges of the grid, so a rod near a border reads no cell
  // outside it.
  for (int i = std::max(0, cellX - reach); i <= std::min(kSolidGridCells - 1, cellX + reach); ++i) {
    for (int j = std::max(0, cellY - reach); j <= std::min(kSolidGridCells - 1, cellY + reach); ++j) {
      const int id = grid.Get(i, j);
      if (id == kFreeCell) continue;
      Instance* thing = TheWorld().Find(id);
      // A cell may still hold the id of something that is gone.
      if (!thing || !thing->Exists()) continue;
      // Trims the square to a rounded area. The distance runs from the rod's box to the cell's
      // corner, not to the thing itself.
      if (BoxToPoint(box, i * kSolidCellSize, j * kSolidCellSize) > radius) continue;
      if (auto* natural = dynamic_cast<parNatural*>(thing)) {
        // Natural things the player can use are spared.
        if (!natural->usable && !InCoveredRoom(*thing)) targetList.emplace_back(*thing);
      } else if (auto* herb = dynamic_cast<parHerb*>(thing)) {
        // A herb that does not grow is always ripe; one that grows is ripe from its third image
        // on.
        const bool ripe = !herb->grows || herb->imageIndex >= 2;
        if (ripe && !(mushroom && thing->Kind() == mushroom) && !InCoveredRoom(*thing))
          targetList.emplace_back(*thing);
      }
    }
  }
}

void HandleMiningRods(objMiningRod& rod) {
  HandleFuelCells(rod);
  if (rod.isNuclear && rod.fuelTimer < 0) return;
  if (rod.attack_timer > 0) {
    rod.attack_timer -= kTickFrames;
    return;
  }
  const bool boosted = rod.builderScroll > 0;
  if (boosted) rod.builderScroll -= kTickFrames;
  // Set before a target is looked for, so a rod that finds nothing waits a whole period before it
  // scans again.
  rod.attack_timer = MiningRodPeriod(rod.atkSpd, rod.efficiency, boosted, rod.droidEfficiency,
                                     rod.electrified, rod.isNuclear);
  if (rod.targetList.empty()) {
    rod.OnUserEvent(kScanEvent);
    // The scan lists cells column by column; this shuffle makes the beam jump about instead of
    // sweeping. Each place from the last down swaps with one at or before it: of three, the third
    // with any, then the second with either of the first two.
    for (std::size_t i = rod.targetList.size(); i > 1; --i)
      std::swap(rod.targetList[i - 1],
                rod.targetList[static_cast<std::size_t>(IRandom(static_cast<int>(i) - 1))]);
  }
  if (!rod.targetList.empty()) {
    rod.laserTarget = rod.targetList.front();
    rod.targetList.erase(rod.targetList.begin());
  }
  auto* target = dynamic_cast<GameObject*>(rod.laserTarget.Get());
  // An entry may have vanished since the scan. The shot is then lost, as the timer is already set.
  if (!target || !TrueInstanceExists(Ref<GameObject>(*target))) return;
  // The position is copied so that the beam can still be drawn after the strike has removed its
  // target.
  rod.laserX = target->x;
  rod.laserY = target->y;
  // Not started again while it plays, so several rods do not pile up the same sound.
  if (!SoundPlaying(sndLaser)) SoundPlay(sndLaser, {.pitch = CosmeticRange(0.9, 1.1)});
  // The health must fall before the hit event below, so that the event's handler sees the new
  // value.
  target->hp -= rod.dmg * (HasSkill(Skill::Lasers) ? 2 : 1);
  LaserSmoke(target->x, target->y, target->depth);
  target->OnUserEvent(GameObject::kHit);
  rod.laserFreeTimer = kBeamLit;
}

void objMiningRod::OnMachineTick() { HandleMiningRods(*this); }

void objMiningRod::OnStep() {
  usable = isNuclear;
  parStructure::OnStep();
  if (!Exists()) return;
  if (isNuclear) SetSprite(fuelCells > 0 ? sprNuclearMiningRod : sprNuclearMiningRodNeutral);
  // The crystal glows brighter while the beam is lit.
  imageIndex = laserAlpha > 0.5 ? 1 : 0;
}

void objMiningRod::OnEndStep() {
  // The strike lights the beam for 30 steps: laserAlpha climbs by 0.1 to full in ten, holds, then
  // takes ten more to fade once the timer is out.
  if (laserFreeTimer > 0) {
    laserFreeTimer -= 1;
    laserAlpha = std::min(1.0, laserAlpha + 0.1);
  } else {
    laserAlpha = std::max(0.0, laserAlpha - 0.1);
  }
}

void objMiningRod::OnDraw() {
  // Drawn before the body, which therefore covers the beam where they overlap.
  if (laserAlpha > 0) {
    const double fromY = y - kBeamTop + floatY;
    LaserShot shot;
    shot.x = x;
    shot.y = fromY;
    shot.alpha = laserAlpha;
    shot.direction = PointDirection(x, fromY, laserX, laserY);
    // Ends the beam exactly at the stored point, instead of letting it run on past the target.
    shot.maxLength = std::hypot(laserX - x, laserY - fromY);
    shot.color = colors::kWhite;
    // The tick has already dealt the damage, so this beam is only for show.
    shot.noHit = true;
    DrawLaser(shot, nullptr);
  }
  parObject::OnDraw();
}

void objMiningRod::OnCleanUp() {
  targetList.clear();
  parStructure::OnCleanUp();
}
