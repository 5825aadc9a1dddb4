// The recorded sound of a headless run: a looping stream tune, a one-shot effect and a MIDI tune
// at their times and lengths, and the same bytes from two runs.
#include <cmath>

#include "gamelib/bgm_player.h"
#include "gamelib/tests/sound_fixture.h"
#include "standin/midi_writer.h"

namespace {

class AudioOutTest : public SoundFixture {
 protected:
  struct Marks {
    std::uint32_t stream = 0, effect = 0, midi = 0, end = 0;
  };
  // Plays the scene and returns when each part started (virtual milliseconds).
  Marks Run(const std::string& outName) {
    setenv("HAKO_AUDIO_OUT", (m_Dir / outName).c_str(), 1);
    ResetAll();
    Write("bgm/format.wav", ConstantTune(8000, 100, 0x80));
    Write("bgm/tune1.wav", ConstantTune(8000, 12000 + 58, 0xA0));  // 1.5 s
    Write("midi/vn2bgm02.mid", hako::standin::MakeStandinTune(2, 4));
    hako::standin::WaveSpec spec{22050, 8, 1};
    Write("effect.wav", hako::standin::MakeWave(spec, std::vector<std::uint8_t>(22050 / 4, 0x40)));  // 250 ms
    Marks m;
    {
      CBgmPlayer bgm(nullptr);
      bgm.SetMode(BGM_STREAM);
      EXPECT_EQ(bgm.LoadStreamTune(1, "bgm\\tune1.wav"), 1);
      CWaveData effect("effect.wav");
      EXPECT_EQ(bgm.CreateBuffer(5, &effect), 1);
      g_MusicVolume = 0;
      g_EffectVolume = 0;
      hako::clock::Advance(100);
      m.stream = hako::clock::Peek();
      EXPECT_EQ(bgm.Play(1, -1), 1);
      hako::clock::Advance(2000);
      m.effect = hako::clock::Peek();
      EXPECT_EQ(static_cast<CSoundPlayer&>(bgm).Play(5, 0), 1);  // the slot, not a tune
      hako::clock::Advance(2000);
      bgm.SetMode(BGM_MIDI);
      m.midi = hako::clock::Peek();
      EXPECT_EQ(bgm.Play(2, -1), 1);
      hako::clock::Advance(2000);
      m.end = hako::clock::Peek();
      bgm.Release();
    }
    ResetAll();  // closes the device and finishes the file
    return m;
  }
  static std::size_t Index(std::uint32_t ms) { return static_cast<std::size_t>(ms) * 44100 / 1000 * 2; }
};

TEST_F(AudioOutTest, LoopingTuneOneShotAndMidiAppearAtTheirTimesAndLengths) {
  const Marks m = Run("run.wav");
  const auto out = ReadAudioOut("run.wav");
  ASSERT_GE(out.size(), Index(m.end));
  for (std::uint32_t ms : {0u, 50u, m.stream - 10}) EXPECT_EQ(out[Index(ms)], 0) << ms;
  // The tune loops seamlessly: its level holds through every refill and every restart.
  int gaps = 0;
  for (std::uint32_t ms = m.stream + 20; ms < m.effect; ++ms) gaps += std::abs(out[Index(ms)] - 8192) > 2;
  EXPECT_EQ(gaps, 0);
  // The effect adds its -16384 for 250 ms.
  std::size_t effectFrames = 0, firstEffect = 0;
  for (std::size_t i = Index(m.effect - 100); i < Index(m.midi - 100); i += 2) {
    if (std::abs(out[i] + 8192) <= 2) {
      if (!effectFrames) firstEffect = i / 2;
      ++effectFrames;
    } else {
      EXPECT_NEAR(out[i], 8192, 2) << i;
    }
  }
  EXPECT_NEAR(static_cast<double>(effectFrames), 11025.0, 2.0);
  EXPECT_NEAR(static_cast<double>(firstEffect), m.effect * 44.1, 441.0);
  // Then the MIDI tune: the stream has stopped and the sequencer is audible.
  double energy = 0;
  for (std::size_t i = Index(m.midi + 100); i < Index(m.end - 100); ++i) energy += std::abs(out[i]);
  EXPECT_GT(energy / static_cast<double>(Index(m.end - 100) - Index(m.midi + 100)), 200.0);
  bool holdsStreamLevel = true;
  for (std::uint32_t ms = m.midi + 100; ms < m.end - 100; ms += 7) holdsStreamLevel &= out[Index(ms)] == 8192;
  EXPECT_FALSE(holdsStreamLevel);
}

TEST_F(AudioOutTest, TwoRunsWriteTheSameBytes) {
  Run("first.wav");
  Run("second.wav");
  auto slurp = [&](const char* name) {
    std::ifstream in(m_Dir / name, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const auto a = slurp("first.wav");
  const auto b = slurp("second.wav");
  ASSERT_GT(a.size(), 44u + 44100u * 4u);
  EXPECT_TRUE(a == b);
}

}  // namespace
