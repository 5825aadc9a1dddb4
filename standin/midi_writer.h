// Standard MIDI file writer: tracks built event by event, and short stand-in tunes.
#pragma once
#include <cstdint>
#include <vector>

namespace hako::standin {

class MidiTrack {
 public:
  // Each event is delta ticks after the previous one.
  MidiTrack& Tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter);
  MidiTrack& Program(std::uint32_t delta, int channel, int program);
  MidiTrack& Controller(std::uint32_t delta, int channel, int controller, int value);
  MidiTrack& NoteOn(std::uint32_t delta, int channel, int note, int velocity);
  MidiTrack& NoteOff(std::uint32_t delta, int channel, int note);
  MidiTrack& PitchBend(std::uint32_t delta, int channel, int value);  // 0..16383, centre 8192
  MidiTrack& Raw(std::uint32_t delta, const std::vector<std::uint8_t>& bytes);
  MidiTrack& End(std::uint32_t delta);  // end-of-track meta event
  const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }

 private:
  void Delta(std::uint32_t delta);
  std::vector<std::uint8_t> m_Bytes;
};

// "MThd" (format, track count, division) and one "MTrk" per track.
std::vector<std::uint8_t> MakeSmf(int format, int division, const std::vector<MidiTrack>& tracks);
// A short looping-style tune of `bars` bars, distinct for each tune number (format 1, tempo track
// plus melody and bass).
std::vector<std::uint8_t> MakeStandinTune(int tuneNumber, int bars);

}  // namespace hako::standin
