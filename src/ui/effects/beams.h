#pragma once

#include <vector>

#include "engine/base/asset_ids.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/runtime/ref.h"

class Instance;

// Line-shaped effects, redrawn from scratch every frame with fresh jitter: the beams of droids, mining
// rods, mirrors and laser puzzles, the jagged bolts of zaps, storms and the thunder rod, and the dotted
// aiming line of the bow. Called from draw events.

struct LaserShot {
  double x = 0;
  double y = 0;
  double alpha = 1;
  // Degrees.
  double direction = 0;
  Color color = colors::kWhite;
  double damage = 0;
  // The beam ends at the last whole pixel below this distance.
  double maxLength = 0;
  Ref<Instance> target;
  bool noHit = false;
};

// A droid's or mining rod's beam. A droid passes its once-a-shot flag `laserHit`: while it is false and
// the beam crosses a living target, the target is struck once, loses the damage (twice that once Lasers
// is learned) and smokes, and the flag is set until the droid ends its shot. Without a flag the beam is
// only drawn.
void DrawLaser(const LaserShot& shot, bool* laserHit);
// The puff of smoke where a droid's or mining rod's beam strikes: 15 to 30 wisps, white and ice-blue,
// just in front of `depth`.
void LaserSmoke(double x, double y, double depth);

// A beam between two points for the player's and enemies' lasers, emitters, mirrors and carts; a
// `thickness` drawn anew each frame makes it flicker.
void DrawLaserSimpler(double x1, double y1, double x2, double y2, Color color, double thickness);

// A bolt of jagged segments from (x1, y1) to within 7 pixels of (x2, y2); `branches` lets side bolts
// fork off it. The weather's bolt is drawn thicker. With branches and `targetSet` a bright spot marks the
// end. A flash that lights up the dark is left where the bolt lands, unless one already covers it.
void DrawLightning(const Instance& caller, double x1, double y1, double x2, double y2, bool branches,
                   Color color, bool targetSet = false);

// A row of sprites from one point to another, about 8 pixels apart and one at each end, with the caller's
// frame, scale and opacity (a little brighter).
void DrawChain(const Instance& caller, double x1, double y1, double x2, double y2, SpriteId sprite);
// Where DrawChain puts its links.
std::vector<Vec2> ChainLinks(double x1, double y1, double x2, double y2);
