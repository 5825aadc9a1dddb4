// Angles and rotations shared by the games.
#include "gamelib/geometry.h"

#include <cmath>
#include <limits>

namespace {

// Truncates toward zero into 32 bits; values beyond the range (or NaN) saturate instead of
// being undefined.
std::int32_t TruncateToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

}  // namespace

double GetAngle(double x1, double y1, double x2, double y2) { return std::atan2(y2 - y1, x2 - x1); }

std::int32_t GetAngleInt(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // The differences wrap as 32-bit values would.
  auto dx = static_cast<std::int32_t>(static_cast<std::uint32_t>(x2) - static_cast<std::uint32_t>(x1));
  auto dy = static_cast<std::int32_t>(static_cast<std::uint32_t>(y2) - static_cast<std::uint32_t>(y1));
  return TruncateToInt32(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 10000000.0);
}

void RotateVector(double& x, double& y, double angle, double scale) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double ox = x;
  const double oy = y;
  x = (ox * c + oy * s) * scale;
  y = (oy * c - ox * s) * scale;
}

void RotateVectorFixed(std::int32_t& x, std::int32_t& y, std::int32_t angle, std::int32_t scale) {
  const double a = static_cast<double>(angle / 1024);
  const double c = std::cos(a);
  const double s = std::sin(a);
  const double ox = x;
  const double oy = y;
  x = TruncateToInt32((ox * c + oy * s) * scale / 1024.0);
  y = TruncateToInt32((oy * c - ox * s) * scale / 1024.0);
}
