/*
 * Turns a base amount into dropped items and rolls for gems, using the player's amulet, buffs and
 * skills and the lighthouses. DropYield rounds what YieldCount returns and drops it, while RollGem
 * goes round that chain and drops a single gem. Both use AutoCollects to decide whether the drop
 * is collected at once, though a caller of DropYield can switch that off.
 */
#include "resources/yield.h"

#include <algorithm>
#include <cmath>

#include "assets/sound/effects.h"
#include "crafting/lighthouse_reach.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"
#include "inventory/drop_item.h"
#include "objects/game_object.h"
#include "player/progress_queries.h"

namespace {

constexpr double kLighthouseBonus = 0.5;
constexpr double kLuckFactor = 1.8;
constexpr double kLuckGemBonus = 10;
constexpr double kProspectingGemBonus = 10;

// Zero inside the range, otherwise the distance to the nearer end: for 10 to 20, a value of 26
// gives 6.
double Gap(double low, double high, double value) { return std::max({low - value, value - high, 0.0}); }

double BoxToPoint(const Box& box, Vec2 point) {
  return std::hypot(Gap(box.left, box.right, point.x), Gap(box.top, box.bottom, point.y));
}

double BoxToBox(const Box& a, const Box& b) {
  // Boxes that overlap on an axis make both differences negative, which leaves 0 for that axis.
  const double dx = std::max({double(a.left - b.right), double(b.left - a.right), 0.0});
  const double dy = std::max({double(a.top - b.bottom), double(b.top - a.bottom), 0.0});
  return std::hypot(dx, dy);
}

}  // namespace

bool Chance(double percent) { return Random(100) <= percent; }

double YieldCount(const GameObject& node, double base, Coverage coverage) {
  double count = AmuletCalculate(base);
  const Box box = node.BoundingBox();
  for (const LighthouseReach& lighthouse : Lighthouses()) {
    if (coverage == Coverage::None) break;
    const double distance =
        coverage == Coverage::Point ? BoxToPoint(box, lighthouse.position) : BoxToBox(box, lighthouse.box);
    // The bonus compounds: a count of 4 in reach of two lighthouses goes to 6, then to 9.
    if (distance <= lighthouse.aoe) count += count * kLighthouseBonus;
  }
  if (HasBuff(Buff::Lucky)) count *= kLuckFactor;
  return count;
}

bool AutoCollects(const GameObject& node) { return node.killedByPlayer <= 0 && HasSkill(Skill::Automation); }

int DropYield(GameObject& node, Item item, double base, Coverage coverage, bool autoCollect) {
  // Rounding once, after all bonuses, keeps fractions from being lost at each step.
  const int count = Round(YieldCount(node, base, coverage));
  DropItem(node, item, count, {.collectAtOnce = autoCollect && AutoCollects(node)});
  return count;
}

bool RollGem(GameObject& node, double basePercent) {
  double percent = basePercent;
  if (HasBuff(Buff::Lucky)) percent += kLuckGemBonus;
  // The bonuses add percentage points: a base of 5 becomes 25 with both.
  if (HasSkill(Skill::Prospecting)) percent += kProspectingGemBonus;
  if (!Chance(percent)) return false;
  const Item gem = Choose({Item::Ruby, Item::Emerald, Item::Topaz, Item::Amethyst});
  DropItem(node, gem, 1, {.collectAtOnce = AutoCollects(node)});
  SoundPlay(sndGemDrop, {.pitch = CosmeticRange(0.9, 1.1)});
  return true;
}
