// The SDL thread: a queue of work from other threads, and turns that pump events and present.
// SDL documents its video and event functions as the window's thread's only; its hints and
// subsystem counts are unguarded as well, so every such call is made here.
#include "platform/core/sdl_thread.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace hako::sdlthread {
namespace {

// How long the thread waits for work before it takes a turn anyway (events come in meanwhile).
constexpr auto kTurnPeriod = std::chrono::milliseconds(4);

struct Work {
  std::function<void()> run;
  bool* done = nullptr;  // set when a caller waits for it
};

struct State {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<Work> queue;
  std::array<std::function<void()>, static_cast<int>(Turn::Count)> turns;
  bool woken = false;
  bool started = false;
  bool stopping = false;
  bool stopped = false;
  std::thread::id id;
  std::thread thread;
};

State& S() {
  static State* state = new State;  // the thread may run while statics are destroyed
  return *state;
}

void Loop() {
  State& s = S();
  std::array<std::function<void()>, static_cast<int>(Turn::Count)> turns;
  for (;;) {
    std::deque<Work> work;
    bool anyTurn = false;
    {
      std::unique_lock lock(s.mutex);
      auto ready = [&] { return !s.queue.empty() || s.woken || s.stopping; };
      bool any = false;
      for (const auto& t : s.turns) any = any || static_cast<bool>(t);
      if (any) {
        s.cv.wait_for(lock, kTurnPeriod, ready);
      } else {
        s.cv.wait(lock, ready);
      }
      work.swap(s.queue);
      s.woken = false;
      turns = s.turns;
      for (const auto& t : turns) anyTurn = anyTurn || static_cast<bool>(t);
      if (s.stopping && work.empty()) break;
    }
    for (Work& w : work) {
      w.run();
      if (w.done) {
        std::lock_guard lock(s.mutex);
        *w.done = true;
        s.cv.notify_all();
      }
    }
    if (anyTurn)
      for (auto& t : turns)
        if (t) t();
  }
  std::lock_guard lock(s.mutex);
  s.stopped = true;
  s.cv.notify_all();
  // SDL frees the thread-local data (error buffer, current GL context) only of threads it started
  // itself; this one is ours.
  SDL_TLSCleanup();
}

void StopAtExit() { Stop(); }

// Starts the thread once; the caller holds the mutex. False once it has stopped.
bool EnsureStarted(State& s) {
  if (s.stopping || s.stopped) return false;
  if (!s.started) {
    s.started = true;
    s.thread = std::thread(Loop);
    s.id = s.thread.get_id();
    std::atexit(StopAtExit);
  }
  return true;
}

// Once the thread has ended (at exit), work runs on its caller, one piece at a time.
void RunAfterStop(const std::function<void()>& work) {
  static std::mutex* one = new std::mutex;
  std::lock_guard lock(*one);
  work();
}

}  // namespace

void Call(const std::function<void()>& work) {
  State& s = S();
  if (OnThread()) {
    work();
    return;
  }
  bool done = false;
  {
    std::unique_lock lock(s.mutex);
    if (EnsureStarted(s)) {
      s.queue.push_back(Work{work, &done});
      s.cv.notify_all();
      s.cv.wait(lock, [&] { return done || s.stopped; });
      if (done) return;
    }
  }
  RunAfterStop(work);
}

void Post(std::function<void()> work) {
  State& s = S();
  {
    std::lock_guard lock(s.mutex);
    if (EnsureStarted(s)) {
      s.queue.push_back(Work{std::move(work), nullptr});
      s.cv.notify_all();
      return;
    }
  }
  RunAfterStop(work);
}

bool Started() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.started;
}

bool OnThread() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.started && std::this_thread::get_id() == s.id;
}

void SetTurn(Turn slot, std::function<void()> turn) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (turn && !EnsureStarted(s)) return;
  s.turns[static_cast<int>(slot)] = std::move(turn);
  s.woken = true;
  s.cv.notify_all();
}

void Wake() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.woken = true;
  s.cv.notify_all();
}

void Stop() {
  State& s = S();
  {
    std::unique_lock lock(s.mutex);
    if (!s.started || s.stopping) return;
    if (std::this_thread::get_id() == s.id) {  // from work on the thread: it ends after that work
      s.stopping = true;
      s.thread.detach();
      return;
    }
    s.stopping = true;
    s.cv.notify_all();
  }
  s.thread.join();
}

}  // namespace hako::sdlthread
