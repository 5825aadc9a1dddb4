// WAVE, stream-tune, MIDI and capture writers: the byte layouts the readers rely on.
#include <gtest/gtest.h>

#include <cstring>

#include "standin/capture_writer.h"
#include "standin/midi_writer.h"
#include "standin/wave_writer.h"

namespace {

using hako::standin::WaveSpec;

// Little-endian 32-bit read; the top byte is widened before its shift by 24, so values of 0x80 and
// up land in bit 31.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::string Id(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

// The RIFF header is 12 bytes, the fmt chunk 8 + 18 ends at 38, the fact chunk 8 + 4 ends at 50,
// and the data header takes 8, so samples start at 58. A 16-bit stereo frame is 4 bytes, which
// gives 88200 bytes per second and 1000 / 4 = 250 frames.
TEST(WaveWriter, StreamTuneSamplesStartAtByte58AfterFmtAndFact) {
  const WaveSpec spec{22050, 16, 2};
  std::vector<std::uint8_t> samples(1000);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 7);
  const auto tune = hako::standin::MakeStreamTune(spec, samples);
  ASSERT_EQ(tune.size(), 58u + 1000u);
  EXPECT_EQ(Id(tune, 0), "RIFF");
  EXPECT_EQ(U32(tune, 4), tune.size() - 8);
  EXPECT_EQ(Id(tune, 12), "fmt ");
  EXPECT_EQ(U32(tune, 16), 18u);
  EXPECT_EQ(U32(tune, 28), 22050u * 4);  // average bytes per second
  EXPECT_EQ(Id(tune, 38), "fact");
  EXPECT_EQ(U32(tune, 46), 250u);  // frames
  EXPECT_EQ(Id(tune, 50), "data");
  EXPECT_EQ(U32(tune, 54), 1000u);
  EXPECT_EQ(0,
            std::memcmp(tune.data() + hako::standin::kStreamTuneDataOffset, samples.data(), samples.size()));
}

// 1102 is a tenth of 11025, rounded down. With the 16-byte fmt chunk the samples start at 44;
// three data bytes get one pad byte, and the RIFF size counts it.
TEST(WaveWriter, PlainWavePadsOddDataAndTonesHaveTheirLength) {
  const WaveSpec spec{11025, 8, 1};
  const auto tone = hako::standin::MakeTone(spec, 440, 100, 20000);
  EXPECT_EQ(tone.size(), 1102u);
  EXPECT_EQ(tone.front(), 128);  // fades in from silence
  const auto odd = hako::standin::MakeWave(spec, std::vector<std::uint8_t>(3, 0x80));
  EXPECT_EQ(U32(odd, 16), 16u);
  EXPECT_EQ(Id(odd, 36), "data");
  EXPECT_EQ(U32(odd, 40), 3u);
  EXPECT_EQ(odd.size(), 44u + 4u);  // with its pad byte
  EXPECT_EQ(U32(odd, 4), odd.size() - 8);
}

// The division 480 is 0x01E0. Delta 200 encodes as 0x81 0x48 (128 + 72) and 16384 as 0x81 0x80
// 0x00. The track length 15 is 4 + 5 + 6 event bytes.
TEST(MidiWriter, HeaderTracksAndVariableLengthDeltas) {
  hako::standin::MidiTrack t;
  t.NoteOn(0, 2, 60, 100).NoteOff(200, 2, 60).End(0x4000);
  const auto smf = hako::standin::MakeSmf(0, 480, {t});
  // clang-format off
  const std::vector<std::uint8_t> expected = {
      'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,
      'M', 'T', 'r', 'k', 0, 0, 0, 15,
      0x00, 0x92, 60, 100,                // note on at 0
      0x81, 0x48, 0x82, 60, 64,           // 200 ticks later, note off
      0x81, 0x80, 0x00, 0xFF, 0x2F, 0x00  // 16384 ticks later, end of track
  };
  // clang-format on
  EXPECT_EQ(smf, expected);
}

// Each frame is two bytes, so frames past 8000 are dropped and bit 0x80 of each first byte is
// cleared. The demo must set one of the two low bits of some frame's first byte.
TEST(CaptureWriter, SixteenThousandBytesWithExtraFramesDropped) {
  std::vector<std::pair<std::uint8_t, std::uint8_t>> frames(9000, {0xFF, 0x12});
  frames[7999] = {0x01, 0x02};
  const auto cap = hako::standin::MakeCapture(frames);
  ASSERT_EQ(cap.size(), hako::standin::kCaptureBytes);
  EXPECT_EQ(cap[0], 0x7F);  // bit 0x80 is never set
  EXPECT_EQ(cap[1], 0x12);
  EXPECT_EQ(cap[2 * 7999], 0x01);
  EXPECT_EQ(cap[2 * 7999 + 1], 0x02);
  const auto demo = hako::standin::MakeDemoCapture();
  ASSERT_EQ(demo.size(), hako::standin::kCaptureBytes);
  bool moves = false;
  for (std::size_t f = 0; f < 8000; ++f) moves |= (demo[2 * f] & 0x03) != 0;
  EXPECT_TRUE(moves);
}

}  // namespace
