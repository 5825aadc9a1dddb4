// The run's clock: virtual milliseconds with tasks run in due-time order when headless, the
// steady clock with one timer thread per task otherwise.
#include "platform/core/clock.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/env.h"
#include "platform/core/kernel.h"

namespace hako::clock {
namespace {

using Steady = std::chrono::steady_clock;

struct Task {
  TaskId id = 0;
  std::uint32_t period = 1;
  std::shared_ptr<std::function<void()>> fn;
  // Headless: due time (virtual ms, wraps with the clock); whether a call is in progress.
  std::uint32_t due = 0;
  bool running = false;
  std::thread::id runner;
  // Real mode: the timer thread and its stop flag.
  std::thread thread;
  bool stop = false;
};

// Real time: how a thread's runs of reads in a row ended (see ReadReal).
struct Cadence {
  bool polling = false;                     // the previous read was a read in a row
  bool havePoll = false;                    // lastPoll holds a read
  bool haveEnd = false;                     // lastEnd holds the end of a run
  std::uint32_t lastPoll = 0;               // the latest read in a row
  std::uint32_t lastEnd = 0;                // where the latest finished run ended
  std::array<std::int32_t, 4> intervals{};  // between the ends of the latest runs, newest first
  int known = 0;                            // how many of them there are
  bool woken = false;                       // the current run slept to near its expected end
  int runReads = 0;                         // reads in the current run
};

// How a thread's clock reads move the headless clock (see clock.h).
struct Reads {
  bool inRow = false;          // the thread's last call of the layer was a clock read
  bool haveFresh = false;      // freshAt holds a value
  std::uint32_t freshAt = 0;   // what its last read that followed another call returned
  std::uint32_t lastRead = 0;  // real time: what its last read returned
  Cadence cadence;             // real time
};
thread_local Reads t_reads;

std::mutex g_mutex;
std::condition_variable g_cv;
std::atomic<std::uint32_t> g_now{0};
std::map<TaskId, std::shared_ptr<Task>> g_tasks;
TaskId g_nextId = 1;

Steady::time_point RealStart() {
  static const Steady::time_point start = Steady::now();
  return start;
}

std::uint32_t RealNow() {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - RealStart()).count());
}

// Signed distance from a to b on the wrapping 32-bit clock.
std::int64_t Until(std::uint32_t now, std::uint32_t due) { return static_cast<std::int32_t>(due - now); }

// Headless: the earliest idle task (ties: lowest id), null when there is none; the pointer is good
// while g_mutex stays held.
const std::shared_ptr<Task>* NextTask(std::uint32_t now, std::int64_t* dueIn) {
  const std::shared_ptr<Task>* best = nullptr;
  std::int64_t bestIn = 0;
  for (const auto& [id, task] : g_tasks) {
    if (task->running) continue;
    std::int64_t in = Until(now, task->due);
    if (!best || in < bestIn) {
      best = &task;
      bestIn = in;
    }
  }
  *dueIn = bestIn;
  return best;
}

void RunTaskHeadless(const std::shared_ptr<Task>& task, std::unique_lock<std::mutex>& lock) {
  task->running = true;
  task->runner = std::this_thread::get_id();
  task->due += task->period;
  auto fn = task->fn;
  lock.unlock();
  // The task stands in for a thread of its own: its reads do not continue the caller's run.
  const Reads saved = t_reads;
  t_reads = Reads{};
  (*fn)();
  t_reads = saved;
  lock.lock();
  task->running = false;
  g_cv.notify_all();
}

