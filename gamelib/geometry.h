// Angles and rotations shared by the games: direction between two points and vector rotation,
// in floating point and in fixed point (1/1024 units).
#pragma once
#include <cstdint>

// Direction from point 1 to point 2 in radians (-pi..pi); 0 points right, pi/2 down the screen.
double GetAngle(double x1, double y1, double x2, double y2);
// The same angle from integer points, in units of 1/10,000,000 radian, truncated toward zero.
std::int32_t GetAngleInt(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// Turns (x, y) by angle radians and scales it: x' = (x c + y s) scale, y' = (y c - x s) scale.
void RotateVector(double& x, double& y, double angle, double scale);
// The fixed-point form: angle and scale in 1/1024 units; the angle is taken in whole radians
// (angle / 1024, truncated), results are truncated toward zero.
void RotateVectorFixed(std::int32_t& x, std::int32_t& y, std::int32_t angle, std::int32_t scale);
