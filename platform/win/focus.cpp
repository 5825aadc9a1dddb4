// Focus and activation: which top-level window is active, which window has the keyboard focus,
// and the messages sent as they change.
#include <algorithm>
#include <cstring>

#include "platform/core/sjis.h"
#include "platform/core/sync.h"
#include "platform/win/cursor.h"
#include "platform/win/foreign.h"
#include "platform/win/internal.h"
#include "platform/win/keys.h"

namespace hako::winimpl {

// Switches the focus record under the lock and then sends the messages with the lock released:
// WM_KILLFOCUS to the old window (wParam is the new one), then WM_SETFOCUS to the new one (wParam
// is the old one). An unknown non-null window, or the window that already has the focus, sends
// nothing.
void SetFocusTo(HWND window) {
  HWND old;
  {
    Lock lock(S().mutex);
    if (window && !Find(window)) return;
    old = S().focus;
    if (old == window) return;
    S().focus = window;
  }
  if (old) Send(old, win::WM_KILLFOCUS, reinterpret_cast<win::WPARAM>(window), 0);
  if (window) Send(window, win::WM_SETFOCUS, reinterpret_cast<win::WPARAM>(old), 0);
}

void Activate(HWND target) {
  HWND old;
  std::vector<HWND> tops;
  bool targetMinimized = false, oldMinimized = false;
  {
    State& s = S();
    Lock lock(s.mutex);
    if (target) {
      WindowData* t = Find(target);
      if (!t || t->destroying) return;
      target = RootOf(target);
      t = Find(target);
      // While the program itself lacks the focus, the root is only remembered in lastActive, and
      // no messages are sent.
      if (!s.hasFocus) {
        s.lastActive = target;
        return;
      }
      targetMinimized = (t->style & win::WS_MINIMIZE) != 0;
      BringToFront(target);
    }
    old = s.active;
    if (old == target) return;
    if (WindowData* o = Find(old)) oldMinimized = (o->style & win::WS_MINIMIZE) != 0;
    s.active = target;
    if (target) s.lastActive = target;
    // The top-level list is only needed when the program as a whole turns active (no old window)
    // or inactive (no target), for WM_ACTIVATEAPP.
    if (!old || !target) tops = TopLevelWindows();
  }
  if (old) {
    Send(old, win::WM_NCACTIVATE, win::FALSE, 0);
    Send(old, win::WM_ACTIVATE, win::MAKEWPARAM(win::WA_INACTIVE, oldMinimized ? 1 : 0),
         reinterpret_cast<win::LPARAM>(target));
  }
  // Deactivating everything tells each top-level window that the program lost activation and
  // clears any focus.
  if (!target) {
    if (old) {
      for (HWND t : tops) Send(t, win::WM_ACTIVATEAPP, win::FALSE, 0);
    }
    if (win::GetFocus()) SetFocusTo(nullptr);
    return;
  }
  if (!old) {
    for (HWND t : tops) Send(t, win::WM_ACTIVATEAPP, win::TRUE, 0);
  }
  Send(target, win::WM_NCACTIVATE, win::TRUE, 0);
  Send(target, win::WM_ACTIVATE, win::MAKEWPARAM(win::WA_ACTIVE, targetMinimized ? 1 : 0),
       reinterpret_cast<win::LPARAM>(old));
  // A procedure that keeps WM_ACTIVATE from the default handling leaves no focus behind.
  HWND focus = win::GetFocus();
  if (focus && !IsInTree(target, focus)) SetFocusTo(nullptr);
}

// Does nothing unless `leaving` is the active window. The first window in z-order that can be
// activated and is not minimised takes over; with none, Activate(nullptr) deactivates the program.
void ActivateNext(HWND leaving) {
  HWND next = nullptr;
  {
    State& s = S();
    Lock lock(s.mutex);
    if (s.active != leaving) return;
    for (HWND h : s.zorder) {
      WindowData* w = Find(h);
      if (h != leaving && w && CanActivate(*w) && !(w->style & win::WS_MINIMIZE)) {
        next = h;
        break;
      }
    }
  }
  Activate(next);
}

}  // namespace hako::winimpl

namespace win {

using namespace hako::winimpl;

HWND SetFocus(HWND window) {
  HWND old;
  {
    Lock lock(S().mutex);
    old = S().focus;
    if (window) {
      WindowData* w = Find(window);
      // Unknown, destroying or disabled windows leave the focus as it is and return null.
      if (!w || w->destroying || (w->style & WS_DISABLED)) return nullptr;
      if (!S().hasFocus) {
        S().lastActive = RootOf(window);
        return nullptr;
      }
    }
  }
  if (window) {
    HWND root;
    HWND active;
    {
      Lock lock(S().mutex);
      root = RootOf(window);
      active = S().active;
    }
    // Activating the root first means the WM_ACTIVATE messages come before WM_SETFOCUS.
    if (root != active) Activate(root);
  }
  SetFocusTo(window);
  return old;
}

HWND GetFocus() {
  Lock lock(S().mutex);
  return S().focus;
}

HWND SetActiveWindow(HWND window) {
  HWND old;
  {
    Lock lock(S().mutex);
    old = S().active;
    WindowData* w = Find(window);
    // A null window passes this check, so SetActiveWindow(nullptr) deactivates the program.
    if (window && (!w || !IsTopLevel(*w))) return nullptr;
  }
  Activate(window);
  return old;
}

HWND GetActiveWindow() {
  Lock lock(S().mutex);
  return S().active;
}

BOOL SetForegroundWindow(HWND window) {
  HWND root;
  {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    if (!w) return FALSE;
    // A child window is accepted; its top-level root is what gets activated.
    root = RootOf(window);
  }
  Activate(root);
  return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

}  // namespace win
