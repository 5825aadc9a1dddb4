// The software mixer: integer resampling with linear interpolation into a 32-bit accumulator.
#include "platform/dsound/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/sync.h"
#include "platform/dsound/dsound.h"

namespace hako::audio {

// Counts whole frames only: a trailing partial frame is ignored, and missing memory or a zero
// block align gives 0.
std::uint32_t Voice::Frames() const {
  const int align = format.BlockAlign();
  return samples && align > 0 ? static_cast<std::uint32_t>(samples->size() / align) : 0;
}

// position is a 32.32 fixed-point frame index. Example: (3 << 32) | 0x80000000 with block align 4
// gives byte 12; the half-frame fraction is dropped.
std::uint32_t Voice::BytePosition() const {
  return static_cast<std::uint32_t>(position >> 32) * static_cast<std::uint32_t>(format.BlockAlign());
}

// Gains are 16.16 fixed point, 65536 meaning unity. Pan only lowers the opposite side: pan +2000
// with volume 0 gives left 65536·10^(-1) ≈ 6554 and right 65536.
void GainsFor(std::int32_t volume, std::int32_t pan, std::int32_t* left, std::int32_t* right) {
  volume = std::clamp(volume, ds::DSBVOLUME_MIN, ds::DSBVOLUME_MAX);
  pan = std::clamp(pan, ds::DSBPAN_LEFT, ds::DSBPAN_RIGHT);
  auto gain = [](int millibels) {
    if (millibels <= ds::DSBVOLUME_MIN) return 0;
    return static_cast<int>(std::lround(65536.0 * std::pow(10.0, millibels / 2000.0)));
  };
  *left = gain(volume - (pan > 0 ? pan : 0));
  *right = gain(volume - (pan < 0 ? -pan : 0));
}

// The rate starts at the format's, and order comes from a counter under the lock, so later voices
// sort after earlier ones when events tie.
std::shared_ptr<Voice> Mixer::NewVoice(const PcmFormat& format, SampleMemory samples) {
  auto voice = std::make_shared<Voice>();
  voice->format = format;
  voice->samples = std::move(samples);
  voice->frequency = static_cast<std::uint32_t>(format.rate);
  std::lock_guard lock(m_Lock);
  voice->order = m_NextOrder++;
  return voice;
}

// On a voice that is already playing this only updates looping; it is never added to the playing
// list twice.
void Mixer::Play(const std::shared_ptr<Voice>& voice, bool looping) {
  std::lock_guard lock(m_Lock);
  voice->looping = looping;
  if (!voice->playing) {
    voice->playing = true;
    m_Playing.push_back(voice);
  }
}

// Returns the voice's stop events for the caller to signal once this lock is released; a voice
// that was not playing yields none.
std::vector<win::HANDLE> Mixer::Stop(const std::shared_ptr<Voice>& voice) {
  std::vector<win::HANDLE> events;
  std::lock_guard lock(m_Lock);
  if (!voice->playing) return events;
  voice->playing = false;
  m_Playing.erase(std::remove(m_Playing.begin(), m_Playing.end(), voice), m_Playing.end());
  for (const auto& n : voice->notifications)
    if (n.offset == kStopOffset) events.push_back(n.event);
  return events;
}

// Ids count up from m_NextSource and are never reused by this counter. Every Mix calls each
// source, Skip included.
int Mixer::AddSource(Source source) {
  std::lock_guard lock(m_Lock);
  m_Sources.emplace_back(m_NextSource, std::move(source));
  return m_NextSource++;
}

void Mixer::RemoveSource(int id) {
  std::lock_guard lock(m_Lock);
  std::erase_if(m_Sources, [id](const auto& s) { return s.first == id; });
}

bool Mixer::HasSource(int id) {
  std::lock_guard lock(m_Lock);
  return std::any_of(m_Sources.begin(), m_Sources.end(), [id](const auto& s) { return s.first == id; });
}

// Stops everything without producing any stop events.
void Mixer::Clear() {
  std::lock_guard lock(m_Lock);
  for (auto& v : m_Playing) v->playing = false;
  m_Playing.clear();
  m_Sources.clear();
}

std::size_t Mixer::PlayingCount() {
  std::lock_guard lock(m_Lock);
  return m_Playing.size();
}

namespace {

// 8-bit samples are unsigned around 128 and are scaled to the 16-bit range: 0x80 gives 0 and 0xFF
// gives 127·256 = 32,512. 16-bit samples are read little-endian and signed.
template <int Bits>
inline std::int32_t SampleAt(const std::uint8_t* p) {
  if constexpr (Bits == 8) {
    return (static_cast<std::int32_t>(*p) - 128) * 256;
  } else {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
  }
}

// Mixes k output frames from frames idx..idx+1 pairs that all lie inside the sample memory.
template <int Bits, int Channels>
void MixSpan(std::int32_t* __restrict acc, const std::uint8_t* __restrict data, std::uint64_t& pos,
             std::uint64_t step, int k, std::int32_t gl, std::int32_t gr) {
  // The interpolation fraction is the top 15 bits of the 32-bit position fraction (bits 17–31), so
  // a half-frame position gives 0x4000. Each output frame reads frame idx+1, which the caller must
  // guarantee exists.
  constexpr int kFrameBytes = Bits / 8 * Channels;
  std::uint64_t p = pos;
  for (int i = 0; i < k; ++i) {
    const std::uint8_t* f = data + (p >> 32) * kFrameBytes;
    const std::int32_t frac = static_cast<std::int32_t>((p >> 17) & 0x7FFF);
    if constexpr (Channels == 1) {
      const std::int32_t s0 = SampleAt<Bits>(f);
      const std::int32_t s = s0 + (((SampleAt<Bits>(f + kFrameBytes) - s0) * frac) >> 15);
      // Gains are 16.16, so the >> 16 undoes them; mono feeds both sides.
      acc[2 * i] += (s * gl) >> 16;
      acc[2 * i + 1] += (s * gr) >> 16;
    } else {
      const std::int32_t l0 = SampleAt<Bits>(f);
      const std::int32_t r0 = SampleAt<Bits>(f + Bits / 8);
      const std::int32_t l = l0 + (((SampleAt<Bits>(f + kFrameBytes) - l0) * frac) >> 15);
      const std::int32_t r = r0 + (((SampleAt<Bits>(f + kFrameBytes + Bits / 8) - r0) * frac) >> 15);
      acc[2 * i] += (l * gl) >> 16;
      acc[2 * i + 1] += (r * gr) >> 16;
    }
    p += step;
  }
  pos = p;
}

// MixSpan for a voice that steps exactly 1/Per of a source frame each output frame (Per = 1, 2 or
// 4: a 44,100, 22,050 or 11,025 Hz voice) and stands on a source frame: the fractions then repeat
// with each source frame, so its Per output frames come from one pass over the source frames, in
// lanes the compiler vectorises. The samples are those MixSpan makes.
template <int Bits, int Channels, int Per>
void MixWholeFrames(std::int32_t* __restrict acc, const std::uint8_t* __restrict data, std::uint64_t& pos,
                    int sourceFrames, std::int32_t gl, std::int32_t gr) {
  constexpr int kFrameBytes = Bits / 8 * Channels;
  // With Per 2 the fractions are 0 and 0x4000, the same values MixSpan derives from positions at
  // whole and half frames, so both paths give identical samples.
  constexpr int kFracStep = 0x8000 / Per;
  const std::uint8_t* f = data + (pos >> 32) * kFrameBytes;
  for (int j = 0; j < sourceFrames; ++j) {
    const std::uint8_t* at = f + j * kFrameBytes;
    std::int32_t* out = acc + 2 * Per * j;
    if constexpr (Channels == 1) {
      const std::int32_t s0 = SampleAt<Bits>(at);
      const std::int32_t d = SampleAt<Bits>(at + kFrameBytes) - s0;
      for (int r = 0; r < Per; ++r) {
        const std::int32_t s = s0 + ((d * (r * kFracStep)) >> 15);
        out[2 * r] += (s * gl) >> 16;
        out[2 * r + 1] += (s * gr) >> 16;
      }
    } else {
      const std::int32_t l0 = SampleAt<Bits>(at);
      const std::int32_t r0 = SampleAt<Bits>(at + Bits / 8);
      const std::int32_t dl = SampleAt<Bits>(at + kFrameBytes) - l0;
      const std::int32_t dr = SampleAt<Bits>(at + kFrameBytes + Bits / 8) - r0;
      for (int r = 0; r < Per; ++r) {
        out[2 * r] += ((l0 + ((dl * (r * kFracStep)) >> 15)) * gl) >> 16;
        out[2 * r + 1] += ((r0 + ((dr * (r * kFracStep)) >> 15)) * gr) >> 16;
      }
    }
  }
  // Each source frame took Per output frames, so the position moves forward by exactly
  // sourceFrames whole frames.
  pos += static_cast<std::uint64_t>(sourceFrames) << 32;
}

// MixSpan through MixWholeFrames where it can: the frames before the voice stands on a source
// frame and those after the last whole source frame go through MixSpan.
template <int Bits, int Channels, int Per>
void MixAlignedSpan(std::int32_t* acc, const std::uint8_t* data, std::uint64_t& pos, int k, std::int32_t gl,
                    std::int32_t gr) {
  constexpr std::uint64_t kStep = (std::uint64_t{1} << 32) / Per;
  // If the fraction is not a multiple of the step, stepping never lands on a whole frame, so the
  // whole span uses MixSpan.
  if ((pos & 0xFFFFFFFFu) % kStep != 0) return MixSpan<Bits, Channels>(acc, data, pos, kStep, k, gl, gr);
  // Output frames until the fraction wraps to zero. Example: Per 4, fraction 0x80000000 gives
  // (2^32 − 2^31)/2^30 = 2 frames; a zero fraction gives 4 % 4 = 0.
  const int lead =
      std::min(k, static_cast<int>(((std::uint64_t{1} << 32) - (pos & 0xFFFFFFFFu)) / kStep) % Per);
  MixSpan<Bits, Channels>(acc, data, pos, kStep, lead, gl, gr);
  const int whole = (k - lead) / Per;
  MixWholeFrames<Bits, Channels, Per>(acc + 2 * lead, data, pos, whole, gl, gr);
  const int done = lead + whole * Per;
  MixSpan<Bits, Channels>(acc + 2 * done, data, pos, kStep, k - done, gl, gr);
}

template <int Bits, int Channels>
void MixAnySpan(std::int32_t* acc, const std::uint8_t* data, std::uint64_t& pos, std::uint64_t step, int k,
                std::int32_t gl, std::int32_t gr) {
  // Only a step of exactly one, one half or one quarter source frame per output frame takes the
  // aligned path; any other rate interpolates frame by frame.
  switch (step) {
    case std::uint64_t{1} << 32:
      return MixAlignedSpan<Bits, Channels, 1>(acc, data, pos, k, gl, gr);
    case std::uint64_t{1} << 31:
      return MixAlignedSpan<Bits, Channels, 2>(acc, data, pos, k, gl, gr);
    case std::uint64_t{1} << 30:
      return MixAlignedSpan<Bits, Channels, 4>(acc, data, pos, k, gl, gr);
    default:
      return MixSpan<Bits, Channels>(acc, data, pos, step, k, gl, gr);
  }
}

using SpanFn = void (*)(std::int32_t*, const std::uint8_t*, std::uint64_t&, std::uint64_t, int, std::int32_t,
                        std::int32_t);
SpanFn SpanFor(const PcmFormat& f) {
  if (f.bits == 8) return f.channels == 1 ? &MixAnySpan<8, 1> : &MixAnySpan<8, 2>;
  return f.channels == 1 ? &MixAnySpan<16, 1> : &MixAnySpan<16, 2>;
}

// Reads one frame; mono frames give the same value on both sides.
void FrameAt(const Voice& v, std::uint32_t index, std::int32_t* l, std::int32_t* r) {
  const std::uint8_t* f = v.samples->data() + static_cast<std::size_t>(index) * v.format.BlockAlign();
  if (v.format.bits == 8) {
    *l = SampleAt<8>(f);
    *r = v.format.channels == 2 ? SampleAt<8>(f + 1) : *l;
  } else {
    *l = SampleAt<16>(f);
    *r = v.format.channels == 2 ? SampleAt<16>(f + 2) : *l;
  }
}

struct Fired {
  // Reads as (target − start)/step, i.e. the output frame in this call at which the crossing
  // falls.
  std::uint64_t when;  // output frame * 2^32 of the crossing
  std::uint64_t order;
  std::size_t index;
  win::HANDLE event;
};

}  // namespace

// The accumulator only grows and is zeroed for the frames used. Voices are summed in 32 bits and
// clamped at the end: two voices at 30,000 sum to 60,000 and come out as 32,767. out needs
// frames·2 interleaved samples.
void Mixer::RenderCollect(std::int16_t* out, int frames, std::vector<win::HANDLE>* fired) {
  std::lock_guard lock(m_Lock);
  if (static_cast<int>(m_Accumulator.size()) < frames * 2) m_Accumulator.resize(frames * 2);
  std::memset(m_Accumulator.data(), 0, sizeof(std::int32_t) * frames * 2);
  Mix<true>(m_Accumulator.data(), frames, fired);
  for (int i = 0; i < frames * 2; ++i)
    out[i] = static_cast<std::int16_t>(std::clamp(m_Accumulator[i], -32768, 32767));
}

// Advances voices and sources without making sound (sources get a null buffer) and signals the
// crossed events after the lock is released.
void Mixer::Skip(int frames) {
  std::vector<win::HANDLE> fired;
  {
    std::lock_guard lock(m_Lock);
    Mix<false>(nullptr, frames, &fired);
  }
  for (win::HANDLE e : fired) win::SetEvent(e);
}

template <bool Audible>
void Mixer::Mix(std::int32_t* acc, int frames, std::vector<win::HANDLE>* fired) {
  std::vector<Fired> crossings;

  for (std::size_t vi = 0; vi < m_Playing.size();) {
    Voice& v = *m_Playing[vi];
    const std::uint32_t count = v.Frames();
    const std::uint64_t length = static_cast<std::uint64_t>(count) << 32;
    // Step is the voice's rate over the device rate in 32.32: a voice at the device rate steps 1
    // << 32 per output frame. A rate of 0 counts as 1.
    const std::uint64_t step =
        (static_cast<std::uint64_t>(std::max<std::uint32_t>(v.frequency, 1)) << 32) / kDeviceRate;
    const std::uint64_t start = v.position;
    std::uint64_t advanced = 0;
    // A voice with no whole frames ends at once.
    bool ended = count == 0;
    int done = 0;
    const SpanFn span = SpanFor(v.format);
    while (!ended && done < frames) {
      // A non-looping voice past its end ends; a looping one wraps, keeping its fraction.
      if (v.position >= length) {
        if (!v.looping) {
          ended = true;
          break;
        }
        v.position %= length;
      }
      const std::uint64_t before = v.position;
      // The last position from which frame idx+1 still exists. With one frame it is 0, so every
      // output frame then goes through the last-frame path.
      const std::uint64_t lastPair = static_cast<std::uint64_t>(count - 1) << 32;
      int k;
      if (v.position < lastPair) {
        // Output frames before the position reaches lastPair. Example: step 2^31, position 0, 5
        // frames give lastPair 4·2^32 and room (2^34 − 1)/2^31 + 1 = 8, i.e. positions 0 to 3.5.
        const std::uint64_t room = (lastPair - 1 - v.position) / step + 1;
        k = static_cast<int>(std::min<std::uint64_t>(room, static_cast<std::uint64_t>(frames - done)));
        if constexpr (Audible) {
          span(acc + 2 * done, v.samples->data(), v.position, step, k, v.gainLeft, v.gainRight);
        } else {
          v.position += step * static_cast<std::uint64_t>(k);
        }
      } else if constexpr (!Audible) {
        v.position += step;
        k = 1;
      } else {
        // The last frame blends toward the first when looping, else holds.
        std::int32_t l0, r0, l1, r1;
        FrameAt(v, count - 1, &l0, &r0);
        if (v.looping) {
          FrameAt(v, 0, &l1, &r1);
        } else {
          l1 = l0;
          r1 = r0;
        }
        const std::int32_t frac = static_cast<std::int32_t>((v.position >> 17) & 0x7FFF);
        acc[2 * done] += ((l0 + (((l1 - l0) * frac) >> 15)) * v.gainLeft) >> 16;
        acc[2 * done + 1] += ((r0 + (((r1 - r0) * frac) >> 15)) * v.gainRight) >> 16;
        v.position += step;
        k = 1;
      }
      // Measured from the wrapped position, so advanced counts the real distance travelled even
      // across loop wraps.
      advanced += v.position - before;
      done += k;
    }
    // Position events crossed in [start, start + advanced).
    const std::uint32_t align = static_cast<std::uint32_t>(v.format.BlockAlign());
    // Offsets are rounded down to a frame. A target behind start is moved one loop later, and a
    // looping voice can record up to four crossings of one offset per call; a non-looping voice
    // records at most one.
    for (std::size_t ni = 0; ni < v.notifications.size() && length > 0; ++ni) {
      const auto& n = v.notifications[ni];
      if (n.offset == kStopOffset) continue;
      std::uint64_t target = static_cast<std::uint64_t>(n.offset / align) << 32;
      if (target < start) target += length;
      for (int guard = 0; guard < 4 && target < start + advanced; ++guard, target += length) {
        crossings.push_back({(target - start) / step, v.order, ni, n.event});
        if (!v.looping) break;
      }
    }
    if (ended) {
      // A buffer that plays to its end stops with its cursor back at the start, so a later Play
      // sounds it again from the beginning.
      v.playing = false;
      // Also lets the next Play start from the beginning, since Play does not move the position.
      v.position = 0;
      for (std::size_t ni = 0; ni < v.notifications.size(); ++ni)
        if (v.notifications[ni].offset == kStopOffset)
          crossings.push_back({static_cast<std::uint64_t>(done), v.order, ni, v.notifications[ni].event});
      // Erasing shifts the next voice into vi, so vi is not advanced.
      m_Playing.erase(m_Playing.begin() + static_cast<std::ptrdiff_t>(vi));
    } else {
      ++vi;
    }
  }
  // Sources are added after the voices; in the silent path acc is null.
  for (auto& [id, source] : m_Sources) source(acc, frames);
  // Events fire in crossing order: by output frame, then by voice creation order, then by
  // notification index.
  std::stable_sort(crossings.begin(), crossings.end(), [](const Fired& a, const Fired& b) {
    if (a.when != b.when) return a.when < b.when;
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
  for (const auto& c : crossings) fired->push_back(c.event);
}

// Events are signalled only after RenderCollect has released the mixer lock.
void Mixer::Render(std::int16_t* out, int frames) {
  std::vector<win::HANDLE> fired;
  RenderCollect(out, frames, &fired);
  for (win::HANDLE e : fired) win::SetEvent(e);
}

// Writes a 44-byte header and then 16-bit stereo PCM, all little-endian. Returns false when the
// file cannot be opened or fclose fails.
bool WriteWaveFile(const std::string& hostPath, const std::int16_t* stereo, std::size_t frames, int rate) {
  std::FILE* f = std::fopen(hostPath.c_str(), "wb");
  if (!f) return false;
  auto u32 = [&](std::uint32_t v) {
    const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                               std::uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](std::uint16_t v) {
    const std::uint8_t b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  const std::uint32_t bytes = static_cast<std::uint32_t>(frames * 4);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size counts everything after this field: the 36 header bytes that follow plus the
  // sample data.
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(2);
  u32(static_cast<std::uint32_t>(rate));
  // Byte rate and block align for 2 channels of 2 bytes: rate·4 and 4.
  u32(static_cast<std::uint32_t>(rate) * 4);
  u16(4);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  // Samples go out interleaved left, right, each as a little-endian 16-bit value.
  for (std::size_t i = 0; i < frames * 2; ++i) u16(static_cast<std::uint16_t>(stereo[i]));
  return std::fclose(f) == 0;
}

}  // namespace hako::audio
