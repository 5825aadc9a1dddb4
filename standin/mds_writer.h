// Writer of MIDI stream files (RIFF form "MIDS"): timed MIDI events cut into stream buffers, and
// short distinct looping tunes built from them.
#pragma once
#include <cstdint>
#include <vector>

namespace hako::standin {

// One event at an absolute tick: a short MIDI message (status, data 1, data 2 in the low three
// bytes) or, with the tempo type in the top byte (0x01), a tempo in microseconds per quarter note.
struct MdsEvent {
  std::uint32_t tick = 0;
  std::uint32_t event = 0;
};
std::uint32_t MdsShort(int status, int data1, int data2);
std::uint32_t MdsTempo(std::uint32_t microsecondsPerQuarter);

struct MdsOptions {
  int division = 96;           // ticks per quarter note ("fmt " time format)
  int eventsPerBuffer = 64;    // events cut into buffers of at most this many
  bool withStreamIds = false;  // three-word events (flags bit 0 clear) instead of two-word ones
  std::uint32_t endTick = 0;   // a no-op event at this tick ends the last buffer (0: none)
};

// "RIFF" "MIDS", "fmt " (time format, largest buffer in three-word form, flags), "data" (buffer
// count, then each buffer: start tick, byte count, events). Events must be in tick order.
std::vector<std::uint8_t> MakeMds(const std::vector<MdsEvent>& events, const MdsOptions& options = {});
// A tune of `bars` bars (melody and bass), distinct for each tune number, ending on the bar line.
std::vector<std::uint8_t> MakeStandinMds(int tuneNumber, int bars);

}  // namespace hako::standin
