// Unheard MIDI is synthesised with linear interpolation: its voices must die on the same block as
// under the fourth-order interpolation of heard sound, or a tune would end at another time.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/mm/sequencer.h"

namespace {

// The number of sounding voices after each 64-frame block of a run of notes: short notes of a few
// melodic programs, then every drum of the percussion channel eight times, each note under another
// pitch bend (so the sample steps differ), started four blocks apart and released at once.
std::vector<int> VoicesPerBlock(int method) {
  std::vector<int> counts;
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", static_cast<double>(hako::midi::kSampleRate));
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (fluid_synth_sfload(synth, hako::midi::SoundFontPath().c_str(), 1) == FLUID_FAILED) {
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return counts;
  }
  fluid_synth_reverb_on(synth, -1, 0);
  fluid_synth_chorus_on(synth, -1, 0);
  fluid_synth_set_interp_method(synth, -1, method);
  const int programs[] = {0, 12, 24, 33, 47, 56, 73, 115, 119};
  for (int ch = 0; ch < 9; ++ch) fluid_synth_program_change(synth, ch, programs[ch]);
  constexpr int kMelodic = 9 * 4;
  constexpr int kNotes = kMelodic + 47 * 8;
  constexpr int kBlock = 64;
  float left[kBlock], right[kBlock];
  for (int block = 0; block < kNotes * 4 + 4000; ++block) {
    const int note = block / 4;
    if (block % 4 == 0 && note < kNotes) {
      const int ch = note < kMelodic ? note % 9 : 9;
      const int key = note < kMelodic ? 40 + 5 * (note / 9) + ch : 35 + (note - kMelodic) % 47;
      fluid_synth_pitch_bend(synth, ch, (note * 2731 + 5000) % 16384);
      fluid_synth_noteon(synth, ch, key, 100);
      fluid_synth_noteoff(synth, ch, key);
    }
    fluid_synth_write_float(synth, kBlock, left, 0, 1, right, 0, 1);
    counts.push_back(fluid_synth_get_active_voice_count(synth));
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return counts;
}

TEST(SynthInterpolation, VoicesEndOnTheSameBlockUnderLinearAndFourthOrderInterpolation) {
  if (hako::midi::SoundFontPath().empty()) GTEST_SKIP() << "no sound font";
  const std::vector<int> fourth = VoicesPerBlock(FLUID_INTERP_4THORDER);
  const std::vector<int> linear = VoicesPerBlock(FLUID_INTERP_LINEAR);
  ASSERT_FALSE(fourth.empty());
  EXPECT_TRUE(fourth == linear);
  // The run did end many voices along the way.
  int drops = 0;
  for (std::size_t i = 1; i < fourth.size(); ++i) drops += fourth[i] < fourth[i - 1];
  EXPECT_GT(drops, 100);
}

// The same test is what tells the two apart from no interpolation at all, which rounds the sample
// position and so ends sounds on other blocks.
TEST(SynthInterpolation, NoInterpolationWouldEndVoicesOnOtherBlocks) {
  if (hako::midi::SoundFontPath().empty()) GTEST_SKIP() << "no sound font";
  EXPECT_FALSE(VoicesPerBlock(FLUID_INTERP_4THORDER) == VoicesPerBlock(FLUID_INTERP_NONE));
}

}  // namespace
