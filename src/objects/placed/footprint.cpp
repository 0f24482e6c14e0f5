#include "objects/placed/footprint.h"

#include "assets/art/ui.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"

SpriteId FootprintCursor(double size) {
  if (size == 2) return sprCursor2x2;
  if (size == 3) return sprCursor3x3;
  if (size == 4) return sprCursor4x4;
  return sprCursor1x1;
}

bool BridgeStandsAt(double x, double y) {
  const KindId bridge = FindKind("objBridge");
  return bridge && CollisionPoint(x, y, bridge, false, nullptr) != nullptr;
}
