/*
 * Answers what instances touch at a place and moves instances by those answers. A query turns its
 * point, area or line into a box of whole pixels, lets the world's grid name the candidates in it,
 * and runs a finer test on each; First stops at one hit, Gather collects them all. The place tests
 * lay the instance's own mask at a trial position and take the same route, and the contact,
 * outside and bounce movers are built on them. The nearest and furthest lookups walk the instances
 * without the grid.
 */
#include "engine/runtime/queries.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/graphics/sprite.h"
#include "engine/runtime/collision/mask.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"

namespace {

// The position is a parameter so that a trial place can be tested without moving the instance;
// scale and angle stay its own. When the mask sprite does not exist, the result is a default
// shape.
CollisionShape ShapeAt(const Instance& instance, double x, double y) {
  const SpriteId mask = instance.Mask();
  if (!SpriteExists(mask)) return {};
  return CollisionShape(Mask::FromSprite(GetSprite(mask)),
                        {x, y, instance.xscale, instance.yscale, instance.angle});
}

CollisionShape ShapeOf(const Instance& instance) { return ShapeAt(instance, instance.x, instance.y); }

// The instance's bounding box as a shape, for the tests that are not precise.
CollisionShape BoxShape(const Instance& instance) {
  const Box box = instance.BoundingBox();
  if (box.Empty()) return {};
  // A box names its last pixel while the region takes the edge beyond it, hence the 1 added:
  // pixels 10 to 19 become the span from 10 to 20.
  return CollisionShape::Region(MaskShape::Rectangle, box.left, box.top, box.right + 1.0, box.bottom + 1.0);
}

CollisionShape TestShape(const Instance& instance, bool precise) {
  return precise ? ShapeOf(instance) : BoxShape(instance);
}

// A filter that tests false lets every instance through.
bool Passes(const Instance& instance, KindId filter) { return !filter || instance.IsKind(filter); }

// Visits the active instances of the filter whose grid box meets `area`, in creation order, and gathers
// those that `hit` accepts; with `firstOnly` it stops at the first.
void Search(const Box& area, KindId filter, const Instance* notMe, const std::function<bool(Instance&)>& hit,
            std::vector<Instance*>& found, bool firstOnly) {
  if (area.Empty()) return;
  World& world = TheWorld();
  // Movers write x and y straight into the instance, so the grid is synced before it is asked.
  world.SyncGrid();
  world.Grid().Query(area, [&](std::uint32_t handle) {
    Instance* instance = world.ByHandle(handle);
    // Returning true asks for the next candidate and false ends the query, so a rejected instance
    // answers true. The handle is looked up anew and may give no instance.
    if (!instance || instance == notMe || !instance->Exists() || !instance->Active()) return true;
    if (!Passes(*instance, filter) || !hit(*instance)) return true;
    found.push_back(instance);
    return !firstOnly;
  });
}

Instance* First(const Box& area, KindId filter, const Instance* notMe,
                const std::function<bool(Instance&)>& hit) {
  std::vector<Instance*> found;
  Search(area, filter, notMe, hit, found, true);
  return found.empty() ? nullptr : found.front();
}

int Gather(const Box& area, KindId filter, const Instance* notMe, const std::function<bool(Instance&)>& hit,
           std::vector<Instance*>& out, bool ordered, double fromX, double fromY) {
  std::vector<Instance*> found;
  Search(area, filter, notMe, hit, found, false);
  if (ordered) {
    // Sorting happens in the local list, so what the caller already had in `out` stays in front,
    // untouched. The stable sort leaves instances at equal distance in the order the search found
    // them.
    std::stable_sort(found.begin(), found.end(), [fromX, fromY](const Instance* a, const Instance* b) {
      return PointDistance(fromX, fromY, a->x, a->y) < PointDistance(fromX, fromY, b->x, b->y);
    });
  }
  out.insert(out.end(), found.begin(), found.end());
  // The number added by this call, not the size of `out`.
  return static_cast<int>(found.size());
}

// Box edges are whole pixels, both included, so a point gives a box of one pixel: (3.7, 5.2)
// becomes 3, 5, 3, 5.
Box PointBox(double x, double y) { return {Floor(x), Floor(y), Floor(x), Floor(y)}; }

// The corners may come in any order. Flooring also rounds negative values down, so a span from
// -0.5 to 10.2 covers pixels -1 to 10.
Box CornersBox(double x1, double y1, double x2, double y2) {
  return {Floor(Min(x1, x2)), Floor(Min(y1, y2)), Floor(Max(x1, x2)), Floor(Max(y1, y2))};
}

Box CircleBox(double x, double y, double radius) {
  return {Floor(x - radius), Floor(y - radius), Floor(x + radius), Floor(y + radius)};
}

// The returned test holds `shape` by reference, so the shape must outlive it; the callers keep
// theirs in a local variable until the search is over. The solid check comes first and spares the
// mask test for instances that are not solid.
std::function<bool(Instance&)> PlaceTest(const CollisionShape& shape, bool solidOnly) {
  return [&shape, solidOnly](Instance& other) {
    return (!solidOnly || other.solid) && Overlaps(shape, ShapeOf(other));
  };
}

}  // namespace

