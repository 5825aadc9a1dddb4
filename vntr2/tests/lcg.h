// The game's random generator written out again with a settable state, so that tests can predict
// the draws the game code makes.
#pragma once
#include <cstdint>

namespace vntr2_test {

struct Lcg {
  std::uint32_t state;
  int Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 32767u);
  }
};

}  // namespace vntr2_test
