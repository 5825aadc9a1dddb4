// Events, threads and mutexes; the handle table; last-error values.
//
// Real mode uses plain threads and one condition variable. Headless mode runs the threads made by
// CreateThread one at a time with the thread that created them, passing a baton:
// - a new thread runs at once until it first waits unsatisfied or ends; then its creator resumes;
// - a signal (SetEvent, ReleaseMutex, a thread's end) that satisfies a waiting thread hands the
//   baton to that thread at once; the signaller resumes when that thread waits again or ends;
// - a secondary thread's timed wait that nothing satisfies expires when the clock (moved by
//   whoever holds the baton) passes its deadline: the thread then gets the baton and WAIT_TIMEOUT;
//   its Sleep and clock reads wait the same way (WaitTurn), as a secondary thread never moves the
//   clock itself;
// - a wait of a thread not made by CreateThread (the main thread) moves the virtual clock on, step
//   by step to the next task or deadline, until it is satisfied or its time is up. An INFINITE wait
//   that nothing can satisfy any more fails (WAIT_FAILED) instead of hanging the run.
// Whenever a thread gives the baton back, waiting threads that became satisfiable run first,
// oldest thread first. Everything happens in an order fixed by the program itself.
#include "platform/core/sync.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/core/env.h"
#include "platform/core/files.h"
#include "platform/core/kernel.h"
#include "platform/core/paths.h"
#include "platform/core/safe_path.h"

namespace hako::kernel {
namespace {
std::mutex g_tableMutex;
std::map<std::uintptr_t, std::shared_ptr<win::KernelObject>> g_table;
std::uintptr_t g_nextHandle = 0x100;
}  // namespace

win::HANDLE Insert(std::shared_ptr<win::KernelObject> object) {
  std::lock_guard<std::mutex> lock(g_tableMutex);
  std::uintptr_t value = g_nextHandle;
  g_nextHandle += 4;
  g_table.emplace(value, std::move(object));
  return reinterpret_cast<win::HANDLE>(value);
}

std::shared_ptr<win::KernelObject> Lookup(win::HANDLE handle) {
  std::lock_guard<std::mutex> lock(g_tableMutex);
  auto it = g_table.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == g_table.end() ? nullptr : it->second;
}

bool Erase(win::HANDLE handle) {
  std::shared_ptr<win::KernelObject> object;  // destroyed after the table lock is released
  std::lock_guard<std::mutex> lock(g_tableMutex);
  auto it = g_table.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == g_table.end()) return false;
  object = std::move(it->second);
  g_table.erase(it);
  return true;
}

}  // namespace hako::kernel

