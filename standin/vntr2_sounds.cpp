// vntr2's stand-in sounds: distinct short tones for waveres, the 32 stream tunes and their format
// file, the MIDI tunes, the demo capture and the WAVE resource 101.
#include <array>
#include <cmath>
#include <cstdio>

#include "standin/capture_writer.h"
#include "standin/midi_writer.h"
#include "standin/vntr2_tree.h"
#include "standin/wave_writer.h"

namespace hako::standin {

namespace {

// Every file of waveres the game names, shell slots first, then the stage voices.
constexpr std::array<const char*, 77> kSoundNames = {
    "bigexplo.wav", "damage.wav",   "sageshot.wav", "papshot.wav",  "altshot.wav",  "strshot.wav",
    "sagesub.wav",  "alt_lock.wav", "str_bld.wav",  "pap_bomb.wav", "alt_ms.wav",   "str_rail.wav",
    "go.wav",       "zenmetsu.wav", "boost.wav",    "taberu.wav",   "oneup.wav",    "vulcan.wav",
    "lightbal.wav", "mgun.wav",     "hassya.wav",   "bossout.wav",  "takepon1.wav", "onabeam.wav",
    "enmshot.wav",  "umu.wav",      "elaser.wav",   "etama.wav",    "select.wav",   "kettei.wav",
    "cancel.wav",   "gameover.wav", "warning.wav",  "stgclear.wav", "velk2.wav",    "sag_go.wav",
    "sag_yara.wav", "sag_rec.wav",  "sag_cle.wav",  "pap_go.wav",   "pap_yara.wav", "pap_rec.wav",
    "pap_cle.wav",  "alt_go.wav",   "alt_yara.wav", "alt_rec.wav",  "alt_cle.wav",  "str_go.wav",
    "str_yara.wav", "str_rec.wav",  "str_cle.wav",  "ran_yara.wav", "ran_bero.wav", "cdmaone.wav",
    "sumofun.wav",  "dosukoi.wav",  "fundoshi.wav", "sumoyara.wav", "komsword.wav", "kom_kado.wav",
    "kom_kuzu.wav", "kom_yara.wav", "treekiru.wav", "mobhand.wav",  "tokyo.wav",    "mob_batu.wav",
    "mob_tate.wav", "mob_spel.wav", "mob_sine.wav", "mob_end1.wav", "mob_end2.wav", "mob_end3.wav",
    "pan_boku.wav", "pan_cute.wav", "pan_ne.wav",   "ham_kyu.wav",  "ham_yara.wav",
};

constexpr WaveSpec kEffectSpec{22050, 8, 1};
constexpr WaveSpec kStreamSpec{22050, 16, 1};

double Semitones(double hz, int n) { return hz * std::pow(2.0, n / 12.0); }

void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// 16-bit mono samples of a tune: a melody over a bass line, each note with a short decay.
std::vector<std::uint8_t> SynthTune(const std::vector<int>& melody, const std::vector<int>& bass, double root,
                                    int noteMs) {
  const int noteFrames = kStreamSpec.rate * noteMs / 1000;
  const std::size_t frames = melody.size() * static_cast<std::size_t>(noteFrames);
  std::vector<std::uint8_t> out;
  out.reserve(frames * 2);
  constexpr double kTwoPi = 6.283185307179586;
  for (std::size_t i = 0; i < frames; ++i) {
    const std::size_t note = i / noteFrames;
    const int within = static_cast<int>(i % noteFrames);
    const double t = static_cast<double>(i) / kStreamSpec.rate;
    const double decay = 1.0 - 0.7 * within / noteFrames;
    const double attack = std::min(1.0, within / 80.0);
    double v = 0;
    if (melody[note] >= 0) v += 9000 * attack * decay * std::sin(kTwoPi * Semitones(root, melody[note]) * t);
    const int b = bass[(note / 2) % bass.size()];
    v += 6000 * std::min(1.0, within / 80.0) * std::sin(kTwoPi * Semitones(root / 2, b) * t);
    const auto s = static_cast<std::int16_t>(std::lround(v));
    out.push_back(static_cast<std::uint8_t>(s & 0xFF));
    out.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
  }
  return out;
}

}  // namespace

std::vector<std::string> Vntr2SoundNames() { return {kSoundNames.begin(), kSoundNames.end()}; }

std::vector<std::uint8_t> MakeVntr2Sound(std::string_view name) {
  int index = -1;
  for (std::size_t i = 0; i < kSoundNames.size(); ++i)
    if (name == kSoundNames[i]) index = static_cast<int>(i);
  if (index < 0) return {};
  // Two or three notes whose pitches, intervals and lengths follow the file's index: no two alike.
  // Voices (the stage and character lines) get three notes, effects two.
  const bool voice = name.find('_') != std::string_view::npos || index >= 51;
  const double first = Semitones(196.0, index % 25);
  const int step = (index * 7) % 13 - 6;
  const int ms = 70 + (index % 4) * 30;
  std::vector<std::uint8_t> samples = MakeTone(kEffectSpec, first, ms, 14000);
  Append(samples, MakeTone(kEffectSpec, Semitones(first, step == 0 ? 7 : step), ms, 14000));
  if (voice) Append(samples, MakeTone(kEffectSpec, Semitones(first, index % 2 ? 4 : -5), ms + 40, 12000));
  return MakeWave(kEffectSpec, samples);
}

std::vector<std::uint8_t> MakeVntr2StreamTune(int n) {
  // Sixteen notes of a pentatonic melody in a key of its own (about 3.5 seconds), distinct for
  // every tune number.
  static constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
  static constexpr int kBass[4][4] = {{0, 5, 7, 5}, {0, -3, 5, 7}, {0, 3, 5, -2}, {0, 7, 2, 5}};
  std::vector<int> melody(16);
  unsigned state = 12345u + 977u * static_cast<unsigned>(n);
  for (int i = 0; i < 16; ++i) {
    state = state * 1103515245u + 12345u;
    melody[i] = (i % 8 == 7) ? -1 : kScale[(state >> 16) % 8];
  }
  const auto& bass = kBass[n % 4];
  const double root = Semitones(220.0, (n * 5) % 12 - 6);
  const int noteMs = 180 + (n % 3) * 40;
  return MakeStreamTune(kStreamSpec, SynthTune(melody, {bass, bass + 4}, root, noteMs));
}

std::vector<std::uint8_t> MakeVntr2StreamFormat() {
  // The stream's format, as a tune of 1.5 seconds of silence (longer than the one-second block).
  return MakeStreamTune(kStreamSpec, MakeSilence(kStreamSpec, kStreamSpec.rate * 3 / 2));
}

std::vector<std::uint8_t> MakeVntr2WaveResource101() {
  // A soft falling two-note chime; a LIST chunk between the format and the data brings the
  // file to the size the program's resource has.
  constexpr std::size_t kSampleBytes = 24242;
  std::vector<std::uint8_t> samples = MakeTone(kEffectSpec, 660, 500, 9000);
  Append(samples, MakeTone(kEffectSpec, 440, 600, 9000));
  samples.resize(kSampleBytes, 0x80);
  std::vector<std::uint8_t> plain = MakeWave(kEffectSpec, samples);
  std::vector<std::uint8_t> list;
  PutId(list, "LIST");
  Put32(list, 100);
  PutId(list, "INFO");
  PutId(list, "ICMT");
  Put32(list, 88);
  const std::string comment = "vntr2 default sound";
  for (std::size_t i = 0; i < 88; ++i)
    list.push_back(i < comment.size() ? static_cast<std::uint8_t>(comment[i]) : 0);
  plain.insert(plain.begin() + 36, list.begin(), list.end());  // after "fmt " (12 + 24 bytes)
  Set32(plain, 4, static_cast<std::uint32_t>(plain.size() - 8));
  return plain;
}

bool WriteVntr2Sounds(const std::string& dir) {
  for (const char* name : kSoundNames)
    if (!WriteBytes(dir + "/waveres/" + name, MakeVntr2Sound(name))) return false;
  if (!WriteBytes(dir + "/bgm/format.wav", MakeVntr2StreamFormat())) return false;
  char name[32];
  for (int n = 0; n < 32; ++n) {
    std::snprintf(name, sizeof name, "vn2bgm%02d", n);
    if (!WriteBytes(dir + "/bgm/" + name + ".wav", MakeVntr2StreamTune(n))) return false;
    if (!WriteBytes(dir + "/midi/" + name + ".mid", MakeStandinTune(n, 8))) return false;
  }
  return WriteBytes(dir + "/vntr2.cap", MakeDemoCapture());
}

bool WriteVntr2Resources(const std::string& dir) {
  return WriteBytes(dir + "/wave_101.wav", MakeVntr2WaveResource101());
}

}  // namespace hako::standin