bool PlaceMeeting(const Instance& self, double x, double y, KindId filter) {
  return InstancePlace(self, x, y, filter) != nullptr;
}

bool PlaceFree(const Instance& self, double x, double y) {
  const CollisionShape shape = ShapeAt(self, x, y);
  // Passing self as the one to skip keeps the instance from being stopped by its own mask at its
  // present place. Instances that are not solid do not count here, unlike in PlaceMeeting.
  return First(shape.Bounds(), kAnyKind, &self, PlaceTest(shape, true)) == nullptr;
}

bool PlaceEmpty(const Instance& self, double x, double y, KindId filter) {
  return !PlaceMeeting(self, x, y, filter);
}

Instance* InstancePlace(const Instance& self, double x, double y, KindId filter) {
  const CollisionShape shape = ShapeAt(self, x, y);
  return First(shape.Bounds(), filter, &self, PlaceTest(shape, false));
}

int InstancePlaceList(const Instance& self, double x, double y, KindId filter, std::vector<Instance*>& out,
                      bool ordered) {
  const CollisionShape shape = ShapeAt(self, x, y);
  // Ordering measures from the trial position, not from where the instance stands now.
  return Gather(shape.Bounds(), filter, &self, PlaceTest(shape, false), out, ordered, x, y);
}

bool OutsideRoom(const Instance& self) {
  const World& world = TheWorld();
  return self.x < 0 || self.y < 0 || self.x > world.RoomWidth() || self.y > world.RoomHeight();
}

bool PositionEmpty(double x, double y, KindId filter) { return InstancePosition(x, y, filter) == nullptr; }

Instance* InstancePosition(double x, double y, KindId filter) {
  // The point is tested against precise masks, and no instance is left out of the search.
  return CollisionPoint(x, y, filter, true, nullptr);
}

int InstancePositionList(double x, double y, KindId filter, std::vector<Instance*>& out, bool ordered) {
  return CollisionPointList(x, y, filter, true, nullptr, out, ordered);
}

