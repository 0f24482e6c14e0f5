/*
 * Works out eased, swinging, snapped and wrapped numbers from the arguments alone, keeping nothing
 * between calls. Easing settles progress outside 0 to 1 first, so its formulas only deal with
 * values strictly between. EaseBetweenValues scales that result to a range, while
 * ElasticEaseOutShortcut calls the elastic formula directly and so skips the clamps. Those two
 * also read the player's bouncyAnimations option.
 */
#include "core/easing.h"

#include <cmath>

#include "core/game_options.h"
#include "engine/base/math.h"

namespace {

// Sets the overshoot: BackIn dips to about -0.1 near t = 0.42, and BackOut peaks at about 1.1.
constexpr double kBackAmount = 1.70158;
constexpr double kElasticPeriod = 0.3;

// The quarter-period shift makes the sine -1 at t = 0, so the curve starts at exactly 0. At t = 1
// it is still about 1.0005, not 1.
double ElasticOut(double t) {
  return std::pow(2, -10 * t) * std::sin((t - kElasticPeriod / 4) * 2 * kPi / kElasticPeriod) + 1;
}

}  // namespace

// Expects a step of 0 or more. From 3 toward 10 by 4 it gives 7, then 10 rather than 11.
double Approach(double value, double target, double step) {
  return value < target ? Min(value + step, target) : Max(value - step, target);
}

double SmoothApproach(double value, double target, double fraction) {
  // Each call leaves a share of the gap, so without this the value would creep on and hardly ever
  // arrive.
  if (std::abs(target - value) < 0.0005) return target;
  return value + (target - value) * fraction;
}

double Wave(double low, double high, double period, double phase, double nowSeconds) {
  const double amplitude = (high - low) / 2;
  // A period of 0 would divide by zero; the middle of the range is given instead.
  if (period == 0) return low + amplitude;
  return low + amplitude + amplitude * std::sin(2 * kPi * (nowSeconds + period * phase) / period);
}

double Bias(double b, double x) {
  if (b <= 0) return 0;
  const double denominator = (1 / b - 2) * (1 - x) + 1;
  // The denominator is 0 at b = 1, x = 0. Otherwise, b = 0.25 and x = 0.5 give 0.5 / 2 = 0.25.
  return denominator == 0 ? 1 : x / denominator;
}

double Arc(double a, double b, double c, double t, double k) {
  if (t <= 0.5) return a + (b - a) * Bias(k, 2 * t);
  // The bias is mirrored so that a hop falls as it rose: a = c = 0, b = 10, k = 0.75 gives 7.5 at
  // both t = 0.25 and t = 0.75.
  return b + (c - b) * Bias(1 - k, 2 * t - 1);
}

double RoundN(double value, double n) {
  if (n == 0) return value;
  // In the default rounding mode halves go to the even multiple: with n = 2, 5 becomes 4 and 7
  // becomes 8.
  return n * std::nearbyint(value / n);
}

double Wrap(double value, double bound1, double bound2) {
  const double low = Min(bound1, bound2);
  const double width = Max(bound1, bound2) - low;
  if (width == 0) return low;
  // floor, unlike truncation, also brings values below the range back in: between 0 and 5, -1
  // gives 4 and 5 gives 0.
  return value - width * std::floor((value - low) / width);
}

Vector Normalize(double x, double y) {
  const double length = std::hypot(x, y);
  if (length == 0) return {1, 0};
  return {x / length, y / length};
}

Vector ClampMagnitude(double x, double y, double max) {
  const double length = std::hypot(x, y);
  // With max at 0 or more this also catches the zero vector, which would divide by zero below.
  if (length <= max) return {x, y};
  return {x / length * max, y / length * max};
}

// Four parabolas that meet at 1, where the bounces land; the later three dip to 0.75, 0.9375 and
// 0.984375.
double EasingBounce(double t) {
  constexpr double k = 7.5625;
  if (t < 4.0 / 11) return k * t * t;
  if (t < 8.0 / 11) return k * (t - 6.0 / 11) * (t - 6.0 / 11) + 0.75;
  if (t < 10.0 / 11) return k * (t - 9.0 / 11) * (t - 9.0 / 11) + 0.9375;
  return k * (t - 21.0 / 22) * (t - 21.0 / 22) + 0.984375;
}

