// The SDL thread: a queue of work from other threads, and turns that pump events and present; in
// between it sleeps, where it can in SDL's event wait, so an idle program costs nothing.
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

using Turns = std::array<std::function<void()>, static_cast<int>(Turn::Count)>;

// How long the thread waits for work before it takes a turn anyway while SDL has to be polled
// (events come in meanwhile).
constexpr auto kTurnPeriod = std::chrono::milliseconds(4);
// The longest it sleeps otherwise: SDL notices a joystick plugged in only as it pumps.
constexpr int kIdleMs = 500;

// How the thread sleeps between turns.
enum class Sleep {
  UntilWork,  // no turns: until work or a wake comes
  Poll,       // a turn every few milliseconds
  Idle,       // until work or a wake comes, or kIdleMs passed
  InSdl,      // in SDL's event wait, which an event, work, a wake or kIdleMs ends
};

struct Work {
  std::function<void()> run;
  bool* done = nullptr;  // set when a caller waits for it
};

struct State {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<Work> queue;
  Turns turns;
  bool woken = false;
  bool sleepingInSdl = false;  // the thread waits in SDL's event wait
  bool wakeSent = false;       // an event went into SDL's queue to end that wait
  Uint32 wakeType = 0;         // that event's type (0 until registered)
  bool started = false;
  bool stopping = false;
  bool stopped = false;
  unsigned long workRun = 0;  // pieces of work run
  std::thread::id id;
  std::thread thread;
};

State& S() {
  static State* state = new State;  // the thread may run while statics are destroyed
  return *state;
}

// On the SDL thread: how to sleep with these turns. SDL's event wait sleeps on the window system's
// connection only while a window exists (the screen's turn is set just then) and no joystick or
// sensor needs polling; otherwise it polls every millisecond, so the thread waits on its own then.
// Without anyone taking SDL's events, window events would not come: the thread polls as well.
Sleep HowToSleep(State& s, const Turns& turns) {
  const bool events = static_cast<bool>(turns[static_cast<int>(Turn::Events)]);
  const bool screen = static_cast<bool>(turns[static_cast<int>(Turn::Screen)]);
  if (!events && !screen) return Sleep::UntilWork;
  if (!events) return Sleep::Poll;
  if (SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_NumJoysticks() > 0) return Sleep::Poll;
  if (SDL_WasInit(SDL_INIT_SENSOR) && SDL_NumSensors() > 0) return Sleep::Poll;
  if (!screen) return Sleep::Idle;
  if (s.wakeType == 0) {
    const Uint32 type = SDL_RegisterEvents(1);
    if (type == static_cast<Uint32>(-1)) return Sleep::Poll;
    std::lock_guard lock(s.mutex);
    s.wakeType = type;
  }
  return Sleep::InSdl;
}

// Under the mutex: ends the thread's sleep in SDL's event wait, if it sleeps there, with an event of
// its own (put straight into the queue: SDL_PushEvent would run the event watches on the caller).
void EndSdlSleep(State& s) {
  if (!s.sleepingInSdl || s.wakeSent) return;
  SDL_Event e{};
  e.type = s.wakeType;
  s.wakeSent = SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0) == 1;
}

// Wakes the thread; the caller holds the mutex.
void Notify(State& s) {
  EndSdlSleep(s);
  s.cv.notify_all();
}

void Loop() {
  State& s = S();
  Turns turns;
  // With no Wayland display named, SDL's video is asked for X only: once X cannot be opened it would
  // try Wayland too, whose library says on stderr why it cannot connect, before our own line.
  auto unset = [](const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0';
  };
  if (unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  for (;;) {
    std::deque<Work> work;
    bool anyTurn = false;
    const Sleep sleep = HowToSleep(s, turns);
    bool flushWake = false;
    {
      std::unique_lock lock(s.mutex);
      auto ready = [&] { return !s.queue.empty() || s.woken || s.stopping; };
      switch (sleep) {
        case Sleep::UntilWork:
          s.cv.wait(lock, ready);
          break;
        case Sleep::Poll:
          s.cv.wait_for(lock, kTurnPeriod, ready);
          break;
        case Sleep::Idle:
          s.cv.wait_for(lock, std::chrono::milliseconds(kIdleMs), ready);
          break;
        case Sleep::InSdl:
          if (ready()) break;
          s.sleepingInSdl = true;
          lock.unlock();
          SDL_WaitEventTimeout(nullptr, kIdleMs);  // leaves the event for the events' turn
          lock.lock();
          s.sleepingInSdl = false;
          flushWake = s.wakeSent;
          s.wakeSent = false;
          break;
      }
      work.swap(s.queue);
      s.woken = false;
      turns = s.turns;
      for (const auto& t : turns) anyTurn = anyTurn || static_cast<bool>(t);
      if (s.stopping && work.empty()) break;
    }
    if (flushWake) SDL_FlushEvent(s.wakeType);
    for (Work& w : work) {
      w.run();
      std::lock_guard lock(s.mutex);
      ++s.workRun;
      if (w.done) {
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
  State& s = S();
  std::lock_guard count(s.mutex);
  ++s.workRun;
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
      Notify(s);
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
      Notify(s);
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

unsigned long WorkRun() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.workRun;
}

void SetTurn(Turn slot, std::function<void()> turn) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (turn && !EnsureStarted(s)) return;
  s.turns[static_cast<int>(slot)] = std::move(turn);
  s.woken = true;
  Notify(s);
}

void Wake() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.woken = true;
  Notify(s);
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
    Notify(s);
  }
  s.thread.join();
}

}  // namespace hako::sdlthread