namespace {

using win::DWORD;
using win::KernelObject;
using Kind = win::KernelObject::Kind;

constexpr DWORD kStillActive = 259;
constexpr DWORD kRootBaton = 0;

thread_local DWORD t_lastError = 0;

std::atomic<DWORD> g_nextTid{1};
thread_local DWORD t_tid = 0;
DWORD CurrentTid() {
  if (t_tid == 0) t_tid = g_nextTid++;
  return t_tid;
}

struct ThreadObj;
thread_local ThreadObj* t_self = nullptr;  // the CreateThread record of this thread, if any

// Every signal state and the baton live under this one lock.
std::mutex g_mutex;
std::condition_variable g_cv;
DWORD g_baton = kRootBaton;

struct EventObj : KernelObject {
  EventObj() : KernelObject(Kind::Event) {}
  bool manual = false;
  bool signalled = false;
  std::string name;
};

struct MutexObj : KernelObject {
  MutexObj() : KernelObject(Kind::Mutex) {}
  ~MutexObj() override;
  DWORD owner = 0;  // thread id, 0 when free
  int count = 0;
  bool foreign = false;  // held by another process: never available here
  int lockFd = -1;
  std::string name;
};

struct ThreadObj : KernelObject {
  ThreadObj() : KernelObject(Kind::Thread) {}
  DWORD tid = 0;
  bool finished = false;
  DWORD exitCode = kStillActive;
  win::LPTHREAD_START_ROUTINE start = nullptr;
  void* parameter = nullptr;
  // Headless scheduling.
  DWORD returnTo = kRootBaton;
  bool waiting = false;
  std::vector<std::shared_ptr<KernelObject>> waitObjects;
  bool waitAll = false;
  bool hasDeadline = false;
  std::uint32_t deadline = 0;
  DWORD waitResult = win::WAIT_FAILED;
};

// Live secondary threads in creation order (headless scheduling looks at them in this order).
std::vector<std::shared_ptr<ThreadObj>> g_threads;

// Named events and mutexes of this process.
std::map<std::string, std::weak_ptr<KernelObject>> g_named;

MutexObj::~MutexObj() {
  if (lockFd >= 0) ::close(lockFd);  // closing drops the cross-process lock
}

struct ThreadExit {
  DWORD code;
};

DWORD MyBaton() { return t_self != nullptr ? t_self->tid : kRootBaton; }

bool Signalled(const KernelObject& object, DWORD tid) {
  switch (object.kind) {
    case Kind::Event:
      return static_cast<const EventObj&>(object).signalled;
    case Kind::Thread:
      return static_cast<const ThreadObj&>(object).finished;
    case Kind::Mutex: {
      auto& m = static_cast<const MutexObj&>(object);
      return !m.foreign && (m.owner == 0 || m.owner == tid);
    }
    default:
      return false;
  }
}

void Consume(KernelObject& object, DWORD tid) {
  if (object.kind == Kind::Event) {
    auto& e = static_cast<EventObj&>(object);
    if (!e.manual) e.signalled = false;
  } else if (object.kind == Kind::Mutex) {
    auto& m = static_cast<MutexObj&>(object);
    m.owner = tid;
    ++m.count;
  }
}

// Checks a wait and takes what it acquires: the index satisfied, or -1.
int TryWait(const std::vector<std::shared_ptr<KernelObject>>& objects, bool waitAll, DWORD tid) {
  if (waitAll) {
    for (auto& o : objects)
      if (!Signalled(*o, tid)) return -1;
    for (auto& o : objects) Consume(*o, tid);
    return 0;
  }
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (Signalled(*objects[i], tid)) {
      Consume(*objects[i], tid);
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Headless: the oldest waiting thread whose wait can now be satisfied (its wait is then taken).
std::shared_ptr<ThreadObj> TakeSatisfiable() {
  for (auto& t : g_threads) {
    if (!t->waiting) continue;
    int r = TryWait(t->waitObjects, t->waitAll, t->tid);
    if (r >= 0) {
      t->waitResult = win::WAIT_OBJECT_0 + static_cast<DWORD>(r);
      return t;
    }
  }
  return nullptr;
}

void Grant(ThreadObj& t, DWORD returnTo) {
  t.waiting = false;
  t.waitObjects.clear();
  t.returnTo = returnTo;
  g_baton = t.tid;
  g_cv.notify_all();
}

// Headless: gives the baton away for good (the caller waits or ends); satisfiable waiters first.
void YieldTo(DWORD target) {
  if (auto t = TakeSatisfiable()) {
    Grant(*t, target);
  } else {
    g_baton = target;
    g_cv.notify_all();
  }
}

// Headless: lets every waiter that became satisfiable run, then continues.
void RunSatisfiable(std::unique_lock<std::mutex>& lock) {
  const DWORD me = MyBaton();
  while (auto t = TakeSatisfiable()) {
    Grant(*t, me);
    g_cv.wait(lock, [&] { return g_baton == me; });
  }
}

void AfterSignal(std::unique_lock<std::mutex>& lock) {
  if (hako::env::Headless()) {
    RunSatisfiable(lock);
  } else {
    g_cv.notify_all();
  }
}

std::vector<std::shared_ptr<KernelObject>> Resolve(DWORD count, const win::HANDLE* handles) {
  std::vector<std::shared_ptr<KernelObject>> objects;
  for (DWORD i = 0; i < count; ++i) {
    auto o = hako::kernel::Lookup(handles[i]);
    if (!o || o->kind == Kind::File || o->kind == Kind::Find) return {};
    objects.push_back(std::move(o));
  }
  return objects;
}

DWORD WaitReal(const std::vector<std::shared_ptr<KernelObject>>& objects, bool waitAll, DWORD ms) {
  const DWORD tid = CurrentTid();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  std::unique_lock<std::mutex> lock(g_mutex);
  for (;;) {
    int r = TryWait(objects, waitAll, tid);
    if (r >= 0) return win::WAIT_OBJECT_0 + static_cast<DWORD>(r);
    if (ms == 0) return win::WAIT_TIMEOUT;
    if (ms == win::INFINITE) {
      g_cv.wait(lock);
    } else if (g_cv.wait_until(lock, deadline) == std::cv_status::timeout) {
      r = TryWait(objects, waitAll, tid);
      return r >= 0 ? win::WAIT_OBJECT_0 + static_cast<DWORD>(r) : win::WAIT_TIMEOUT;
    }
  }
}

// The longest an INFINITE wait of the main thread lets virtual time run before giving up.
constexpr std::uint32_t kDeadlockLimitMs = 60u * 60u * 1000u;

DWORD WaitHeadlessRoot(const std::vector<std::shared_ptr<KernelObject>>& objects, bool waitAll, DWORD ms) {
  const DWORD tid = CurrentTid();
  const std::uint32_t start = hako::clock::Peek();
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(g_mutex);
      int r = TryWait(objects, waitAll, tid);
      if (r >= 0) return win::WAIT_OBJECT_0 + static_cast<DWORD>(r);
    }
    if (ms == 0) return win::WAIT_TIMEOUT;
    const std::uint32_t elapsed = hako::clock::Peek() - start;
    std::uint32_t step;
    auto next = hako::clock::detail::NextDueIn();
    if (ms == win::INFINITE) {
      if (!next || elapsed >= kDeadlockLimitMs) {
        win::OutputDebugString("hako: wait can never be satisfied\n");
        win::SetLastError(hako::kernel::kErrorInvalidHandle);
        return win::WAIT_FAILED;
      }
      step = *next;
    } else {
      if (elapsed >= ms) return win::WAIT_TIMEOUT;
      step = ms - elapsed;
      if (next && *next < step) step = *next;
    }
    hako::clock::Advance(step == 0 ? 1 : step);
  }
}

DWORD WaitHeadlessSecondary(std::vector<std::shared_ptr<KernelObject>> objects, bool waitAll, DWORD ms) {
  ThreadObj& self = *t_self;
  std::unique_lock<std::mutex> lock(g_mutex);
  int r = TryWait(objects, waitAll, self.tid);
  if (r >= 0) return win::WAIT_OBJECT_0 + static_cast<DWORD>(r);
  if (ms == 0) return win::WAIT_TIMEOUT;
  self.waiting = true;
  self.waitObjects = std::move(objects);
  self.waitAll = waitAll;
  self.hasDeadline = ms != win::INFINITE;
  self.deadline = hako::clock::Peek() + ms;
  self.waitResult = win::WAIT_FAILED;
  YieldTo(self.returnTo);
  g_cv.wait(lock, [&] { return g_baton == self.tid; });
  return self.waitResult;
}

DWORD Wait(std::vector<std::shared_ptr<KernelObject>> objects, bool waitAll, DWORD ms) {
  if (!hako::env::Headless()) return WaitReal(objects, waitAll, ms);
  if (t_self == nullptr) return WaitHeadlessRoot(objects, waitAll, ms);
  return WaitHeadlessSecondary(std::move(objects), waitAll, ms);
}

void FinishThread(const std::shared_ptr<ThreadObj>& self, DWORD code) {
  std::unique_lock<std::mutex> lock(g_mutex);
  self->finished = true;
  self->exitCode = code;
  for (auto it = g_threads.begin(); it != g_threads.end(); ++it) {
    if (*it == self) {
      g_threads.erase(it);
      break;
    }
  }
  if (hako::env::Headless()) {
    YieldTo(self->returnTo);
  } else {
    g_cv.notify_all();
  }
}

void ThreadMain(std::shared_ptr<ThreadObj> self) {
  t_self = self.get();
  t_tid = self->tid;
  if (hako::env::Headless()) {
    std::unique_lock<std::mutex> lock(g_mutex);
    g_cv.wait(lock, [&] { return g_baton == self->tid; });
  }
  DWORD code = 0;
  try {
    code = self->start(self->parameter);
  } catch (const ThreadExit& e) {
    code = e.code;
  }
  FinishThread(self, code);
}

std::string LockFileName(const std::string& name) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out + ".mutex";
}

