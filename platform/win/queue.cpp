// The message queue: posted and input messages, WM_QUIT, WM_PAINT and WM_TIMER synthesised from
// window and timer state, retrieval in the Windows order, dispatch, painting and timers.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "platform/core/clock.h"
#include "platform/core/env.h"
#include "platform/core/frames.h"
#include "platform/core/input.h"
#include "platform/core/signals.h"
#include "platform/core/sync.h"
#include "platform/win/dialog_internal.h"
#include "platform/win/foreign.h"
#include "platform/win/internal.h"
#include "platform/win/keys.h"

namespace hako::winimpl {

namespace {

// This all-ones handle is the (HWND)-1 filter that selects thread messages only.
HWND const kThreadOnly = reinterpret_cast<HWND>(~std::uintptr_t{0});
// Virtual time a headless GetMessage waits with nothing at all that could arrive before it takes
// the run as stuck and ends it.
constexpr std::uint32_t kHeadlessIdleLimitMs = 10 * 60 * 1000;

// A window filter matches only messages that have a window, and that window must pass IsInTree for
// the filter, so thread messages never match it.
bool WindowMatches(HWND filter, HWND window) {
  if (!filter) return true;
  if (filter == kThreadOnly) return window == nullptr;
  return window && IsInTree(filter, window);
}

// Both bounds at 0 match everything. Any other pair with min above max matches nothing.
bool RangeMatches(win::UINT min, win::UINT max, win::UINT message) {
  if (min == 0 && max == 0) return true;
  return message >= min && message <= max;
}

// The first match from the front is taken, so each queue keeps its posting order for a given
// filter. Messages that are skipped stay where they are, and with remove false the match is only
// copied.
bool TakeFrom(std::deque<win::MSG>& queue, win::MSG* out, HWND filter, win::UINT min, win::UINT max,
              bool remove) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (WindowMatches(filter, it->hwnd) && RangeMatches(min, max, it->message)) {
      *out = *it;
      if (remove) queue.erase(it);
      return true;
    }
  }
  return false;
}

// One look at the queue in retrieval order. Under the lock.
bool Retrieve(win::MSG* out, HWND filter, win::UINT min, win::UINT max, bool remove) {
  State& s = S();
  const std::uint32_t now = hako::clock::Peek();
  // The posted queue is searched before the input queue, so a posted message comes out before
  // input that arrived earlier.
  bool found =
      TakeFrom(s.posted, out, filter, min, max, remove) || TakeFrom(s.input, out, filter, min, max, remove);
  // WM_QUIT reaches only a null or thread-only filter, and with PM_NOREMOVE quitPosted stays set,
  // so it is seen again.
  if (!found && s.quitPosted && (!filter || filter == kThreadOnly)) {
    *out = win::MSG{};
    out->message = win::WM_QUIT;
    out->wParam = static_cast<win::WPARAM>(s.quitCode);
    out->time = now;
    out->pt = s.cursorPos;
    if (remove) s.quitPosted = false;
    found = true;
  }
  // WM_PAINT is never queued. It is rebuilt on each look for the first window in s.windows that is
  // visible and has a non-empty update region and client area, so remove has no effect on it, and
  // it keeps coming until BeginPaint or ValidateRect empties the region.
  if (!found && RangeMatches(min, max, win::WM_PAINT)) {
    for (auto& [id, w] : s.windows) {
      if (w->destroying || !IsVisibleTree(*w) || !WindowMatches(filter, w->handle)) continue;
      if (win::IsRectEmpty(&w->update)) continue;
      RECT c = ClientRect(*w);
      if (win::IsRectEmpty(&c)) continue;
      *out = win::MSG{};
      out->hwnd = w->handle;
      out->message = win::WM_PAINT;
      out->time = now;
      out->pt = s.cursorPos;
      found = true;
      break;
    }
  }
  if (!found && RangeMatches(min, max, win::WM_TIMER)) {
    // The first due timer in list order wins, not the one with the earliest due time.
    for (Timer& t : s.timers) {
      // The signed difference keeps the test correct when the clock wraps. For example, with due
      // 0xFFFFFFF0 and now 5, now - due is 21, so the timer is due.
      if (static_cast<std::int32_t>(now - t.due) < 0) continue;
      if (!WindowMatches(filter, t.window)) continue;
      *out = win::MSG{};
      out->hwnd = t.window;
      out->message = win::WM_TIMER;
      out->wParam = t.id;
      out->lParam = reinterpret_cast<win::LPARAM>(t.proc);
      out->time = now;
      out->pt = s.cursorPos;
      if (remove) {
        // Removing a timer message moves its due time on by one period. If the loop has fallen
        // more than a period behind, the timer is rescheduled from now, so missed ticks do not
        // arrive in a burst. For example, with period 10, due 100 and now 135, due goes to 110,
        // which is still behind, so it becomes 145.
        t.due += t.period;
        if (static_cast<std::int32_t>(now - t.due) >= 0) t.due = now + t.period;
      }
      found = true;
      break;
    }
  }
  // Only removed messages update what GetMessageTime and GetMessagePos report.
  if (found && remove) s.lastMessage = *out;
  return found;
}

