/*
 * Traces light beams across the room, finds where each one ends and marks what it meets there.
 * TraceBeam follows one beam in coarse samples and then backs up to the edge it hit, while
 * SplitBeams follows four at once pixel by pixel. Contact is passed on through counters on the
 * struck thing, and the caller gets back only end points, which DrawBeam can take. Both tracers
 * change what they hit, so an extra call in the same frame is not free: a frozen small chest would
 * lose one more frame of its ice.
 */
#include "quests/puzzles/beam.h"

#include <vector>

#include "core/easing.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSolid.h"
#include "ui/effects/beams.h"

namespace {

constexpr double kCoarseStep = 10;

bool KindNamed(const Instance& instance, std::string_view name) { return instance.KindName() == name; }

bool IsMirror(const Instance& instance) { return KindNamed(instance, "objMirror"); }

bool Frozen(const Instance& instance) {
  const auto* thing = dynamic_cast<const GameObject*>(&instance);
  return thing && thing->freeze > 0;
}

// The lit counter lives on world objects and on the boss key; either takes a beam by the same name.
void Light(Instance& instance) {
  // The counter is set, not added to: a beam that stays holds it at 5, and one that leaves lets it
  // run out. An instance with neither the type nor the field is left alone.
  if (auto* object = dynamic_cast<parObject*>(&instance)) {
    object->reflectLaser = kBeamContact;
    return;
  }
  if (const FieldSlot slot = FindField(instance, "reflectLaser")) slot.SetNumber(kBeamContact);
}

void Warm(Instance& door) {
  if (auto* thing = dynamic_cast<GameObject*>(&door)) thing->burn = kBeamContact;
}

// Asks about this one solid only; others of its kind at the same point do not count.
bool InSolid(const Instance& solid, double x, double y) {
  std::vector<Instance*> here;
  CollisionPointList(x, y, solid.Kind(), true, nullptr, here);
  for (const Instance* other : here) {
    if (other == &solid) return true;
  }
  return false;
}

// The first solid at the point that a beam stops on: not the caster, not water, and for casters that
// sit inside something (an emitter in a wall niche, a cart on its rails) nothing that covers their own
// origin.
Instance* SolidAt(double x, double y, const Instance& caster, bool skipOwnOrigin) {
  std::vector<Instance*> here;
  CollisionPointList(x, y, KindOf<parSolid>(), true, &caster, here);
  for (Instance* other : here) {
    const auto* solid = dynamic_cast<const parSolid*>(other);
    if (!solid || solid->water) continue;
    if (skipOwnOrigin && InSolid(*other, caster.x, caster.y)) continue;
    return other;
  }
  return nullptr;
}

}  // namespace

bool IsIcedDoor(Instance& instance) {
  if (!KindNamed(instance, "objDungeonDoor")) return false;
  const FieldSlot frozen = FindField(instance, "frozen");
  // A missing field, or one that holds no number, reads as 0 and so as not frozen.
  return frozen && frozen.GetNumber().value_or(0) != 0;
}