// Takes the cross-process lock of a named mutex; false when another process holds it.
bool TakeProcessLock(MutexObj& m) {
  char temp[win::MAX_PATH];
  if (win::GetTempPath(sizeof temp, temp) == 0) return true;
  hako::safepath::Status status;
  int fd = hako::safepath::OpenFile(hako::safepath::Resolve(temp, LockFileName(m.name)), &status);
  if (fd < 0) {
    // Cannot tell (the root cannot be written, or the folder is a planted link): behave as the only
    // instance, and say so once.
    const char* why = status == hako::safepath::Status::NoSpace        ? "disk full"
                      : status == hako::safepath::Status::NotADirectory ? "its folder cannot be made"
                      : status == hako::safepath::Status::ReadOnly      ? "write protected"
                                                                        : hako::safepath::Describe(status);
    hako::files::ReportOnce("make the lock file", (std::string(temp) + LockFileName(m.name)).c_str(), why);
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  m.lockFd = fd;
  return true;
}

}  // namespace

namespace hako::sync::detail {

bool IsCreatedThread() { return t_self != nullptr; }

void WaitTurn(std::uint32_t ms) { WaitHeadlessSecondary({}, false, ms); }

std::optional<std::uint32_t> EarliestDeadline(std::uint32_t now) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::optional<std::uint32_t> best;
  std::int64_t bestIn = 0;
  for (auto& t : g_threads) {
    if (!t->waiting || !t->hasDeadline) continue;
    std::int64_t in = static_cast<std::int32_t>(t->deadline - now);
    if (!best || in < bestIn) {
      best = t->deadline;
      bestIn = in;
    }
  }
  return best;
}

