/*
 * Registers with the script interpreter the functions through which mods draw random numbers, test
 * shapes, and reach the engine's instances, objects and rooms. Each entry pairs a signature text
 * with a C++ callable, which checks its arguments and hands the work to the world, the query
 * functions or the helpers at the top. Helpers cover what several entries share: checking an
 * object number before creation, filling a mod's list, and replacing one instance by another.
 * Numbers from mods arrive as doubles, so ranges and wholeness are tested before they become
 * indexes. Several entries also spare the mod controller, the instance on which mods run.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/format.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "mods/api/mod_api_tables.h"
#include "mods/api/mod_bind.h"
#include "mods/api/mod_engine.h"
#include "mods/mod_control.h"

// The engine's random numbers, geometry, instances, collisions, movement, objects and rooms as mods
// call them. Functions marked with one colon run as the mod code's own instance (a with-block's);
// the rest act for the instance that started the mod call.

using modapi::Bind;
using modapi::BindError;
using script::NativeCall;
using script::Value;

namespace {

// Whole numbers that the random draws take: within what a double holds exactly, so that no range
// overflows.
std::int64_t Bounded(double n) { return ToInt64(std::clamp(n, -0x1p52, 0x1p52)); }

// A kind that mod code may make an instance of: a real kind with a maker.
KindId MakeableKind(double number) {
  // The empty kind is tested first, so GetKind is only asked about a real one. Callers put this
  // check before the creation itself, so a refused number raises the error with nothing made yet.
  const KindId kind = modapi::FilterOf(number);
  if (!kind || !GetKind(kind).make) throw BindError{Format("cannot create object {}", number)};
  return kind;
}

// The list a mod handed over, as the raw handle of the interpreter's store.
std::int64_t ListOf(NativeCall& call, std::size_t index) {
  // The index counts the mod's arguments from 0, without the NativeCall. It has to follow the
  // signature: a list that is the fourth argument is index 3. Callers treat a negative handle as
  // no list to fill.
  return call.interpreter.Unbox(call.Arg(index), script::BoxKind::List);
}

// Appends the ids of the found instances, not pointers, to the mod's list. Entries already in the
// list stay, and the order of the query is kept.
void AddToList(NativeCall& call, std::int64_t list, const std::vector<Instance*>& found) {
  if (list < 0) return;
  script::ContainerStore& store = call.interpreter.Containers();
  // Inserting at the current size appends. The size is read again for each instance because the
  // list grows: a list of 2 takes the next ids at positions 2, 3 and so on.
  for (Instance* instance : found) store.ListInsert(list, store.ListSize(list), Value(instance->Id()));
}

// May be null when no instance stands behind the call, so users of the result either test it or
// pass it on as an exclusion that can be null. Functions marked with a colon use SelfOf instead,
// which gives a reference.
Instance* Caller(NativeCall& call) { return modapi::CallingInstance(call); }

// The list form of a collision call between two points (a rectangle's corners, an ellipse's box, a
// line's ends): it fills the mod's list, the eighth argument, and gives nothing.
template <auto Query>
auto TwoPointCollisionList() {
  // The query is a template argument, so one body serves rectangle, ellipse and line. The query
  // must take two points, kind, precision, excluded instance, result vector and ordering, in that
  // order.
  return [](NativeCall& call, double x1, double y1, double x2, double y2, KindId kind, bool precise,
            bool notMe, Value, bool ordered) {
    // Seven arguments come before the list: four coordinates, the kind and two flags. The unnamed
    // Value parameter only holds its place in the signature; the handle is read from the raw
    // argument.
    const std::int64_t list = ListOf(call, 7);
    std::vector<Instance*> found;
    // Without a list the search is skipped, since its result would have nowhere to go. With notme
    // set, the calling instance is left out; a null exclusion leaves out nobody.
    if (list >= 0) Query(x1, y1, x2, y2, kind, precise, notMe ? Caller(call) : nullptr, found, ordered);
    AddToList(call, list, found);
  };
}

// Making one instance into another of a new object: a new one in its place, the old one gone.
Instance* ChangeInstance(Instance& old, KindId kind, bool runEvents) {
  // The new instance is made while the old one still exists, because position, depth, sprite and
  // image index are all read from the old one.
  Instance* made = TheWorld().Create(kind, old.x, old.y, old.depth);
  if (made) {
    made->SetSprite(old.Sprite());
    made->imageIndex = old.imageIndex;
  }
  // The mod controller is left in place even when it is the one being changed. For others, the
  // flag decides whether the old instance's events run as it goes. Callers here don't touch the
  // old instance after this.
  if (&old != TheModControl()) TheWorld().Destroy(old, runEvents);
  return made;
}

// Tells how the first rectangle lies to the second: 0 apart, 1 wholly inside it, 2 overlapping.
// The order matters: a first rectangle that surrounds the second gives 2, not 1.
int RectangleInRectangle(double sx1, double sy1, double sx2, double sy2, double dx1, double dy1, double dx2,
                         double dy2) {
  // Corners may come in any order. Sorting them first lets the comparisons below rely on the first
  // corner being the smaller on both axes.
  if (sx1 > sx2) std::swap(sx1, sx2);
  if (sy1 > sy2) std::swap(sy1, sy2);
  if (dx1 > dx2) std::swap(dx1, dx2);
  if (dy1 > dy2) std::swap(dy1, dy2);
  // The comparisons are strict, so rectangles that merely touch are not apart: one spanning x 0 to
  // 10 and one spanning 10 to 20 give 2 if their y ranges meet.
  if (sx2 < dx1 || sx1 > dx2 || sy2 < dy1 || sy1 > dy2) return 0;
  // Edges count as inside, so two equal rectangles give 1. A first rectangle of 0,0 to 10,10
  // against 5,5 to 20,20 fails at 0 >= 5 and gives 2.
  return sx1 >= dx1 && sx2 <= dx2 && sy1 >= dy1 && sy2 <= dy2 ? 1 : 2;
}

// Works out on which side of each edge the point lies, from the sign of a cross product. Inside,
// the signs agree whichever way round the corners are listed, so the mod need not order them.
bool InTriangle(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3) {
  // For the triangle 0,0 4,0 0,4 the point 1,1 gives 4, 8 and 4, all positive, so it is inside.
  // The point 5,5 gives 20 for the first edge and -24 for the second, so it is outside.
  const double d1 = (px - x2) * (y1 - y2) - (x1 - x2) * (py - y2);
  const double d2 = (px - x3) * (y2 - y3) - (x2 - x3) * (py - y3);
  const double d3 = (px - x1) * (y3 - y1) - (x3 - x1) * (py - y1);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  // A zero means the point is on the line of an edge and counts as neither sign, so points on the
  // border are inside.
  return !(negative && positive);
}

// A rectangle against a shape, by its corners and a grid of points between them: 0 apart, 1 wholly
// inside, 2 overlapping.
template <class Inside>
int RectangleAgainst(double x1, double y1, double x2, double y2, Inside inside) {
  int in = 0;
  constexpr int kSteps = 8;
  // Both ends are included, so 8 steps give 9 points a side and 81 in all, with the four corners
  // among them. A rectangle from 0 to 16 is sampled at 0, 2, 4 and so on to 16.
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j)
      in += inside(x1 + (x2 - x1) * i / kSteps, y1 + (y2 - y1) * j / kSteps) ? 1 : 0;
  }
  if (in == 0) return 0;
  // Only all 81 points inside give 1. A rectangle 0,0 to 8,8 against a circle at 0,0 of radius 1
  // has three points inside, 0,0 1,0 and 0,1, and so gives 2.
  return in == (kSteps + 1) * (kSteps + 1) ? 1 : 2;
}

}  // namespace

// Binds every function to the given interpreter. The parameters of each callable follow the order
// of its signature text, after a leading NativeCall where it needs the interpreter, the raw
// arguments or the calling instance, so text and callable must change together.
void ModEngineWorldInit(script::Interpreter& in) {
  // --- Random numbers ---
  Bind(in, "irandom(n:number)", [](double n) { return static_cast<double>(IRandom(Bounded(n))); });
  Bind(in, "random(n:number)", [](double n) { return Random(n); });
  Bind(in, "irandom_range(n1:number, n2:number)",
       [](double a, double b) { return static_cast<double>(IRandomRange(Bounded(a), Bounded(b))); });
  Bind(in, "random_range(n1:number, n2:number)", [](double a, double b) { return RandomRange(a, b); });
  // The seed passes through a signed whole number, so a negative one is accepted and wraps to a
  // large unsigned value.
  Bind(in, "random_set_seed(seed:number)",
       [](double seed) { SetRandomSeed(static_cast<std::uint64_t>(ToInt64(seed))); });
  Bind(in, "random_get_seed()", [] { return static_cast<double>(Rng().Seed()); });
  // Hands back the seed it has just set, so a mod can keep it and give it to random_set_seed
  // later.
  Bind(in, "randomize()", [] {
    Randomize();
    return static_cast<double>(Rng().Seed());
  });
  Bind(in, "choose(...values:any)", [](NativeCall& call) -> Value {
    if (call.Count() == 0) throw BindError{"You must provide at least one argument"};
    // A single value is returned without a draw, so the random sequence does not advance.
    if (call.Count() == 1) return call.Arg(0);
    if (call.Count() > 16) throw BindError{"Argument count cannot exceed 16"};
    // The bound of the draw is the index of the last argument, so with three values it is 2. The
    // empty call has been refused above, which keeps this bound from being negative.
    return call.Arg(static_cast<std::size_t>(IRandom(static_cast<std::int64_t>(call.Count()) - 1)));
  });

  // --- Maths and geometry ---
  // power, point_direction and point_distance are the language's own.
  Bind(in, "point_in_rectangle(px:number, py:number, x1:number, y1:number, x2:number, y2:number)",
       [](double px, double py, double x1, double y1, double x2, double y2) {
         // Taking the smaller and larger of each pair lets the corners come in any order. The
         // edges belong to the rectangle: x of 10 is inside a span given as 10 to 0.
         return px >= std::min(x1, x2) && px <= std::max(x1, x2) && py >= std::min(y1, y2) &&
                py <= std::max(y1, y2);
       });
  Bind(in,
       "point_in_triangle(px:number, py:number, x1:number, y1:number, x2:number, y2:number, x3:number, "
       "y3:number)",
       InTriangle);
  // A point exactly on the circle counts as inside: 3,4 lies in a circle at 0,0 of radius 5.
  Bind(
      in, "point_in_circle(px:number, py:number, cx:number, cy:number, rad:number)",
      [](double px, double py, double cx, double cy, double r) { return std::hypot(px - cx, py - cy) <= r; });
  Bind(in,
       "rectangle_in_rectangle(sx1:number, sy1:number, sx2:number, sy2:number, dx1:number, dy1:number, "
       "dx2:number, dy2:number)",
       RectangleInRectangle);
  Bind(in,
       "rectangle_in_triangle(sx1:number, sy1:number, sx2:number, sy2:number, x1:number, y1:number, "
       "x2:number, y2:number, x3:number, y3:number)",
       [](double sx1, double sy1, double sx2, double sy2, double x1, double y1, double x2, double y2,
          double x3, double y3) {
         return RectangleAgainst(sx1, sy1, sx2, sy2, [&](double px, double py) {
           return InTriangle(px, py, x1, y1, x2, y2, x3, y3);
         });
       });
  Bind(in,
       "rectangle_in_circle(sx1:number, sy1:number, sx2:number, sy2:number, cx:number, cy:number, "
       "rad:number)",
       [](double sx1, double sy1, double sx2, double sy2, double cx, double cy, double r) {
         return RectangleAgainst(sx1, sy1, sx2, sy2,
                                 [&](double px, double py) { return std::hypot(px - cx, py - cy) <= r; });
       });

  // --- Instances ---
  Bind(in, "instance_create_depth(x:number, y:number, depth:number, obj:number)",
       [](double x, double y, double depth, double obj) {
         // The object is taken as a plain number rather than a KindId, so that MakeableKind can
         // refuse it with an error that names the number.
         return TheWorld().Create(MakeableKind(obj), x, y, depth);
       });
  Bind(in, "instance_create_layer(x:number, y:number, layer:string, obj:number)",
       [](double x, double y, std::string layer, double obj) {
         return TheWorld().CreateOnLayer(MakeableKind(obj), x, y, layer);
       });
  Bind(in, "instance_copy(performevent:bool)", [](NativeCall& call, bool run) -> Instance* {
    Instance* self = Caller(call);
    // The mod controller is not copied; for it, and for a call with no instance behind it, the mod
    // gets no instance back.
    if (!self || self == TheModControl()) return nullptr;
    return TheWorld().Copy(*self, run);
  });
  Bind(in, "instance_change(obj:number, performevents:bool)", [](NativeCall& call, double obj, bool run) {
    Instance* self = Caller(call);
    // With no caller, or with the mod controller as caller, nothing happens, and the object number
    // is not even checked.
    if (self && self != TheModControl()) ChangeInstance(*self, MakeableKind(obj), run);
  });
  Bind(in, "instance_destroy(id:number, ?execute_event_flag:?bool)",
       [](Instance& target, std::optional<bool> run) {
         // The mod controller runs the mods; it stays.
         if (&target == TheModControl()) throw BindError{"the mod controller cannot be destroyed"};
         // Events run unless the mod passes false; leaving the flag out means true.
         TheWorld().Destroy(target, run.value_or(true));
       });
  Bind(in, "position_destroy(x:number, y:number)", [](double x, double y) { DestroyAtPosition(x, y); });
  Bind(in, "position_change(x:number, y:number, obj:number, perf:bool)",
       [](double x, double y, double obj, bool run) {
         // The object is checked before anything is looked up, so a bad number raises an error
         // even where no instance lies at the position.
         const KindId kind = MakeableKind(obj);
         std::vector<Instance*> found;
         // The instances are collected before the first one changes, so those newly made at the
         // same position are not themselves changed in turn.
         InstancePositionList(x, y, kAnyKind, found);
         for (Instance* instance : found) ChangeInstance(*instance, kind, run);
       });
  Bind(in, "instance_find(obj:number, n:number)",
       [](KindId kind, double n) { return n < 0 ? nullptr : TheWorld().Nth(kind, ToInt(n)); });
  Bind(in, "instance_id_get(index:number)",
       [](double n) { return n < 0 ? nullptr : TheWorld().Nth(kAnyKind, ToInt(n)); });
  Bind(in, "instance_number(obj:number)", [](KindId kind) { return TheWorld().Count(kind); });
  Bind(in, "instance_exists(obj:number)", [](double obj) {
    // The number is tried as the id of a live instance first, and only then as an object number.
    if (modapi::LiveInstance(obj)) return true;
    // This number asks whether there is an instance of any kind at all.
    if (obj == -3) return TheWorld().Any(kAnyKind);
    // The range and wholeness tests come before the cast, so only a real index becomes a KindId. A
    // number such as 2.5 gives false, not the answer for object 2.
    return obj >= 0 && obj < static_cast<double>(Kinds().size()) && obj == std::floor(obj) &&
           TheWorld().Any(KindId{static_cast<int>(obj)});
  });
  Bind(in, "instance_nearest(x:number, y:number, obj:number)",
       [](double x, double y, KindId kind) { return InstanceNearest(x, y, kind); });
  Bind(in, "instance_furthest(x:number, y:number, obj:number)",
       [](double x, double y, KindId kind) { return InstanceFurthest(x, y, kind); });
  Bind(in, "instance_position(x:number, y:number, obj:number)",
       [](double x, double y, KindId kind) { return InstancePosition(x, y, kind); });
  Bind(in, ":instance_place(x:number, y:number, obj:number)",
       [](NativeCall& call, double x, double y, KindId kind) {
         return InstancePlace(modapi::SelfOf(call), x, y, kind);
       });
  Bind(in, "instance_position_list(x:number, y:number, obj:number, list:any, ordered:bool)",
       [](NativeCall& call, double x, double y, KindId kind, Value, bool ordered) {
         const std::int64_t list = ListOf(call, 3);
         std::vector<Instance*> found;
         // The count returned is that of the query, and the same instances go to the list. Without
         // a list the query is skipped and the count is 0.
         const int count = list < 0 ? 0 : InstancePositionList(x, y, kind, found, ordered);
         AddToList(call, list, found);
         return count;
       });
  Bind(in, "instance_place_list(x:number, y:number, obj:number, list:any, ordered:bool)",
       [](NativeCall& call, double x, double y, KindId kind, Value, bool ordered) {
         const std::int64_t list = ListOf(call, 3);
         std::vector<Instance*> found;
         Instance* self = Caller(call);
         // The query needs an instance to place, so a call without one gives 0 and leaves the list
         // as it was.
         const int count = list < 0 || !self ? 0 : InstancePlaceList(*self, x, y, kind, found, ordered);
         AddToList(call, list, found);
         return count;
       });
  Bind(in, "instance_activate_object(obj:number)", [](double obj) {
    // One number can mean a single instance or an object. A live instance wins; otherwise the
    // number is read as a filter and the whole kind is activated.
    if (Instance* one = modapi::LiveInstance(obj))
      TheWorld().Activate(*one);
    else
      TheWorld().ActivateKind(modapi::FilterOf(obj));
  });
  Bind(in, "instance_deactivate_object(obj:number)", [](double obj) {
    if (Instance* one = modapi::LiveInstance(obj)) {
      // Named directly, the mod controller is quietly passed over; named through its kind, it is
      // spared by the second argument of DeactivateKind below.
      if (one != TheModControl()) TheWorld().Deactivate(*one);
    } else {
      TheWorld().DeactivateKind(modapi::FilterOf(obj), TheModControl());
    }
  });
  Bind(in, "instance_activate_all()", [] { TheWorld().ActivateAll(); });
  Bind(in, "instance_deactivate_all(notme:bool)", [](NativeCall& call, bool notMe) {
    // The mod controller keeps running whatever is asked, or no mod would run again.
    (void)notMe;
    (void)call;
    // This call takes one instance to spare, and the controller fills that place. The caller is
    // therefore switched back on afterwards, and the order of the two steps must stay.
    TheWorld().DeactivateAll(TheModControl());
    if (notMe) {
      if (Instance* self = Caller(call)) TheWorld().Activate(*self);
    }
  });
  Bind(in, "instance_activate_region(left:number, top:number, width:number, height:number, inside:bool)",
       [](double l, double t, double w, double h, bool inside) {
         TheWorld().ActivateRegion(l, t, w, h, inside);
       });
  Bind(in,
       "instance_deactivate_region(left:number, top:number, width:number, height:number, inside:bool, "
       "notme:bool)",
       [](NativeCall& call, double l, double t, double w, double h, bool inside, bool notMe) {
         // Here the place of the spared instance goes to the caller, if notme is set.
         TheWorld().DeactivateRegion(l, t, w, h, inside, notMe ? Caller(call) : nullptr);
         // The controller may have been in the region, so it is activated again once the region is
         // done. It must exist by now, as the pointer is used without a test.
         TheWorld().Activate(*TheModControl());
       });
  Bind(in, "event_user(numb:number)", [](NativeCall& call, double number) {
    // Checked on the number as given, before it becomes whole, so 15.5 is refused.
    if (number < 0 || number > 15) throw BindError{"user events are numbered 0 to 15"};
    if (Instance* self = Caller(call)) TheWorld().RunUserEvent(*self, ToInt(number));
  });

  // --- Collisions ---
  Bind(in, ":place_free(x:number, y:number)",
       [](NativeCall& call, double x, double y) { return PlaceFree(modapi::SelfOf(call), x, y); });
  Bind(in, ":place_empty(x:number, y:number, ?obj:any)", [](NativeCall& call, double x, double y, Value obj) {
    // Only a third argument that was really passed narrows the test; without it, instances of any
    // kind count. A value that is not a number is handed to the filter as -1.
    const KindId kind = call.Count() > 2 ? modapi::FilterOf(obj.IsNumeric() ? obj.Number() : -1) : kAnyKind;
    return PlaceEmpty(modapi::SelfOf(call), x, y, kind);
  });
  Bind(in, ":place_meeting(x:number, y:number, obj:number)",
       [](NativeCall& call, double x, double y, KindId kind) {
         return PlaceMeeting(modapi::SelfOf(call), x, y, kind);
       });
  Bind(in, ":position_empty(x:number, y:number)", [](double x, double y) { return PositionEmpty(x, y); });
  // The same query as instance_position, reduced to whether it found an instance.
  Bind(in, ":position_meeting(x:number, y:number, obj:number)",
       [](double x, double y, KindId kind) { return InstancePosition(x, y, kind) != nullptr; });
  Bind(in, ":collision_point(x:number, y:number, obj:number, prec:bool, notme:bool)",
       [](NativeCall& call, double x, double y, KindId kind, bool precise, bool notMe) {
         // With notme the code's own instance is left out of the search; otherwise null is passed
         // and it can be found like the rest. The rectangle, circle, ellipse and line forms below
         // do the same.
         return CollisionPoint(x, y, kind, precise, notMe ? &modapi::SelfOf(call) : nullptr);
       });
  Bind(in,
       ":collision_rectangle(x1:number, y1:number, x2:number, y2:number, obj:number, prec:bool, notme:bool)",
       [](NativeCall& call, double x1, double y1, double x2, double y2, KindId kind, bool precise,
          bool notMe) {
         return CollisionRectangle(x1, y1, x2, y2, kind, precise, notMe ? &modapi::SelfOf(call) : nullptr);
       });
  Bind(in, ":collision_circle(x1:number, y1:number, rad:number, obj:number, prec:bool, notme:bool)",
       [](NativeCall& call, double x, double y, double r, KindId kind, bool precise, bool notMe) {
         return CollisionCircle(x, y, r, kind, precise, notMe ? &modapi::SelfOf(call) : nullptr);
       });
  Bind(in,
       ":collision_ellipse(x1:number, y1:number, x2:number, y2:number, obj:number, prec:bool, notme:bool)",
       [](NativeCall& call, double x1, double y1, double x2, double y2, KindId kind, bool precise,
          bool notMe) {
         return CollisionEllipse(x1, y1, x2, y2, kind, precise, notMe ? &modapi::SelfOf(call) : nullptr);
       });
  Bind(in, ":collision_line(x1:number, y1:number, x2:number, y2:number, obj:number, prec:bool, notme:bool)",
       [](NativeCall& call, double x1, double y1, double x2, double y2, KindId kind, bool precise,
          bool notMe) {
         return CollisionLine(x1, y1, x2, y2, kind, precise, notMe ? &modapi::SelfOf(call) : nullptr);
       });
  // The list forms fill the mod's list and give nothing: the mod reads its list.
  Bind(in,
       "collision_point_list(x:number, y:number, obj:number, prec:bool, notme:bool, list:any, ordered:bool)",
       [](NativeCall& call, double x, double y, KindId kind, bool precise, bool notMe, Value, bool ordered) {
         // Five arguments come before the list here, as a point has two coordinates, and six in
         // the circle form below, which adds the radius. Unlike the single forms above, these
         // leave out the instance that started the mod call.
         const std::int64_t list = ListOf(call, 5);
         std::vector<Instance*> found;
         if (list >= 0)
           CollisionPointList(x, y, kind, precise, notMe ? Caller(call) : nullptr, found, ordered);
         AddToList(call, list, found);
       });
  Bind(in,
       "collision_rectangle_list(x1:number, y1:number, x2:number, y2:number, obj:number, prec:bool, "
       "notme:bool, list:any, ordered:bool)",
       TwoPointCollisionList<&CollisionRectangleList>());
  Bind(in,
       "collision_circle_list(x1:number, y1:number, radius:number, obj:number, prec:bool, notme:bool, "
       "list:any, ordered:bool)",
       [](NativeCall& call, double x, double y, double r, KindId kind, bool precise, bool notMe, Value,
          bool ordered) {
         const std::int64_t list = ListOf(call, 6);
         std::vector<Instance*> found;
         if (list >= 0)
           CollisionCircleList(x, y, r, kind, precise, notMe ? Caller(call) : nullptr, found, ordered);
         AddToList(call, list, found);
       });
  Bind(in,
       "collision_ellipse_list(x1:number, y1:number, x2:number, y2:number, obj:number, prec:bool, "
       "notme:bool, list:any, ordered:bool)",
       TwoPointCollisionList<&CollisionEllipseList>());
  Bind(in,
       "collision_line_list(x1:number, y1:number, x2:number, y2:number, obj:number, prec:bool, notme:bool, "
       "list:any, ordered:bool)",
       TwoPointCollisionList<&CollisionLineList>());
  Bind(in, ":distance_to_point(x:number, y:number)",
       [](NativeCall& call, double x, double y) { return DistanceToPoint(modapi::SelfOf(call), x, y); });
  Bind(in, ":distance_to_object(obj:number)", [](NativeCall& call, double obj) {
    Instance& self = modapi::SelfOf(call);
    Instance* other = modapi::LiveInstance(obj);
    // When the number is no live instance it is read as a kind, and the nearest instance to this
    // one's own x and y stands for it.
    if (!other) other = InstanceNearest(self.x, self.y, modapi::FilterOf(obj));
    // With nothing to measure to, the mod gets this large fixed distance, so a test such as
    // "closer than 100" comes out false without a special case.
    return other ? DistanceToInstance(self, *other) : 1000000.0;
  });

  // --- Movement, as the mod code's own instance ---
  Bind(in, ":place_snapped(hsnap:number, vsnap:number)",
       [](NativeCall& call, double h, double v) { return PlaceSnapped(modapi::SelfOf(call), h, v); });
  Bind(in, ":move_snap(hsnap:number, vsnap:number)",
       [](NativeCall& call, double h, double v) { MoveSnap(modapi::SelfOf(call), h, v); });
  Bind(in, ":move_random(hsnap:number, vsnap:number)",
       [](NativeCall& call, double h, double v) { MoveRandom(modapi::SelfOf(call), h, v); });
  Bind(in, ":move_towards_point(x:number, y:number, sp:number)",
       [](NativeCall& call, double x, double y, double speed) {
         MoveTowardsPoint(modapi::SelfOf(call), x, y, speed);
       });
  Bind(in, ":move_contact_solid(dir:number, maxdist:number)",
       [](NativeCall& call, double d, double m) { MoveContactSolid(modapi::SelfOf(call), d, m); });
  Bind(in, ":move_contact_all(dir:number, maxdist:number)",
       [](NativeCall& call, double d, double m) { MoveContactAll(modapi::SelfOf(call), d, m); });
  Bind(in, ":move_outside_solid(dir:number, maxdist:number)",
       [](NativeCall& call, double d, double m) { MoveOutsideSolid(modapi::SelfOf(call), d, m); });
  Bind(in, ":move_outside_all(dir:number, maxdist:number)",
       [](NativeCall& call, double d, double m) { MoveOutsideAll(modapi::SelfOf(call), d, m); });
  Bind(in, ":move_bounce_solid(advanced:bool)",
       [](NativeCall& call, bool) { MoveBounceSolid(modapi::SelfOf(call)); });
  Bind(in, ":move_bounce_all(advanced:bool)",
       [](NativeCall& call, bool) { MoveBounceAll(modapi::SelfOf(call)); });
  Bind(in, ":move_wrap(hor:bool, vert:bool, margin:number)",
       [](NativeCall& call, bool h, bool v, double m) { MoveWrap(modapi::SelfOf(call), h, v, m); });

  // --- Objects, rooms and assets ---
  Bind(in, "asset_get_index(name:string)", [](NativeCall& call, std::string name) -> double {
    // The interpreter's assets come before the game's objects, so a name known to both gives the
    // asset's index. A name known to neither gives -1.
    if (const auto index = call.interpreter.AssetIndex(name)) return *index;
    if (const KindId kind = FindKind(name)) return kind.index;
    return -1;
  });
  Bind(in, "object_exists(obj:number)", [](double obj) {
    // Valid numbers are the whole ones from 0 up to one less than the number of kinds: with 10
    // kinds, 9 exists, while 10, -1 and 2.5 do not.
    return obj >= 0 && obj < static_cast<double>(Kinds().size()) && obj == std::floor(obj);
  });
  Bind(in, "object_get_name(obj:number)",
       [](KindId k) { return k ? GetKind(k).name : std::string("<all>"); });
  Bind(in, "object_get_sprite(obj:number)", [](KindId k) { return k ? GetKind(k).sprite.index : -1; });
  Bind(in, "object_get_mask(obj:number)", [](KindId k) { return k ? GetKind(k).mask.index : -1; });
  Bind(in, "object_get_parent(obj:number)", [](KindId k) { return k ? GetKind(k).parent.index : -1; });
  Bind(in, "object_get_solid(obj:number)", [](KindId k) { return k && GetKind(k).solid; });
  Bind(in, "object_get_visible(obj:number)", [](KindId k) { return k && GetKind(k).visible; });
  Bind(in, "object_get_persistent(obj:number)", [](KindId k) { return k && GetKind(k).persistent; });
  // No kind of the game uses the physics world.
  Bind(in, "object_get_physics(obj:number)", [](KindId) { return false; });
  Bind(in, "object_is_ancestor(obj:number, par:number)",
       [](KindId k, KindId parent) { return k && parent && k != parent && IsKindOrChild(k, parent); });
  Bind(in, "room_get_name(room:number)", [](double room) -> std::string {
    // Wholeness and range are tested before the cast, so Get is only asked for an index below the
    // count. Failing numbers, and rooms without data, both end in the fixed name below.
    const RoomData* data = room >= 0 && room == std::floor(room) && room < TheRooms().Count()
                               ? TheRooms().Get(static_cast<int>(room))
                               : nullptr;
    return data ? data->name : std::string("<undefined>");
  });
}
