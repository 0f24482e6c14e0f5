#include "objects/placed/footprint.h"

#include "assets/art/ui.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/world.h"

SpriteId FootprintCursor(double size) {
  if (size == 2) return sprCursor2x2;
  if (size == 3) return sprCursor3x3;
  if (size == 4) return sprCursor4x4;
  return sprCursor1x1;
}

bool BridgeStandsAt(double x, double y) {
  static const KindId bridge = FindKind("objBridge");
  // The water tests ask this of every sea cell, mostly on islands with no bridge awake at all.
  return bridge && TheWorld().Any(bridge) && CollisionPoint(x, y, bridge, false, nullptr) != nullptr;
}
