// The MIDI sequencer and the one FluidSynth synthesiser it plays through: a source of the device
// mixer that plays a song, lets its released notes ring, and fades out on stop, close and change.
#include "platform/mm/sequencer.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/env.h"
#include "platform/dsound/device.h"

namespace hako::midi {

// The program's synthesiser. Loading (the slow part: the sound font) happens once, outside the
// mixer's lock; everything else runs under the mixer's lock, on the mixing thread or on a caller.
class Synth {
 public:
  static Synth& Get() {
    static Synth* synth = new Synth;  // kept for the whole run, like the sound font it holds
    return *synth;
  }

  bool Load();
  void Unload();
  int Loads() {
    std::lock_guard lock(m_LoadLock);
    return m_Loads;
  }

  // The rest is called with the mixer's lock held.
  void AttachToMixer();
  void Start(Sequencer* s);
  void Release(Sequencer* s);
  void EndFade();
  void Render(std::int32_t* stereo, int frames);

 private:
  enum class Phase { Idle, Song, Tail, Fade };
  fluid_synth_t* S() const { return m_Synth; }
  void Reset();
  void Begin(Sequencer* s);
  void BeginFade();
  // Sends an event to the synthesiser; notes only when heard (`notes`), so that nothing sounds on
  // that nobody heard start.
  void Dispatch(const Event& e, bool notes);
  // Renders n frames into the accumulator; while fading, under a gain falling linearly to 0.
  void Write(std::int32_t* stereo, int n);

  std::mutex m_LoadLock;
  int m_Loads = 0;
  fluid_settings_t* m_Settings = nullptr;
  fluid_synth_t* m_Synth = nullptr;  // set under both locks once loaded, then kept

  int m_Source = 0;
  Phase m_Phase = Phase::Idle;
  Sequencer* m_Owner = nullptr;    // Song and Tail: the sequencer whose song sounds
  Sequencer* m_Pending = nullptr;  // Fade: the sequencer that starts when the fade ends
  int m_FadeLeft = 0;
  std::uint64_t m_TailLeft = 0;
  std::uint64_t m_Written = 0;  // frames taken from the synthesiser since it was loaded
  std::vector<float> m_Left, m_Right;
};

std::string SoundFontPath() {
  std::string path = env::Get("HAKO_SOUNDFONT");
  if (!path.empty()) return path;
  for (const char* candidate : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                                "/usr/share/soundfonts/default.sf2"}) {
    std::error_code ec;
    if (std::filesystem::exists(candidate, ec)) return candidate;
  }
  return {};
}

// A SoundFont 2 file starts as a RIFF form of type "sfbk".
bool LooksLikeSoundFont(const std::string& path) {
  char head[12] = {};
  std::ifstream in(path, std::ios::binary);
  return in.read(head, sizeof head) && std::memcmp(head, "RIFF", 4) == 0 &&
         std::memcmp(head + 8, "sfbk", 4) == 0;
}

// FluidSynth's OpenMP teams only spin here: each thread that calls into it asks for teams of one.
void OneOpenMpThread() {
  thread_local bool asked = false;
  if (asked) return;
  asked = true;
  using SetThreads = void (*)(int);
  static const auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
  if (set) set(1);
}

bool Synth::Load() {
  std::lock_guard lock(m_LoadLock);
  if (m_Synth) return true;
  const std::string font = SoundFontPath();
  if (font.empty()) return false;
  // While nobody hears the sound, songs play on without it: the sound font is only checked, and
  // loaded by the first song made once someone may hear it.
  if (!audio::SoundIsHeard()) return LooksLikeSoundFont(font);
  // FluidSynth (and the OpenMP library under it) is loaded by its first call, so the number of
  // OpenMP threads can only be set after that.
  for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
  OneOpenMpThread();
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings) return false;
  fluid_settings_setnum(settings, "synth.sample-rate", static_cast<double>(kSampleRate));
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setint(settings, "synth.threadsafe-api", 0);  // the mixer's lock serialises every call
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (!synth || fluid_synth_sfload(synth, font.c_str(), 1) == FLUID_FAILED) {
    if (synth) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return false;
  }
  ++m_Loads;
  std::lock_guard mix(audio::DeviceMixer().Lock());
  m_Settings = settings;
  m_Synth = synth;
  return true;
}

