// Window classes and windows: registration, creation and destruction, showing and z-order,
// window text and longs.
#include <algorithm>
#include <cstring>

#include "platform/core/sjis.h"
#include "platform/core/sync.h"
#include "platform/win/cursor.h"
#include "platform/win/foreign.h"
#include "platform/win/internal.h"
#include "platform/win/keys.h"

namespace hako::winimpl {

namespace {

constexpr std::uintptr_t kDesktopHandle = 0x10000;

// Each coordinate is cut to its low 16 bits, so a negative value keeps its two's-complement low
// word. For example, x = -5 becomes 0xFFFB, which a receiver reading a signed short gets back as
// -5.
win::LPARAM PackPoint(int x, int y) {
  return win::MAKELPARAM(static_cast<win::WORD>(x & 0xFFFF), static_cast<win::WORD>(y & 0xFFFF));
}

// The caller holds the state mutex. An integer atom is matched against each class's atom, and a
// string is matched by name without regard to case, so "Main" and "MAIN" find the same class.
std::shared_ptr<ClassData> FindClass(const char* name) {
  State& s = S();
  for (auto& cls : s.classes) {
    if (win::IS_INTRESOURCE(name)) {
      if (cls->atom == static_cast<win::ATOM>(reinterpret_cast<std::uintptr_t>(name))) return cls;
    } else if (name && hako::sjis::EqualNoCase(cls->name, name)) {
      return cls;
    }
  }
  return nullptr;
}

// Only windows with WS_CHILD whose parent is this window are returned. Top-level windows owned by
// it are not included. The caller holds the mutex.
std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> out;
  for (auto& [id, w] : S().windows) {
    if (w->parent == parent && (w->style & win::WS_CHILD)) out.push_back(w->handle);
  }
  return out;
}

win::LPARAM ClientSizeParam(const WindowData& w) {
  // The client rectangle starts at 0,0, so its right and bottom edges are the client width and
  // height.
  RECT c = ClientRect(w);
  return win::MAKELPARAM(static_cast<win::WORD>(c.right), static_cast<win::WORD>(c.bottom));
}

win::LPARAM ClientPosParam(const WindowData& w) {
  // The client origin in screen coordinates is the window's top-left corner plus the frame,
  // caption and menu insets. For example, a window at (100,50) with insets of left 4 and top 22
  // gives (104,72).
  RECT in = Insets(w.style, w.exStyle, w.menu != nullptr);
  return PackPoint(w.rect.left + in.left, w.rect.top + in.top);
}

// These are the defaults placed in MINMAXINFO before WM_GETMINMAXINFO lets the procedure change
// them. The insets are taken without a menu, and the caller holds the mutex.
win::MINMAXINFO DefaultMinMax(const WindowData& w) {
  State& s = S();
  RECT in = Insets(w.style, w.exStyle, false);
  win::MINMAXINFO mm;
  mm.ptMaxSize = {s.screenWidth + in.left + in.right, s.screenHeight + in.left + in.right};
  // A negative maximised position pushes the frame off the screen edge. For example, a left inset
  // of 4 gives (-4,-4).
  mm.ptMaxPosition = {-in.left, -in.left};
  mm.ptMinTrackSize = {112, 27};
  mm.ptMaxTrackSize = {s.screenWidth + 2 * kThickFrame, s.screenHeight + 2 * kThickFrame};
  return mm;
}

void Maximize(HWND window) {
  win::MINMAXINFO mm;
  {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    if (!w) return;
    mm = DefaultMinMax(*w);
  }
  // Send takes the mutex itself, so the window procedure runs with the lock released. The window
  // is then looked up again because the procedure may have destroyed it.
  Send(window, win::WM_GETMINMAXINFO, 0, reinterpret_cast<win::LPARAM>(&mm));
  {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    if (!w) return;
    // The normal rectangle is saved only from the normal state, so Restore returns to the size the
    // window had before it was first minimised or maximised.
    if (!(w->style & (win::WS_MAXIMIZE | win::WS_MINIMIZE))) w->normalRect = w->rect;
    w->style = (w->style & ~win::WS_MINIMIZE) | win::WS_MAXIMIZE;
    // The new rectangle comes from the MINMAXINFO as the procedure left it.
    w->rect = RECT{mm.ptMaxPosition.x, mm.ptMaxPosition.y, mm.ptMaxPosition.x + mm.ptMaxSize.x,
                   mm.ptMaxPosition.y + mm.ptMaxSize.y};
  }
  InvalidateTree(window, true);
  SendSize(window);
  SendMove(window);
}

void Minimize(HWND window) {
  {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    // A window that is already minimised returns here and gets no second WM_SIZE.
    if (!w || (w->style & win::WS_MINIMIZE)) return;
    // This records whether the window was maximised so that Restore can return to maximised. A
    // maximised window's normalRect already holds its pre-maximise rectangle, so it is not
    // overwritten. The rectangle itself stays unchanged while minimised.
    w->restoreToMaximized = (w->style & win::WS_MAXIMIZE) != 0;
    if (!w->restoreToMaximized) w->normalRect = w->rect;
    w->style = (w->style & ~win::WS_MAXIMIZE) | win::WS_MINIMIZE;
  }
  SendSize(window);
}

void Restore(HWND window) {
  bool toMax = false;
  {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    // A window that is neither minimised nor maximised returns without sending any message.
    if (!w || !(w->style & (win::WS_MINIMIZE | win::WS_MAXIMIZE))) return;
    // Leaving the minimised state keeps the current rectangle and restores WS_MAXIMIZE if the
    // window was maximised when it was minimised. Leaving the maximised state puts back
    // normalRect.
    if (w->style & win::WS_MINIMIZE) {
      w->style &= ~win::WS_MINIMIZE;
      toMax = w->restoreToMaximized;
      w->restoreToMaximized = false;
      if (toMax) w->style |= win::WS_MAXIMIZE;
    } else {
      w->style &= ~win::WS_MAXIMIZE;
      w->rect = w->normalRect;
    }
  }
  InvalidateTree(window, true);
  SendSize(window);
  SendMove(window);
}

// The window gets WM_DESTROY before its children. The children are listed only after the parent's
// handler has returned.
void DestroyMessages(HWND window) {
  Send(window, win::WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    Lock lock(S().mutex);
    children = ChildrenOf(window);
  }
  for (HWND child : children) DestroyMessages(child);
}

// Children get WM_NCDESTROY before their parent, the reverse of the WM_DESTROY order.
void NcDestroyMessages(HWND window) {
  std::vector<HWND> children;
  {
    Lock lock(S().mutex);
    children = ChildrenOf(window);
  }
  for (HWND child : children) NcDestroyMessages(child);
  Send(window, win::WM_NCDESTROY, 0, 0);
}

// The caller holds the mutex. This marks the whole child tree and collects it, parents before
// children, so that DestroyWindow can later forget every window in it.
void MarkDestroying(HWND window, std::vector<HWND>* tree) {
  WindowData* w = Find(window);
  if (!w) return;
  w->destroying = true;
  tree->push_back(window);
  for (HWND child : ChildrenOf(window)) MarkDestroying(child, tree);
}

// The caller holds the mutex. Lowering the class's window count lets UnregisterClass succeed once
// the class's last window is gone.
void Forget(HWND window) {
  State& s = S();
  WindowData* w = Find(window);
  if (!w) return;
  if (w->cls) --w->cls->windows;
  // Posted messages, queued input and timers for this window are removed so that none is delivered
  // to a stale handle.
  auto drop = [window](const win::MSG& m) { return m.hwnd == window; };
  s.posted.erase(std::remove_if(s.posted.begin(), s.posted.end(), drop), s.posted.end());
  s.input.erase(std::remove_if(s.input.begin(), s.input.end(), drop), s.input.end());
  s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(),
                                [window](const Timer& t) { return t.window == window; }),
                 s.timers.end());
  RemoveFrom(s.zorder, window);
  RemoveFrom(s.shownOrder, window);
  if (s.active == window) s.active = nullptr;
  if (s.focus == window) s.focus = nullptr;
  if (s.lastActive == window) s.lastActive = nullptr;
  // The entry is erased last because w points into it until this point.
  s.windows.erase(reinterpret_cast<std::uintptr_t>(window));
}

}  // namespace

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> out;
  for (auto& [id, w] : S().windows) {
    // Windows that are being destroyed are left out.
    if (IsTopLevel(*w) && !w->destroying) out.push_back(w->handle);
  }
  return out;
}

