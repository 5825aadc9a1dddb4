// The mixer's output against a frame-by-frame model of its resampling: every format, the rates
// with a fast path (44,100, 22,050 and 11,025 Hz) and others, looping and one-shot voices, odd
// render sizes and frequency changes that leave the cursor between source frames.
#include "platform/dsound/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using hako::audio::PcmFormat;

// One voice as the model plays it: linear interpolation between a frame and the next, the last
// frame blending toward the first when looping and holding otherwise, the voice ending when its
// cursor passes the end of a one-shot.
struct ModelVoice {
  // The sound's format, used both to find frames in the bytes and to choose 8-bit or 16-bit
  // decoding.
  PcmFormat format;
  std::vector<std::uint8_t> bytes;
  bool looping;
  // Gains are applied as (sample × gain) >> 16, so a gain of 65536 leaves a sample unchanged.
  std::int32_t gl, gr;
  // The cursor is 32.32 fixed point: the high 32 bits are the source frame and the low 32 bits the
  // fraction, so (3 << 32) | 0x80000000 is halfway between frames 3 and 4.
  std::uint64_t position = 0;
  bool ended = false;

  // Any trailing bytes short of a whole frame are not counted.
  std::uint32_t Frames() const { return static_cast<std::uint32_t>(bytes.size() / format.BlockAlign()); }
  std::int32_t Sample(std::uint32_t frame, int channel) const {
    const std::uint8_t* p = bytes.data() + frame * format.BlockAlign() + channel * (format.bits / 8);
    // 8-bit samples are unsigned around 128 and widened to the 16-bit range: byte 0 gives -32768,
    // 128 gives 0 and 255 gives 32512.
    if (format.bits == 8) return (static_cast<std::int32_t>(*p) - 128) * 256;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
  }
  void Mix(std::vector<std::int32_t>& acc, int frames, std::uint32_t frequency) {
    // The source frames advanced per output frame, in the cursor's fixed point: a frequency equal
    // to kDeviceRate gives exactly 1 << 32, and half of it gives 1 << 31.
    const std::uint64_t step = (static_cast<std::uint64_t>(frequency) << 32) / hako::audio::kDeviceRate;
    const std::uint32_t count = Frames();
    const std::uint64_t length = static_cast<std::uint64_t>(count) << 32;
    for (int i = 0; i < frames && !ended; ++i) {
      // The end is tested before sampling. A one-shot that has passed its last frame adds nothing
      // more, so the rest of acc stays as the other voices leave it. A looping voice wraps with a
      // modulo, which stays inside the sound even when one step is longer than it.
      if (position >= length) {
        if (!looping) {
          ended = true;
          break;
        }
        position %= length;
      }
      const std::uint32_t index = static_cast<std::uint32_t>(position >> 32);
      // The top 15 bits of the 32-bit fraction, in 0..32767: a fraction of 0x80000000 gives 16384.
      const std::int32_t frac = static_cast<std::int32_t>((position >> 17) & 0x7FFF);
      for (int c = 0; c < 2; ++c) {
        // A mono source feeds both output channels from its only channel.
        const int channel = format.channels == 2 ? c : 0;
        const std::int32_t s0 = Sample(index, channel);
        // At the last frame, a looping voice blends toward frame 0, and a one-shot uses s0 again,
        // so it holds its last value.
        const std::int32_t s1 =
            index + 1 < count ? Sample(index + 1, channel) : (looping ? Sample(0, channel) : s0);
        // Interpolation, then gain, each with an arithmetic right shift; the mixer must round the
        // same way for the outputs to compare equal.
        acc[2 * i + c] += ((s0 + (((s1 - s0) * frac) >> 15)) * (c == 0 ? gl : gr)) >> 16;
      }
      position += step;
    }
  }
};

struct Case {
  int bits, channels, rate;
  std::uint32_t frames;  // of the sound
  bool looping;
  // When this is non-zero, every voice is switched to this frequency after the first render of 3
  // frames, while its cursor is most likely between frames.
  std::uint32_t changedFrequency;  // after the first render, or 0
};

