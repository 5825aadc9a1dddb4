// The MIDI sequencer: plays a song's events at their exact samples through the program's one
// FluidSynth synthesiser, which is loaded with its sound font once and kept for the whole run.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mm/midi_file.h"

namespace hako::midi {

constexpr int kSampleRate = 44100;
// Stop, close and a new start fade out what the synthesiser sounds over 5 ms instead of cutting it.
constexpr int kFadeFrames = kSampleRate * 5 / 1000;
// After a song's end its released notes ring on for this long before the synthesiser is idle; a song
// started meanwhile fades them out first. The length is fixed, not the time the notes take to die
// away, so that when a next song starts is the same whatever the sound font and whoever hears it.
constexpr std::uint64_t kTailFrames = kSampleRate * 3;

class Synth;

// One song and where play stands in it. Only one song sounds at a time: a Play takes the
// synthesiser over, fading out what it sounded before and resetting it (notes, controllers,
// programs) so that every song starts clean.
class Sequencer {
 public:
  // Null when the synthesiser or the sound font cannot be loaded.
  static std::unique_ptr<Sequencer> Create(Song song);
  ~Sequencer();  // what it still sounds fades out
  Sequencer(const Sequencer&) = delete;
  Sequencer& operator=(const Sequencer&) = delete;

  // The calls below are made with the device mixer's lock held.
  // Plays from sample `from` to sample `to` (at most the song's length); the controllers, programs
  // and bends before `from` apply, its notes do not.
  void Play(std::uint64_t from, std::uint64_t to);
  // Stops where it is; its notes fade out.
  void Stop();
  // From Play until play reaches its end or is stopped (or another song takes the synthesiser).
  bool Playing() const { return m_Playing; }
  // The song position in samples, never past the end of play.
  std::uint64_t Position() const { return m_Position; }
  const Song& GetSong() const { return m_Song; }
  // Called on the mixing thread, under the mixer's lock, when play reaches its end.
  void SetEndHandler(std::function<void()> handler) { m_OnEnd = std::move(handler); }
  // Streams: appends events (in time order, none before the song's end) and moves the end to
  // `length`; play that was to run to the end runs on to the new end.
  void Append(const std::vector<Event>& events, std::uint64_t length);
  // Streams: the mark handler is called, on the mixing thread under the mixer's lock, when play
  // reaches each mark (added in increasing order).
  void AddMark(std::uint64_t sample) { m_Marks.push_back(sample); }
  void SetMarkHandler(std::function<void()> handler) { m_OnMark = std::move(handler); }

 private:
  friend class Synth;
  explicit Sequencer(Song song) : m_Song(std::move(song)) {}
  Song m_Song;
  std::uint64_t m_Position = 0;
  std::uint64_t m_End = 0;
  std::size_t m_Next = 0;  // the next event to play
  bool m_Playing = false;
  std::function<void()> m_OnEnd;
  std::deque<std::uint64_t> m_Marks;
  std::function<void()> m_OnMark;
};

// The sound font used: HAKO_SOUNDFONT, else the system's TimGM6mb.sf2 or default GM font.
std::string SoundFontPath();
// Silences the synthesiser at once, ending any fade (the output device was closed). Takes the
// mixer's lock.
void SilenceSynth();
// Tests and benchmarks: how many times this process loaded the synthesiser and its sound font.
int SynthLoads();
// Tests: drop the synthesiser, so that the next song starts on a freshly loaded one as in a new run.
void UnloadSynthForTests();

}  // namespace hako::midi