namespace {

// This test and the four below copy their numbers, so unlike PlaceTest they depend on nothing that
// the caller must keep alive. The candidate's shape is built when the test runs, from its position
// at that moment.
std::function<bool(Instance&)> PointTest(double x, double y, bool precise) {
  return [=](Instance& other) { return HitsPoint(TestShape(other, precise), x, y); };
}
std::function<bool(Instance&)> RectangleTest(double x1, double y1, double x2, double y2, bool precise) {
  return [=](Instance& other) { return HitsRectangle(TestShape(other, precise), x1, y1, x2, y2); };
}
std::function<bool(Instance&)> CircleTest(double x, double y, double radius, bool precise) {
  return [=](Instance& other) { return HitsCircle(TestShape(other, precise), x, y, radius); };
}
std::function<bool(Instance&)> EllipseTest(double x1, double y1, double x2, double y2, bool precise) {
  return [=](Instance& other) { return HitsEllipse(TestShape(other, precise), x1, y1, x2, y2); };
}
std::function<bool(Instance&)> LineTest(double x1, double y1, double x2, double y2, bool precise) {
  return [=](Instance& other) { return HitsLine(TestShape(other, precise), x1, y1, x2, y2); };
}

}  // namespace

Instance* CollisionPoint(double x, double y, KindId filter, bool precise, const Instance* notMe) {
  return First(PointBox(x, y), filter, notMe, PointTest(x, y, precise));
}

Instance* CollisionRectangle(double x1, double y1, double x2, double y2, KindId filter, bool precise,
                             const Instance* notMe) {
  return First(CornersBox(x1, y1, x2, y2), filter, notMe, RectangleTest(x1, y1, x2, y2, precise));
}

Instance* CollisionCircle(double x, double y, double radius, KindId filter, bool precise,
                          const Instance* notMe) {
  return First(CircleBox(x, y, radius), filter, notMe, CircleTest(x, y, radius, precise));
}

Instance* CollisionEllipse(double x1, double y1, double x2, double y2, KindId filter, bool precise,
                           const Instance* notMe) {
  return First(CornersBox(x1, y1, x2, y2), filter, notMe, EllipseTest(x1, y1, x2, y2, precise));
}

Instance* CollisionLine(double x1, double y1, double x2, double y2, KindId filter, bool precise,
                        const Instance* notMe) {
  // The box around a slanting line holds much that the line misses. From (0, 0) to (100, 100), an
  // instance near (90, 10) may be offered by the grid, and LineTest then turns it down.
  return First(CornersBox(x1, y1, x2, y2), filter, notMe, LineTest(x1, y1, x2, y2, precise));
}

int CollisionPointList(double x, double y, KindId filter, bool precise, const Instance* notMe,
                       std::vector<Instance*>& out, bool ordered) {
  return Gather(PointBox(x, y), filter, notMe, PointTest(x, y, precise), out, ordered, x, y);
}

int CollisionRectangleList(double x1, double y1, double x2, double y2, KindId filter, bool precise,
                           const Instance* notMe, std::vector<Instance*>& out, bool ordered) {
  // Ordering starts from the middle of the rectangle and measures to each instance's x and y, not
  // to its nearest edge.
  return Gather(CornersBox(x1, y1, x2, y2), filter, notMe, RectangleTest(x1, y1, x2, y2, precise), out,
                ordered, (x1 + x2) / 2, (y1 + y2) / 2);
}

int CollisionCircleList(double x, double y, double radius, KindId filter, bool precise, const Instance* notMe,
                        std::vector<Instance*>& out, bool ordered) {
  return Gather(CircleBox(x, y, radius), filter, notMe, CircleTest(x, y, radius, precise), out, ordered, x,
                y);
}

int CollisionEllipseList(double x1, double y1, double x2, double y2, KindId filter, bool precise,
                         const Instance* notMe, std::vector<Instance*>& out, bool ordered) {
  return Gather(CornersBox(x1, y1, x2, y2), filter, notMe, EllipseTest(x1, y1, x2, y2, precise), out, ordered,
                (x1 + x2) / 2, (y1 + y2) / 2);
}

int CollisionLineList(double x1, double y1, double x2, double y2, KindId filter, bool precise,
                      const Instance* notMe, std::vector<Instance*>& out, bool ordered) {
  // Ordered from the line's first end, so swapping the ends can change the order of the list.
  return Gather(CornersBox(x1, y1, x2, y2), filter, notMe, LineTest(x1, y1, x2, y2, precise), out, ordered,
                x1, y1);
}