// Start of a message-loop pass: the display's present, host events, key and focus events.
void BeginPass() {
  hako::clock::NoteCall();
  EnsureInstalled();
  std::function<void()> hook;
  {
    // The hook is copied out under the lock and called after the lock is released. loopThread
    // records which thread runs the loop, for PostMessage's wake-up.
    Lock lock(S().mutex);
    hook = S().loopPassHook;
    S().loopThread = std::this_thread::get_id();
  }
  if (hook) hook();
  // Script events due before the first frame (or since the last present) reach the listener now.
  hako::input::ApplyDue(hako::frames::Presented());
  PumpHost();
  std::function<void()> dialogPump;
  {
    Lock lock(S().mutex);
    dialogPump = S().dialogPump;
  }
  if (dialogPump) dialogPump();
  ApplyPendingEvents();
  // SIGINT or SIGTERM: the program closes as by its close box.
  if (hako::signals::Requested()) {
    if (!hako::desktop::QuitRequested()) RequestQuit();
    hako::signals::Delivered();
  }
}

// Nothing was found: the dialog manager may answer a dialog from the script.
bool DialogIdle(bool waiting) {
  std::function<bool(bool)> idle;
  {
    Lock lock(S().mutex);
    idle = S().dialogIdle;
  }
  // With no dialogIdle hook, this returns false.
  return idle && idle(waiting);
}

// Milliseconds until the next timer that the filter lets through, or -1 when there is none.
long NextTimerIn(HWND filter) {
  State& s = S();
  const std::uint32_t now = hako::clock::Peek();
  long best = -1;
  for (const Timer& t : s.timers) {
    if (!WindowMatches(filter, t.window)) continue;
    std::int32_t d = static_cast<std::int32_t>(t.due - now);
    // An overdue timer counts as 0 ms.
    long wait = d < 0 ? 0 : d;
    if (best < 0 || wait < best) best = wait;
  }
  return best;
}

