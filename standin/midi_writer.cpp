// Standard MIDI file writer.
#include "standin/midi_writer.h"

namespace hako::standin {

// Writes a variable-length quantity: 7 bits a byte, most significant first, with 0x80 on every
// byte but the last; 200 becomes 0x81 0x48, 0 a single 0x00, and a 32-bit value at most 5 bytes.
void MidiTrack::Delta(std::uint32_t delta) {
  std::uint8_t buf[5];
  int n = 0;
  buf[n++] = delta & 0x7F;
  while (delta >>= 7) buf[n++] = static_cast<std::uint8_t>(0x80 | (delta & 0x7F));
  while (n) m_Bytes.push_back(buf[--n]);
}

// Meta event FF 51 03 with the tempo as 3 big-endian bytes; bits above the low 24 are dropped.
MidiTrack& MidiTrack::Tempo(std::uint32_t delta, std::uint32_t us) {
  Delta(delta);
  m_Bytes.insert(m_Bytes.end(),
                 {0xFF, 0x51, 0x03, std::uint8_t(us >> 16), std::uint8_t(us >> 8), std::uint8_t(us)});
  return *this;
}

// Channel is cut to 0..15 and program to 0..127, as in the other channel events.
MidiTrack& MidiTrack::Program(std::uint32_t delta, int channel, int program) {
  return Raw(delta, {std::uint8_t(0xC0 | (channel & 15)), std::uint8_t(program & 0x7F)});
}

MidiTrack& MidiTrack::Controller(std::uint32_t delta, int channel, int controller, int value) {
  return Raw(delta, {std::uint8_t(0xB0 | (channel & 15)), std::uint8_t(controller & 0x7F),
                     std::uint8_t(value & 0x7F)});
}

MidiTrack& MidiTrack::NoteOn(std::uint32_t delta, int channel, int note, int velocity) {
  return Raw(delta,
             {std::uint8_t(0x90 | (channel & 15)), std::uint8_t(note & 0x7F), std::uint8_t(velocity & 0x7F)});
}

// The note-off message always carries release velocity 0x40.
MidiTrack& MidiTrack::NoteOff(std::uint32_t delta, int channel, int note) {
  return Raw(delta, {std::uint8_t(0x80 | (channel & 15)), std::uint8_t(note & 0x7F), 0x40});
}

// Low 7 bits first, then the next 7: 8192 gives 0x00 0x40.
MidiTrack& MidiTrack::PitchBend(std::uint32_t delta, int channel, int value) {
  return Raw(delta, {std::uint8_t(0xE0 | (channel & 15)), std::uint8_t(value & 0x7F),
                     std::uint8_t((value >> 7) & 0x7F)});
}

// Bytes go in as given after the delta; the helpers above each write a full status byte.
MidiTrack& MidiTrack::Raw(std::uint32_t delta, const std::vector<std::uint8_t>& bytes) {
  Delta(delta);
  m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
  return *this;
}

MidiTrack& MidiTrack::End(std::uint32_t delta) {
  Delta(delta);
  m_Bytes.insert(m_Bytes.end(), {0xFF, 0x2F, 0x00});
  return *this;
}

std::vector<std::uint8_t> MakeSmf(int format, int division, const std::vector<MidiTrack>& tracks) {
  // Header chunk with its fixed length 6, then format, track count and division as 16-bit
  // big-endian values; a track count over 65535 keeps only its low 16 bits.
  std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  auto put16 = [&](int v) {
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
  };
  put16(format);
  put16(static_cast<int>(tracks.size()));
  put16(division);
  for (const auto& t : tracks) {
    const auto& b = t.Bytes();
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    const std::uint32_t n = static_cast<std::uint32_t>(b.size());
    // Each track's length as a 32-bit big-endian count of the bytes that follow.
    out.insert(out.end(),
               {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)});
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

std::vector<std::uint8_t> MakeStandinTune(int tuneNumber, int bars) {
  constexpr int kDivision = 96;
  constexpr int kScale[8] = {0, 2, 4, 7, 9, 12, 9, 7};
  MidiTrack tempo;
  // Tempo is 400000 + 10000 x (tune % 10) microseconds per quarter, and the track ends at bars x
  // 384 ticks, the tune's length.
  tempo.Tempo(0, 400000 + 10000 * static_cast<std::uint32_t>(tuneNumber % 10))
      .End(static_cast<std::uint32_t>(bars) * 4 * kDivision);
  MidiTrack melody;
  MidiTrack bass;
  melody.Program(0, 0, (tuneNumber * 7) % 80).Controller(0, 0, 7, 100);
  bass.Program(0, 1, 32 + tuneNumber % 8).Controller(0, 1, 7, 90);
  const int root = 60 + tuneNumber % 12;
  // Deltas before each next note-on: 0 for the first note, then the gap left after the previous
  // note-off, 8 ticks for the melody (88 + 8 = 96 per beat) and 4 for the bass (380 + 4 = 384 per
  // bar).
  std::uint32_t melodyGap = 0;
  std::uint32_t bassGap = 0;
  for (int bar = 0; bar < bars; ++bar) {
    for (int beat = 0; beat < 4; ++beat) {
      // Tune 0, bar 0 plays scale steps 0 to 3: root, root + 2, root + 4 and root + 7.
      const int step = (bar * 4 + beat + tuneNumber) % 8;
      melody.NoteOn(melodyGap, 0, root + kScale[step], 96).NoteOff(kDivision - 8, 0, root + kScale[step]);
      melodyGap = 8;
    }
    const int bassNote = root - 24 + (bar % 2) * 5;
    bass.NoteOn(bassGap, 1, bassNote, 100).NoteOff(4 * kDivision - 4, 1, bassNote);
    bassGap = 4;
  }
  // The last gap brings both tracks to bars x 384 ticks, matching the tempo track; with 0 bars
  // every track ends at 0.
  melody.End(melodyGap);
  bass.End(bassGap);
  return MakeSmf(1, kDivision, {tempo, melody, bass});
}

}  // namespace hako::standin
