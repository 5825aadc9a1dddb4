// MIDI stream output over the MIDI sequencer: queued buffers become events of a growing song on
// the one synthesiser; the end of each buffer is a mark whose report is handed to the caller's
// callback by a clock task (a thread of its own in real time, in lockstep when headless).
#include "platform/mm/midi_stream.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/core/clock.h"
#include "platform/dsound/device.h"
#include "platform/mm/sequencer.h"

namespace mm {

// One open stream. Fields marked (mix) are shared with the mixing thread and guarded by the
// mixer's lock; the rest belong to the caller's thread.
struct MidiStreamObject {
  DWORD_PTR callback = 0;
  DWORD_PTR instance = 0;
  DWORD timeDiv = 96;
  DWORD tempo = 500000;
  bool running = false;
  std::unique_ptr<hako::midi::Sequencer> sequencer;  // (mix) for its play state
  std::deque<MIDIHDR*> queued;                       // (mix) queued, not yet played
  std::deque<MIDIHDR*> done;                         // (mix) played or returned, report pending
  // Where the next buffer's events start, in samples, and its tick arithmetic since the last
  // tempo change (so that long streams do not drift).
  std::uint64_t cursor = 0;
  std::uint64_t tempoBase = 0;
  std::uint64_t tempoTicks = 0;
  hako::clock::TaskId task = 0;
  std::mutex reporting;  // held while callbacks run: reports come one at a time, in order
};

namespace {

std::mutex g_streamsLock;
std::set<MidiStreamObject*> g_streams;

bool Valid(MidiStreamObject* s) {
  std::lock_guard lock(g_streamsLock);
  return s && g_streams.count(s) != 0;
}

std::recursive_mutex& MixLock() { return hako::audio::DeviceMixer().Lock(); }

void Call(MidiStreamObject* s, UINT message, DWORD_PTR param1) {
  if (s->callback) reinterpret_cast<MIDICALLBACK>(s->callback)(s, message, s->instance, param1, 0);
}

// Hands every pending done report to the callback, in order.
void Report(MidiStreamObject* s) {
  std::lock_guard reporting(s->reporting);
  for (;;) {
    MIDIHDR* header = nullptr;
    {
      std::lock_guard lock(MixLock());
      if (s->done.empty()) return;
      header = s->done.front();
      s->done.pop_front();
    }
    Call(s, MOM_DONE, reinterpret_cast<DWORD_PTR>(header));
  }
}

// A sequencer for the stream, made outside the mixer's lock (making one takes the synthesiser's
// load lock, which is taken before the mixer's).
std::unique_ptr<hako::midi::Sequencer> NewSequencer() {
  return hako::midi::Sequencer::Create(hako::midi::Song{});
}

// Puts the stream at its start on a fresh sequencer (the old one's sound fades out). Mixer lock held.
void Install(MidiStreamObject* s, std::unique_ptr<hako::midi::Sequencer> fresh) {
  s->sequencer = std::move(fresh);
  s->sequencer->SetMarkHandler([s] {
    // Play reached the end of the oldest queued buffer.
    if (s->queued.empty()) return;
    MIDIHDR* header = s->queued.front();
    s->queued.pop_front();
    header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    s->done.push_back(header);
  });
  s->cursor = s->tempoBase = s->tempoTicks = 0;
}

std::uint64_t TickSample(const MidiStreamObject& s) {
  const std::uint64_t div = s.timeDiv ? s.timeDiv : 1;
  return s.tempoBase + s.tempoTicks * s.tempo * hako::midi::kSampleRate / (div * 1000000u);
}

// Ends play and returns every queued buffer; the stream goes on with `fresh` when given. Mixer
// lock held.
void ReturnAll(MidiStreamObject* s, std::unique_ptr<hako::midi::Sequencer> fresh) {
  for (MIDIHDR* header : s->queued) {
    header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    s->done.push_back(header);
  }
  s->queued.clear();
  s->running = false;
  s->sequencer->Stop();
  if (fresh) Install(s, std::move(fresh));
}

DWORD Get32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return DWORD{b[0]} | DWORD{b[1]} << 8 | DWORD{b[2]} << 16 | DWORD{b[3]} << 24;
}

}  // namespace

