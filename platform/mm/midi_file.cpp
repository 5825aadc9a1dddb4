// Standard MIDI file reading: tracks merged in time order and placed on samples by the tempo map.
#include "platform/mm/midi_file.h"

#include <algorithm>

namespace hako::midi {

namespace {

constexpr std::uint64_t kRate = 44100;

// A bounded big-endian reader: a read past size sets ok to false and yields 0, so callers can read
// on and check ok once afterwards.
struct Reader {
  const std::uint8_t* p;
  std::size_t size;
  std::size_t at = 0;
  bool ok = true;
  std::uint8_t U8() {
    if (at >= size) {
      ok = false;
      return 0;
    }
    return p[at++];
  }
  // Reads n bytes, most significant first: 00 60 gives 96.
  std::uint32_t Be(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | U8();
    return v;
  }
  // A variable-length quantity of 7 bits per byte, continuing while the top bit is set: 81 00
  // gives 128. If a fourth byte still has the top bit set, the read fails.
  std::uint32_t Var() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t b = U8();
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    ok = false;
    return v;
  }
};

// An event with its track and its place in the order of reading.
struct Raw {
  Event e;
  int track;
  std::size_t index;
};

// Program change and channel pressure carry one data byte; every other channel message carries
// two.
int DataBytes(std::uint8_t status) {
  switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
      return 1;
    default:
      return 2;
  }
}

}  // namespace

bool ParseSmf(const std::uint8_t* data, std::size_t size, Song* song, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  Reader r{data, size};
  // 14 bytes is the smallest file that can hold a full header chunk.
  if (size < 14 || r.Be(4) != 0x4D546864u) return fail("not a standard MIDI file");
  const std::uint32_t headerLength = r.Be(4);
  // size is at least 14 here, so size - 8 cannot underflow; a header longer than 6 bytes is
  // allowed, and its extra bytes are skipped below.
  if (headerLength < 6 || headerLength > size - 8) return fail("bad header");
  const int format = static_cast<int>(r.Be(2));
  const int tracks = static_cast<int>(r.Be(2));
  const int division = static_cast<int>(r.Be(2));
  if (format > 2) return fail("unknown format");
  if (division & 0x8000) return fail("time code division is not supported");
  if (division == 0) return fail("zero division");
  r.at = 8 + headerLength;
  std::vector<Raw> raw;
  std::uint64_t lastTick = 0;
  for (int t = 0; t < tracks; ++t) {
    if (r.at + 8 > size) return fail("missing track");
    const std::uint32_t id = r.Be(4);
    const std::uint32_t length = r.Be(4);
    if (length > size - r.at) return fail("track runs past the end of the file");
    const std::size_t end = r.at + length;
    if (id != 0x4D54726Bu) {  // not "MTrk": skipped
      r.at = end;
      // Decrementing t keeps a skipped chunk from counting toward the track total; at the file's
      // end the loop stops early.
      --t;
      if (r.at >= size) break;
      continue;
    }
    // The track reader's size is the chunk's end, so no event can read into the next chunk.
    Reader tr{data, end, r.at};
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (tr.ok && tr.at < end) {
      tick += tr.Var();
      std::uint8_t b = tr.U8();
      if (b == 0xFF) {
        const std::uint8_t type = tr.U8();
        const std::uint32_t len = tr.Var();
        if (!tr.ok || len > end - tr.at) return fail("meta event runs past its track");
        if (type == 0x51 && len >= 3) {
          Event e;
          e.tick = tick;
          e.status = 0xFF;
          e.tempo = (data[tr.at] << 16) | (data[tr.at + 1] << 8) | data[tr.at + 2];
          // A zero tempo is raised to 1 microsecond per quarter note.
          if (e.tempo == 0) e.tempo = 1;
          raw.push_back({e, t, raw.size()});
        }
        tr.at += len;
        if (type == 0x2F) break;  // end of track
        continue;
      }
      if (b == 0xF0 || b == 0xF7) {
        const std::uint32_t len = tr.Var();
        if (!tr.ok || len > end - tr.at) return fail("system exclusive runs past its track");
        tr.at += len;
        continue;
      }
      Event e;
      e.tick = tick;
      if (b & 0x80) {
        // Status bytes F1 to FE, other than the meta FF, are refused.
        if (b >= 0xF0) return fail("unexpected system message");
        running = b;
        e.status = b;
        e.data1 = tr.U8() & 0x7F;
      } else {
        // A data byte reuses the last channel status (running status); at the start of a track
        // there is none yet.
        if (!running) return fail("data byte without a status");
        e.status = running;
        e.data1 = b & 0x7F;
      }
      if (DataBytes(e.status) == 2) e.data2 = tr.U8() & 0x7F;
      raw.push_back({e, t, raw.size()});
    }
    if (!tr.ok) return fail("track ends inside an event");
    // The tick after a track's last delta, including the end-of-track event's delta, sets the
    // song's length.
    lastTick = std::max(lastTick, tick);
    r.at = end;
  }
  // Sorted by tick only; stable_sort keeps equal ticks in push order, which is by track and then
  // by place in the file.
  std::stable_sort(raw.begin(), raw.end(), [](const Raw& a, const Raw& b) { return a.e.tick < b.e.tick; });
  // Tempo map: the exact sample of each tick, from exact integer arithmetic.
  Song out;
  out.format = format;
  out.division = division;
  unsigned __int128 numerator = 0;  // samples x division x 1,000,000
  std::uint64_t atTick = 0;
  std::uint32_t tempo = 500000;
  const unsigned __int128 denominator = static_cast<unsigned __int128>(division) * 1000000u;
  auto advance = [&](std::uint64_t tick) {
    // Ticks times tempo times rate accumulate unrounded, and only the quotient is floored, so
    // rounding never piles up across tempo changes. At division 96 and tempo 500000, tick 96 lands
    // at 96*500000*44100/(96*1000000) = 22050. The product can exceed 64 bits, hence 128.
    numerator += static_cast<unsigned __int128>(tick - atTick) * tempo * kRate;
    atTick = tick;
    return static_cast<std::uint64_t>(numerator / denominator);
  };
  for (auto& item : raw) {
    item.e.sample = advance(item.e.tick);
    // A tempo event takes its own sample under the old tempo and only governs later ticks.
    if (item.e.status == 0xFF) tempo = item.e.tempo;
    out.events.push_back(item.e);
  }
  // Taking the max keeps the tick delta from going negative.
  out.lengthSamples = advance(std::max(lastTick, atTick));
  *song = std::move(out);
  return true;
}

}  // namespace hako::midi
