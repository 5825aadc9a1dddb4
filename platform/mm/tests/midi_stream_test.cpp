// MIDI streams: done reports at the end of each buffer on virtual time (tempo events and the
// tempo property counted), pause and restart, stop returning what is queued, and a close that
// waits for a report in progress on a real thread.
#include "platform/mm/midi_stream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/env.h"
#include "platform/dsound/device.h"
#include "platform/dsound/tests/headless_sound.h"
#include "platform/mm/mci.h"

namespace {

using mm::DWORD;

struct Report {
  mm::UINT message;
  mm::MIDIHDR* header;
  std::uint32_t at;
};

struct Recorder {
  std::vector<Report> reports;
};

void Record(mm::HMIDIOUT, mm::UINT message, mm::DWORD_PTR instance, mm::DWORD_PTR p1, mm::DWORD_PTR) {
  auto* r = reinterpret_cast<Recorder*>(instance);
  r->reports.push_back({message, reinterpret_cast<mm::MIDIHDR*>(p1), hako::clock::Peek()});
}

// A buffer of three-word events.
struct Buffer {
  std::vector<DWORD> words;
  mm::MIDIHDR header;
  Buffer& Event(DWORD delta, DWORD event) {
    words.insert(words.end(), {delta, 0, event});
    return *this;
  }
  mm::MIDIHDR* Header() {
    header.lpData = reinterpret_cast<char*>(words.data());
    header.dwBufferLength = header.dwBytesRecorded = static_cast<DWORD>(words.size() * 4);
    return &header;
  }
};

DWORD Short(int status, int d1, int d2) { return DWORD(status) | DWORD(d1) << 8 | DWORD(d2) << 16; }
DWORD Tempo(DWORD us) { return DWORD{mm::MEVT_TEMPO} << 24 | us; }
DWORD Nop() { return DWORD{mm::MEVT_NOP} << 24; }

// 96 ticks: a note of 48 ticks, then a rest.
Buffer Bar(int note) {
  Buffer b;
  b.Event(0, Short(0x90, note, 100)).Event(48, Short(0x80, note, 0)).Event(48, Nop());
  return b;
}

class MidiStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hako::testing::StartHeadlessSound();
    hako::mci::ResetForTests();
  }
  void TearDown() override {
    hako::mci::ResetForTests();
    hako::testing::EndHeadlessSound();
  }
  mm::HMIDISTRM Open(Recorder* r, DWORD division = 96) {
    mm::HMIDISTRM h = nullptr;
    mm::UINT device = mm::MIDI_MAPPER;
    EXPECT_EQ(mm::midiStreamOpen(&h, &device, 1, reinterpret_cast<mm::DWORD_PTR>(&Record),
                                 reinterpret_cast<mm::DWORD_PTR>(r), mm::CALLBACK_FUNCTION),
              mm::MMSYSERR_NOERROR);
    mm::MIDIPROPTIMEDIV div;
    div.dwTimeDiv = division;
    EXPECT_EQ(mm::midiStreamProperty(h, reinterpret_cast<mm::LPBYTE>(&div),
                                     mm::MIDIPROP_SET | mm::MIDIPROP_TIMEDIV),
              mm::MMSYSERR_NOERROR);
    return h;
  }
  static void Queue(mm::HMIDISTRM h, mm::MIDIHDR* header) {
    ASSERT_EQ(mm::midiOutPrepareHeader(h, header, sizeof(mm::MIDIHDR)), mm::MMSYSERR_NOERROR);
    ASSERT_EQ(mm::midiStreamOut(h, header, sizeof(mm::MIDIHDR)), mm::MMSYSERR_NOERROR);
  }
  static std::vector<Report> Done(const Recorder& r) {
    std::vector<Report> done;
    for (const Report& x : r.reports)
      if (x.message == mm::MOM_DONE) done.push_back(x);
    return done;
  }
  static void Run(std::uint32_t ms) {
    for (std::uint32_t t = 0; t < ms; t += 5) hako::clock::Advance(5);
  }
};