void RemoveFrom(std::vector<HWND>& list, HWND window) {
  // This removes every occurrence of the handle, not only the first.
  list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

// The front of zorder is the top. A topmost window goes to the very front. Any other window goes
// just behind the leading run of topmost windows; for example, raising B in [T1, T2, A, B] gives
// [T1, T2, B, A]. Child windows are ignored.
void BringToFront(HWND window) {
  State& s = S();
  WindowData* w = Find(window);
  if (!w || !IsTopLevel(*w)) return;
  RemoveFrom(s.zorder, window);
  auto pos = s.zorder.begin();
  if (!(w->exStyle & win::WS_EX_TOPMOST)) {
    while (pos != s.zorder.end()) {
      WindowData* other = Find(*pos);
      if (!other || !(other->exStyle & win::WS_EX_TOPMOST)) break;
      ++pos;
    }
  }
  s.zorder.insert(pos, window);
}

// Sends WM_SIZE with the window's present state and client size.
void SendSize(HWND window) {
  win::WPARAM type;
  win::LPARAM size;
  {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    if (!w) return;
    // The minimised state is checked first, so a window with both flags reports SIZE_MINIMIZED.
    type = (w->style & win::WS_MINIMIZE)   ? win::SIZE_MINIMIZED
           : (w->style & win::WS_MAXIMIZE) ? win::SIZE_MAXIMIZED
                                           : win::SIZE_RESTORED;
    size = ClientSizeParam(*w);
  }
  Send(window, win::WM_SIZE, type, size);
}

void SendMove(HWND window) {
  win::LPARAM pos;
  {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    if (!w) return;
    pos = ClientPosParam(*w);
  }
  Send(window, win::WM_MOVE, 0, pos);
}

// Makes the window visible (WM_SHOWWINDOW first) and exposes its client area.
void MakeVisible(HWND window, bool sendShowWindow) {
  // WM_SHOWWINDOW is sent before the visible check, so callers test visibility first to avoid
  // sending it twice.
  if (sendShowWindow) Send(window, win::WM_SHOWWINDOW, win::TRUE, 0);
  {
    State& s = S();
    Lock lock(s.mutex);
    WindowData* w = Find(window);
    if (!w || (w->style & win::WS_VISIBLE)) return;
    w->style |= win::WS_VISIBLE;
    if (IsTopLevel(*w)) {
      // A top-level window moves to the end of shownOrder, so the most recently shown window is
      // last.
      RemoveFrom(s.shownOrder, window);
      s.shownOrder.push_back(window);
    }
  }
  InvalidateTree(window, true);
}

void MakeHidden(HWND window, bool sendShowWindow) {
  // There is no early return for a window that is already hidden; the style, shownOrder and focus
  // steps run regardless.
  if (sendShowWindow) Send(window, win::WM_SHOWWINDOW, win::FALSE, 0);
  bool wasActive;
  {
    State& s = S();
    Lock lock(s.mutex);
    WindowData* w = Find(window);
    if (!w) return;
    w->style &= ~win::WS_VISIBLE;
    RemoveFrom(s.shownOrder, window);
    wasActive = s.active == window;
  }
  // If the hidden window was active, ActivateNext is called with the mutex released to choose
  // another window.
  if (wasActive) ActivateNext(window);
  HWND focus;
  {
    Lock lock(S().mutex);
    focus = S().focus;
  }
  // IsInTree takes the mutex itself. Focus on the window or on any of its descendants is cleared.
  if (focus && IsInTree(window, focus)) SetFocusTo(nullptr);
}

bool CanActivate(const WindowData& w) {
  return IsTopLevel(w) && !w.destroying && (w.style & win::WS_VISIBLE) && !(w.style & win::WS_DISABLED);
}

// The caller holds the mutex. The returned pointer stays valid until Forget erases the entry.
WindowData* Find(HWND window) {
  auto it = S().windows.find(reinterpret_cast<std::uintptr_t>(window));
  return it == S().windows.end() ? nullptr : it->second.get();
}

bool IsDesktop(HWND window) { return reinterpret_cast<std::uintptr_t>(window) == kDesktopHandle; }

bool IsTopLevel(const WindowData& w) { return !(w.style & win::WS_CHILD); }

// This walks up through parents while the window is a child. It is true at the first visible
// top-level window and false at any hidden window or missing parent.
bool IsVisibleTree(const WindowData& w) {
  const WindowData* p = &w;
  while (p) {
    if (!(p->style & win::WS_VISIBLE)) return false;
    if (!(p->style & win::WS_CHILD)) return true;
    p = Find(p->parent);
  }
  return false;
}

// IsInTree takes the mutex itself. A window counts as part of its own tree. The walk follows child
// links only, so an owned top-level window is not in its owner's tree.
bool IsInTree(HWND root, HWND window) {
  Lock lock(S().mutex);
  WindowData* w = Find(window);
  while (w) {
    if (w->handle == root) return true;
    if (!(w->style & win::WS_CHILD)) return false;
    w = Find(w->parent);
  }
  return false;
}

// This follows child links up to the nearest top-level window. If a parent is missing, it stops at
// the last window found. An unknown handle, including the desktop, gives null.
HWND RootOf(HWND window) {
  WindowData* w = Find(window);
  while (w && (w->style & win::WS_CHILD)) {
    WindowData* p = Find(w->parent);
    if (!p) break;
    w = p;
  }
  return w ? w->handle : nullptr;
}

win::LRESULT Send(HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  win::WNDPROC proc;
  {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    // An unknown handle, including the desktop, returns 0 without calling any procedure.
    if (!w) return 0;
    proc = w->proc;
  }
  // The procedure is called without the mutex held, so it may call back into these functions.
  if (!proc) return win::DefWindowProc(window, message, wParam, lParam);
  return proc(window, message, wParam, lParam);
}

void InvalidateTree(HWND window, bool erase) {
  Lock lock(S().mutex);
  WindowData* w = Find(window);
  if (!w) return;
  // The update region is replaced by the whole client rectangle, not merged with it. An empty
  // client area, such as that of a minimised window, leaves it unchanged. The erase flag is only
  // ever set here.
  RECT c = ClientRect(*w);
  if (c.right > 0 && c.bottom > 0) {
    w->update = c;
    if (erase) w->updateErase = true;
  }
  for (HWND child : ChildrenOf(window)) InvalidateTree(child, erase);
}

}  // namespace hako::winimpl