void Synth::Unload() {
  std::lock_guard lock(m_LoadLock);
  audio::Mixer& mixer = audio::DeviceMixer();
  std::lock_guard mix(mixer.Lock());
  if (m_Source) mixer.RemoveSource(m_Source);
  m_Source = 0;
  if (m_Owner) m_Owner->m_Playing = false;
  if (m_Pending) m_Pending->m_Playing = false;
  m_Owner = m_Pending = nullptr;
  m_Phase = Phase::Idle;
  if (m_Synth) delete_fluid_synth(m_Synth);
  if (m_Settings) delete_fluid_settings(m_Settings);
  m_Synth = nullptr;
  m_Settings = nullptr;
  m_Written = 0;
}

void Synth::AttachToMixer() {
  audio::Mixer& mixer = audio::DeviceMixer();
  if (m_Source && mixer.HasSource(m_Source)) return;
  // First use, or the mixer was cleared: start silent.
  if (m_Owner) m_Owner->m_Playing = false;
  if (m_Pending) m_Pending->m_Playing = false;
  m_Owner = m_Pending = nullptr;
  Reset();
  m_Phase = Phase::Idle;
  m_Source = mixer.AddSource([this](std::int32_t* stereo, int frames) { Render(stereo, frames); });
}

void Synth::Reset() {
  if (!S()) return;
  // Controllers, programs, bends, reverb and chorus first: voices silenced before a system reset in
  // the same block can survive it.
  fluid_synth_system_reset(S());
  for (int ch = 0; ch < 16; ++ch) fluid_synth_all_sounds_off(S(), ch);
  // FluidSynth renders in blocks and hands them out piecewise. Drop what is left of the block made
  // before the reset, and one block in which the silenced voices end, so that a song starts on a
  // block boundary with nothing sounding, whatever played before it.
  const int block = std::max(fluid_synth_get_internal_bufsize(S()), 1);
  const int drop = static_cast<int>((static_cast<std::uint64_t>(block) - m_Written % block) % block) + block;
  if (static_cast<int>(m_Left.size()) < drop) {
    m_Left.resize(drop);
    m_Right.resize(drop);
  }
  fluid_synth_write_float(S(), drop, m_Left.data(), 0, 1, m_Right.data(), 0, 1);
  m_Written += static_cast<std::uint64_t>(drop);
}

void Synth::Begin(Sequencer* s) {
  Reset();
  // Programs, controllers and bends before the start still apply; notes do not.
  const auto& events = s->m_Song.events;
  s->m_Next = 0;
  while (s->m_Next < events.size() && events[s->m_Next].sample < s->m_Position) {
    Dispatch(events[s->m_Next++], false);
  }
  m_Owner = s;
  m_Phase = Phase::Song;
}

void Synth::BeginFade() {
  m_Owner = nullptr;
  m_Phase = Phase::Fade;
  m_FadeLeft = kFadeFrames;
}

void Synth::Start(Sequencer* s) {
  // One song at a time: another sequencer's play ends here.
  if (m_Owner && m_Owner != s) m_Owner->m_Playing = false;
  if (m_Pending && m_Pending != s) m_Pending->m_Playing = false;
  m_Pending = nullptr;
  if (m_Phase == Phase::Idle) {
    Begin(s);
    return;
  }
  if (m_Phase != Phase::Fade) BeginFade();
  m_Pending = s;
}

void Synth::Release(Sequencer* s) {
  if (m_Pending == s) m_Pending = nullptr;
  if (m_Owner == s) BeginFade();
}

void Synth::EndFade() {
  if (m_Phase != Phase::Fade) return;
  Reset();
  m_Phase = Phase::Idle;
  if (Sequencer* next = std::exchange(m_Pending, nullptr)) Begin(next);
}

void Synth::Dispatch(const Event& e, bool notes) {
  const int ch = e.status & 0x0F;
  const int kind = e.status & 0xF0;
  if (!S() || (!notes && (kind == 0x80 || kind == 0x90 || kind == 0xA0))) return;
  switch (kind) {
    case 0x80:
      fluid_synth_noteoff(S(), ch, e.data1);
      break;
    case 0x90:
      if (e.data2 == 0)
        fluid_synth_noteoff(S(), ch, e.data1);
      else
        fluid_synth_noteon(S(), ch, e.data1, e.data2);
      break;
    case 0xA0:
      fluid_synth_key_pressure(S(), ch, e.data1, e.data2);
      break;
    case 0xB0:
      fluid_synth_cc(S(), ch, e.data1, e.data2);
      break;
    case 0xC0:
      fluid_synth_program_change(S(), ch, e.data1);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(S(), ch, e.data1);
      break;
    case 0xE0:
      fluid_synth_pitch_bend(S(), ch, e.data1 | (e.data2 << 7));
      break;
    default:
      break;
  }
}

