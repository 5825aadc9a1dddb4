// Fuzz target: settings files of any bytes give start-up values within the ranges the game relies
// on (level 0..3, lives 0..7, frame period 1..1000 ms, start stage 1..5, round 1 or more).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/testing/fuzz_folder.h"
#include "qormgame/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = hako::testing::Fuzz();
  folder.Write("vantor.ini", data, size);
  const StartupSettings s = ReadStartupSettings();
  if (s.level < 0 || s.level > 3 || s.lives < 0 || s.lives > 7 || s.frameLate < 1 || s.frameLate > 1000 ||
      s.bgMode < -1 || s.bgMode > 1 || (s.controlMode != 0 && s.controlMode != 1))
    std::abort();
  const int stage = ReadStartStage();
  if (stage < 1 || stage > 5 || ReadStartRound() < 1) std::abort();
  ReadDirectSoundOn();
  return 0;
}
