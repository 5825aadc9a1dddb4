// The window family's shared state, the emulated desktop, the quit path and the hooks to the input
// state and the frame counter.
#include <atomic>

#include "platform/core/frames.h"
#include "platform/core/input.h"
#include "platform/win/internal.h"

namespace hako::winimpl {

namespace {
std::atomic<bool> installed{false};

void OnInputEvent(const hako::input::Event& event) {
  using Kind = hako::input::Event::Kind;
  switch (event.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
    case Kind::FocusLost:
    case Kind::FocusGained: {
      // Applied at the next message pass, never inside whatever fed them (a present, say).
      Lock lock(S().mutex);
      S().pendingEvents.push_back(event);
      break;
    }
    case Kind::Quit:
      RequestQuit();
      break;
    default:  // joysticks only change the input state
      break;
  }
}
}  // namespace

State& S() {
  static State* state = new State;  // never destroyed: other threads may post late
  return *state;
}

void EnsureInstalled() {
  if (installed.exchange(true)) return;
  // With a real window the emulated screen is the user's display (programs that want another
  // mode switch to it); headless runs keep the 640x480 screen their traces were made on.
  int width = 0, height = 0;
  if (HostScreenSize(&width, &height)) desktop::SetSize(width, height);
  hako::input::SetListener(OnInputEvent);
  hako::frames::SetQuitHandler(RequestQuit);
  InstallMessageBoxToolkit();
}

void PostClose() {
  State& s = S();
  Lock lock(s.mutex);
  if (s.hostModal > 0) s.closedWhileModal = true;
  HWND main = desktop::MainWindow();
  if (!main) {
    // No window shown: the first live top-level window, else the thread itself quits.
    for (auto& [id, w] : s.windows) {
      if (IsTopLevel(*w) && !w->destroying) {
        main = w->handle;
        break;
      }
    }
  }
  if (!main) {
    s.quitPosted = true;
    s.quitCode = 0;
    return;
  }
  for (const win::MSG& m : s.posted) {
    if (m.hwnd == main && m.message == win::WM_CLOSE) return;
  }
  win::PostMessage(main, win::WM_CLOSE, 0, 0);
}

void RequestQuit() {
  {
    Lock lock(S().mutex);
    S().quitRequested = true;
  }
  PostClose();
}

void ApplyPendingEvents() {
  for (;;) {
    bool gained;
    HWND target = nullptr;
    {
      State& s = S();
      Lock lock(s.mutex);
      if (s.pendingEvents.empty()) return;
      const hako::input::Event event = s.pendingEvents.front();
      s.pendingEvents.pop_front();
      if (event.kind == hako::input::Event::Kind::KeyDown || event.kind == hako::input::Event::Kind::KeyUp) {
        OnKeyEvent(event);
        continue;
      }
      gained = event.kind == hako::input::Event::Kind::FocusGained;
      if (gained == s.hasFocus) continue;
      if (!gained) {
        s.lastActive = s.active;
      } else {
        s.hasFocus = true;
        WindowData* last = Find(s.lastActive);
        if (last && IsVisibleTree(*last)) {
          target = last->handle;
        } else {
          target = desktop::MainWindow();
        }
      }
    }
    if (!gained) {
      Activate(nullptr);
      Lock lock(S().mutex);
      S().hasFocus = false;
    } else if (target) {
      Activate(target);
    }
  }
}

}  // namespace hako::winimpl

namespace hako::desktop {

using namespace hako::winimpl;

void SetSize(int width, int height) {
  Lock lock(S().mutex);
  if (width > 0 && height > 0) {
    S().screenWidth = width;
    S().screenHeight = height;
  }
}

win::SIZE Size() {
  EnsureInstalled();
  Lock lock(S().mutex);
  return win::SIZE{S().screenWidth, S().screenHeight};
}

win::HWND MainWindow() { return MainWindowExcept(nullptr); }

win::HWND MainWindowExcept(bool (*skip)(win::HWND)) {
  std::vector<win::HWND> shown;
  {
    State& s = S();
    Lock lock(s.mutex);
    for (auto it = s.shownOrder.rbegin(); it != s.shownOrder.rend(); ++it) {
      WindowData* w = Find(*it);
      if (!w || w->destroying || !(w->style & win::WS_VISIBLE)) continue;
      if (skip == nullptr) return w->handle;
      shown.push_back(w->handle);
    }
  }
  // Asked outside the lock: the filter may call into the window family.
  for (win::HWND window : shown)
    if (!skip(window)) return window;
  return nullptr;
}

bool HasFocus() {
  Lock lock(S().mutex);
  return S().hasFocus;
}

bool QuitRequested() {
  Lock lock(S().mutex);
  return S().quitRequested;
}

void SetPaintHooks(PaintHooks hooks) {
  Lock lock(S().mutex);
  S().paint = std::move(hooks);
}

void SetPointerMapper(std::function<bool(int, int, win::POINT*)> mapper) {
  Lock lock(S().mutex);
  S().pointerMapper = std::move(mapper);
}

void SetScreenMapper(std::function<bool(win::POINT, win::POINT*)> mapper) {
  Lock lock(S().mutex);
  S().screenMapper = std::move(mapper);
}

bool MapToHostWindow(win::POINT screen, win::POINT* inWindow) {
  std::function<bool(win::POINT, win::POINT*)> mapper;
  {
    Lock lock(S().mutex);
    mapper = S().screenMapper;
  }
  return mapper && mapper(screen, inWindow);
}

void SetHostModal(bool modal) {
  Lock lock(S().mutex);
  S().hostModal += modal ? 1 : -1;
  if (S().hostModal < 0) S().hostModal = 0;
  if (S().hostModal == 0 || (modal && S().hostModal == 1)) S().closedWhileModal = false;
}

bool PumpWhileModal() {
  EnsureInstalled();
  HostPlace place;
  if (HostWindowPlace(&place)) PumpHost();  // without a real window the host is not started for this
  Lock lock(S().mutex);
  return S().closedWhileModal;
}

bool HostModal() {
  Lock lock(S().mutex);
  return S().hostModal > 0;
}

void SetLoopPassHook(std::function<void()> hook) {
  Lock lock(S().mutex);
  S().loopPassHook = std::move(hook);
}

void PumpEvents() {
  EnsureInstalled();
  PumpHost();
  ApplyPendingEvents();
}

void ResetForTests() {
  State& s = S();
  {
    Lock lock(s.mutex);
    for (auto& cls : s.classes) cls->windows = 0;
    s.windows.clear();
    s.classes.clear();
    s.zorder.clear();
    s.shownOrder.clear();
    s.posted.clear();
    s.input.clear();
    s.quitPosted = false;
    s.quitCode = 0;
    s.quitRequested = false;
    s.lastMessage = win::MSG{};
    s.timers.clear();
    s.nextTimerId = 1;
    s.active = s.focus = s.lastActive = nullptr;
    s.hasFocus = true;
    s.pendingEvents.clear();
    s.screenWidth = 640;
    s.screenHeight = 480;
    s.screenSaverActive = true;
    s.cursorPos = win::POINT{320, 240};
    s.mouseButtons = 0;
    s.cursor = nullptr;
  }
  ResetKeys();
  ResetCursor();
  ResetHost();
  installed = false;
  EnsureInstalled();
}

}  // namespace hako::desktop