void WakeExpired(std::uint32_t now) {
  std::unique_lock<std::mutex> lock(g_mutex);
  const DWORD me = MyBaton();
  for (;;) {
    std::shared_ptr<ThreadObj> expired;
    for (auto& t : g_threads) {
      if (t->waiting && t->hasDeadline && static_cast<std::int32_t>(now - t->deadline) >= 0) {
        expired = t;
        break;
      }
    }
    if (!expired) return;
    int r = TryWait(expired->waitObjects, expired->waitAll, expired->tid);
    expired->waitResult = r >= 0 ? win::WAIT_OBJECT_0 + static_cast<DWORD>(r) : win::WAIT_TIMEOUT;
    Grant(*expired, me);
    g_cv.wait(lock, [&] { return g_baton == me; });
  }
}

}  // namespace hako::sync::detail

namespace win {

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD error) { t_lastError = error; }

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, const char* name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (name != nullptr && *name != '\0') {
    auto it = g_named.find(std::string("event:") + name);
    if (it != g_named.end()) {
      if (auto existing = it->second.lock()) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return hako::kernel::Insert(existing);
      }
    }
  }
  auto e = std::make_shared<EventObj>();
  e->manual = manualReset != FALSE;
  e->signalled = initialState != FALSE;
  if (name != nullptr && *name != '\0') {
    e->name = name;
    g_named[std::string("event:") + name] = e;
  }
  SetLastError(0);
  return hako::kernel::Insert(e);
}

