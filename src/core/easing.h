#pragma once

// Small stateless helpers that hundreds of objects call every frame: values that approach, swing, hop,
// snap and wrap, and the 31 numbered easing curves.

// Moves `value` toward `target` by `step`, never past it.
double Approach(double value, double target, double step);
// Closes `fraction` of the gap, and lands on the target once the gap is under 0.0005.
double SmoothApproach(double value, double target, double fraction);
// Swings between `low` and `high` once a `period` of real seconds; `phase`, in whole periods, puts
// neighbours out of step. `nowSeconds` is the program's real-time clock, so the pace holds when frames drop.
double Wave(double low, double high, double period, double phase, double nowSeconds);
// A curve from 0 to 1 through `b` at x = 0.5.
double Bias(double b, double x);
// From `a` at t = 0 over `b` at t = 0.5 to `c` at t = 1: with a = c = 0 a hop of height b.
double Arc(double a, double b, double c, double t, double k);
// The multiple of `n` nearest to `value`.
double RoundN(double value, double n);
// Into [lower, upper) of the two bounds, given in either order: menu cursors cycle with it.
double Wrap(double value, double bound1, double bound2);

struct Vector {
  double x = 0;
  double y = 0;
};
// Length 1 in the direction of (x, y); the zero vector gives (1, 0).
Vector Normalize(double x, double y);
Vector ClampMagnitude(double x, double y, double max);

// Curves 0 to 30; `progress` at or below 0 gives exactly 0 and at or above 1 exactly 1, for every curve.
enum class Ease {
  Linear,
  SineIn,
  SineOut,
  SineInOut,
  QuadIn,
  QuadOut,
  QuadInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  QuartIn,
  QuartOut,
  QuartInOut,
  QuintIn,
  QuintOut,
  QuintInOut,
  ExpoIn,
  ExpoOut,
  ExpoInOut,
  CircIn,
  CircOut,
  CircInOut,
  BackIn,
  BackOut,
  BackInOut,
  ElasticIn,
  ElasticOut,
  ElasticInOut,
  BounceIn,
  BounceOut,
  BounceInOut,
};
double Easing(double progress, Ease curve);
double EasingBounce(double t);

// From `start` toward `end` along `curve` as `elapsed` runs to `duration`. With the player's bouncy
// animations off the end comes at once, unless `force` asks to animate anyway.
double EaseBetweenValues(double start, double end, double elapsed, double duration, Ease curve,
                         bool force = false);
// The elastic-out curve without its end clamps: it starts at `start`, wobbles past `end` and settles.
double ElasticEaseOutShortcut(double start, double end, double elapsed, double duration);
