// Events, threads and mutexes; the headless baton that makes threaded programs deterministic.
#include "platform/core/sync.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/tests/core_fixture.h"

namespace {

using hako::testing::CoreTest;

class SyncTest : public CoreTest {};

std::string g_log;
win::HANDLE g_events[3];

void Log(const std::string& s) { g_log += s + " "; }

win::DWORD FirstWaitThread(void* parameter) {
  Log("t-start");
  win::WaitForSingleObject(static_cast<win::HANDLE>(parameter), win::INFINITE);
  Log("t-woken");
  win::WaitForSingleObject(static_cast<win::HANDLE>(parameter), win::INFINITE);
  Log("t-end");
  return 7;
}

TEST_F(SyncTest, NewThreadRunsUntilItWaitsAndSetEventHandsOver) {
  g_log.clear();
  win::HANDLE ev = win::CreateEvent(nullptr, win::FALSE, win::FALSE, nullptr);
  win::DWORD tid = 0;
  win::HANDLE t = win::CreateThread(nullptr, 0, FirstWaitThread, ev, 0, &tid);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(tid, 0u);
  Log("main");
  win::SetEvent(ev);
  Log("main2");
  win::DWORD code = 0;
  EXPECT_TRUE(win::GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 259u);  // still active
  win::SetEvent(ev);
  Log("main3");
  EXPECT_EQ(win::WaitForSingleObject(t, 0), win::WAIT_OBJECT_0);
  EXPECT_TRUE(win::GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(g_log, "t-start main t-woken main2 t-end main3 ");
  // The auto-reset event was consumed by the waiter each time.
  EXPECT_EQ(win::WaitForSingleObject(ev, 0), win::WAIT_TIMEOUT);
  win::CloseHandle(t);
  win::CloseHandle(ev);
}

// A stream thread as a sound engine writes it: three auto-reset events, ExitThread on the third.
win::DWORD StreamThread(void*) {
  for (;;) {
    win::DWORD r = win::WaitForMultipleObjects(3, g_events, win::FALSE, win::INFINITE);
    Log("w" + std::to_string(r - win::WAIT_OBJECT_0) + "@" + std::to_string(hako::clock::Peek()));
    if (r == win::WAIT_OBJECT_0 + 2) win::ExitThread(1);
  }
}

std::string RunStream() {
  hako::clock::ResetForTests();
  g_log.clear();
  for (auto& e : g_events) e = win::CreateEvent(nullptr, win::FALSE, win::FALSE, nullptr);
  win::HANDLE thread = win::CreateThread(nullptr, 0, StreamThread, nullptr, 0, nullptr);
  int tick = 0;
  // The mixer signals block ends from a clock task; the stream thread reacts before the task returns.
  hako::clock::AddPeriodic(10, [&] {
    ++tick;
    win::SetEvent(g_events[tick % 2]);
    Log("m" + std::to_string(tick));
  });
  for (int frame = 0; frame < 3; ++frame) hako::clock::WaitVerticalBlank();
  win::SetEvent(g_events[2]);
  EXPECT_EQ(win::WaitForSingleObject(thread, win::INFINITE), win::WAIT_OBJECT_0);
  win::DWORD code = 0;
  win::GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 1u);
  hako::clock::ResetForTests();
  win::CloseHandle(thread);
  for (auto& e : g_events) win::CloseHandle(e);
  return g_log;
}

TEST_F(SyncTest, StreamThreadDrivenByAClockTaskIsDeterministic) {
  std::string first = RunStream();
  EXPECT_EQ(first, "w1@10 m1 w0@20 m2 w1@30 m3 w0@40 m4 w1@50 m5 w2@50 ");
  for (int i = 0; i < 20; ++i) ASSERT_EQ(RunStream(), first);
}

win::DWORD TimedWaitThread(void* parameter) {
  win::DWORD r = win::WaitForSingleObject(static_cast<win::HANDLE>(parameter), 30);
  Log(std::string(r == win::WAIT_TIMEOUT ? "timeout" : "signalled") + "@" +
      std::to_string(hako::clock::Peek()));
  r = win::WaitForSingleObject(static_cast<win::HANDLE>(parameter), 1000);
  Log(std::string(r == win::WAIT_TIMEOUT ? "timeout" : "signalled") + "@" +
      std::to_string(hako::clock::Peek()));
  return 0;
}

TEST_F(SyncTest, TimedWaitsExpireWithVirtualTime) {
  g_log.clear();
  win::HANDLE ev = win::CreateEvent(nullptr, win::FALSE, win::FALSE, nullptr);
  win::HANDLE t = win::CreateThread(nullptr, 0, TimedWaitThread, ev, 0, nullptr);
  win::Sleep(20);
  Log("main@" + std::to_string(hako::clock::Peek()));
  win::Sleep(20);  // passes the thread's deadline at 30
  Log("main@" + std::to_string(hako::clock::Peek()));
  win::SetEvent(ev);
  EXPECT_EQ(g_log, "main@20 timeout@30 main@40 signalled@40 ");

  // The main thread's own waits move the clock: to the signal, or by the whole timeout.
  hako::clock::AddPeriodic(15, [&] { win::SetEvent(ev); });
  std::uint32_t before = hako::clock::Peek();
  EXPECT_EQ(win::WaitForSingleObject(ev, 100), win::WAIT_OBJECT_0);
  EXPECT_EQ(hako::clock::Peek() - before, 15u);
  hako::clock::ResetForTests();
  before = hako::clock::Peek();
  EXPECT_EQ(win::WaitForSingleObject(ev, 100), win::WAIT_TIMEOUT);
  EXPECT_EQ(hako::clock::Peek() - before, 100u);
  // Nothing can ever signal it: the wait fails instead of hanging.
  EXPECT_EQ(win::WaitForSingleObject(ev, win::INFINITE), win::WAIT_FAILED);
  EXPECT_EQ(win::WaitForSingleObject(t, 0), win::WAIT_OBJECT_0);
  win::CloseHandle(t);
  win::CloseHandle(ev);
}

win::DWORD ManualWaiter(void* parameter) {
  win::WaitForSingleObject(g_events[0], win::INFINITE);
  Log("waiter" + std::to_string(reinterpret_cast<std::uintptr_t>(parameter)));
  return 0;
}

TEST_F(SyncTest, ManualResetWakesEveryWaiterOldestFirst) {
  g_log.clear();
  g_events[0] = win::CreateEvent(nullptr, win::TRUE, win::FALSE, nullptr);
  win::HANDLE a = win::CreateThread(nullptr, 0, ManualWaiter, reinterpret_cast<void*>(1), 0, nullptr);
  win::HANDLE b = win::CreateThread(nullptr, 0, ManualWaiter, reinterpret_cast<void*>(2), 0, nullptr);
  win::SetEvent(g_events[0]);
  Log("main");
  EXPECT_EQ(g_log, "waiter1 waiter2 main ");
  EXPECT_EQ(win::WaitForSingleObject(g_events[0], 0), win::WAIT_OBJECT_0);  // stays signalled
  win::ResetEvent(g_events[0]);
  EXPECT_EQ(win::WaitForSingleObject(g_events[0], 0), win::WAIT_TIMEOUT);
  win::HANDLE both[] = {a, b};
  EXPECT_EQ(win::WaitForMultipleObjects(2, both, win::TRUE, 0), win::WAIT_OBJECT_0);
  for (win::HANDLE h : {a, b, g_events[0]}) win::CloseHandle(h);
}

std::atomic<hako::clock::TaskId> g_task{0};

win::DWORD StopperThread(void*) {
  win::WaitForSingleObject(g_events[0], win::INFINITE);
  Log("stop@" + std::to_string(hako::clock::Peek()));
  hako::clock::Remove(g_task);  // the task that woke us is still in its call
  return 0;
}

TEST_F(SyncTest, ThreadWokenByATaskMayRemoveThatTask) {
  g_log.clear();
  g_events[0] = win::CreateEvent(nullptr, win::FALSE, win::FALSE, nullptr);
  win::HANDLE t = win::CreateThread(nullptr, 0, StopperThread, nullptr, 0, nullptr);
  g_task = hako::clock::AddPeriodic(10, [] {
    win::SetEvent(g_events[0]);
    Log("task");
  });
  win::Sleep(50);
  EXPECT_EQ(g_log, "stop@10 task ");
  win::CloseHandle(t);
  win::CloseHandle(g_events[0]);
}

// A worker that polls a flag the main thread sets, as a loader thread would.
struct Poller {
  std::atomic<bool> flag{false};
  win::DWORD step = 1;
  std::vector<std::uint32_t> polls;
};

win::DWORD PollingThread(void* parameter) {
  auto& p = *static_cast<Poller*>(parameter);
  for (int guard = 0; guard < 10000 && !p.flag; ++guard) {
    p.polls.push_back(hako::clock::Peek());
    win::Sleep(p.step);
  }
  return static_cast<win::DWORD>(hako::clock::Peek());
}

TEST_F(SyncTest, WorkerPollingWithSleepTakesTurnsWithTheMainThread) {
  struct Case {
    const char* name;
    win::DWORD step;
    std::function<void()> mainStep;  // the main thread's frame or sleep
    std::uint32_t setAt;             // when the main thread sets the flag, after 5 of them
  } cases[] = {
      {"Sleep(1) against Sleep(10)", 1, [] { win::Sleep(10); }, 50},
      {"Sleep(0) against frames", 0, [] { hako::clock::WaitVerticalBlank(); }, 83},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> first;
    for (int run = 0; run < 3; ++run) {
      hako::clock::ResetForTests();
      Poller p;
      p.step = c.step;
      win::HANDLE t = win::CreateThread(nullptr, 0, PollingThread, &p, 0, nullptr);
      for (int i = 0; i < 5; ++i) c.mainStep();
      EXPECT_EQ(hako::clock::Peek(), c.setAt);
      p.flag = true;
      ASSERT_EQ(win::WaitForSingleObject(t, win::INFINITE), win::WAIT_OBJECT_0);
      win::DWORD endedAt = 0;
      win::GetExitCodeThread(t, &endedAt);
      win::CloseHandle(t);
      // The worker polled once a millisecond (a Sleep(0) gives its turn up until the next one)
      // and saw the flag at its next turn.
      EXPECT_EQ(endedAt, c.setAt + 1);
      ASSERT_EQ(p.polls.size(), c.setAt + 1);
      for (std::uint32_t i = 0; i < p.polls.size(); ++i) ASSERT_EQ(p.polls[i], i);
      if (run == 0) first = p.polls;
      EXPECT_EQ(p.polls, first);
    }
  }
}

// A worker that busy-waits 100 ms on the clock, logging the times it reads at 10 ms steps.
win::DWORD BusyThread(void*) {
  const win::DWORD start = mm::timeGetTime();
  Log("w" + std::to_string(start));
  win::DWORD now = start;
  while (now - start < 100) {
    now = mm::timeGetTime();
    if (now % 10 == 0) Log("w" + std::to_string(now));
  }
  return now;
}

TEST_F(SyncTest, WorkerBusyWaitingOnTheClockTakesTurnsWithThePacedMainThread) {
  std::string first;
  for (int run = 0; run < 3; ++run) {
    hako::clock::ResetForTests();
    g_log.clear();
    win::HANDLE t = win::CreateThread(nullptr, 0, BusyThread, nullptr, 0, nullptr);
    // The main thread paces 25 ms frames on the clock meanwhile, undisturbed.
    for (int frame = 0; frame < 6; ++frame) {
      win::Sleep(0);
      const win::DWORD last = mm::timeGetTime();
      Log("m" + std::to_string(last));
      while (mm::timeGetTime() - last < 25) {
      }
    }
    EXPECT_EQ(win::WaitForSingleObject(t, 0), win::WAIT_OBJECT_0);
    win::DWORD endedAt = 0;
    win::GetExitCodeThread(t, &endedAt);
    EXPECT_EQ(endedAt, 100u);
    win::CloseHandle(t);
    EXPECT_EQ(g_log, "w0 m0 w10 w20 m25 w30 w40 w50 m50 w60 w70 m75 w80 w90 w100 m100 m125 ");
    if (run == 0) first = g_log;
    EXPECT_EQ(g_log, first);
  }
}

TEST_F(SyncTest, NamedMutexIsSharedWithOtherProcesses) {
  win::SetLastError(0);
  win::HANDLE m = win::CreateMutex(nullptr, win::FALSE, "vn2mutex");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(win::GetLastError(), 0u);
  EXPECT_EQ(win::WaitForSingleObject(m, 0), win::WAIT_OBJECT_0);
  EXPECT_EQ(win::WaitForSingleObject(m, 0), win::WAIT_OBJECT_0);  // recursive for its owner
  EXPECT_TRUE(win::ReleaseMutex(m));
  EXPECT_TRUE(win::ReleaseMutex(m));
  EXPECT_FALSE(win::ReleaseMutex(m));

  win::HANDLE again = win::CreateMutex(nullptr, win::FALSE, "vn2mutex");
  EXPECT_EQ(win::GetLastError(), win::ERROR_ALREADY_EXISTS);
  win::CloseHandle(again);

  // Another process sees the lock (a lock of its own open file, as a second program would take).
  const std::string lockPath = root_ + "/c/windows/temp/vn2mutex.mutex";
  int fd = ::open(lockPath.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
  win::CloseHandle(m);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // closing the last handle frees the name

  // While another process holds the name, this one gets ERROR_ALREADY_EXISTS and never owns it.
  win::HANDLE second = win::CreateMutex(nullptr, win::TRUE, "vn2mutex");
  EXPECT_EQ(win::GetLastError(), win::ERROR_ALREADY_EXISTS);
  EXPECT_EQ(win::WaitForSingleObject(second, 0), win::WAIT_TIMEOUT);
  win::CloseHandle(second);
  ::close(fd);
}

TEST_F(SyncTest, InvalidHandlesFailCleanly) {
  EXPECT_FALSE(win::SetEvent(nullptr));
  EXPECT_FALSE(win::SetEvent(win::INVALID_HANDLE_VALUE));
  EXPECT_EQ(win::WaitForSingleObject(nullptr, 0), win::WAIT_FAILED);
  EXPECT_FALSE(win::CloseHandle(reinterpret_cast<win::HANDLE>(0x12345)));
  win::HANDLE f = win::CreateFile("x", win::GENERIC_WRITE, 0, nullptr, win::CREATE_ALWAYS, 0, nullptr);
  EXPECT_FALSE(win::SetEvent(f));  // a file is not an event
  EXPECT_TRUE(win::CloseHandle(f));
  win::SetLastError(42);
  std::thread([] { EXPECT_EQ(win::GetLastError(), 0u); }).join();
  EXPECT_EQ(win::GetLastError(), 42u);
}

win::DWORD RealWaiter(void* parameter) {
  return win::WaitForSingleObject(static_cast<win::HANDLE>(parameter), 5000) == win::WAIT_OBJECT_0 ? 3 : 4;
}

TEST_F(SyncTest, RealModeUsesOrdinaryThreads) {
  ::setenv("HAKO_BACKEND", "sdl", 1);
  hako::env::ResetForTests();
  win::HANDLE ev = win::CreateEvent(nullptr, win::FALSE, win::FALSE, nullptr);
  win::HANDLE t = win::CreateThread(nullptr, 0, RealWaiter, ev, 0, nullptr);
  EXPECT_EQ(win::WaitForSingleObject(t, 10), win::WAIT_TIMEOUT);
  win::SetEvent(ev);
  EXPECT_EQ(win::WaitForSingleObject(t, 5000), win::WAIT_OBJECT_0);
  win::DWORD code = 0;
  win::GetExitCodeThread(t, &code);
  EXPECT_EQ(code, 3u);
  win::CloseHandle(t);
  win::CloseHandle(ev);
  ::setenv("HAKO_BACKEND", "headless", 1);
  hako::env::ResetForTests();
}

}  // namespace
