/*
 * Adds the obliterator's instant break and the chance of a loose piece to a landmark's hit,
 * measuring reach between bounding boxes and not centres.
 */
#include "resources/landmark_node.h"

#include <algorithm>

#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "objects/creatures/parEntity.h"
#include "objects/game_object.h"
#include "objects/player_find.h"
#include "player/progress_queries.h"
#include "resources/yield.h"

namespace {

constexpr double kPiecePercent = 25;
constexpr int kObliteratorReach = 16;

bool WithinReach(const GameObject& node) {
  const parEntity* player = PlayerFind(0);
  if (!player) return false;
  const Box a = node.BoundingBox();
  const Box b = player->BoundingBox();
  // The gap between the boxes along x, or 0 where they overlap: a left edge at 40 and a right edge
  // at 30 give 10, within the reach of 16.
  const int dx = std::max({a.left - b.right, b.left - a.right, 0});
  const int dy = std::max({a.top - b.bottom, b.top - a.bottom, 0});
  return dx <= kObliteratorReach && dy <= kObliteratorReach;
}

}  // namespace

void LandmarkHitRewards(GameObject& node, Item piece, bool needsReach) {
  if (HasGear(Item::Obliterator) && (!needsReach || WithinReach(node))) DestroyInstance(node);
  // A piece knocked loose is the hit's own: no yield chain and no two-player gate.
  if (Chance(kPiecePercent)) DropItem(node, piece, 1, {.forced = true});
}
