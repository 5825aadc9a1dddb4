// Standard MIDI files (formats 0 and 1) and a sequencer that plays one through FluidSynth into the
// mixer, each event at its exact sample.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hako::midi {

struct Event {
  std::uint64_t tick = 0;
  std::uint64_t sample = 0;  // at 44,100 Hz from the song's start, after the tempo map
  std::uint8_t status = 0;   // channel message status, or 0xFF for a tempo change
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;
  std::uint32_t tempo = 0;  // microseconds per quarter note (tempo changes)
};

struct Song {
  int format = 0;
  int division = 96;                // ticks per quarter note
  std::vector<Event> events;        // in time order; equal times keep the order of tracks and of the file
  std::uint64_t lengthSamples = 0;  // the end of the last track
};

// Parses a standard MIDI file; false with a reason on a damaged or unsupported file.
bool ParseSmf(const std::uint8_t* data, std::size_t size, Song* song, std::string* error);

// Plays a song through its own synthesiser. Render is called by the mixer under its lock.
class Sequencer {
 public:
  // Null when the synthesiser or the sound font cannot be made.
  static std::unique_ptr<Sequencer> Create(Song song);
  ~Sequencer();
  void Seek(std::uint64_t sample);  // silences the synthesiser and restarts there
  std::uint64_t Position() const { return m_Position; }
  bool Finished() const;
  void AllNotesOff();
  // Adds frames of 16-bit-range stereo into the accumulator.
  void Render(std::int32_t* stereo, int frames);
  const Song& GetSong() const { return m_Song; }

 private:
  Sequencer() = default;
  void Dispatch(const Event& e);
  Song m_Song;
  void* m_Settings = nullptr;
  void* m_Synth = nullptr;
  std::size_t m_Next = 0;
  std::uint64_t m_Position = 0;
  std::vector<float> m_Left, m_Right;
};

// The sound font used: HAKO_SOUNDFONT, else the system's TimGM6mb.sf2 or default GM font.
std::string SoundFontPath();

}  // namespace hako::midi