Vec2 TraceBeam(Instance& caster, double direction, BeamCaster kind, bool settled) {
  const double width = TheWorld().RoomWidth();
  const bool skipOwnOrigin = kind != BeamCaster::Mirror;
  const double dx = LengthDirX(1, direction);
  const double dy = LengthDirY(1, direction);
  Vec2 end{caster.x, caster.y};
  // The room's width limits the beam in all directions, vertical ones too. In a room 640 wide the
  // samples fall at 0, 10 and so on up to 630, and 630 is where an unhindered beam ends.
  for (int n = 0; n * kCoarseStep < width; ++n) {
    const double i = n * kCoarseStep;
    const double px = caster.x + dx * i;
    const double py = caster.y + dy * i;
    end = {px, py};
    Instance* hit = SolidAt(px, py, caster, skipOwnOrigin);
    if (!hit) continue;
    // An unsettled mirror's beam still stops at the solid and returns the same end point; it just
    // leaves no mark.
    if (settled) {
      if (IsIcedDoor(*hit)) {
        Warm(*hit);
      } else if (IsMirror(*hit) || (kind != BeamCaster::LaserCart && Frozen(*hit))) {
        Light(*hit);
      }
    }
    // Back up in odd steps to the solid's first pixel along the beam.
    double j = 1;
    while (j <= i && InSolid(*hit, caster.x + dx * (i - j), caster.y + dy * (i - j))) j += 2;
    // Say the hit came at 50 and the solid begins at 44: 49, 47 and 45 lie inside, 43 does not, so
    // j is 7 and the reach 44. If the solid covers the whole way back, j passes i and the beam has
    // no length.
    const double reach = j <= i ? i - j + 1 : 0;
    return {caster.x + dx * reach, caster.y + dy * reach};
  }
  return end;
}

std::array<Vec2, 4> SplitBeams(Instance& splitter) {
  std::array<Vec2, 4> ends{};
  const double width = TheWorld().RoomWidth();
  const KindId keyKind = FindKind("objBossKey");
  const KindId solidKind = KindOf<parSolid>();
  for (int d = 0; d < 4; ++d) {
    const double direction = 90.0 * d;
    const double dx = LengthDirX(1, direction);
    const double dy = LengthDirY(1, direction);
    const double farX = splitter.x + dx * width;
    const double farY = splitter.y + dy * width;
    // The far end stands unless the walk below finds something nearer.
    ends[d] = {farX, farY};
    // Most beams cross open floor to the far wall: nothing on the whole line, nothing to step through.
    std::vector<Instance*> along;
    CollisionLineList(splitter.x, splitter.y, farX, farY, kAnyKind, true, &splitter, along);
    bool anything = false;
    for (const Instance* other : along) {
      const auto* solid = dynamic_cast<const parSolid*>(other);
      // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): a collision list holds no null
      if ((solid && !solid->water) || (keyKind && other->IsKind(keyKind))) anything = true;
    }
    if (!anything) continue;
    // The first sample is the splitter's own origin, which works because both queries leave the
    // splitter out.
    for (int i = 0; i < width; ++i) {
      const double px = splitter.x + dx * i;
      const double py = splitter.y + dy * i;
      std::vector<Instance*> here;
      CollisionPointList(px, py, solidKind, true, &splitter, here);
      Instance* hit = nullptr;
      for (Instance* other : here) {
        const auto* solid = dynamic_cast<const parSolid*>(other);
        if (solid && !solid->water) {
          hit = other;
          break;
        }
      }
      if (hit) {
        if (IsIcedDoor(*hit)) {
          Warm(*hit);
        } else if (IsMirror(*hit) || Frozen(*hit)) {
          Light(*hit);
          // Taken off once for each beam that ends on the chest in a call, so two beams thaw it
          // twice as fast.
          if (KindNamed(*hit, "objTreasureChestSmallFrozen")) static_cast<GameObject*>(hit)->freeze -= 1;
        }
        ends[d] = {px, py};
        break;
      }
      // Reached only when no solid stopped the beam at this pixel. A key that is not frozen lets
      // the beam pass.
      if (Instance* key = keyKind ? CollisionPoint(px, py, keyKind, true, &splitter) : nullptr;
          key && Frozen(*key)) {
        Light(*key);
        // The cast holds because Frozen has already found a GameObject behind this instance.
        static_cast<GameObject*>(key)->freeze -= 1;
        ends[d] = {px, py};
        break;
      }
    }
  }
  return ends;
}

double BeamThickness() { return Wave(0.15, 0.3, 2, 0, Clock().Milliseconds() / 1000); }

void DrawBeam(double x1, double y1, double x2, double y2, double thickness) {
  DrawLaserSimpler(x1, y1, x2, y2, kBeamPink, thickness);
}
