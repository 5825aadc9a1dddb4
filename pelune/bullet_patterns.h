// The timed bullet patterns of both game modes: when each volley fires, how many bullets, their
// angles and their speeds.
#pragma once
#include <array>
#include <cstdint>

namespace pelune {

inline constexpr long double kPi = 3.141592653589793238462643383279502884L;

enum class AngleRule : std::uint8_t {
  Aimed,        // at the player's centre; with no direction, the angle of the bullet fired before it
  AimedRandom,  // at the player's centre; with no direction, pi / r + 1 with r random 0..179
  Scattered,    // 10 pi / (r + 1) with r random 0..17, one per bullet
  Rotating,     // the spin angle in degrees, which then moves on by 12
};

constexpr int kMaxVolley = 14;

// One row: every shown enemy fires `count` bullets in a frame whose game clock t has
// t > after and t mod period = phase. Bullet k flies at the rule's angle + offset[k] with speed
// speed[k] (+ 0.1 x a random 0..4 with randomSpeed); spreadOrigins starts bullets 1 and 2 from
// (x + 6, y - 8) and (x - 6, y - 8).
struct VolleyRow {
  std::int32_t after;  // -1: from the start
  std::int32_t period;
  std::int32_t phase;
  int count;
  AngleRule rule;
  std::array<long double, kMaxVolley> offset;
  std::array<long double, kMaxVolley> speed;
  bool randomSpeed;
  bool spreadOrigins;
};

// Mode "オリジナル".
inline constexpr VolleyRow kOriginalVolleys[] = {
    {-1, 49, 0, 1, AngleRule::AimedRandom, {}, {2.6L}, true, false},    // O1
    {1800, 29, 0, 1, AngleRule::Aimed, {}, {2.8L}, false, false},       // O2
    {3600, 11, 0, 1, AngleRule::Scattered, {}, {2.54L}, false, false},  // O3
    {5040, 43, 0, 1, AngleRule::Aimed, {}, {2.7L}, false, false},       // O4
    {6720, 9, 5, 1, AngleRule::Scattered, {}, {2.35L}, false, false},   // O5
    {10800, 14, 0, 1, AngleRule::Scattered, {}, {2.6L}, false, false},  // O6
    {14400, 7, 0, 1, AngleRule::Rotating, {}, {2.48L}, false, false},   // O7
};

// Mode "アレンジ".
inline constexpr VolleyRow kArrangeVolleys[] = {
    // A1: three aimed bullets, each slower than the one before.
    {-1, 53, 0, 3, AngleRule::AimedRandom, {}, {2.6L, 2.6L - 1.0L / 7, 2.6L - 2.0L / 7}, false, false},
    // A2: aimed, then 12 degrees either side.
    {1200, 79, 0, 3, AngleRule::Aimed, {0, kPi / 15, -kPi / 15}, {2.19L, 2.19L, 2.19L}, false, false},
    // A3: a fan of seven, the middle slowest.
    {1800,
     167,
     0,
     7,
     AngleRule::Aimed,
     {-kPi / 40, -kPi / 60, -kPi / 120, 0, kPi / 120, kPi / 60, kPi / 40},
     {2.78L, 2.68L, 2.58L, 2.48L, 2.58L, 2.68L, 2.78L},
     false,
     false},
    // A4
    {1800, 19, 0, 1, AngleRule::Scattered, {}, {2.09L}, false, false},
    // A5: two lines of seven, 6 degrees either side of the aim.
    {3000,
     123,
     0,
     14,
     AngleRule::AimedRandom,
     {kPi / 30, kPi / 30, kPi / 30, kPi / 30, kPi / 30, kPi / 30, kPi / 30, -kPi / 30, -kPi / 30, -kPi / 30,
      -kPi / 30, -kPi / 30, -kPi / 30, -kPi / 30},
     {2.53L, 2.53L - 0.1L, 2.53L - 0.1L * 2, 2.53L - 0.1L * 3, 2.53L - 0.1L * 4, 2.53L - 0.1L * 5,
      2.53L - 0.1L * 6, 2.53L, 2.53L - 0.1L, 2.53L - 0.1L * 2, 2.53L - 0.1L * 3, 2.53L - 0.1L * 4,
      2.53L - 0.1L * 5, 2.53L - 0.1L * 6},
     false,
     false},
    // A6: three aimed in parallel, the outer two from beside and above the enemy's centre.
    {4440, 47, 0, 3, AngleRule::Aimed, {}, {2.29L, 2.29L, 2.29L}, false, true},
    // A7, A8, A9
    {6000, 11, 0, 1, AngleRule::Scattered, {}, {2.37L}, false, false},
    {7800, 13, 0, 1, AngleRule::Scattered, {}, {2.89L}, false, false},
    {9600, 7, 0, 1, AngleRule::Rotating, {}, {2.5L}, false, false},
};

}  // namespace pelune