TEST_F(MidiStreamTest, EachBufferIsReportedDoneWhenPlayReachesItsEnd) {
  Recorder r;
  mm::HMIDISTRM h = Open(&r);
  ASSERT_EQ(r.reports.size(), 1u);
  EXPECT_EQ(r.reports[0].message, mm::MOM_OPEN);
  // 120 bpm by default: 96 ticks are 500 ms. The second bar doubles the tempo from its start;
  // the third bar keeps it. The fourth comes after a tempo property of 120 bpm again.
  Buffer a = Bar(60), b = Bar(64), c = Bar(67), d = Bar(72);
  b.words[2] = Tempo(250000);
  b.words.insert(b.words.begin() + 3, {0, 0, Short(0x90, 64, 100)});
  Queue(h, a.Header());
  Queue(h, b.Header());
  Queue(h, c.Header());
  mm::MIDIPROPTEMPO tempo;
  tempo.dwTempo = 500000;
  ASSERT_EQ(
      mm::midiStreamProperty(h, reinterpret_cast<mm::LPBYTE>(&tempo), mm::MIDIPROP_SET | mm::MIDIPROP_TEMPO),
      mm::MMSYSERR_NOERROR);
  Queue(h, d.Header());
  EXPECT_EQ(a.header.dwFlags & (mm::MHDR_INQUEUE | mm::MHDR_DONE), mm::MHDR_INQUEUE);
  EXPECT_EQ(mm::midiOutUnprepareHeader(h, a.Header(), sizeof(mm::MIDIHDR)), mm::MIDIERR_STILLPLAYING);

  // Opened paused: nothing plays until the restart.
  Run(1000);
  EXPECT_TRUE(Done(r).empty());
  const std::uint32_t start = hako::clock::Peek();
  ASSERT_EQ(mm::midiStreamRestart(h), mm::MMSYSERR_NOERROR);
  Run(3000);
  const auto done = Done(r);
  ASSERT_EQ(done.size(), 4u);
  const mm::MIDIHDR* order[] = {&a.header, &b.header, &c.header, &d.header};
  const std::uint32_t ends[] = {500, 750, 1000, 1500};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(done[i].header, order[i]) << i;
    EXPECT_GE(done[i].at - start, ends[i]) << i;
    EXPECT_LE(done[i].at - start, ends[i] + 30) << i;
    EXPECT_EQ(order[i]->dwFlags & (mm::MHDR_INQUEUE | mm::MHDR_DONE), mm::MHDR_DONE) << i;
  }
  EXPECT_EQ(mm::midiOutUnprepareHeader(h, a.Header(), sizeof(mm::MIDIHDR)), mm::MMSYSERR_NOERROR);
  EXPECT_EQ(mm::midiStreamOut(h, a.Header(), sizeof(mm::MIDIHDR)), mm::MIDIERR_UNPREPARED);

  // A buffer queued after play ran dry starts when it is queued.
  const std::uint32_t later = hako::clock::Peek();
  Queue(h, a.Header());
  Run(800);
  ASSERT_EQ(Done(r).size(), 5u);
  EXPECT_GE(Done(r)[4].at - later, 500u);
  EXPECT_LE(Done(r)[4].at - later, 540u);
  EXPECT_EQ(mm::midiStreamClose(h), mm::MMSYSERR_NOERROR);
  EXPECT_EQ(r.reports.back().message, mm::MOM_CLOSE);
  EXPECT_EQ(hako::midi::OpenStreamsForTests(), 0);
}

TEST_F(MidiStreamTest, PauseHoldsPlayAndStopReturnsWhatIsQueued) {
  Recorder r;
  mm::HMIDISTRM h = Open(&r);
  Buffer a = Bar(60), b = Bar(62), c = Bar(64);
  Queue(h, a.Header());
  Queue(h, b.Header());
  Queue(h, c.Header());
  const std::uint32_t start = hako::clock::Peek();
  mm::midiStreamRestart(h);
  Run(250);
  ASSERT_EQ(mm::midiStreamPause(h), mm::MMSYSERR_NOERROR);
  Run(2000);
  EXPECT_TRUE(Done(r).empty());
  mm::midiStreamRestart(h);
  Run(300);
  ASSERT_EQ(Done(r).size(), 1u);
  EXPECT_GE(Done(r)[0].at - start, 2500u);  // 250 ms before the pause, 250 after it
  EXPECT_LE(Done(r)[0].at - start, 2540u);

  // Stop returns the other two before it returns; the stream then stands paused at its start.
  ASSERT_EQ(mm::midiStreamStop(h), mm::MMSYSERR_NOERROR);
  ASSERT_EQ(Done(r).size(), 3u);
  EXPECT_EQ(Done(r)[1].header, &b.header);
  EXPECT_EQ(Done(r)[2].header, &c.header);
  EXPECT_EQ(mm::midiOutUnprepareHeader(h, b.Header(), sizeof(mm::MIDIHDR)), mm::MMSYSERR_NOERROR);
  Queue(h, b.Header());
  Run(1000);
  EXPECT_EQ(Done(r).size(), 3u);
  EXPECT_EQ(mm::midiStreamClose(h), mm::MMSYSERR_NOERROR);
  // The close returned the buffer still queued, then closed.
  ASSERT_GE(r.reports.size(), 2u);
  EXPECT_EQ(r.reports[r.reports.size() - 2].header, &b.header);
  EXPECT_EQ(r.reports.back().message, mm::MOM_CLOSE);
  EXPECT_EQ(mm::midiStreamClose(h), mm::MMSYSERR_INVALHANDLE);
}

