// The game's linear congruential generator.
#include "pelune/random.h"

#include "platform/core/clock.h"

namespace pelune {

std::uint32_t RandSeed = 0;

void Randomize() { RandSeed = win::GetTickCount(); }

std::int32_t Random(std::int32_t range) {
  // The state steps before the range check, so even Random(0) advances the sequence.
  RandSeed = RandSeed * 134775813u + 1u;
  if (range < 1) return 0;
  // The state's share of 2^32 scales into 0..range-1: a state of 2^31 with range 3 gives 1.
  return static_cast<std::int32_t>((std::uint64_t{RandSeed} * static_cast<std::uint32_t>(range)) >> 32);
}

}  // namespace pelune