void Synth::Write(std::int32_t* stereo, int n) {
  if (static_cast<int>(m_Left.size()) < n) {
    m_Left.resize(n);
    m_Right.resize(n);
  }
  fluid_synth_write_float(S(), n, m_Left.data(), 0, 1, m_Right.data(), 0, 1);
  m_Written += static_cast<std::uint64_t>(n);
  const bool fading = m_Phase == Phase::Fade;
  for (int i = 0; i < n; ++i) {
    const float gain = fading ? static_cast<float>(m_FadeLeft - i) / kFadeFrames : 1.0f;
    stereo[2 * i] +=
        static_cast<std::int32_t>(std::lrint(std::clamp(m_Left[i] * gain, -1.0f, 1.0f) * 32767.0f));
    stereo[2 * i + 1] +=
        static_cast<std::int32_t>(std::lrint(std::clamp(m_Right[i] * gain, -1.0f, 1.0f) * 32767.0f));
  }
}

void Synth::Render(std::int32_t* stereo, int frames) {
  // Frames nobody hears: play moves on exactly as heard (positions, marks, ends, tails and fades),
  // but no note starts and no sample is made.
  const bool heard = stereo && S();
  if (heard) OneOpenMpThread();
  auto write = [this, stereo, heard](int offset, int n) {
    if (heard) Write(stereo + 2 * offset, n);
  };
  int done = 0;
  while (done < frames && m_Phase != Phase::Idle) {
    const int room = frames - done;
    if (m_Phase == Phase::Song) {
      Sequencer& s = *m_Owner;
      const auto& events = s.m_Song.events;
      while (s.m_Next < events.size() && events[s.m_Next].sample <= s.m_Position &&
             events[s.m_Next].sample < s.m_End)
        Dispatch(events[s.m_Next++], heard);
      while (!s.m_Marks.empty() && s.m_Marks.front() <= s.m_Position) {
        s.m_Marks.pop_front();
        if (s.m_OnMark) s.m_OnMark();
      }
      if (s.m_Position >= s.m_End) {
        // The end of play: the notes are released and ring on; the device is done with the song.
        if (S())
          for (int ch = 0; ch < 16; ++ch) fluid_synth_all_notes_off(S(), ch);
        m_Phase = Phase::Tail;
        m_TailLeft = kTailFrames;
        s.m_Playing = false;
        if (s.m_OnEnd) s.m_OnEnd();
        continue;
      }
      std::uint64_t until = std::min(s.m_Position + static_cast<std::uint64_t>(room), s.m_End);
      if (s.m_Next < events.size()) until = std::min(until, events[s.m_Next].sample);
      if (!s.m_Marks.empty()) until = std::min(until, s.m_Marks.front());
      const int n = static_cast<int>(until - s.m_Position);
      write(done, n);
      s.m_Position = until;
      done += n;
    } else if (m_Phase == Phase::Tail) {
      const int n = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(room), m_TailLeft));
      write(done, n);
      m_TailLeft -= static_cast<std::uint64_t>(n);
      done += n;
      if (m_TailLeft == 0) BeginFade();
    } else {
      const int n = std::min(room, m_FadeLeft);
      write(done, n);
      m_FadeLeft -= n;
      done += n;
      if (m_FadeLeft == 0) EndFade();
    }
  }
}

std::unique_ptr<Sequencer> Sequencer::Create(Song song) {
  Synth& synth = Synth::Get();
  if (!synth.Load()) return nullptr;
  std::unique_ptr<Sequencer> s(new Sequencer(std::move(song)));
  std::lock_guard lock(audio::DeviceMixer().Lock());
  synth.AttachToMixer();
  return s;
}

Sequencer::~Sequencer() {
  std::lock_guard lock(audio::DeviceMixer().Lock());
  Synth::Get().Release(this);
}

void Sequencer::Play(std::uint64_t from, std::uint64_t to) {
  m_End = std::min(to, m_Song.lengthSamples);
  m_Position = std::min(from, m_End);
  m_Playing = true;
  Synth::Get().Start(this);
}

void Sequencer::Append(const std::vector<Event>& events, std::uint64_t length) {
  const bool toEnd = m_End == m_Song.lengthSamples;
  m_Song.events.insert(m_Song.events.end(), events.begin(), events.end());
  m_Song.lengthSamples = std::max(m_Song.lengthSamples, length);
  if (toEnd) m_End = m_Song.lengthSamples;
}

void Sequencer::Stop() {
  m_Playing = false;
  Synth::Get().Release(this);
}

void SilenceSynth() {
  std::lock_guard lock(audio::DeviceMixer().Lock());
  Synth::Get().EndFade();
}

int SynthLoads() { return Synth::Get().Loads(); }

void UnloadSynthForTests() { Synth::Get().Unload(); }

}  // namespace hako::midi
