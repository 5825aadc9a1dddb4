// Virtual time: reads advance by 1 ms, sleeps and vertical blanks, tasks in due-time order.
#include "platform/core/clock.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/tests/core_fixture.h"

namespace {

using hako::testing::CoreTest;
namespace clock = hako::clock;

class ClockTest : public CoreTest {};

TEST_F(ClockTest, ReadsSleepsAndBlanks) {
  EXPECT_EQ(clock::Peek(), 0u);
  EXPECT_EQ(mm::timeGetTime(), 0u);
  EXPECT_EQ(mm::timeGetTime(), 1u);
  EXPECT_EQ(win::GetTickCount(), 2u);
  // A busy-wait of 25 ms costs 25 reads.
  win::DWORD start = mm::timeGetTime();
  int reads = 1;
  while (mm::timeGetTime() - start < 25) ++reads;
  EXPECT_EQ(reads, 25);
  win::Sleep(100);
  EXPECT_EQ(clock::Peek(), 129u);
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

TEST_F(ClockTest, TasksRunInDueOrderOnTheAdvancingThread) {
  std::string log;
  std::thread::id runner;
  clock::TaskId a = clock::AddPeriodic(12, [&] {
    log += "a" + std::to_string(clock::Peek()) + " ";
    runner = std::this_thread::get_id();
  });
  clock::AddPeriodic(8, [&] { log += "b" + std::to_string(clock::Peek()) + " "; });
  clock::AddPeriodic(0, [&] { log += "."; });  // a zero period is taken as 1 ms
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
  clock::Remove(3);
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
