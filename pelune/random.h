// The game's random numbers: one small linear congruential generator, seeded from the tick count.
#pragma once
#include <cstdint>

namespace pelune {

// The generator's state; 0 at program start.
extern std::uint32_t RandSeed;
// Seeds the generator from the tick count.
void Randomize();
// A number 0..range-1 (0 for a range below 1).
std::int32_t Random(std::int32_t range);

}  // namespace pelune
