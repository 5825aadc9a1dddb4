// Multimedia timers as clock tasks.
#include "platform/mm/mmtimer.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/core/clock.h"

namespace mm {

namespace {
// Ids come from next, which starts at 1 and only grows, so 0 stays free to mean failure; tasks
// holds only timers not yet killed or fired once.
struct Timers {
  std::mutex lock;
  std::map<UINT, hako::clock::TaskId> tasks;  // live timers by id
  UINT next = 1;
};
Timers& TheTimers() {
  // Allocated once and never deleted, so it is never destroyed during static destruction.
  static Timers* t = new Timers;
  return *t;
}
}  // namespace

MMRESULT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
  if (!callback || delay == 0) return 0;
  Timers& t = TheTimers();
  UINT id;
  {
    std::lock_guard lock(t.lock);
    id = t.next++;
  }
  const bool periodic = (flags & TIME_PERIODIC) != 0;
  // The flag is shared by every copy of the task, so a one-shot timer calls back at most once,
  // even if the clock runs the task again before its removal.
  auto fired = std::make_shared<bool>(false);
  const hako::clock::TaskId task = hako::clock::AddPeriodic(delay, [=]() {
    if (!periodic) {
      if (*fired) return;
      *fired = true;
    }
    callback(id, 0, user, 0, 0);
    // After its one call, a one-shot timer removes its own entry and task; if timeKillEvent
    // already erased the entry, self stays 0 and nothing is removed.
    if (!periodic) {
      hako::clock::TaskId self = 0;
      {
        std::lock_guard lock(TheTimers().lock);
        auto it = TheTimers().tasks.find(id);
        if (it != TheTimers().tasks.end()) {
          self = it->second;
          TheTimers().tasks.erase(it);
        }
      }
      if (self) hako::clock::Remove(self);
    }
  });
  std::lock_guard lock(t.lock);
  t.tasks[id] = task;
  return id;
}

MMRESULT timeKillEvent(UINT id) {
  Timers& t = TheTimers();
  hako::clock::TaskId task;
  {
    std::lock_guard lock(t.lock);
    auto it = t.tasks.find(id);
    if (it == t.tasks.end()) return MMSYSERR_INVALPARAM;
    task = it->second;
    t.tasks.erase(it);
  }
  hako::clock::Remove(task);
  return TIMERR_NOERROR;
}

// Only a period of 0 is refused; any other period is accepted and has no effect.
MMRESULT timeBeginPeriod(UINT period) { return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR; }
MMRESULT timeEndPeriod(UINT period) { return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR; }

}  // namespace mm
