#pragma once

#include <vector>

#include "engine/runtime/instance.h"
#include "engine/runtime/kind.h"

// Collision questions about the room, answered through the spatial grid so that each costs what it
// touches rather than what exists. Every query takes a kind filter (the kind or any of its descendants;
// kAnyKind for all), passes over deactivated instances and instances without a mask, and gives results
// in creation order unless a list is asked for `ordered`, which sorts it by distance.
//
// "Place" queries put the caller's own mask at another position; "position" queries and the collision
// shapes test the room itself. Without `precise` a shape is tested against bounding boxes only.

// --- The caller's mask at (x, y) ------------------------------------------------------------------

bool PlaceMeeting(const Instance& self, double x, double y, KindId filter);
// No solid instance there.
bool PlaceFree(const Instance& self, double x, double y);
// No instance of the filter there.
bool PlaceEmpty(const Instance& self, double x, double y, KindId filter = kAnyKind);
Instance* InstancePlace(const Instance& self, double x, double y, KindId filter);
int InstancePlaceList(const Instance& self, double x, double y, KindId filter, std::vector<Instance*>& out,
                      bool ordered = false);

// --- A point of the room --------------------------------------------------------------------------

// The instance's position lies beyond an edge of the room.
bool OutsideRoom(const Instance& self);
bool PositionEmpty(double x, double y, KindId filter = kAnyKind);
Instance* InstancePosition(double x, double y, KindId filter);
int InstancePositionList(double x, double y, KindId filter, std::vector<Instance*>& out,
                         bool ordered = false);

// --- Shapes, leaving out `notMe` -------------------------------------------------------------------

Instance* CollisionPoint(double x, double y, KindId filter, bool precise, const Instance* notMe);
Instance* CollisionRectangle(double x1, double y1, double x2, double y2, KindId filter, bool precise,
                             const Instance* notMe);
Instance* CollisionCircle(double x, double y, double radius, KindId filter, bool precise,
                          const Instance* notMe);
Instance* CollisionEllipse(double x1, double y1, double x2, double y2, KindId filter, bool precise,
                           const Instance* notMe);
Instance* CollisionLine(double x1, double y1, double x2, double y2, KindId filter, bool precise,
                        const Instance* notMe);

// The same into a list; each returns how many it added.
int CollisionPointList(double x, double y, KindId filter, bool precise, const Instance* notMe,
                       std::vector<Instance*>& out, bool ordered = false);
int CollisionRectangleList(double x1, double y1, double x2, double y2, KindId filter, bool precise,
                           const Instance* notMe, std::vector<Instance*>& out, bool ordered = false);
int CollisionCircleList(double x, double y, double radius, KindId filter, bool precise, const Instance* notMe,
                        std::vector<Instance*>& out, bool ordered = false);
int CollisionEllipseList(double x1, double y1, double x2, double y2, KindId filter, bool precise,
                         const Instance* notMe, std::vector<Instance*>& out, bool ordered = false);
int CollisionLineList(double x1, double y1, double x2, double y2, KindId filter, bool precise,
                      const Instance* notMe, std::vector<Instance*>& out, bool ordered = false);

// Destroys every instance whose mask holds the point, each with its destroy event.
void DestroyAtPosition(double x, double y);

// --- Distances --------------------------------------------------------------------------------------

// From the point to the instance's origin; ties go to the earlier instance. Instances without a mask
// count here.
Instance* InstanceNearest(double x, double y, KindId filter);
Instance* InstanceFurthest(double x, double y, KindId filter);
// From the instance's box to the point, 0 inside it.
double DistanceToPoint(const Instance& self, double x, double y);
// Between the two boxes' nearest pixels, 0 when they overlap.
double DistanceToInstance(const Instance& self, const Instance& other);

// --- Movement helpers -------------------------------------------------------------------------------

// Steps toward `direction` a pixel at a time, at most `maxDistance` (<= 0: up to 1000), stopping just
// before touching a solid instance, or any instance for the All form.
void MoveContactSolid(Instance& self, double direction, double maxDistance);
void MoveContactAll(Instance& self, double direction, double maxDistance);
// Steps toward `direction` until no longer touching.
void MoveOutsideSolid(Instance& self, double direction, double maxDistance);
void MoveOutsideAll(Instance& self, double direction, double maxDistance);
// Reverses the parts of the velocity that would run into a solid (or any) instance.
void MoveBounceSolid(Instance& self);
void MoveBounceAll(Instance& self);
// Sets the motion toward a point at a speed.
void MoveTowardsPoint(Instance& self, double x, double y, double speed);
// Rounds the position to the grid.
void MoveSnap(Instance& self, double hsnap, double vsnap);
bool PlaceSnapped(const Instance& self, double hsnap, double vsnap);
// A free place on the grid within the room, drawn from the engine's random source; stays put after 100
// tries without one.
void MoveRandom(Instance& self, double hsnap, double vsnap);
// Off one side of the room, back in at the other, `margin` pixels beyond the edge.
void MoveWrap(Instance& self, bool horizontal, bool vertical, double margin);