void DestroyAtPosition(double x, double y) {
  std::vector<Instance*> found;
  InstancePositionList(x, y, kAnyKind, found);
  // The hits are gathered in full before the first one is destroyed, so nothing is destroyed while
  // the grid query is still running.
  for (Instance* instance : found) TheWorld().Destroy(*instance);
}

namespace {

Instance* Extreme(double x, double y, KindId filter, bool nearest) {
  Instance* best = nullptr;
  double bestDistance = 0;
  auto consider = [&](Instance& instance) {
    const double distance = PointDistance(x, y, instance.x, instance.y);
    // Strict comparisons keep the first instance visited when distances tie. No instance is
    // skipped, so one that stands at (x, y) and passes the filter can be its own nearest. Without
    // a match the result is null.
    if (!best || (nearest ? distance < bestDistance : distance > bestDistance)) {
      best = &instance;
      bestDistance = distance;
    }
  };
  TheWorld().ForEach(filter, consider);
  return best;
}

}  // namespace

Instance* InstanceNearest(double x, double y, KindId filter) { return Extreme(x, y, filter, true); }

Instance* InstanceFurthest(double x, double y, KindId filter) { return Extreme(x, y, filter, false); }

double DistanceToPoint(const Instance& self, double x, double y) {
  const Box box = self.BoundingBox();
  // Without a bounding box the distance is measured from the instance's own position.
  if (box.Empty()) return PointDistance(self.x, self.y, x, y);
  return PointBoxDistance(x, y, box);
}

double DistanceToInstance(const Instance& self, const Instance& other) {
  const Box a = self.BoundingBox();
  const Box b = other.BoundingBox();
  // One empty box is enough to fall back to positions for both.
  if (a.Empty() || b.Empty()) return PointDistance(self.x, self.y, other.x, other.y);
  return BoxDistance(a, b);
}

namespace {

bool Blocked(const Instance& self, double x, double y, bool solidOnly) {
  // With `solidOnly` just solid instances stand in the way; otherwise any instance that overlaps
  // does.
  return solidOnly ? !PlaceFree(self, x, y) : PlaceMeeting(self, x, y, kAnyKind);
}

// A pixel a step, and no further than this many steps: a far distance (1e308) would otherwise hold the
// frame for billions of steps.
constexpr double kMostSteps = 65536;

// A distance of 0 or less stands for 1000 steps, and a fraction rounds up, so 2.5 gives 3. The
// limit is applied before the conversion to int, which a value like 1e308 would not fit.
int Steps(double maxDistance) { return maxDistance > 0 ? Ceil(std::min(maxDistance, kMostSteps)) : 1000; }

void MoveContact(Instance& self, double direction, double maxDistance, bool solidOnly) {
  const int steps = Steps(maxDistance);
  // An instance that is already blocked stays where it is; getting it out is left to MoveOutside.
  if (Blocked(self, self.x, self.y, solidOnly)) return;
  const double dx = LengthDirX(1, direction);
  const double dy = LengthDirY(1, direction);
  for (int step = 0; step < steps; ++step) {
    // Each step is tested before it is taken, so the instance ends on the last free place. Pixel
    // steps keep it from jumping over thin obstacles, at the price of a full place test per step.
    if (Blocked(self, self.x + dx, self.y + dy, solidOnly)) return;
    self.x += dx;
    self.y += dy;
  }
}

void MoveOutside(Instance& self, double direction, double maxDistance, bool solidOnly) {
  const int steps = Steps(maxDistance);
  const double dx = LengthDirX(1, direction);
  const double dy = LengthDirY(1, direction);
  // Here the present place is tested, so a free instance does not move at all. If the steps run
  // out first, the instance stays where the last one left it, possibly still blocked.
  for (int step = 0; step < steps && Blocked(self, self.x, self.y, solidOnly); ++step) {
    self.x += dx;
    self.y += dy;
  }
}

void MoveBounce(Instance& self, bool solidOnly) {
  double hspeed = self.Hspeed();
  double vspeed = self.Vspeed();
  if (!Blocked(self, self.x + hspeed, self.y + vspeed, solidOnly)) return;
  // Each axis is tried alone to find which side is in the way. With speeds (4, 3) and a wall to
  // the right, just the move across is blocked, and the result is (-4, 3). The position is not
  // changed here.
  const bool blockedAcross = Blocked(self, self.x + hspeed, self.y, solidOnly);
  const bool blockedDown = Blocked(self, self.x, self.y + vspeed, solidOnly);
  if (blockedAcross) hspeed = -hspeed;
  if (blockedDown) vspeed = -vspeed;
  // Only the corner is in the way: back the way it came.
  if (!blockedAcross && !blockedDown) {
    hspeed = -hspeed;
    vspeed = -vspeed;
  }
  self.SetHspeed(hspeed);
  self.SetVspeed(vspeed);
}

// A step of 0 or less turns snapping off for that axis. With step 16, 37 becomes 32 and 41 becomes
// 48.
double Snap(double value, double step) { return step > 0 ? Round(value / step) * step : value; }

}  // namespace

