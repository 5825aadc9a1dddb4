// The values of pi the games' trajectories are computed with, each defined once.
// qormgame, zelkou and vntr2's enemies wrote pi to ten decimals in their own code; vntr2's bullets,
// weapons and backgrounds used the full double. Replays depend on the exact value, so every file names
// the one its game used. (pelune computes in long double with a pi of its own, in pelune/bullet_patterns.h.)
#pragma once
#include <numbers>

namespace gamelib {

inline constexpr double kPiTenDecimals = 3.1415926535;
inline constexpr double kPiFull = std::numbers::pi;

}  // namespace gamelib
