// Input capture file writer.
#include "standin/capture_writer.h"

namespace hako::standin {

std::vector<std::uint8_t> MakeCapture(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& frames) {
  // The buffer is zeroed at full size, so frames not given stay 0 and the result is always 16,000
  // bytes.
  std::vector<std::uint8_t> out(kCaptureBytes, 0);
  for (std::size_t f = 0; f < frames.size() && f < kCaptureFrames; ++f) {
    out[2 * f] = frames[f].first & 0x7F;
    out[2 * f + 1] = frames[f].second & 0x7F;
  }
  return out;
}

std::vector<std::uint8_t> MakeDemoCapture() {
  std::vector<std::pair<std::uint8_t, std::uint8_t>> frames(kCaptureFrames);
  for (std::size_t f = 0; f < kCaptureFrames; ++f) {
    std::uint8_t bits = 0;
    // In each 240 frames the pattern is left for 60, nothing for 60, right for 60, then nothing
    // for 60.
    const std::size_t phase = f % 240;
    if (phase < 60)
      bits |= kInputLeft;
    else if (phase >= 120 && phase < 180)
      bits |= kInputRight;
    // Up and down alternate in 400-frame blocks, each held for 20 of every 80 frames.
    if ((f / 400) % 2 == 0 && phase % 80 < 20) bits |= kInputUp;
    if ((f / 400) % 2 == 1 && phase % 80 < 20) bits |= kInputDown;
    // Button 1 is held for 10 of every 16 frames; button 2 is pressed on frames 700, 2,200, 3,700
    // and so on.
    if (f % 16 < 10) bits |= kInputButton1;
    if (f % 1500 == 700) bits |= kInputButton2;
    frames[f] = {bits, 0};
  }
  return MakeCapture(frames);
}

}  // namespace hako::standin