double Easing(double progress, Ease curve) {
  // The ends are needed because some formulas miss them: ExpoIn would give about 0.001 at 0.
  if (progress <= 0) return 0;
  if (progress >= 1) return 1;
  const double t = progress;
  const double u = 2 * t;
  switch (curve) {
    case Ease::Linear: return t;
    case Ease::SineIn: return 1 - std::cos(kPi * t / 2);
    case Ease::SineOut: return std::sin(kPi * t / 2);
    case Ease::SineInOut: return (1 - std::cos(kPi * t)) / 2;
    case Ease::QuadIn: return t * t;
    case Ease::QuadOut: return -t * (t - 2);
    case Ease::QuadInOut: {
      if (u < 1) return u * u / 2;
      const double v = u - 1;
      return -(v * (v - 2) - 1) / 2;
    }
    case Ease::CubicIn: return t * t * t;
    case Ease::CubicOut: return std::pow(t - 1, 3) + 1;
    case Ease::CubicInOut: return u < 1 ? u * u * u / 2 : (std::pow(u - 2, 3) + 2) / 2;
    case Ease::QuartIn: return std::pow(t, 4);
    // An even power loses the sign of t - 1, so it is subtracted from 1, where the odd powers are
    // added.
    case Ease::QuartOut: return 1 - std::pow(t - 1, 4);
    case Ease::QuartInOut: return u < 1 ? std::pow(u, 4) / 2 : -(std::pow(u - 2, 4) - 2) / 2;
    case Ease::QuintIn: return std::pow(t, 5);
    case Ease::QuintOut: return std::pow(t - 1, 5) + 1;
    case Ease::QuintInOut: return u < 1 ? std::pow(u, 5) / 2 : (std::pow(u - 2, 5) + 2) / 2;
    case Ease::ExpoIn: return std::pow(2, 10 * (t - 1));
    case Ease::ExpoOut: return 1 - std::pow(2, -10 * t);
    case Ease::ExpoInOut: return u < 1 ? std::pow(2, 10 * (u - 1)) / 2 : (2 - std::pow(2, -10 * (u - 1))) / 2;
    case Ease::CircIn: return 1 - std::sqrt(1 - t * t);
    case Ease::CircOut: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::CircInOut:
      return u < 1 ? (1 - std::sqrt(1 - u * u)) / 2 : (std::sqrt(1 - (u - 2) * (u - 2)) + 1) / 2;
    case Ease::BackIn: return t * t * ((kBackAmount + 1) * t - kBackAmount);
    case Ease::BackOut: {
      const double v = t - 1;
      return v * v * ((kBackAmount + 1) * v + kBackAmount) + 1;
    }
    case Ease::BackInOut: {
      // Each half is scaled to half height, so a larger amount is needed to keep the overshoot
      // near 0.1.
      constexpr double s = kBackAmount * 1.525;
      if (u < 1) return u * u * ((s + 1) * u - s) / 2;
      const double v = u - 2;
      return v * v * ((s + 1) * v + s) / 2 + 1;
    }
    case Ease::ElasticIn: {
      const double v = t - 1;
      return -std::pow(2, 10 * v) * std::sin((v - kElasticPeriod / 4) * 2 * kPi / kElasticPeriod);
    }
    case Ease::ElasticOut: return ElasticOut(t);
    case Ease::ElasticInOut: {
      // Runs from -1 to 1; both branches give 0.5 at v = 0, so the halves join.
      const double v = 2 * t - 1;
      const double wave = std::sin((v - kElasticPeriod / 4) * 2 * kPi / kElasticPeriod);
      if (v < 0) return -0.5 * std::pow(2, 10 * v) * wave;
      return 0.5 * std::pow(2, -10 * v) * wave + 1;
    }
    case Ease::BounceIn: return 1 - EasingBounce(1 - t);
    case Ease::BounceOut: return EasingBounce(t);
    case Ease::BounceInOut:
      return t < 0.5 ? (1 - EasingBounce(1 - 2 * t)) / 2 : EasingBounce(2 * t - 1) / 2 + 0.5;
  }
  // Reached only by a number cast to Ease that names no curve; it runs as linear.
  return t;
}

double EaseBetweenValues(double start, double end, double elapsed, double duration, Ease curve, bool force) {
  if (!GameOptions().bouncyAnimations && !force) return end;
  if (duration <= 0) return end;
  return start + (end - start) * Easing(elapsed / duration, curve);
}

double ElasticEaseOutShortcut(double start, double end, double elapsed, double duration) {
  if (!GameOptions().bouncyAnimations || duration <= 0) return end;
  // Past the duration it goes on wobbling ever more faintly; from 0 to 100 it stands at about
  // 100.05 when the time is up.
  return start + (end - start) * ElasticOut(elapsed / duration);
}