// Waits for a message (PM_NOREMOVE when remove is false). False when the filter window is invalid.
bool Wait(win::MSG* out, HWND filter, win::UINT min, win::UINT max, bool remove) {
  // idle counts virtual milliseconds that pass while headless with no timer that could fire.
  std::uint32_t idle = 0;
  for (;;) {
    BeginPass();
    long timerIn;
    {
      Lock lock(S().mutex);
      // The filter window is checked on every pass, because it can be destroyed while the wait
      // goes on.
      if (filter && filter != kThreadOnly && !Find(filter)) return false;
      if (Retrieve(out, filter, min, max, remove)) return true;
      // quitRequested is not cleared here, so every later wait with nothing to retrieve also gets
      // WM_QUIT.
      if (S().quitRequested) {
        // The user asked to end the run and nothing is left to do: the loop ends.
        *out = win::MSG{};
        out->message = win::WM_QUIT;
        out->time = hako::clock::Peek();
        return true;
      }
      timerIn = NextTimerIn(filter);
    }
    // When the dialog hook answered, the pass runs again at once and the clock does not move.
    if (DialogIdle(timerIn < 0)) continue;
    if (hako::env::Headless()) {
      // Headless, the clock jumps straight to the next timer. For example, a timer 250 ms away
      // advances the clock by 250 ms, and the next pass retrieves it. With no timer, or with one
      // already due but filtered out by the message range, the clock advances by 1 ms.
      std::uint32_t step = timerIn > 0 ? static_cast<std::uint32_t>(timerIn) : 1;
      hako::clock::Advance(step);
      idle += step;
      // After the idle limit, RequestQuit is called and the count starts again. Any pending timer
      // resets the count.
      if (timerIn < 0 && idle >= kHeadlessIdleLimitMs) {
        std::fprintf(stderr, "hako: GetMessage waited %u ms for a message that cannot come; closing\n",
                     static_cast<unsigned>(idle));
        RequestQuit();
        idle = 0;
      } else if (timerIn >= 0) {
        idle = 0;
      }
    } else {
      WaitForEvents(filter);
    }
  }
}

// Update region arithmetic on its bounding rectangle: what is left after validating r.
void Subtract(RECT* update, const RECT& r) {
  // The update region is kept as one bounding rectangle, so it shrinks only when r covers its full
  // width or full height and overlaps an edge. For example, u (0,0,100,100) minus r (0,0,100,30)
  // leaves (0,30,100,100), while r (10,10,20,20) in the middle leaves u as it was.
  RECT& u = *update;
  if (r.left <= u.left && r.right >= u.right) {
    if (r.top <= u.top && r.bottom >= u.bottom) {
      u = RECT{};
      return;
    }
    if (r.top <= u.top && r.bottom > u.top) {
      u.top = r.bottom;
    } else if (r.bottom >= u.bottom && r.top < u.bottom) {
      u.bottom = r.top;
    }
  } else if (r.top <= u.top && r.bottom >= u.bottom) {
    if (r.left <= u.left && r.right > u.left) {
      u.left = r.right;
    } else if (r.right >= u.right && r.left < u.right) {
      u.right = r.left;
    }
  }
  // An empty result is normalised to all zeros.
  if (win::IsRectEmpty(&u)) u = RECT{};
}

// Sends WM_ERASEBKGND when an erase is pending; true when the background was erased.
bool EraseIfPending(HWND window, win::HDC dc) {
  {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    // A window that is gone or has no pending erase counts as erased, so fErase stays FALSE. The
    // flag is cleared before the send, so a repeated call does not erase twice.
    if (!w || !w->updateErase) return true;
    w->updateErase = false;
  }
  return Send(window, win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(dc), 0) != 0;
}

}  // namespace

void WaitForEvents(HWND filter) {
  long timerIn;
  bool dialogs;
  {
    Lock lock(S().mutex);
    timerIn = NextTimerIn(filter);
    dialogs = static_cast<bool>(S().dialogPump);
  }
  // The wait is capped at kLongestLoopWaitMs and is shortened to the next timer's due time.
  const auto wait = static_cast<std::uint32_t>(timerIn < 0 ? kLongestLoopWaitMs
                                                           : std::min<long>(timerIn, kLongestLoopWaitMs));
  // When real dialogs are running, their toolkit's wait is used instead of the host's. Headless
  // without them, this returns at once.
  if (dialogs && Dialogs().real()) {
    Dialogs().wait(static_cast<int>(wait));
  } else if (!hako::env::Headless()) {  // headless, nothing comes: the caller moves virtual time on
    WaitHost(wait);
  }
}

}  // namespace hako::winimpl