TEST_F(MidiStreamTest, BadCallsAreRefused) {
  Recorder r;
  mm::HMIDISTRM h = nullptr;
  mm::UINT device = 5;
  EXPECT_EQ(mm::midiStreamOpen(&h, &device, 1, 0, 0, mm::CALLBACK_NULL), mm::MMSYSERR_BADDEVICEID);
  h = Open(&r);
  Buffer a = Bar(60);
  mm::MIDIHDR* header = a.Header();
  header->dwBytesRecorded = 13;
  EXPECT_EQ(mm::midiOutPrepareHeader(h, header, sizeof(mm::MIDIHDR)), mm::MMSYSERR_NOERROR);
  EXPECT_EQ(mm::midiStreamOut(h, header, sizeof(mm::MIDIHDR)), mm::MMSYSERR_INVALPARAM);
  header->dwBytesRecorded = header->dwBufferLength + 4;
  EXPECT_EQ(mm::midiStreamOut(h, header, sizeof(mm::MIDIHDR)), mm::MMSYSERR_INVALPARAM);
  // A long event whose parameters run past the buffer ends it without reading beyond.
  Buffer longEvent;
  longEvent.Event(0, mm::MEVT_F_LONG | 64).Event(0, 0);
  Queue(h, longEvent.Header());
  mm::midiStreamRestart(h);
  Run(100);
  EXPECT_EQ(Done(r).size(), 1u);
  EXPECT_EQ(mm::midiStreamClose(h), mm::MMSYSERR_NOERROR);
}

// The report thread of a real run: a close made while a report is in progress returns after it,
// and nothing is reported afterwards.
std::atomic<int> g_inside{0};
std::atomic<int> g_calls{0};
std::atomic<bool> g_entered{false};
void SlowReport(mm::HMIDIOUT, mm::UINT message, mm::DWORD_PTR, mm::DWORD_PTR, mm::DWORD_PTR) {
  if (message != mm::MOM_DONE) return;
  g_inside.fetch_add(1);
  g_calls.fetch_add(1);
  g_entered.store(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  g_inside.fetch_sub(1);
}

TEST_F(MidiStreamTest, CloseWaitsForAReportInProgressOnARealThread) {
  setenv("HAKO_BACKEND", "sdl", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  hako::env::ResetForTests();
  hako::clock::ResetForTests();
  hako::audio::ResetForTests();
  mm::HMIDISTRM h = nullptr;
  mm::UINT device = mm::MIDI_MAPPER;
  if (mm::midiStreamOpen(&h, &device, 1, reinterpret_cast<mm::DWORD_PTR>(&SlowReport), 0,
                         mm::CALLBACK_FUNCTION) != mm::MMSYSERR_NOERROR)
    GTEST_SKIP() << "no SDL dummy audio driver";
  Buffer a, b;
  a.Event(1, Nop());
  b.Event(96 * 20, Nop());  // ten seconds: still queued at the close
  Queue(h, a.Header());
  Queue(h, b.Header());
  mm::midiStreamRestart(h);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!g_entered.load() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(g_entered.load());
  EXPECT_EQ(mm::midiStreamClose(h), mm::MMSYSERR_NOERROR);
  EXPECT_EQ(g_inside.load(), 0);
  EXPECT_EQ(g_calls.load(), 2);  // the played buffer and the one the close returned
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(g_calls.load(), 2);
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