void AdvanceHeadless(std::uint32_t ms) {
  const std::uint32_t start = g_now.load();
  const std::uint32_t target = start + ms;
  for (;;) {
    const std::uint32_t now = g_now.load();
    const std::int64_t left = Until(now, target);
    if (left < 0) break;  // a nested advance already moved past the target
    // The waits' deadlines are read before the clock's lock is taken: their lock comes first.
    auto waitDue = hako::sync::detail::EarliestDeadline(now);
    std::unique_lock<std::mutex> lock(g_mutex);
    std::int64_t taskIn = 0;
    const std::shared_ptr<Task>* task = NextTask(now, &taskIn);
    std::int64_t waitIn = waitDue ? std::max<std::int64_t>(0, Until(now, *waitDue)) : left + 1;
    if (task) taskIn = std::max<std::int64_t>(0, taskIn);
    const bool taskFirst = task && taskIn <= waitIn;
    const std::int64_t in = taskFirst ? taskIn : waitIn;
    if (in > left) break;  // nothing due on the way: the clock just moves on
    g_now.store(now + static_cast<std::uint32_t>(in));
    if (taskFirst) {
      const std::shared_ptr<Task> running = *task;  // kept while it runs unlocked
      RunTaskHeadless(running, lock);
    } else {
      lock.unlock();
      hako::sync::detail::WakeExpired(g_now.load());
    }
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  if (Until(g_now.load(), target) > 0) g_now.store(target);
}

void TimerThread(std::shared_ptr<Task> task) {
  Steady::time_point next = Steady::now() + std::chrono::milliseconds(task->period);
  std::unique_lock<std::mutex> lock(g_mutex);
  for (;;) {
    if (g_cv.wait_until(lock, next, [&] { return task->stop; })) return;
    if (Steady::now() < next) continue;
    task->running = true;
    auto fn = task->fn;
    lock.unlock();
    (*fn)();
    lock.lock();
    task->running = false;
    g_cv.notify_all();
    next += std::chrono::milliseconds(task->period);
    Steady::time_point now = Steady::now();
    if (next < now) next = now;  // a slow callback does not queue a burst of calls
  }
}

// The first blank of a 60 Hz display after `now`.
std::uint32_t BlankAfter(std::uint64_t now) {
  std::uint64_t k = now * 60 / 1000 + 1;
  while (k * 1000 / 60 <= now) ++k;
  return static_cast<std::uint32_t>(k * 1000 / 60);
}

}  // namespace

std::uint32_t Peek() { return env::Headless() ? g_now.load() : RealNow(); }

bool NoteCall() {
  const bool wasRead = t_reads.inRow;
  t_reads.inRow = false;
  return wasRead;
}

void Advance(std::uint32_t ms) {
  NoteCall();
  if (env::Headless()) {
    if (hako::sync::detail::IsCreatedThread()) {
      hako::sync::detail::WaitTurn(std::max<std::uint32_t>(ms, 1));
    } else {
      AdvanceHeadless(ms);
    }
  } else if (ms > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

std::uint32_t NextVerticalBlank() { return BlankAfter(Peek()); }

void WaitVerticalBlank() {
  const std::uint32_t now = Peek();
  Advance(BlankAfter(now) - now);
}

TaskId AddPeriodic(std::uint32_t periodMs, std::function<void()> task) {
  auto t = std::make_shared<Task>();
  t->period = std::max<std::uint32_t>(1, periodMs);
  t->fn = std::make_shared<std::function<void()>>(std::move(task));
  std::lock_guard<std::mutex> lock(g_mutex);
  t->id = g_nextId++;
  if (env::Headless()) {
    t->due = g_now.load() + t->period;
  } else {
    t->thread = std::thread(TimerThread, t);
  }
  g_tasks.emplace(t->id, t);
  return t->id;
}

void Remove(TaskId id) {
  std::unique_lock<std::mutex> lock(g_mutex);
  auto it = g_tasks.find(id);
  if (it == g_tasks.end()) return;
  auto task = it->second;
  g_tasks.erase(it);
  task->stop = true;
  g_cv.notify_all();
  if (task->thread.joinable()) {
    lock.unlock();
    if (task->thread.get_id() == std::this_thread::get_id()) {
      task->thread.detach();  // removed from inside its own call: the thread ends after it returns
    } else {
      task->thread.join();
    }
    return;
  }
  // Headless: a thread made by CreateThread only runs while the thread in the call is suspended
  // (control was handed on to it), so waiting would never end: the task is just never called again.
  // Any other thread waits for a call in progress elsewhere to return.
  if (hako::sync::detail::IsCreatedThread()) return;
  g_cv.wait(lock, [&] { return !task->running || task->runner == std::this_thread::get_id(); });
}

void ResetForTests() {
  std::map<TaskId, std::shared_ptr<Task>> tasks;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    tasks.swap(g_tasks);
    for (auto& [id, task] : tasks) task->stop = true;
    g_now.store(0);
    g_cv.notify_all();
  }
  t_reads = Reads{};
  for (auto& [id, task] : tasks) {
    if (task->thread.joinable()) {
      if (task->thread.get_id() == std::this_thread::get_id()) {
        task->thread.detach();
      } else {
        task->thread.join();
      }
    }
  }
}

namespace detail {
std::optional<std::uint32_t> NextDueIn() {
  std::unique_lock<std::mutex> lock(g_mutex);
  const std::uint32_t now = g_now.load();
  std::int64_t taskIn = 0;
  const bool hasTask = NextTask(now, &taskIn) != nullptr;
  lock.unlock();
  std::optional<std::uint32_t> best;
  if (hasTask) best = static_cast<std::uint32_t>(std::max<std::int64_t>(0, taskIn));
  if (auto waitDue = hako::sync::detail::EarliestDeadline(now)) {
    auto in = static_cast<std::uint32_t>(std::max<std::int64_t>(0, Until(now, *waitDue)));
    if (!best || in < *best) best = in;
  }
  return best;
}
}  // namespace detail

}  // namespace hako::clock