namespace win {

using namespace hako::winimpl;

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  EnsureInstalled();
  // A null class, an integer-atom name or a missing procedure all fail with
  // ERROR_CANNOT_FIND_WND_CLASS.
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return 0;
  }
  State& s = S();
  Lock lock(s.mutex);
  // A name that differs only in case counts as already registered.
  if (FindClass(wc->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto cls = std::make_shared<ClassData>();
  cls->name = wc->lpszClassName;
  cls->atom = s.nextAtom++;
  cls->style = wc->style;
  cls->proc = wc->lpfnWndProc;
  // Negative extra-byte counts are treated as 0.
  cls->clsExtra = std::max(0, wc->cbClsExtra);
  cls->wndExtra = std::max(0, wc->cbWndExtra);
  cls->instance = wc->hInstance;
  cls->icon = wc->hIcon;
  cls->cursor = wc->hCursor;
  cls->brush = wc->hbrBackground;
  // Only a string menu name is kept; an integer resource id is dropped.
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) cls->menuName = wc->lpszMenuName;
  s.classes.push_back(cls);
  return cls->atom;
}

// The fields are copied into a WNDCLASSEX whose cbSize and hIconSm keep their defaults.
ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc) return 0;
  WNDCLASSEX ex;
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return RegisterClassEx(&ex);
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
  State& s = S();
  Lock lock(s.mutex);
  auto cls = FindClass(className);
  // A class cannot be unregistered while any window still uses it. The instance argument is not
  // used.
  if (!cls || cls->windows > 0) return FALSE;
  s.classes.erase(std::remove(s.classes.begin(), s.classes.end(), cls), s.classes.end());
  return TRUE;
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  EnsureInstalled();
  State& s = S();
  HWND handle;
  const DWORD requested = style;
  CREATESTRUCT cs;
  {
    Lock lock(s.mutex);
    auto cls = FindClass(className);
    if (!cls) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    // A child needs an existing parent, and the desktop handle does not qualify. A top-level
    // window may have no parent, an existing window or the desktop as its parent.
    if (style & WS_CHILD) {
      if (!Find(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
    } else if (parent && !Find(parent) && !IsDesktop(parent)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if (!(style & (WS_POPUP | WS_CHILD))) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    const bool overlapped = !(style & (WS_POPUP | WS_CHILD));
    // When x is CW_USEDEFAULT the window goes to 0,0, and the given y is ignored.
    if (x == CW_USEDEFAULT) {
      x = 0;
      y = 0;
    }
    if (width == CW_USEDEFAULT) {
      // An overlapped window gets three quarters of the screen; for example, a 640x480 screen
      // gives 480x360. Pop-ups and children get 0x0.
      width = overlapped ? s.screenWidth * 3 / 4 : 0;
      height = overlapped ? s.screenHeight * 3 / 4 : 0;
    }
    auto w = std::make_unique<WindowData>();
    // Handles are issued from nextHandle in steps of 4.
    handle = reinterpret_cast<HWND>(s.nextHandle);
    s.nextHandle += 4;
    w->handle = handle;
    w->serial = s.nextSerial++;
    w->cls = cls;
    ++cls->windows;
    w->title = windowName ? windowName : "";
    // WS_VISIBLE and WS_MAXIMIZE are left off here and applied after the creation messages through
    // Maximize and ShowWindow. WS_MINIMIZE is kept.
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    if (style & WS_MINIMIZE) w->style |= WS_MINIMIZE;
    w->exStyle = exStyle;
    // A negative size is stored as an empty rectangle, while CREATESTRUCT receives the raw values.
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    w->normalRect = w->rect;
    if (style & WS_CHILD) {
      w->parent = parent;
      w->id = static_cast<LONG_PTR>(reinterpret_cast<std::uintptr_t>(menu));
    } else {
      // The owner is always a top-level window: the root of the given parent, or none when the
      // parent is the desktop.
      w->owner = IsDesktop(parent) ? nullptr : RootOf(parent);
      w->menu = menu;
    }
    w->proc = cls->proc;
    w->instance = instance;
    // The whole client area starts invalid and marked for erasing.
    w->update = ClientRect(*w);
    w->updateErase = true;
    s.windows.emplace(reinterpret_cast<std::uintptr_t>(handle), std::move(w));
    // A new top-level window is placed at the front of the z-order.
    if (!(style & WS_CHILD)) s.zorder.insert(s.zorder.begin(), handle);

    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cy = height;
    cs.cx = width;
    cs.y = y;
    cs.x = x;
    // CREATESTRUCT carries the style after the overlapped adjustment, including WS_VISIBLE and
    // WS_MAXIMIZE if they were requested.
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
  }
  if (!(style & WS_CHILD)) {
    MINMAXINFO mm;
    {
      Lock lock(s.mutex);
      mm = DefaultMinMax(*Find(handle));
    }
    // The answer to WM_GETMINMAXINFO is not kept here.
    Send(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
  }
  // If WM_NCCREATE returns 0, only WM_NCDESTROY follows, with no WM_DESTROY, and the window is
  // then forgotten.
  if (!Send(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    Send(handle, WM_NCDESTROY, 0, 0);
    Lock lock(s.mutex);
    Forget(handle);
    return nullptr;
  }
  // If WM_CREATE returns -1, the window goes through a full DestroyWindow.
  if (Send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  // Any handler may have destroyed the window, so it is checked again here and at each later step.
  if (!IsWindow(handle)) return nullptr;
  // requested keeps the caller's original flags. The Maximize branch sends WM_SIZE and WM_MOVE
  // itself.
  if (requested & WS_MAXIMIZE) {
    Maximize(handle);
  } else {
    SendSize(handle);
    SendMove(handle);
  }
  if ((requested & WS_VISIBLE) && IsWindow(handle)) {
    ShowWindow(handle, (requested & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (requested & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                   : SW_SHOW);
  }
  return IsWindow(handle) ? handle : nullptr;
}

HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND window) {
  State& s = S();
  std::vector<HWND> owned;
  {
    Lock lock(s.mutex);
    WindowData* w = Find(window);
    // A window that is already being destroyed returns FALSE. This covers a DestroyWindow call
    // made from inside its own WM_DESTROY.
    if (!w || w->destroying) return FALSE;
    for (auto& [id, other] : s.windows) {
      if (IsTopLevel(*other) && other->owner == window && !other->destroying) owned.push_back(other->handle);
    }
  }
  // Owned top-level windows are destroyed first, recursively. The window is then looked up again
  // because their handlers may have destroyed it.
  for (HWND o : owned) DestroyWindow(o);
  bool visible;
  {
    Lock lock(s.mutex);
    WindowData* w = Find(window);
    if (!w || w->destroying) return FALSE;
    visible = (w->style & WS_VISIBLE) != 0;
  }
  // The window is hidden without WM_SHOWWINDOW.
  if (visible) MakeHidden(window, false);
  HWND focus;
  {
    Lock lock(s.mutex);
    focus = s.focus;
  }
  if (focus && IsInTree(window, focus)) SetFocusTo(nullptr);
  std::vector<HWND> tree;
  {
    Lock lock(s.mutex);
    if (!Find(window) || Find(window)->destroying) return FALSE;
    // The destroying flag is set before any destroy message, so ShowWindow, FindWindow,
    // TopLevelWindows and CanActivate skip the window during its handlers.
    MarkDestroying(window, &tree);
  }
  DestroyMessages(window);
  NcDestroyMessages(window);
  Lock lock(s.mutex);
  // Every window marked in the tree is forgotten under one lock.
  for (HWND h : tree) Forget(h);
  return TRUE;
}

BOOL IsWindow(HWND window) {
  if (IsDesktop(window)) return TRUE;
  Lock lock(S().mutex);
  return Find(window) != nullptr;
}

BOOL IsWindowVisible(HWND window) {
  if (IsDesktop(window)) return TRUE;
  Lock lock(S().mutex);
  WindowData* w = Find(window);
  return w && IsVisibleTree(*w);
}

BOOL IsIconic(HWND window) {
  Lock lock(S().mutex);
  WindowData* w = Find(window);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND window) {
  Lock lock(S().mutex);
  WindowData* w = Find(window);
  return w && (w->style & WS_MAXIMIZE);
}

BOOL IsWindowEnabled(HWND window) {
  if (IsDesktop(window)) return TRUE;
  Lock lock(S().mutex);
  WindowData* w = Find(window);
  return w && !(w->style & WS_DISABLED);
}

BOOL EnableWindow(HWND window, BOOL enable) {
  bool wasDisabled;
  {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    if (!w) return FALSE;
    wasDisabled = (w->style & WS_DISABLED) != 0;
    // If the state already matches, the call returns at once without WM_ENABLE. For example,
    // enabling an enabled window returns FALSE.
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
    }
  }
  // Disabling clears focus held by the window or by any of its descendants.
  if (!enable) {
    HWND focus;
    {
      Lock lock(S().mutex);
      focus = S().focus;
    }
    if (focus && IsInTree(window, focus)) SetFocusTo(nullptr);
  }
  Send(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL ShowWindow(HWND window, int command) {
  bool wasVisible, topLevel, minimized, maximized;
  {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    if (!w || w->destroying) return FALSE;
    wasVisible = (w->style & WS_VISIBLE) != 0;
    topLevel = IsTopLevel(*w);
    minimized = (w->style & WS_MINIMIZE) != 0;
    maximized = (w->style & WS_MAXIMIZE) != 0;
  }
  bool activate = false;
  switch (command) {
    case SW_HIDE:
      // SW_HIDE returns before the activation step.
      if (wasVisible) MakeHidden(window, true);
      return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      if (!wasVisible) MakeVisible(window, true);
      if (!minimized) Minimize(window);
      // SW_MINIMIZE activates the next window, SW_SHOWMINIMIZED activates this one, and
      // SW_SHOWMINNOACTIVE changes no activation.
      if (command == SW_MINIMIZE) {
        ActivateNext(window);
      } else if (command == SW_SHOWMINIMIZED) {
        activate = true;
      }
      break;
    case SW_SHOWMAXIMIZED:
      if (!wasVisible) MakeVisible(window, true);
      if (!maximized) Maximize(window);
      activate = true;
      break;
    case SW_SHOW:
    case SW_SHOWNA:
      if (!wasVisible) MakeVisible(window, true);
      activate = command == SW_SHOW;
      break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
    // Unknown commands are handled like SW_RESTORE.
    default:
      if (!wasVisible) MakeVisible(window, true);
      if (minimized || maximized) Restore(window);
      activate = command != SW_SHOWNOACTIVATE;
      break;
  }
  // Only a top-level window is activated.
  if (activate && topLevel) Activate(window);
  return wasVisible;
}

HWND GetParent(HWND window) {
  Lock lock(S().mutex);
  WindowData* w = Find(window);
  if (!w) return nullptr;
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

// This is the same value as kDesktopHandle, so IsDesktop recognises it.
HWND GetDesktopWindow() { return reinterpret_cast<HWND>(std::uintptr_t{0x10000}); }

HWND GetLastActivePopup(HWND owner) {
  State& s = S();
  Lock lock(s.mutex);
  if (!Find(owner)) return nullptr;
  // The last active window is returned only when it is visible and owned directly by this owner.
  // Otherwise the owner itself is returned. An unknown owner gives null.
  WindowData* last = Find(s.lastActive);
  if (last && last->owner == owner && (last->style & WS_VISIBLE)) return last->handle;
  return owner;
}

HWND FindWindow(const char* className, const char* windowName) {
  {
    State& s = S();
    Lock lock(s.mutex);
    std::shared_ptr<ClassData> cls;
    if (className) cls = FindClass(className);
    // An unknown class name matches no local window and falls through to the lookup in another
    // program. With no class and no title, the topmost live window is returned.
    if (cls || !className) {
      for (HWND h : s.zorder) {
        WindowData* w = Find(h);
        if (!w || w->destroying) continue;
        if (cls && w->cls != cls) continue;
        if (windowName && !hako::sjis::EqualNoCase(w->title, windowName)) continue;
        return h;
      }
    }
  }
  // A window of another program of ours (by class only; its title is not known here).
  return windowName ? nullptr : hako::foreign::Find(className);
}

BOOL SetWindowText(HWND window, const char* text) {
  if (!IsWindow(window) || IsDesktop(window)) return FALSE;
  // A null text is sent as an empty string. The result is whatever WM_SETTEXT returns.
  return Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND window, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // The buffer is emptied first, so every failure after this point leaves an empty string.
  buffer[0] = '\0';
  if (!IsWindow(window) || IsDesktop(window)) return 0;
  return static_cast<int>(
      Send(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
  if (!IsWindow(window) || IsDesktop(window)) return 0;
  return static_cast<int>(Send(window, WM_GETTEXTLENGTH, 0, 0));
}

// The desktop reports the fixed class name "#32769".
int GetClassName(HWND window, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::string name;
  if (IsDesktop(window)) {
    name = "#32769";
  } else {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    if (!w) return 0;
    name = w->cls->name;
  }
  // The name is cut to size - 1 characters plus the terminator. For example, "Main" with size 3
  // gives "Ma" and returns 2.
  int n = std::min<int>(static_cast<int>(name.size()), size - 1);
  std::memcpy(buffer, name.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

LONG_PTR GetWindowLong(HWND window, int index) {
  Lock lock(S().mutex);
  WindowData* w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWL_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
    case GWL_ID:
      return w->id;
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->exStyle);
    case GWL_USERDATA:
      return w->userData;
    default:
      break;
  }
  // A non-negative index must leave 4 bytes inside cbWndExtra. For example, with cbWndExtra 8,
  // indices 0 to 4 are accepted. Other negative indices fail too.
  if (index < 0 || index + 4 > w->cls->wndExtra) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  auto it = w->extra.find(index);
  // An extra slot that was never set reads as 0.
  return it == w->extra.end() ? 0 : it->second;
}

LONG_PTR SetWindowLong(HWND window, int index, LONG_PTR value) {
  State& s = S();
  Lock lock(s.mutex);
  WindowData* w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR old = 0;
  switch (index) {
    case GWL_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      // A zero value keeps the current procedure but still returns the old one.
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWL_HWNDPARENT:
      // For a child window the call is ignored and returns 0. Otherwise the new owner is the root
      // of the given handle, or null.
      if (w->style & WS_CHILD) return 0;
      old = reinterpret_cast<LONG_PTR>(w->owner);
      w->owner = RootOf(reinterpret_cast<HWND>(value));
      return old;
    case GWL_ID:
      old = w->id;
      w->id = value;
      return old;
    case GWL_STYLE: {
      old = static_cast<LONG_PTR>(w->style);
      w->style = static_cast<DWORD>(value);
      bool was = (static_cast<DWORD>(old) & WS_VISIBLE) != 0, now = (w->style & WS_VISIBLE) != 0;
      // Changing WS_VISIBLE through the style adds the top-level window to shownOrder or removes
      // it. No message is sent and nothing is invalidated.
      if (IsTopLevel(*w) && was != now) {
        RemoveFrom(s.shownOrder, window);
        if (now) s.shownOrder.push_back(window);
      }
      return old;
    }
    case GWL_EXSTYLE:
      old = static_cast<LONG_PTR>(w->exStyle);
      w->exStyle = static_cast<DWORD>(value);
      return old;
    case GWL_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
    default:
      break;
  }
  if (index < 0 || index + 4 > w->cls->wndExtra) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  // A slot is created on first write, so the value returned is 0 the first time.
  old = w->extra[index];
  w->extra[index] = value;
  return old;
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null procedure returns 0.
  if (!proc) return 0;
  return proc(window, message, wParam, lParam);
}

// Nothing is played; the call always reports success.
BOOL MessageBeep(UINT) { return TRUE; }

}  // namespace win