TEST(Mixer, ResamplingMatchesTheFrameByFrameModelForEveryFormatAndRate) {
  // The 22,051, 8,000 and 32,000 Hz cases have no fast path, and the sounds of 1 and 2 frames hit
  // the last-frame blend on almost every output frame.
  const Case cases[] = {
      {8, 1, 22050, 5000, false, 0},     {8, 1, 22050, 7, true, 0},         {8, 2, 22050, 3000, false, 0},
      {16, 1, 22050, 3000, true, 0},     {16, 2, 22050, 11, true, 0},       {8, 1, 44100, 4000, false, 0},
      {16, 2, 44100, 5, true, 0},        {8, 1, 11025, 900, false, 0},      {16, 1, 11025, 13, true, 0},
      {8, 2, 11025, 600, true, 0},       {8, 1, 8000, 700, false, 0},       {16, 2, 22051, 900, true, 0},
      {8, 1, 22050, 5000, false, 44100}, {16, 1, 22050, 4000, true, 11025}, {8, 2, 44100, 3000, true, 22050},
      {16, 2, 11025, 2000, true, 32000}, {8, 1, 32000, 3000, true, 22050},  {8, 1, 22050, 2, true, 0},
      {16, 1, 44100, 1, true, 0},        {8, 1, 22050, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << "-bit " << c.channels << " ch " << c.rate << " Hz "
                                    << c.frames << " frames " << (c.looping ? "looping" : "one-shot")
                                    << " then " << c.changedFrequency);
    const PcmFormat format{c.rate, c.bits, c.channels};
    auto memory = std::make_shared<std::vector<std::uint8_t>>(c.frames * format.BlockAlign());
    // A fixed linear congruential generator gives each case repeatable bytes, and its seed depends
    // on the frame count. Only the high bits (seed >> 23) are kept, because the low bits of such a
    // generator repeat quickly.
    std::uint32_t seed = 12345u + c.frames;
    for (auto& b : *memory) {
      seed = seed * 1103515245u + 12345u;
      b = static_cast<std::uint8_t>(seed >> 23);
    }
    // The same sound three times, under different gains and from different starting frames.
    hako::audio::Mixer mixer;
    std::vector<std::shared_ptr<hako::audio::Voice>> voices;
    std::vector<ModelVoice> models;
    for (int v = 0; v < 3; ++v) {
      std::int32_t gl, gr;
      // Three different gain pairs, one for each voice.
      hako::audio::GainsFor(-300 * v, (v - 1) * 2000, &gl, &gr);
      auto voice = mixer.NewVoice(format, memory);
      voice->gainLeft = gl;
      voice->gainRight = gr;
      // The voices start at whole frames 0, frames/3 and 2·frames/3. For 7 frames that is frames
      // 0, 2 and 4.
      voice->position = static_cast<std::uint64_t>(v * c.frames / 3) << 32;
      mixer.Play(voice, c.looping);
      voices.push_back(voice);
      // The model takes its own copy of the bytes and the same starting cursor as the mixer's
      // voice.
      models.push_back({format, *memory, c.looping, gl, gr, voice->position});
    }
    std::uint32_t frequency = static_cast<std::uint32_t>(c.rate);
    // The render sizes are irregular, so the voices end and wrap at different points inside a
    // render; 3 comes first so that the frequency change falls early.
    for (int frames : {3, 441, 17, 1000, 1, 2048, 441}) {
      std::vector<std::int16_t> out(2 * frames);
      std::vector<win::HANDLE> fired;
      mixer.RenderCollect(out.data(), frames, &fired);
      std::vector<std::int32_t> acc(2 * frames, 0);
      for (auto& m : models) m.Mix(acc, frames, frequency);
      std::vector<std::int16_t> expected(2 * frames);
      for (int i = 0; i < 2 * frames; ++i)
        expected[i] = static_cast<std::int16_t>(std::clamp(acc[i], -32768, 32767));
      ASSERT_EQ(out, expected) << "in a render of " << frames << " frames";
      if (c.changedFrequency && frames == 3) {
        frequency = c.changedFrequency;
        // The voices' frequency is changed under the mixer's lock, the same lock the render takes.
        std::lock_guard lock(mixer.Lock());
        for (auto& v : voices) v->frequency = frequency;
      }
    }
    for (std::size_t v = 0; v < voices.size(); ++v) {
      // The cursor is compared only for voices still playing, because the model stops advancing an
      // ended one-shot.
      if (!models[v].ended) {
        EXPECT_EQ(voices[v]->position, models[v].position);
      }
      EXPECT_EQ(voices[v]->playing, !models[v].ended);
    }
  }
}

}  // namespace
