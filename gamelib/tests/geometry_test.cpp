// Tests of the angle and rotation helpers.
#include "gamelib/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gamelib/pi.h"

namespace {

TEST(GeometryTest, GetAngleFollowsScreenAxes) {
  struct Case {
    double x1, y1, x2, y2, expected;
  } cases[] = {
      {0, 0, 0, 0, 0.0},                           // both differences zero
      {100, 100, 200, 100, 0.0},                   // right
      {100, 100, 100, 200, gamelib::kPiFull / 2},  // down the screen
      {100, 100, 0, 100, gamelib::kPiFull},        // left
      {100, 100, 100, 0, -gamelib::kPiFull / 2},   // up
      {0, 0, -1, -1, -3 * gamelib::kPiFull / 4},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(GetAngle(c.x1, c.y1, c.x2, c.y2), c.expected) << c.x2 << "," << c.y2;
  }
}

TEST(GeometryTest, GetAngleIntTruncatesTenMillionths) {
  EXPECT_EQ(GetAngleInt(0, 0, 1, 1), 7853981);
  EXPECT_EQ(GetAngleInt(0, 0, -1, -1), -23561944);  // truncated toward zero, not floored
  EXPECT_EQ(GetAngleInt(5, 5, 5, 5), 0);
  EXPECT_EQ(GetAngleInt(0, 0, -1, 0), 31415926);
  // Differences wrap as 32-bit integers instead of overflowing.
  EXPECT_EQ(GetAngleInt(INT32_MIN, 0, INT32_MAX, 0), GetAngleInt(0, 0, -1, 0));
}

TEST(GeometryTest, RotateVectorUsesValuesFromBeforeTheCall) {
  double x = 1, y = 0;
  RotateVector(x, y, gamelib::kPiFull / 2, 1);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, -1, 1e-12);

  x = 3, y = 4;
  RotateVector(x, y, 0, 2);
  EXPECT_DOUBLE_EQ(x, 6);
  EXPECT_DOUBLE_EQ(y, 8);

  x = 0, y = 2;
  RotateVector(x, y, gamelib::kPiFull / 2, 1);  // x' = y, y' = -x
  EXPECT_NEAR(x, 2, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
}

TEST(GeometryTest, RotateVectorFixedTakesWholeRadians) {
  struct Case {
    std::int32_t x, y, angle, scale, ex, ey;
  } cases[] = {
      {1024, 0, 1023, 2048, 2048, 0},   // 1023/1024 truncates to 0 radians: only scales
      {1024, 0, -1023, 1024, 1024, 0},  // toward zero for negative angles too
      {0, 0, 5000, 1024, 0, 0},
  };
  for (const auto& c : cases) {
    std::int32_t x = c.x, y = c.y;
    RotateVectorFixed(x, y, c.angle, c.scale);
    EXPECT_EQ(x, c.ex);
    EXPECT_EQ(y, c.ey);
  }
  // One whole radian: (1000 cos 1, -1000 sin 1) truncated toward zero.
  std::int32_t x = 1000, y = 0;
  RotateVectorFixed(x, y, 1024, 1024);
  EXPECT_EQ(x, static_cast<std::int32_t>(1000 * std::cos(1.0)));
  EXPECT_EQ(y, static_cast<std::int32_t>(-1000 * std::sin(1.0)));
  EXPECT_EQ(y, -841);
}

TEST(GeometryTest, RotateVectorFixedSaturatesInsteadOfOverflowing) {
  std::int32_t x = INT32_MAX, y = 0;
  RotateVectorFixed(x, y, 0, INT32_MAX);
  EXPECT_EQ(x, INT32_MAX);
  EXPECT_EQ(y, 0);
}

}  // namespace
