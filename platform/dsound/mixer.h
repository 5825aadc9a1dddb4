// The software mixer under DirectSound, PlaySound and the MIDI sequencer: voices over PCM sample
// memory, resampled to 44,100 Hz 16-bit stereo. It has no device: one pulls from it (device.h).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace hako::audio {

constexpr int kDeviceRate = 44100;
constexpr int kHeadlessPeriodMs = 10;
constexpr int kHeadlessChunk = kDeviceRate * kHeadlessPeriodMs / 1000;  // 441 frames

struct PcmFormat {
  int rate = 22050;  // frames per second
  int bits = 8;      // 8 (unsigned) or 16 (signed little-endian)
  int channels = 1;  // 1 or 2
  int BlockAlign() const { return bits / 8 * channels; }
};

// Sample memory shared by a buffer and its duplicates.
using SampleMemory = std::shared_ptr<std::vector<std::uint8_t>>;

// One playing sound. All fields are guarded by the owning mixer's lock.
struct Voice {
  PcmFormat format;
  SampleMemory samples;
  std::uint32_t frequency = 0;    // playback rate in frames per second
  std::int32_t gainLeft = 65536;  // Q16 gains from volume and pan
  std::int32_t gainRight = 65536;
  std::uint64_t position = 0;  // frame index in 32.32 fixed point
  bool playing = false;
  bool looping = false;
  struct Notify {
    std::uint32_t offset;  // byte offset, or kStopOffset
    win::HANDLE event;
  };
  std::vector<Notify> notifications;
  std::uint64_t order = 0;  // creation order: ties between voices fire in this order

  std::uint32_t Frames() const;
  std::uint32_t BytePosition() const;
};
constexpr std::uint32_t kStopOffset = 0xFFFFFFFFu;

// Linear gains (Q16) for a volume in hundredths of a decibel (-10000..0) and a pan (-10000..10000):
// the opposite channel is attenuated by |pan| hundredths of a decibel.
void GainsFor(std::int32_t volume, std::int32_t pan, std::int32_t* left, std::int32_t* right);

// A mixer: voices plus extra sources (the MIDI synthesiser), rendering device frames.
class Mixer {
 public:
  // Adds `frames` frames into the accumulator; a null accumulator: nobody hears them, the source
  // only moves on as if it had made them.
  using Source = std::function<void(std::int32_t* stereo, int frames)>;

  std::shared_ptr<Voice> NewVoice(const PcmFormat& format, SampleMemory samples);
  // Starts (or keeps) the voice sounding from its current position.
  void Play(const std::shared_ptr<Voice>& voice, bool looping);
  // Stops it; returns the events waiting for its stop (to be signalled outside the lock).
  std::vector<win::HANDLE> Stop(const std::shared_ptr<Voice>& voice);
  int AddSource(Source source);
  void RemoveSource(int id);
  bool HasSource(int id);

  // Renders frames of interleaved 16-bit stereo. The position events that the play cursors
  // crossed are signalled in the order of crossing, after the lock is released.
  void Render(std::int16_t* out, int frames);
  // The same without signalling: the events crossed are appended to `fired`.
  void RenderCollect(std::int16_t* out, int frames, std::vector<win::HANDLE>* fired);
  // Moves every voice and source on by `frames` frames without making samples, exactly as Render
  // would (positions, ends, position events), for an output nobody hears.
  void Skip(int frames);

  std::recursive_mutex& Lock() { return m_Lock; }
  std::size_t PlayingCount();
  void Clear();  // drops every voice and source

 private:
  template <bool Audible>
  void Mix(std::int32_t* acc, int frames, std::vector<win::HANDLE>* fired);
  std::recursive_mutex m_Lock;
  std::vector<std::shared_ptr<Voice>> m_Playing;
  std::vector<std::pair<int, Source>> m_Sources;
  std::vector<std::int32_t> m_Accumulator;
  int m_NextSource = 1;
  std::uint64_t m_NextOrder = 0;
};

// Writes 16-bit stereo samples as a WAVE file; false on failure.
bool WriteWaveFile(const std::string& hostPath, const std::int16_t* stereo, std::size_t frames, int rate);

}  // namespace hako::audio