namespace win {

using namespace hako::winimpl;

BOOL PeekMessage(MSG* msg, HWND filterWindow, UINT filterMin, UINT filterMax, UINT remove) {
  if (!msg) return FALSE;
  const bool afterRead = hako::clock::NoteCall();
  BeginPass();
  {
    Lock lock(S().mutex);
    // PM_NOYIELD is ignored. Only the PM_REMOVE bit changes anything.
    if (Retrieve(msg, filterWindow, filterMin, filterMax, (remove & PM_REMOVE) != 0)) return TRUE;
  }
  // The dialog hook may have posted a message while answering, so the queue is searched once more.
  if (DialogIdle(false)) {
    Lock lock(S().mutex);
    if (Retrieve(msg, filterWindow, filterMin, filterMax, (remove & PM_REMOVE) != 0)) return TRUE;
  }
  // Headless, finding nothing takes 1 ms so a loop of PeekMessage alone moves on; right after a
  // clock read it takes none, as that read's loop has already paid for the time.
  if (hako::env::Headless() && !afterRead) hako::clock::Advance(1);
  return FALSE;
}

BOOL GetMessage(MSG* msg, HWND filterWindow, UINT filterMin, UINT filterMax) {
  // A null msg returns -1 without setting the last error.
  if (!msg) return -1;
  if (!Wait(msg, filterWindow, filterMin, filterMax, true)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  return msg->message == WM_QUIT ? 0 : 1;
}

BOOL WaitMessage() {
  MSG msg;
  // With PM_NOREMOVE, the message that ends the wait stays in the queue. Since the filter is null,
  // the wait cannot fail.
  Wait(&msg, nullptr, 0, 0, false);
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  const bool sys = msg->message == WM_SYSKEYDOWN;
  if (msg->message != WM_KEYDOWN && !sys) {
    // Key-up messages return TRUE without posting anything, and any other non-key message returns
    // FALSE.
    return (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP) ? TRUE : FALSE;
  }
  const int vk = static_cast<int>(msg->wParam);
  const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
  const bool control = GetKeyState(VK_CONTROL) & 0x8000;
  int ch = 0;
  if (vk >= 'A' && vk <= 'Z') {
    // Control with a letter gives a control code, for example Ctrl+C gives 3, except for system
    // keys. Otherwise shift gives the upper case, and Caps Lock is not consulted.
    ch = control && !sys ? vk - 'A' + 1 : (shift ? vk : vk - 'A' + 'a');
  } else if (vk >= '0' && vk <= '9') {
    static const char kShifted[] = ")!@#$%^&*(";
    // Shifted digits follow the table, for example shift with '2' gives '@'. Keypad digits ignore
    // shift.
    ch = shift ? kShifted[vk - '0'] : vk;
  } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    ch = '0' + (vk - VK_NUMPAD0);
  } else {
    switch (vk) {
      case VK_SPACE:
        ch = ' ';
        break;
      case VK_RETURN:
        ch = '\r';
        break;
      case VK_BACK:
        ch = '\b';
        break;
      case VK_TAB:
        ch = '\t';
        break;
      case VK_ESCAPE:
        ch = 0x1B;
        break;
      case VK_MULTIPLY:
        ch = '*';
        break;
      case VK_ADD:
        ch = '+';
        break;
      case VK_SUBTRACT:
        ch = '-';
        break;
      case VK_DECIMAL:
        ch = '.';
        break;
      case VK_DIVIDE:
        ch = '/';
        break;
      case VK_OEM_MINUS:
        ch = shift ? '_' : '-';
        break;
      case VK_OEM_PLUS:
        ch = shift ? '+' : '=';
        break;
      case VK_OEM_COMMA:
        ch = shift ? '<' : ',';
        break;
      case VK_OEM_PERIOD:
        ch = shift ? '>' : '.';
        break;
      case VK_OEM_2:
        ch = shift ? '?' : '/';
        break;
      default:
        break;
    }
  }
  if (ch) {
    State& s = S();
    Lock lock(s.mutex);
    MSG m = *msg;
    m.message = sys ? WM_SYSCHAR : WM_CHAR;
    m.wParam = static_cast<WPARAM>(ch);
    // The character goes to the end of the posted queue, so it is retrieved before any waiting
    // input.
    s.posted.push_back(m);
  }
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // A timer with a TIMERPROC calls it with the current clock time, not the message's time, and
  // returns 0 without reaching the window procedure.
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, hako::clock::Peek());
    return 0;
  }
  // Thread messages have no procedure, so they dispatch to 0.
  if (!msg->hwnd) return 0;
  return Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  BOOL foreignPosted = FALSE;
  // When foreign::Post takes the window, its own result is returned and the local queue is not
  // touched.
  if (window && hako::foreign::Post(window, message, wParam, lParam, &foreignPosted)) return foreignPosted;
  State& s = S();
  Lock lock(s.mutex);
  if (window && !Find(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  MSG m;
  m.hwnd = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = hako::clock::Peek();
  m.pt = s.cursorPos;
  s.posted.push_back(m);
  // From another thread: the loop may be waiting for it.
  if (s.loopThread != std::this_thread::get_id()) WakeLoop();
  return TRUE;
}

BOOL PostThreadMessage(DWORD, UINT message, WPARAM wParam, LPARAM lParam) {
  // The thread id is ignored. The message goes into the same queue as a null-window post.
  return PostMessage(nullptr, message, wParam, lParam);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Send(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  Lock lock(S().mutex);
  // Only one WM_QUIT is pending at a time. A second call replaces the exit code.
  S().quitPosted = true;
  S().quitCode = exitCode;
}

DWORD GetMessageTime() {
  Lock lock(S().mutex);
  return S().lastMessage.time;
}

DWORD GetMessagePos() {
  Lock lock(S().mutex);
  const POINT& p = S().lastMessage.pt;
  // Each coordinate keeps its low 16 bits, so negative values come out in two's complement.
  return MAKELONG(static_cast<WORD>(p.x & 0xFFFF), static_cast<WORD>(p.y & 0xFFFF));
}

DWORD GetCurrentThreadId() {
  // Numbered in the order threads first ask, so runs stay the same from one to the next.
  static std::atomic<DWORD> next{1};
  thread_local DWORD id = next++;
  return id;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (!paint) return nullptr;
  *paint = PAINTSTRUCT{};
  hako::desktop::PaintHooks hooks;
  {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    if (!w) return nullptr;
    hooks = S().paint;
    RECT c = ClientRect(*w);
    IntersectRect(&paint->rcPaint, &w->update, &c);
  }
  // With no getDC hook, the DC is null, and painting still validates the region.
  HDC dc = hooks.getDC ? hooks.getDC(window) : nullptr;
  paint->hdc = dc;
  // The erase message is sent outside the lock.
  paint->fErase = EraseIfPending(window, dc) ? FALSE : TRUE;
  Lock lock(S().mutex);
  if (WindowData* w = Find(window)) {
    // The region is cleared after the erase, so anything invalidated during WM_ERASEBKGND is
    // discarded too.
    w->update = RECT{};
    w->updateErase = false;
  }
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  std::function<void(HWND, HDC)> release;
  {
    Lock lock(S().mutex);
    release = S().paint.releaseDC;
  }
  // The window handle is not checked. Only a non-null DC is released.
  if (paint->hdc && release) release(window, paint->hdc);
  return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  State& s = S();
  // A null window invalidates every top-level tree. The handles are gathered under the lock and
  // invalidated after it is released.
  if (!window) {
    std::vector<HWND> all;
    {
      Lock lock(s.mutex);
      for (auto& [id, w] : s.windows) {
        if (IsTopLevel(*w)) all.push_back(w->handle);
      }
    }
    for (HWND h : all) InvalidateTree(h, erase != FALSE);
    return TRUE;
  }
  Lock lock(s.mutex);
  WindowData* w = Find(window);
  if (!w) return FALSE;
  RECT c = ClientRect(*w);
  RECT r;
  if (rect) {
    // A rect entirely outside the client area returns TRUE and changes nothing.
    if (!IntersectRect(&r, rect, &c)) return TRUE;
  } else {
    r = c;
    if (IsRectEmpty(&r)) return TRUE;
  }
  // The union keeps one bounding rectangle. For example, (0,0,10,10) plus (50,50,60,60) becomes
  // (0,0,60,60).
  UnionRect(&w->update, &w->update, &r);
  // The erase request stays until the region is emptied or painted.
  if (erase) w->updateErase = true;
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  Lock lock(S().mutex);
  WindowData* w = Find(window);
  if (!w) return FALSE;
  if (!rect) {
    w->update = RECT{};
  } else {
    Subtract(&w->update, *rect);
  }
  // A pending erase is dropped only once nothing is left to paint.
  if (IsRectEmpty(&w->update)) w->updateErase = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
  RECT u;
  bool pendingErase;
  {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    if (!w) {
      if (rect) *rect = RECT{};
      return FALSE;
    }
    u = w->update;
    pendingErase = w->updateErase;
  }
  // The rect is copied even when it is empty.
  if (rect) *rect = u;
  if (IsRectEmpty(&u)) return FALSE;
  // The erase is done only when the caller asks for it and it is pending, with a DC of its own
  // that is released at once.
  if (erase && pendingErase) {
    hako::desktop::PaintHooks hooks;
    {
      Lock lock(S().mutex);
      hooks = S().paint;
    }
    HDC dc = hooks.getDC ? hooks.getDC(window) : nullptr;
    EraseIfPending(window, dc);
    if (dc && hooks.releaseDC) hooks.releaseDC(window, dc);
  }
  return TRUE;
}

BOOL UpdateWindow(HWND window) {
  bool paint;
  {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    if (!w) return FALSE;
    RECT c = ClientRect(*w);
    // These are the same conditions under which the queue builds WM_PAINT.
    paint = IsVisibleTree(*w) && !IsRectEmpty(&w->update) && !IsRectEmpty(&c);
  }
  // The message is sent directly, bypassing the queue. TRUE is returned even when nothing needed
  // painting.
  if (paint) Send(window, WM_PAINT, 0, 0);
  return TRUE;
}

std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT elapseMs, TIMERPROC proc) {
  State& s = S();
  Lock lock(s.mutex);
  if (window && !Find(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Periods under 10 ms are raised to 10 ms, and the first tick comes one period from now.
  const UINT period = std::max<UINT>(elapseMs, 10);
  const std::uint32_t due = hako::clock::Peek() + period;
  for (Timer& t : s.timers) {
    // A null-window timer with id 0 never matches, so it always creates a new one.
    if (t.window == window && t.id == id && (window || id != 0)) {
      t.period = period;
      t.due = due;
      t.proc = proc;
      return window ? (id ? id : 1) : id;
    }
  }
  Timer t;
  t.window = window;
  // Each new thread timer takes the next counter value offset by 0x7FF0, and the id passed in is
  // ignored.
  t.id = window ? id : 0x7FF0 + s.nextTimerId++;
  t.period = period;
  t.due = due;
  t.proc = proc;
  s.timers.push_back(t);
  return window ? (id ? id : 1) : t.id;
}

BOOL KillTimer(HWND window, std::uintptr_t id) {
  State& s = S();
  Lock lock(s.mutex);
  // Only the first timer with exactly this window and id is removed.
  auto it = std::find_if(s.timers.begin(), s.timers.end(),
                         [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == s.timers.end()) return FALSE;
  s.timers.erase(it);
  return TRUE;
}

}  // namespace win
