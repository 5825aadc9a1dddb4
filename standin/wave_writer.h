// RIFF WAVE writers: plain sound files and the stream-tune layout whose samples start at byte 58.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "standin/bytes.h"  // WriteBytes for the finished files

namespace hako::standin {

struct WaveSpec {
  int rate = 22050;
  int bits = 8;  // 8 (unsigned) or 16 (signed)
  int channels = 1;
  int BlockAlign() const { return bits / 8 * channels; }
};

// "RIFF" "WAVE", a 16-byte "fmt " chunk, "data" (padded to an even size).
std::vector<std::uint8_t> MakeWave(const WaveSpec& spec, const std::vector<std::uint8_t>& samples);
// "RIFF" "WAVE", an 18-byte "fmt " chunk, a 4-byte "fact" chunk (frame count) and "data": the
// samples start at byte 58.
std::vector<std::uint8_t> MakeStreamTune(const WaveSpec& spec, const std::vector<std::uint8_t>& samples);
constexpr std::size_t kStreamTuneDataOffset = 58;

// Sample bytes of a sine tone (every channel alike) with 5 ms fades at both ends.
std::vector<std::uint8_t> MakeTone(const WaveSpec& spec, double hertz, int milliseconds, int amplitude);
// Sample bytes of silence.
std::vector<std::uint8_t> MakeSilence(const WaveSpec& spec, int frames);

}  // namespace hako::standin
