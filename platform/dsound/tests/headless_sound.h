// Start and end of a headless sound test: the headless backend with no capture file, a fresh
// virtual clock and an empty mixer.
#pragma once
#include <cstdlib>

#include "platform/core/clock.h"
#include "platform/core/env.h"
#include "platform/dsound/device.h"

namespace hako::testing {

inline void StartHeadlessSound() {
  ::setenv("HAKO_BACKEND", "headless", 1);
  ::unsetenv("HAKO_AUDIO_OUT");
  env::ResetForTests();
  clock::ResetForTests();
  audio::ResetForTests();
}

inline void EndHeadlessSound() {
  audio::ResetForTests();
  clock::ResetForTests();
}

}  // namespace hako::testing