namespace hako::clock {
namespace {
// The longest steady cadence a run of reads learns (longer gaps are no frame loop).
constexpr std::int32_t kLongestCadenceMs = 1000;

void SleepUntil(std::uint32_t ms) {
  std::this_thread::sleep_until(RealStart() + std::chrono::milliseconds(std::uint64_t{ms}));
}

// Real time: a read in a row that would return what the previous read did sleeps until the next
// millisecond, so a loop that polls the clock waits as long as it did spinning (its reads change
// at the same ticks) without burning a core.
// A frame loop polls the clock until a fixed time after its frame began, so its runs of reads in a
// row end at a steady cadence: the period, or a millisecond or two more when the next frame began
// a tick after the run ended or a sleep overran. Once the last runs ended that steadily apart, a
// new run sleeps at once until two milliseconds before the shortest of those intervals has passed
// since the last end, and goes on a millisecond at a time from there: the loop ends when it did,
// with a few wake-ups in place of one a millisecond. Such a loop never ends earlier than that (its
// frame starts after the previous run ended); a run that ends on the read that slept may have been
// due sooner (the cadence changed), so the cadence is learnt anew.
std::uint32_t ReadReal() {
  std::uint32_t now = RealNow();
  Cadence& c = t_reads.cadence;
  if (!t_reads.inRow) {
    c.polling = false;
  } else {
    if (!c.polling) {
      // A new run of reads in a row: the one before ended at lastPoll.
      c.polling = true;
      if (c.havePoll) {
        if (c.woken && c.runReads == 1) {
          // The run ended on the read that slept: it may have been due earlier. Learn it anew.
          c.known = 0;
        } else if (c.haveEnd) {
          std::copy_backward(c.intervals.begin(), c.intervals.end() - 1, c.intervals.end());
          c.intervals[0] = static_cast<std::int32_t>(c.lastPoll - c.lastEnd);
          c.known = std::min<int>(c.known + 1, static_cast<int>(c.intervals.size()));
        }
        c.lastEnd = c.lastPoll;
        c.haveEnd = true;
      }
      c.woken = false;
      c.runReads = 0;
      const auto [shortest, longest] = std::minmax_element(c.intervals.begin(), c.intervals.end());
      if (c.known == static_cast<int>(c.intervals.size()) && *longest - *shortest <= 2 &&
          *longest <= kLongestCadenceMs) {
        const std::uint32_t wake = c.lastEnd + static_cast<std::uint32_t>(*shortest) - 2;
        if (static_cast<std::int32_t>(wake - now) > 1) {
          SleepUntil(wake);
          now = RealNow();
          c.woken = true;
        }
      }
    }
    if (now == t_reads.lastRead) {
      SleepUntil(now + 1);
      now = RealNow();
    }
    c.lastPoll = now;
    c.havePoll = true;
    ++c.runReads;
  }
  t_reads.inRow = true;
  t_reads.lastRead = now;
  return now;
}
}  // namespace
}  // namespace hako::clock

namespace mm {
win::DWORD timeGetTime() {
  if (!hako::env::Headless()) return hako::clock::ReadReal();
  auto& reads = hako::clock::t_reads;
  const bool inRow = reads.inRow;
  if (inRow || (reads.haveFresh && reads.freshAt == hako::clock::Peek())) hako::clock::Advance(1);
  const win::DWORD now = hako::clock::Peek();
  if (!inRow) {
    reads.haveFresh = true;
    reads.freshAt = now;
  }
  reads.inRow = true;
  return now;
}
}  // namespace mm

namespace win {
void Sleep(DWORD ms) { hako::clock::Advance(ms); }
DWORD GetTickCount() { return mm::timeGetTime(); }
}  // namespace win
