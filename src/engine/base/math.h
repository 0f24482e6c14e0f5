#pragma once

#include <cmath>
#include <cstdint>

// Arithmetic as the game's rules mean it. Reals are doubles, y grows downward, and angles are degrees
// counterclockwise from the right.

struct Vec2 {
  double x = 0;
  double y = 0;

  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, double factor) { return {a.x * factor, a.y * factor}; }
  friend constexpr bool operator==(Vec2, Vec2) = default;
};

// A rectangle of whole pixels; all four edges belong to it.
struct Box {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  constexpr bool Empty() const { return right < left || bottom < top; }
  constexpr int Width() const { return right - left + 1; }
  constexpr int Height() const { return bottom - top + 1; }
  constexpr bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  constexpr bool Overlaps(const Box& other) const {
    return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
  }
  friend constexpr bool operator==(const Box&, const Box&) = default;
};

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kEpsilon = 1e-5;

constexpr bool NearlyEqual(double a, double b) { return a - b <= kEpsilon && b - a <= kEpsilon; }

// Real to integer, defined for every input: NaN gives 0 and the rest saturates. Use these, never a cast.
constexpr int ToInt(double value) {
  if (value != value) return 0;
  if (value >= INT32_MAX) return INT32_MAX;
  if (value <= INT32_MIN) return INT32_MIN;
  return static_cast<int>(value);
}
constexpr std::int64_t ToInt64(double value) {
  if (value != value) return 0;
  if (value >= 0x1p63) return INT64_MAX;
  if (value <= -0x1p63) return INT64_MIN;
  return static_cast<std::int64_t>(value);
}
inline int Floor(double value) { return ToInt(std::floor(value)); }
inline int Ceil(double value) { return ToInt(std::ceil(value)); }
// Halves round to even.
inline int Round(double value) { return ToInt(std::nearbyint(value)); }
inline double Frac(double value) { return value - std::trunc(value); }

constexpr int Sign(double value) { return (value > 0) - (value < 0); }
constexpr double Min(double a, double b) { return b < a ? b : a; }
constexpr double Max(double a, double b) { return a < b ? b : a; }
// Unlike std::clamp this takes mixed types, and the lower bound wins when the bounds cross.
constexpr double Clamp(double value, double low, double high) { return Max(low, Min(value, high)); }
constexpr double Lerp(double from, double to, double amount) { return from + (to - from) * amount; }

constexpr double Radians(double degrees) { return degrees * kPi / 180; }
constexpr double Degrees(double radians) { return radians * 180 / kPi; }

// The same angle from 0 up to 360.
double WrapAngle(double degrees);
// The turn from `from` to `to` by the short way, -180 up to 180.
double AngleDifference(double to, double from);
double PointDirection(double x1, double y1, double x2, double y2);
double PointDistance(double x1, double y1, double x2, double y2);
// The parts of a step of `length` toward `direction`; exact along the four axes.
double LengthDirX(double length, double direction);
double LengthDirY(double length, double direction);

constexpr bool PointInRectangle(double x, double y, double left, double top, double right, double bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}
inline bool PointInCircle(double x, double y, double centreX, double centreY, double radius) {
  return PointDistance(x, y, centreX, centreY) <= radius;
}
