#include "engine/base/math.h"

namespace {

// cos(90 degrees) is not quite 0, and code that steps by the sign of a velocity would see the rest.
double SnapToWhole(double value) {
  const double whole = std::nearbyint(value);
  return std::abs(value - whole) < 1e-9 ? whole + 0.0 : value;
}

}  // namespace

double WrapAngle(double degrees) {
  const double rest = std::fmod(degrees, 360);
  return rest < 0 ? std::fmod(rest + 360, 360) : rest + 0.0;
}

double AngleDifference(double to, double from) { return WrapAngle(to - from + 180) - 180; }

double PointDirection(double x1, double y1, double x2, double y2) {
  return WrapAngle(SnapToWhole(Degrees(std::atan2(y1 - y2, x2 - x1))));
}

double PointDistance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double LengthDirX(double length, double direction) {
  return SnapToWhole(length * std::cos(Radians(direction)));
}

double LengthDirY(double length, double direction) {
  return SnapToWhole(-length * std::sin(Radians(direction)));
}
