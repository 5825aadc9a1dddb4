// MIDI stream files: events widened to delta times, cut into buffers, wrapped in RIFF "MIDS".
#include "standin/mds_writer.h"

#include <algorithm>

#include "standin/bytes.h"

namespace hako::standin {

// Puts status in the low byte and the two data bytes, cut to 7 bits, above it: MdsShort(0x90, 60,
// 96) is 0x00603C90.
std::uint32_t MdsShort(int status, int data1, int data2) {
  return static_cast<std::uint32_t>(status & 0xFF) | static_cast<std::uint32_t>(data1 & 0x7F) << 8 |
         static_cast<std::uint32_t>(data2 & 0x7F) << 16;
}

// Keeps the low 24 bits under type byte 0x01, so 500000 (0x07A120) becomes 0x0107A120.
std::uint32_t MdsTempo(std::uint32_t microsecondsPerQuarter) {
  return 0x01000000u | (microsecondsPerQuarter & 0xFFFFFF);
}

std::vector<std::uint8_t> MakeMds(const std::vector<MdsEvent>& input, const MdsOptions& options) {
  std::vector<MdsEvent> events = input;
  // Its tick must not be below the last event's, since deltas are unsigned differences.
  if (options.endTick) events.push_back({options.endTick, 0x02000000u});  // a no-op at the end
  // An eventsPerBuffer of 0 or less is taken as 1.
  const std::size_t per = static_cast<std::size_t>(std::max(options.eventsPerBuffer, 1));
  Bytes buffers;
  // `previous` runs across buffers, so a buffer's first delta counts from the previous buffer's
  // last event and not from its start tick; the very first delta is the first tick itself.
  std::uint32_t count = 0, largest = 0, previous = 0;
  for (std::size_t first = 0; first < events.size(); first += per) {
    const std::size_t last = std::min(events.size(), first + per);
    Put32(buffers, events[first].tick);
    Put32(buffers, static_cast<std::uint32_t>((last - first) * (options.withStreamIds ? 12 : 8)));
    for (std::size_t i = first; i < last; ++i) {
      Put32(buffers, events[i].tick - previous);
      if (options.withStreamIds) Put32(buffers, 0);
      Put32(buffers, events[i].event);
      previous = events[i].tick;
    }
    // Measured at 12 bytes per event whatever withStreamIds says, so 64 events give 768.
    largest = std::max(largest, static_cast<std::uint32_t>((last - first) * 12));
    ++count;
  }
  Bytes out;
  PutId(out, "RIFF");
  // Placeholder, patched at the end to the file size minus 8.
  Put32(out, 0);
  PutId(out, "MIDS");
  PutId(out, "fmt ");
  Put32(out, 12);
  Put32(out, static_cast<std::uint32_t>(options.division));
  Put32(out, largest);
  Put32(out, options.withStreamIds ? 0 : 1);
  PutId(out, "data");
  Put32(out, static_cast<std::uint32_t>(4 + buffers.size()));
  Put32(out, count);
  out.insert(out.end(), buffers.begin(), buffers.end());
  Set32(out, 4, static_cast<std::uint32_t>(out.size() - 8));
  return out;
}

std::vector<std::uint8_t> MakeStandinMds(int tuneNumber, int bars) {
  constexpr std::uint32_t kDivision = 96;
  constexpr int kScale[8] = {0, 3, 5, 7, 10, 12, 10, 7};
  std::vector<MdsEvent> events;
  // Tempo rises from 420000 in steps of 15000, so tune 3 gets 465000 microseconds per quarter;
  // channel 0 carries the melody and channel 1 the bass.
  events.push_back({0, MdsTempo(420000 + 15000 * static_cast<std::uint32_t>(tuneNumber % 8))});
  events.push_back({0, MdsShort(0xC0, (tuneNumber * 11 + 1) % 96, 0)});
  events.push_back({0, MdsShort(0xC1, 33 + tuneNumber % 6, 0)});
  events.push_back({0, MdsShort(0xB0, 7, 100)});
  events.push_back({0, MdsShort(0xB1, 7, 90)});
  // For tune 3: 57 + 15 % 12 = 60.
  const int root = 57 + (tuneNumber * 5) % 12;
  for (int bar = 0; bar < bars; ++bar) {
    const std::uint32_t barTick = static_cast<std::uint32_t>(bar) * 4 * kDivision;
    const int bass = root - 24 + ((bar + tuneNumber) % 3) * 5;
    events.push_back({barTick, MdsShort(0x91, bass, 100)});
    for (int eighth = 0; eighth < 8; ++eighth) {
      // Eighths start 48 ticks apart, and each note ends 6 ticks before the next one starts, while
      // the bass ends 4 ticks before the bar line.
      const std::uint32_t at = barTick + static_cast<std::uint32_t>(eighth) * kDivision / 2;
      const int note = root + kScale[(bar * 8 + eighth * (1 + tuneNumber % 3) + tuneNumber) % 8];
      events.push_back({at, MdsShort(0x90, note, 96)});
      events.push_back({at + kDivision / 2 - 6, MdsShort(0x80, note, 0)});
    }
    events.push_back({barTick + 4 * kDivision - 4, MdsShort(0x81, bass, 0)});
  }
  // The stable sort keeps push order among events of equal tick and gives MakeMds the tick order
  // it needs.
  std::stable_sort(events.begin(), events.end(),
                   [](const MdsEvent& a, const MdsEvent& b) { return a.tick < b.tick; });
  MdsOptions options;
  options.division = static_cast<int>(kDivision);
  // At bars x 384 ticks, the no-op falls on the bar line after the last bass note-off at tick 380
  // of the final bar.
  options.endTick = static_cast<std::uint32_t>(bars) * 4 * kDivision;
  return MakeMds(events, options);
}

}  // namespace hako::standin