MMRESULT midiStreamOpen(HMIDISTRM* handle, UINT* deviceId, DWORD streams, DWORD_PTR callback,
                        DWORD_PTR instance, DWORD flags) {
  if (!handle || !deviceId || streams != 1) return MMSYSERR_INVALPARAM;
  *handle = nullptr;
  if (*deviceId != MIDI_MAPPER && *deviceId != 0) return MMSYSERR_BADDEVICEID;
  if (flags != CALLBACK_FUNCTION && flags != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
  if (!hako::audio::OpenDevice()) return MMSYSERR_NODRIVER;
  auto s = std::make_unique<MidiStreamObject>();
  s->callback = flags == CALLBACK_FUNCTION ? callback : 0;
  s->instance = instance;
  // The first use loads the synthesiser and its sound font.
  auto sequencer = NewSequencer();
  if (!sequencer) {
    hako::audio::CloseDevice();
    return MMSYSERR_NODRIVER;
  }
  {
    std::lock_guard lock(MixLock());
    Install(s.get(), std::move(sequencer));
  }
  MidiStreamObject* raw = s.release();
  {
    std::lock_guard lock(g_streamsLock);
    g_streams.insert(raw);
  }
  raw->task = hako::clock::AddPeriodic(hako::audio::kHeadlessPeriodMs, [raw] { Report(raw); });
  *handle = raw;
  Call(raw, MOM_OPEN, 0);
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamProperty(HMIDISTRM s, LPBYTE data, DWORD property) {
  if (!Valid(s)) return MMSYSERR_INVALHANDLE;
  if (!data || ((property & MIDIPROP_SET) != 0) == ((property & MIDIPROP_GET) != 0))
    return MMSYSERR_INVALPARAM;
  const bool set = (property & MIDIPROP_SET) != 0;
  std::lock_guard lock(MixLock());
  if (property & MIDIPROP_TIMEDIV) {
    auto* p = reinterpret_cast<MIDIPROPTIMEDIV*>(data);
    if (p->cbStruct != sizeof(MIDIPROPTIMEDIV)) return MMSYSERR_INVALPARAM;
    if (!set) {
      p->dwTimeDiv = s->timeDiv;
      return MMSYSERR_NOERROR;
    }
    // Only ticks per quarter note; a division can change only while nothing is queued.
    if (p->dwTimeDiv == 0 || (p->dwTimeDiv & 0x8000) || !s->queued.empty()) return MMSYSERR_INVALPARAM;
    s->timeDiv = p->dwTimeDiv;
    s->tempoBase = s->cursor;
    s->tempoTicks = 0;
    return MMSYSERR_NOERROR;
  }
  if (property & MIDIPROP_TEMPO) {
    auto* p = reinterpret_cast<MIDIPROPTEMPO*>(data);
    if (p->cbStruct != sizeof(MIDIPROPTEMPO)) return MMSYSERR_INVALPARAM;
    if (!set) {
      p->dwTempo = s->tempo;
      return MMSYSERR_NOERROR;
    }
    if (p->dwTempo == 0) return MMSYSERR_INVALPARAM;
    s->tempo = p->dwTempo;
    s->tempoBase = s->cursor;
    s->tempoTicks = 0;
    return MMSYSERR_NOERROR;
  }
  return MMSYSERR_INVALPARAM;
}

MMRESULT midiOutPrepareHeader(HMIDIOUT s, MIDIHDR* header, UINT size) {
  if (!Valid(s)) return MMSYSERR_INVALHANDLE;
  if (!header || size < sizeof(MIDIHDR) || !header->lpData) return MMSYSERR_INVALPARAM;
  std::lock_guard lock(MixLock());
  header->dwFlags |= MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT s, MIDIHDR* header, UINT size) {
  if (!Valid(s)) return MMSYSERR_INVALHANDLE;
  if (!header || size < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
  std::lock_guard lock(MixLock());
  if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
  header->dwFlags &= ~MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamOut(HMIDISTRM s, MIDIHDR* header, UINT size) {
  if (!Valid(s)) return MMSYSERR_INVALHANDLE;
  if (!header || size < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
  std::lock_guard lock(MixLock());
  if (!(header->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
  if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
  if (header->dwBytesRecorded > header->dwBufferLength || header->dwBytesRecorded % 4 != 0)
    return MMSYSERR_INVALPARAM;
  hako::midi::Sequencer& seq = *s->sequencer;
  // A buffer queued after play ran dry starts where play stands.
  const std::uint64_t now = seq.Position();
  if (s->cursor < now) {
    s->cursor = s->tempoBase = now;
    s->tempoTicks = 0;
  }
  std::vector<hako::midi::Event> events;
  const char* p = header->lpData;
  DWORD left = header->dwBytesRecorded;
  while (left >= sizeof(MIDIEVENT)) {
    const DWORD delta = Get32(p), event = Get32(p + 8);
    p += sizeof(MIDIEVENT);
    left -= sizeof(MIDIEVENT);
    s->tempoTicks += delta;
    const std::uint64_t at = TickSample(*s);
    if (event & MEVT_F_LONG) {
      const DWORD bytes = (MEVT_EVENTPARM(event) + 3) & ~DWORD{3};
      if (bytes > left) break;  // a truncated event ends the buffer
      p += bytes;
      left -= bytes;
      continue;
    }
    const win::BYTE type = MEVT_EVENTTYPE(event) & 0x3F;  // without the callback flag
    if (type == MEVT_TEMPO && MEVT_EVENTPARM(event) != 0) {
      s->tempoBase = at;
      s->tempoTicks = 0;
      s->tempo = MEVT_EVENTPARM(event);
    } else if (type == MEVT_SHORTMSG && (event & 0x80)) {
      hako::midi::Event e;
      e.sample = at;
      e.status = static_cast<std::uint8_t>(event & 0xFF);
      e.data1 = static_cast<std::uint8_t>((event >> 8) & 0x7F);
      e.data2 = static_cast<std::uint8_t>((event >> 16) & 0x7F);
      if (e.status < 0xF0) events.push_back(e);
    }
  }
  s->cursor = TickSample(*s);
  header->dwFlags = (header->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE | MHDR_ISSTRM;
  s->queued.push_back(header);
  seq.Append(events, s->cursor);
  seq.AddMark(s->cursor);
  if (s->running && !seq.Playing()) seq.Play(seq.Position(), ~std::uint64_t{0});
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamRestart(HMIDISTRM s) {
  if (!Valid(s)) return MMSYSERR_INVALHANDLE;
  std::lock_guard lock(MixLock());
  s->running = true;
  hako::midi::Sequencer& seq = *s->sequencer;
  if (!seq.Playing()) seq.Play(seq.Position(), ~std::uint64_t{0});
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamPause(HMIDISTRM s) {
  if (!Valid(s)) return MMSYSERR_INVALHANDLE;
  std::lock_guard lock(MixLock());
  s->running = false;
  s->sequencer->Stop();
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamStop(HMIDISTRM s) {
  if (!Valid(s)) return MMSYSERR_INVALHANDLE;
  auto fresh = NewSequencer();
  {
    std::lock_guard lock(MixLock());
    ReturnAll(s, std::move(fresh));
  }
  Report(s);
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutReset(HMIDIOUT s) { return midiStreamStop(s); }

MMRESULT midiStreamClose(HMIDISTRM s) {
  {
    std::lock_guard lock(g_streamsLock);
    if (!s || !g_streams.erase(s)) return MMSYSERR_INVALHANDLE;
  }
  hako::clock::Remove(s->task);  // waits for a report in progress
  {
    std::lock_guard lock(MixLock());
    ReturnAll(s, nullptr);
    s->sequencer.reset();  // its sound fades out
  }
  Report(s);
  Call(s, MOM_CLOSE, 0);
  delete s;
  hako::audio::CloseDevice();
  return MMSYSERR_NOERROR;
}

}  // namespace mm

namespace hako::midi {
int OpenStreamsForTests() {
  std::lock_guard lock(mm::g_streamsLock);
  return static_cast<int>(mm::g_streams.size());
}
}  // namespace hako::midi
