#pragma once

#include <array>

#include "engine/base/color.h"
#include "engine/base/math.h"

class GameObject;
class Instance;

// The pink beams of the crystal cave. Emitters, mirrors and the laser cart trace theirs every frame in
// coarse steps; a frozen thing that a beam reaches splits it four ways in fine steps. Whatever a beam
// ends on learns of it through its counters: a mirror or frozen thing is lit for five frames
// (`reflectLaser`), an iced door is warmed for five (`burn`), a frozen small chest thaws a little.

inline constexpr Color kBeamPink{255, 128, 170};
// Frames a beam keeps what it reaches lit or warm.
inline constexpr double kBeamContact = 5;
// A mirror passes light on only once it has stood still this long after a turn.
inline constexpr double kMirrorSettleFrames = 20;

// Who casts a beam decides what it may light.
enum class BeamCaster {
  // A fixed emitter: skips solids over its own origin.
  Emitter,
  // The laser cart: skips solids over its origin and lights only mirrors and iced doors.
  LaserCart,
  // A mirror sending light on, which it does only when settled (`settled` below).
  Mirror,
};

// Traces a beam from the caster's origin along `direction` (degrees) in 10-pixel samples up to the
// room's width, acts on the first solid it meets and returns where the beam ends: on the solid's near
// edge, or at the last sample when nothing stands in the way. `settled` is false for a mirror that
// turned less than 20 frames ago, which lights nothing.
Vec2 TraceBeam(Instance& caster, double direction, BeamCaster kind, bool settled = true);

// The four beams of a frozen thing that a beam lights, at 0, 90, 180 and 270 degrees, a pixel at a time
// up to the room's width. Each stops at the first solid that is neither water nor the thing itself, or
// at a frozen boss key where no solid stands; the end points come back in that order.
std::array<Vec2, 4> SplitBeams(Instance& splitter);

// The beam's thickness, a wave between 0.15 and 0.3 every 2 seconds.
double BeamThickness();
void DrawBeam(double x1, double y1, double x2, double y2, double thickness);

// Whether the instance is a door sealed in ice, which a beam melts.
bool IsIcedDoor(Instance& instance);
