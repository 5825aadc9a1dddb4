// Virtual time: reads in a row advance by 1 ms, sleeps and vertical blanks, tasks in due-time order.
#include "platform/core/clock.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/sync.h"
#include "platform/core/tests/core_fixture.h"

namespace {

using hako::testing::CoreTest;
namespace clock = hako::clock;

class ClockTest : public CoreTest {};

TEST_F(ClockTest, ReadsSleepsAndBlanks) {
  EXPECT_EQ(clock::Peek(), 0u);
  EXPECT_EQ(mm::timeGetTime(), 0u);  // the first read takes no time
  EXPECT_EQ(mm::timeGetTime(), 1u);
  EXPECT_EQ(win::GetTickCount(), 2u);
  // A busy-wait of 25 ms costs 25 reads and ends when the clock shows it.
  win::DWORD start = mm::timeGetTime();
  int reads = 1;
  while (mm::timeGetTime() - start < 25) ++reads;
  EXPECT_EQ(reads, 25);
  EXPECT_EQ(clock::Peek(), start + 25);
  win::Sleep(100);
  EXPECT_EQ(clock::Peek(), 128u);
  // Blank k is at floor(k * 1000 / 60): 133, 150, 166, 183, 200.
  std::vector<std::uint32_t> blanks;
  for (int i = 0; i < 5; ++i) {
    clock::WaitVerticalBlank();
    blanks.push_back(clock::Peek());
  }
  EXPECT_EQ(blanks, (std::vector<std::uint32_t>{133, 150, 166, 183, 200}));
  clock::Advance(0);
  EXPECT_EQ(clock::Peek(), 200u);
}

// One frame of a program pacing itself on the clock: a call between frames, then the busy-wait.
std::vector<win::DWORD> PacedFrames(const std::function<void()>& between, int frames,
                                    win::DWORD period = 25) {
  std::vector<win::DWORD> starts;
  for (int f = 0; f < frames; ++f) {
    between();
    const win::DWORD last = mm::timeGetTime();
    starts.push_back(last);
    while (mm::timeGetTime() - last < period) {
    }
  }
  return starts;
}

TEST_F(ClockTest, BusyWaitLoopsPaceAtExactlyTheirPeriod) {
  std::uint8_t pixels[4] = {};
  win::PALETTEENTRY palette[256] = {};
  const hako::frames::Picture picture{pixels, 2, 2, 2, palette};
  win::HANDLE event = win::CreateEvent(nullptr, win::TRUE, win::FALSE, nullptr);
  struct Case {
    const char* name;
    std::function<void()> between;
  } cases[] = {
      {"Sleep(0)", [] { win::Sleep(0); }},
      {"a presented frame", [&] { hako::frames::OnPresented(picture); }},
      {"a wait of 0 ms", [&] { win::WaitForSingleObject(event, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock::ResetForTests();
    clock::Advance(7);
    const auto starts = PacedFrames(c.between, 5);
    EXPECT_EQ(starts, (std::vector<win::DWORD>{7, 32, 57, 82, 107}));
  }
  // A timer callback that reads the clock reads its own due time and leaves the main loop's pace
  // alone, though it runs in the middle of the main loop's run of reads.
  clock::ResetForTests();
  std::vector<win::DWORD> seen;
  clock::AddPeriodic(10, [&] { seen.push_back(mm::timeGetTime()); });
  EXPECT_EQ(PacedFrames([] { win::Sleep(0); }, 3), (std::vector<win::DWORD>{0, 25, 50}));
  EXPECT_EQ(seen, (std::vector<win::DWORD>{10, 20, 30, 40, 50, 60, 70}));
  win::CloseHandle(event);
}

TEST_F(ClockTest, LoopsOfReadsAndCallsThatTakeNoTimeStillEnd) {
  win::HANDLE event = win::CreateEvent(nullptr, win::TRUE, win::FALSE, nullptr);
  struct Case {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"Sleep(0)", [] { win::Sleep(0); }},
      {"a wait of 0 ms", [&] { win::WaitForSingleObject(event, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock::ResetForTests();
    std::vector<win::DWORD> reads;
    const win::DWORD start = mm::timeGetTime();
    for (win::DWORD now = start; now - start < 5 && reads.size() < 1000; now = mm::timeGetTime()) {
      c.call();
      reads.push_back(now);
    }
    // Each turn moves the clock on by 1 ms, and the loop ends on time.
    EXPECT_EQ(reads, (std::vector<win::DWORD>{0, 1, 2, 3, 4}));
    EXPECT_EQ(clock::Peek(), 5u);
  }
  win::CloseHandle(event);
}

TEST_F(ClockTest, TasksRunInDueOrderOnTheAdvancingThread) {
  std::string log;
  std::thread::id runner;
  clock::TaskId a = clock::AddPeriodic(12, [&] {
    log += "a" + std::to_string(clock::Peek()) + " ";
    runner = std::this_thread::get_id();
  });
  clock::AddPeriodic(8, [&] { log += "b" + std::to_string(clock::Peek()) + " "; });
  const clock::TaskId dots = clock::AddPeriodic(0, [&] { log += "."; });  // a zero period is taken as 1 ms
  clock::Advance(24);
  EXPECT_EQ(runner, std::this_thread::get_id());
  // Ties go in order of registration: a (id 1) before b (id 2) at 24, the 1-ms task last.
  std::string expected;
  for (int t = 1; t <= 24; ++t) {
    if (t % 12 == 0) expected += "a" + std::to_string(t) + " ";
    if (t % 8 == 0) expected += "b" + std::to_string(t) + " ";
    expected += ".";
  }
  EXPECT_EQ(log, expected);
  clock::Remove(a);
  log.clear();
  clock::Remove(dots);
  clock::Advance(8);
  EXPECT_EQ(log, "b32 ");
}

TEST_F(ClockTest, TaskMayRemoveItselfAndPeek) {
  int calls = 0;
  clock::TaskId id = 0;
  id = clock::AddPeriodic(5, [&] {
    ++calls;
    EXPECT_EQ(clock::Peek() % 5, 0u);
    if (calls == 3) clock::Remove(id);
  });
  win::Sleep(100);
  EXPECT_EQ(calls, 3);
}

// CPU time of the calling thread in milliseconds.
double ThreadCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

TEST_F(ClockTest, RealModeBusyWaitsKeepTheirPeriodWithoutSpinning) {
  ::setenv("HAKO_BACKEND", "sdl", 1);
  hako::env::ResetForTests();
  const double cpuBefore = ThreadCpuMs();
  const auto wallBefore = std::chrono::steady_clock::now();
  std::vector<win::DWORD> ends;
  int reads = 0;
  for (int frame = 0; frame < 8; ++frame) {
    clock::NoteCall();  // the frame's present
    const win::DWORD last = mm::timeGetTime();
    win::DWORD now = last;
    while ((now = mm::timeGetTime()) - last < 25) ++reads;
    ends.push_back(now - last);
  }
  const double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallBefore).count();
  const double cpuMs = ThreadCpuMs() - cpuBefore;
  for (win::DWORD waited : ends) EXPECT_GE(waited, 25u);
  EXPECT_GE(wallMs, 8 * 25 - 1);
  // Reads in a row sleep to the next millisecond: about one a millisecond, and little CPU.
  EXPECT_LE(reads, 8 * 26);
  EXPECT_LT(cpuMs, wallMs / 4);
  // A read after another call gives the time at once, even within the same millisecond.
  clock::NoteCall();
  const win::DWORD first = mm::timeGetTime();
  clock::NoteCall();
  EXPECT_LE(mm::timeGetTime() - first, 1u);
  ::setenv("HAKO_BACKEND", "headless", 1);
  hako::env::ResetForTests();
}

// A frame loop that polls the clock until its period has passed since the frame began: once its
// cadence is steady, a run of reads wakes about a millisecond before its end, not every millisecond,
// and still ends when the period has passed; a shorter period is followed again within a few frames.
TEST_F(ClockTest, RealModeFrameLoopsWakeOnlyNearTheirEnd) {
  ::setenv("HAKO_BACKEND", "sdl", 1);
  hako::env::ResetForTests();
  struct Frame {
    win::DWORD waited;
    int reads;
  };
  auto runFrames = [](int count, win::DWORD period) {
    std::vector<Frame> frames;
    for (int i = 0; i < count; ++i) {
      clock::NoteCall();  // the message loop
      const win::DWORD start = mm::timeGetTime();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the frame's work
      clock::NoteCall();
      Frame f{0, 0};
      win::DWORD now;
      while ((now = mm::timeGetTime()) - start < period) ++f.reads;
      f.waited = now - start;
      frames.push_back(f);
    }
    return frames;
  };
  // Sleeps may overrun on a busy machine and the cadence is then learnt again: the checks are on
  // shares and medians of the later frames.
  struct Later {
    int fewReads = 0;  // frames that woke at most four times
    int count = 0;
    win::DWORD medianWait = 0;
  };
  auto later = [](const std::vector<Frame>& frames, std::size_t from, win::DWORD period) {
    Later l;
    std::vector<win::DWORD> waits;
    for (std::size_t i = from; i < frames.size(); ++i) {
      EXPECT_GE(frames[i].waited, period) << i;  // never early
      l.fewReads += frames[i].reads <= 4;
      ++l.count;
      waits.push_back(frames[i].waited);
    }
    std::sort(waits.begin(), waits.end());
    l.medianWait = waits[waits.size() / 2];
    return l;
  };
  // On a machine busy for longer than a few frames, most sleeps overrun and the medians with them:
  // the loops are then measured again, up to four times. A clock that slept too long, or kept
  // waking every millisecond, or kept the longer period, would miss every time.
  Later steady, shorter;
  for (int attempt = 0; attempt < 4; ++attempt) {
    steady = later(runFrames(30, 25), 8, 25);
    shorter = later(runFrames(16, 10), 8, 10);
    if (steady.fewReads >= steady.count / 4 && steady.medianWait <= 26 && shorter.medianWait <= 11) break;
  }
  EXPECT_GE(steady.fewReads, steady.count / 4);  // none without it: some 22 reads a frame
  EXPECT_LE(steady.medianWait, 26u);
  EXPECT_LE(shorter.medianWait, 11u);
  ::setenv("HAKO_BACKEND", "headless", 1);
  hako::env::ResetForTests();
}

TEST_F(ClockTest, RealModeTimerThreadsAndRemoveWaitsForARunningCall) {
  ::setenv("HAKO_BACKEND", "sdl", 1);
  hako::env::ResetForTests();
  std::atomic<int> calls{0};
  std::atomic<bool> inside{false};
  std::thread::id runner;
  clock::TaskId id = clock::AddPeriodic(1, [&] {
    inside = true;
    runner = std::this_thread::get_id();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ++calls;
    inside = false;
  });
  while (!inside) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  clock::Remove(id);
  EXPECT_FALSE(inside);
  int after = calls;
  win::Sleep(30);
  EXPECT_EQ(calls, after);
  EXPECT_NE(runner, std::this_thread::get_id());
  // A task removing itself from its own timer thread does not deadlock.
  std::atomic<bool> removed{false};
  std::atomic<clock::TaskId> self{0};
  self = clock::AddPeriodic(1, [&] {
    if (self != 0 && !removed.exchange(true)) clock::Remove(self);
  });
  while (!removed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ::setenv("HAKO_BACKEND", "headless", 1);
  hako::env::ResetForTests();
}

}  // namespace
