// Fuzz target: standard MIDI files of any bytes parse into events in time order that end within
// the song, or are refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/mm/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hako::midi::Song song;
  std::string error;
  if (!hako::midi::ParseSmf(data, size, &song, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (song.division <= 0) std::abort();
  std::uint64_t tick = 0, sample = 0;
  for (const hako::midi::Event& e : song.events) {
    if (e.tick < tick || e.sample < sample || e.sample > song.lengthSamples) std::abort();
    tick = e.tick;
    sample = e.sample;
  }
  return 0;
}
