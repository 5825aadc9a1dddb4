// RIFF WAVE writers and tone generation for stand-in sounds and tune fixtures.
#include "standin/wave_writer.h"

#include <algorithm>
#include <cmath>

namespace hako::standin {

namespace {

// Writes the PCM format chunk with tag 1; the 18-byte form ends with a zero extra-size word. The
// byte rate is the rate times the block align, so 22050 Hz 16-bit mono gives 22050 * 2 = 44100.
void PutFormat(std::vector<std::uint8_t>& out, const WaveSpec& spec, bool withExtraSize) {
  PutId(out, "fmt ");
  Put32(out, withExtraSize ? 18 : 16);
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(spec.channels));
  Put32(out, static_cast<std::uint32_t>(spec.rate));
  Put32(out, static_cast<std::uint32_t>(spec.rate * spec.BlockAlign()));
  Put16(out, static_cast<std::uint32_t>(spec.BlockAlign()));
  Put16(out, static_cast<std::uint32_t>(spec.bits));
  if (withExtraSize) Put16(out, 0);
}

// The size field counts only the sample bytes. An odd count gets one trailing zero so that
// anything after the chunk starts on an even offset.
void PutData(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& samples) {
  PutId(out, "data");
  Put32(out, static_cast<std::uint32_t>(samples.size()));
  out.insert(out.end(), samples.begin(), samples.end());
  if (samples.size() & 1) out.push_back(0);
}

// Overwrites the zero placeholder written after "RIFF". The size counts everything after the id
// and the size field, hence minus 8.
void PatchRiffSize(std::vector<std::uint8_t>& out) {
  Set32(out, 4, static_cast<std::uint32_t>(out.size() - 8));
}
}  // namespace

std::vector<std::uint8_t> MakeWave(const WaveSpec& spec, const std::vector<std::uint8_t>& samples) {
  std::vector<std::uint8_t> out;
  PutId(out, "RIFF");
  Put32(out, 0);
  PutId(out, "WAVE");
  PutFormat(out, spec, false);
  PutData(out, samples);
  PatchRiffSize(out);
  return out;
}

std::vector<std::uint8_t> MakeStreamTune(const WaveSpec& spec, const std::vector<std::uint8_t>& samples) {
  std::vector<std::uint8_t> out;
  PutId(out, "RIFF");
  Put32(out, 0);
  PutId(out, "WAVE");
  PutFormat(out, spec, true);
  PutId(out, "fact");
  Put32(out, 4);
  // Frame count of the samples; the max keeps the divisor nonzero when bits is below 8. The header
  // is 12 bytes, fmt 26, fact 12 and the data header 8, so the samples start at byte 58.
  Put32(out, static_cast<std::uint32_t>(samples.size() / std::max(spec.BlockAlign(), 1)));
  PutData(out, samples);
  PatchRiffSize(out);
  return out;
}

std::vector<std::uint8_t> MakeTone(const WaveSpec& spec, double hertz, int milliseconds, int amplitude) {
  // Frames are truncated, so 11025 Hz for 150 ms gives 1653. The long long product keeps rate
  // times milliseconds from overflowing int.
  const int frames = static_cast<int>(static_cast<long long>(spec.rate) * milliseconds / 1000);
  const int fade = std::max(1, spec.rate / 200);
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(frames) * spec.BlockAlign());
  constexpr double kTwoPi = 6.283185307179586;
  for (int i = 0; i < frames; ++i) {
    double envelope = 1.0;
    if (i < fade) envelope = static_cast<double>(i) / fade;
    // The fade-out reaches 0 at the last frame. A tone shorter than two fades gets both ramps, and
    // the smaller one wins.
    if (frames - 1 - i < fade) envelope = std::min(envelope, static_cast<double>(frames - 1 - i) / fade);
    const int value =
        static_cast<int>(std::lround(amplitude * envelope * std::sin(kTwoPi * hertz * i / spec.rate)));
    for (int c = 0; c < spec.channels; ++c) {
      if (spec.bits == 8) {
        // 8-bit samples are unsigned around 128, so amplitude 14000 swings at most 54 steps either
        // side.
        out.push_back(static_cast<std::uint8_t>(std::clamp(128 + value / 256, 0, 255)));
      } else {
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(value, -32768, 32767))));
      }
    }
  }
  return out;
}

// 0x80 is the midpoint of unsigned 8-bit samples, and 0 is the midpoint of signed 16-bit ones.
std::vector<std::uint8_t> MakeSilence(const WaveSpec& spec, int frames) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(frames) * spec.BlockAlign(),
                                   spec.bits == 8 ? 0x80 : 0);
}

}  // namespace hako::standin