void MoveContactSolid(Instance& self, double direction, double maxDistance) {
  MoveContact(self, direction, maxDistance, true);
}
void MoveContactAll(Instance& self, double direction, double maxDistance) {
  MoveContact(self, direction, maxDistance, false);
}
void MoveOutsideSolid(Instance& self, double direction, double maxDistance) {
  MoveOutside(self, direction, maxDistance, true);
}
void MoveOutsideAll(Instance& self, double direction, double maxDistance) {
  MoveOutside(self, direction, maxDistance, false);
}
void MoveBounceSolid(Instance& self) { MoveBounce(self, true); }
void MoveBounceAll(Instance& self) { MoveBounce(self, false); }

void MoveTowardsPoint(Instance& self, double x, double y, double speed) {
  self.SetMotion(PointDirection(self.x, self.y, x, y), speed);
}

void MoveSnap(Instance& self, double hsnap, double vsnap) {
  self.x = Snap(self.x, hsnap);
  self.y = Snap(self.y, vsnap);
}

bool PlaceSnapped(const Instance& self, double hsnap, double vsnap) {
  // Dividing and multiplying back can leave a tiny rounding difference for steps such as 0.1, so
  // the comparison allows for one.
  return NearlyEqual(self.x, Snap(self.x, hsnap)) && NearlyEqual(self.y, Snap(self.y, vsnap));
}

void MoveRandom(Instance& self, double hsnap, double vsnap) {
  const World& world = TheWorld();
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Snapped before the test, so that the place tested is exactly the place taken. If 100 tries
    // find nothing free, the instance keeps its position.
    const double x = Snap(RandomRange(0, world.RoomWidth()), hsnap);
    const double y = Snap(RandomRange(0, world.RoomHeight()), vsnap);
    if (PlaceFree(self, x, y)) {
      self.x = x;
      self.y = y;
      return;
    }
  }
}

void MoveWrap(Instance& self, bool horizontal, bool vertical, double margin) {
  const World& world = TheWorld();
  if (horizontal) {
    // The shift spans the room and both margins, so an instance leaving one side enters just
    // within the margin of the other. In a room 640 wide with margin 32, x = -33 becomes 671,
    // still below the limit of 672, so it is not sent straight back. A call shifts an axis once at
    // most.
    if (self.x < -margin)
      self.x += world.RoomWidth() + 2 * margin;
    else if (self.x > world.RoomWidth() + margin)
      self.x -= world.RoomWidth() + 2 * margin;
  }
  if (vertical) {
    if (self.y < -margin)
      self.y += world.RoomHeight() + 2 * margin;
    else if (self.y > world.RoomHeight() + margin)
      self.y -= world.RoomHeight() + 2 * margin;
  }
}
