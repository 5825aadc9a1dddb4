// Standard MIDI files (formats 0, 1 and 2): their events in time order, each at its exact sample
// after the tempo map.
#pragma once
#include <cstddef>
#include <cstdint>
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

}  // namespace hako::midi