BOOL SetEvent(HANDLE event) {
  auto e = hako::kernel::LookupAs<EventObj>(event, KernelObject::Kind::Event);
  if (!e) {
    SetLastError(hako::kernel::kErrorInvalidHandle);
    return FALSE;
  }
  std::unique_lock<std::mutex> lock(g_mutex);
  e->signalled = true;
  AfterSignal(lock);
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  auto e = hako::kernel::LookupAs<EventObj>(event, KernelObject::Kind::Event);
  if (!e) {
    SetLastError(hako::kernel::kErrorInvalidHandle);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  e->signalled = false;
  return TRUE;
}

HANDLE CreateThread(void*, std::size_t, LPTHREAD_START_ROUTINE start, void* parameter, DWORD,
                    DWORD* threadId) {
  if (start == nullptr) {
    SetLastError(hako::kernel::kErrorInvalidParameter);
    return nullptr;
  }
  auto t = std::make_shared<ThreadObj>();
  t->tid = g_nextTid++;
  t->start = start;
  t->parameter = parameter;
  if (threadId != nullptr) *threadId = t->tid;
  HANDLE handle = hako::kernel::Insert(t);
  std::unique_lock<std::mutex> lock(g_mutex);
  g_threads.push_back(t);
  if (hako::env::Headless()) {
    const DWORD me = MyBaton();
    t->returnTo = me;
    g_baton = t->tid;
    std::thread(ThreadMain, t).detach();
    g_cv.wait(lock, [&] { return g_baton == me; });
  } else {
    std::thread(ThreadMain, t).detach();
  }
  return handle;
}

void ExitThread(DWORD exitCode) {
  if (t_self == nullptr) std::exit(static_cast<int>(exitCode));
  throw ThreadExit{exitCode};
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
  auto t = hako::kernel::LookupAs<ThreadObj>(thread, KernelObject::Kind::Thread);
  if (!t || exitCode == nullptr) {
    SetLastError(hako::kernel::kErrorInvalidHandle);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  *exitCode = t->exitCode;
  return TRUE;
}

HANDLE CreateMutex(void*, BOOL initialOwner, const char* name) {
  const DWORD tid = CurrentTid();
  std::string key = name != nullptr ? std::string("mutex:") + name : std::string();
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (name != nullptr && *name != '\0') {
      auto it = g_named.find(key);
      if (it != g_named.end()) {
        if (auto existing = it->second.lock()) {
          SetLastError(ERROR_ALREADY_EXISTS);
          return hako::kernel::Insert(existing);
        }
      }
    }
  }
  auto m = std::make_shared<MutexObj>();
  bool exists = false;
  if (name != nullptr && *name != '\0') {
    m->name = name;
    exists = !TakeProcessLock(*m);
    m->foreign = exists;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!key.empty() && name != nullptr && *name != '\0') g_named[key] = m;
  if (initialOwner != FALSE && !exists) {
    m->owner = tid;
    m->count = 1;
  }
  SetLastError(exists ? ERROR_ALREADY_EXISTS : 0);
  return hako::kernel::Insert(m);
}

BOOL ReleaseMutex(HANDLE mutex) {
  auto m = hako::kernel::LookupAs<MutexObj>(mutex, KernelObject::Kind::Mutex);
  if (!m) {
    SetLastError(hako::kernel::kErrorInvalidHandle);
    return FALSE;
  }
  std::unique_lock<std::mutex> lock(g_mutex);
  if (m->owner != CurrentTid() || m->count == 0) {
    SetLastError(288);  // ERROR_NOT_OWNER
    return FALSE;
  }
  if (--m->count == 0) {
    m->owner = 0;
    AfterSignal(lock);
  }
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD ms) { return WaitForMultipleObjects(1, &object, FALSE, ms); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD ms) {
  if (count == 0 || count > 64 || objects == nullptr) {
    SetLastError(hako::kernel::kErrorInvalidParameter);
    return WAIT_FAILED;
  }
  hako::clock::NoteCall();
  auto resolved = Resolve(count, objects);
  if (resolved.empty()) {
    SetLastError(hako::kernel::kErrorInvalidHandle);
    return WAIT_FAILED;
  }
  return Wait(std::move(resolved), waitAll != FALSE, ms);
}

BOOL CloseHandle(HANDLE object) {
  if (!hako::kernel::Erase(object)) {
    SetLastError(hako::kernel::kErrorInvalidHandle);
    return FALSE;
  }
  return TRUE;
}

}  // namespace win
