// Window classes and windows: creation, destruction, showing, geometry, activation and focus,
// window text and longs, and the default window procedure.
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
constexpr int kCaption = 18;
constexpr int kMenu = 19;
constexpr int kBorder = 1;
constexpr int kDlgFrame = 3;
constexpr int kThickFrame = 4;

win::LPARAM PackPoint(int x, int y) {
  return win::MAKELPARAM(static_cast<win::WORD>(x & 0xFFFF), static_cast<win::WORD>(y & 0xFFFF));
}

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

std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> out;
  for (auto& [id, w] : S().windows) {
    if (w->parent == parent && (w->style & win::WS_CHILD)) out.push_back(w->handle);
  }
  return out;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> out;
  for (auto& [id, w] : S().windows) {
    if (IsTopLevel(*w) && !w->destroying) out.push_back(w->handle);
  }
  return out;
}

void RemoveFrom(std::vector<HWND>& list, HWND window) {
  list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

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

win::LPARAM ClientSizeParam(const WindowData& w) {
  RECT c = ClientRect(w);
  return win::MAKELPARAM(static_cast<win::WORD>(c.right), static_cast<win::WORD>(c.bottom));
}

win::LPARAM ClientPosParam(const WindowData& w) {
  RECT in = Insets(w.style, w.exStyle, w.menu != nullptr);
  return PackPoint(w.rect.left + in.left, w.rect.top + in.top);
}

// Sends WM_SIZE with the window's present state and client size.
void SendSize(HWND window) {
  win::WPARAM type;
  win::LPARAM size;
  {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    if (!w) return;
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

win::MINMAXINFO DefaultMinMax(const WindowData& w) {
  State& s = S();
  RECT in = Insets(w.style, w.exStyle, false);
  win::MINMAXINFO mm;
  mm.ptMaxSize = {s.screenWidth + in.left + in.right, s.screenHeight + in.left + in.right};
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
  Send(window, win::WM_GETMINMAXINFO, 0, reinterpret_cast<win::LPARAM>(&mm));
  {
    Lock lock(S().mutex);
    WindowData* w = Find(window);
    if (!w) return;
    if (!(w->style & (win::WS_MAXIMIZE | win::WS_MINIMIZE))) w->normalRect = w->rect;
    w->style = (w->style & ~win::WS_MINIMIZE) | win::WS_MAXIMIZE;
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
    if (!w || (w->style & win::WS_MINIMIZE)) return;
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
    if (!w || !(w->style & (win::WS_MINIMIZE | win::WS_MAXIMIZE))) return;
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

// Makes the window visible (WM_SHOWWINDOW first) and exposes its client area.
void MakeVisible(HWND window, bool sendShowWindow) {
  if (sendShowWindow) Send(window, win::WM_SHOWWINDOW, win::TRUE, 0);
  {
    State& s = S();
    Lock lock(s.mutex);
    WindowData* w = Find(window);
    if (!w || (w->style & win::WS_VISIBLE)) return;
    w->style |= win::WS_VISIBLE;
    if (IsTopLevel(*w)) {
      RemoveFrom(s.shownOrder, window);
      s.shownOrder.push_back(window);
    }
  }
  InvalidateTree(window, true);
}

void MakeHidden(HWND window, bool sendShowWindow) {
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
  if (wasActive) ActivateNext(window);
  HWND focus;
  {
    Lock lock(S().mutex);
    focus = S().focus;
  }
  if (focus && IsInTree(window, focus)) SetFocusTo(nullptr);
}

void DestroyMessages(HWND window) {
  Send(window, win::WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    Lock lock(S().mutex);
    children = ChildrenOf(window);
  }
  for (HWND child : children) DestroyMessages(child);
}

void NcDestroyMessages(HWND window) {
  std::vector<HWND> children;
  {
    Lock lock(S().mutex);
    children = ChildrenOf(window);
  }
  for (HWND child : children) NcDestroyMessages(child);
  Send(window, win::WM_NCDESTROY, 0, 0);
}

void MarkDestroying(HWND window, std::vector<HWND>* tree) {
  WindowData* w = Find(window);
  if (!w) return;
  w->destroying = true;
  tree->push_back(window);
  for (HWND child : ChildrenOf(window)) MarkDestroying(child, tree);
}

void Forget(HWND window) {
  State& s = S();
  WindowData* w = Find(window);
  if (!w) return;
  if (w->cls) --w->cls->windows;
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
  s.windows.erase(reinterpret_cast<std::uintptr_t>(window));
}

bool CanActivate(const WindowData& w) {
  return IsTopLevel(w) && !w.destroying && (w.style & win::WS_VISIBLE) && !(w.style & win::WS_DISABLED);
}

}  // namespace

WindowData* Find(HWND window) {
  auto it = S().windows.find(reinterpret_cast<std::uintptr_t>(window));
  return it == S().windows.end() ? nullptr : it->second.get();
}

bool IsDesktop(HWND window) { return reinterpret_cast<std::uintptr_t>(window) == kDesktopHandle; }

bool IsTopLevel(const WindowData& w) { return !(w.style & win::WS_CHILD); }

bool IsVisibleTree(const WindowData& w) {
  const WindowData* p = &w;
  while (p) {
    if (!(p->style & win::WS_VISIBLE)) return false;
    if (!(p->style & win::WS_CHILD)) return true;
    p = Find(p->parent);
  }
  return false;
}

RECT Insets(win::DWORD style, win::DWORD exStyle, bool menu) {
  int f = 0;
  if (style & win::WS_THICKFRAME) {
    f = kThickFrame;
  } else if ((style & win::WS_DLGFRAME) || (exStyle & win::WS_EX_DLGMODALFRAME)) {
    f = kDlgFrame;
  } else if (style & win::WS_BORDER) {
    f = kBorder;
  }
  RECT in{f, f, f, f};
  if ((style & win::WS_CAPTION) == win::WS_CAPTION) in.top += kCaption;
  if (menu && !(style & win::WS_CHILD)) in.top += kMenu;
  if (exStyle & win::WS_EX_CLIENTEDGE) {
    in.left += 2;
    in.top += 2;
    in.right += 2;
    in.bottom += 2;
  }
  return in;
}

RECT ClientRect(const WindowData& w) {
  if (w.style & win::WS_MINIMIZE) return RECT{};
  RECT in = Insets(w.style, w.exStyle, w.menu != nullptr);
  int width = (w.rect.right - w.rect.left) - in.left - in.right;
  int height = (w.rect.bottom - w.rect.top) - in.top - in.bottom;
  return RECT{0, 0, std::max(0, width), std::max(0, height)};
}

win::POINT ClientOrigin(const WindowData& w) {
  RECT in = Insets(w.style, w.exStyle, w.menu != nullptr);
  win::POINT p{w.rect.left + in.left, w.rect.top + in.top};
  if (w.style & win::WS_CHILD) {
    if (WindowData* parent = Find(w.parent)) {
      win::POINT o = ClientOrigin(*parent);
      p.x += o.x;
      p.y += o.y;
    }
  }
  return p;
}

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
    if (!w) return 0;
    proc = w->proc;
  }
  if (!proc) return win::DefWindowProc(window, message, wParam, lParam);
  return proc(window, message, wParam, lParam);
}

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
    if (!old || !target) tops = TopLevelWindows();
  }
  if (old) {
    Send(old, win::WM_NCACTIVATE, win::FALSE, 0);
    Send(old, win::WM_ACTIVATE, win::MAKEWPARAM(win::WA_INACTIVE, oldMinimized ? 1 : 0),
         reinterpret_cast<win::LPARAM>(target));
  }
  if (!target) {
    if (old) {
      for (HWND t : tops) Send(t, win::WM_ACTIVATEAPP, win::FALSE, 0);
    }
    HWND focus;
    {
      Lock lock(S().mutex);
      focus = S().focus;
    }
    if (focus) SetFocusTo(nullptr);
    return;
  }
  if (!old) {
    for (HWND t : tops) Send(t, win::WM_ACTIVATEAPP, win::TRUE, 0);
  }
  Send(target, win::WM_NCACTIVATE, win::TRUE, 0);
  Send(target, win::WM_ACTIVATE, win::MAKEWPARAM(win::WA_ACTIVE, targetMinimized ? 1 : 0),
       reinterpret_cast<win::LPARAM>(old));
  // A procedure that keeps WM_ACTIVATE from the default handling leaves no focus behind.
  HWND focus;
  {
    Lock lock(S().mutex);
    focus = S().focus;
  }
  if (focus && !IsInTree(target, focus)) SetFocusTo(nullptr);
}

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

void InvalidateTree(HWND window, bool erase) {
  Lock lock(S().mutex);
  WindowData* w = Find(window);
  if (!w) return;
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
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return 0;
  }
  State& s = S();
  Lock lock(s.mutex);
  if (FindClass(wc->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto cls = std::make_shared<ClassData>();
  cls->name = wc->lpszClassName;
  cls->atom = s.nextAtom++;
  cls->style = wc->style;
  cls->proc = wc->lpfnWndProc;
  cls->clsExtra = std::max(0, wc->cbClsExtra);
  cls->wndExtra = std::max(0, wc->cbWndExtra);
  cls->instance = wc->hInstance;
  cls->icon = wc->hIcon;
  cls->cursor = wc->hCursor;
  cls->brush = wc->hbrBackground;
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) cls->menuName = wc->lpszMenuName;
  s.classes.push_back(cls);
  return cls->atom;
}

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
    if (x == CW_USEDEFAULT) {
      x = 0;
      y = 0;
    }
    if (width == CW_USEDEFAULT) {
      width = overlapped ? s.screenWidth * 3 / 4 : 0;
      height = overlapped ? s.screenHeight * 3 / 4 : 0;
    }
    auto w = std::make_unique<WindowData>();
    handle = reinterpret_cast<HWND>(s.nextHandle);
    s.nextHandle += 4;
    w->handle = handle;
    w->serial = s.nextSerial++;
    w->cls = cls;
    ++cls->windows;
    w->title = windowName ? windowName : "";
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    if (style & WS_MINIMIZE) w->style |= WS_MINIMIZE;
    w->exStyle = exStyle;
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    w->normalRect = w->rect;
    if (style & WS_CHILD) {
      w->parent = parent;
      w->id = static_cast<LONG_PTR>(reinterpret_cast<std::uintptr_t>(menu));
    } else {
      w->owner = IsDesktop(parent) ? nullptr : RootOf(parent);
      w->menu = menu;
    }
    w->proc = cls->proc;
    w->instance = instance;
    w->update = ClientRect(*w);
    w->updateErase = true;
    s.windows.emplace(reinterpret_cast<std::uintptr_t>(handle), std::move(w));
    if (!(style & WS_CHILD)) s.zorder.insert(s.zorder.begin(), handle);

    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cy = height;
    cs.cx = width;
    cs.y = y;
    cs.x = x;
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
    Send(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
  }
  if (!Send(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    Send(handle, WM_NCDESTROY, 0, 0);
    Lock lock(s.mutex);
    Forget(handle);
    return nullptr;
  }
  if (Send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (!IsWindow(handle)) return nullptr;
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
    if (!w || w->destroying) return FALSE;
    for (auto& [id, other] : s.windows) {
      if (IsTopLevel(*other) && other->owner == window && !other->destroying) owned.push_back(other->handle);
    }
  }
  for (HWND o : owned) DestroyWindow(o);
  bool visible;
  {
    Lock lock(s.mutex);
    WindowData* w = Find(window);
    if (!w || w->destroying) return FALSE;
    visible = (w->style & WS_VISIBLE) != 0;
  }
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
    MarkDestroying(window, &tree);
  }
  DestroyMessages(window);
  NcDestroyMessages(window);
  Lock lock(s.mutex);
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
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
    }
  }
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
      if (wasVisible) MakeHidden(window, true);
      return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      if (!wasVisible) MakeVisible(window, true);
      if (!minimized) Minimize(window);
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
    default:
      if (!wasVisible) MakeVisible(window, true);
      if (minimized || maximized) Restore(window);
      activate = command != SW_SHOWNOACTIVATE;
      break;
  }
  if (activate && topLevel) Activate(window);
  return wasVisible;
}

HWND GetParent(HWND window) {
  Lock lock(S().mutex);
  WindowData* w = Find(window);
  if (!w) return nullptr;
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND GetDesktopWindow() { return reinterpret_cast<HWND>(std::uintptr_t{0x10000}); }

HWND GetLastActivePopup(HWND owner) {
  State& s = S();
  Lock lock(s.mutex);
  if (!Find(owner)) return nullptr;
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
  return Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND window, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  if (!IsWindow(window) || IsDesktop(window)) return 0;
  return static_cast<int>(
      Send(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
  if (!IsWindow(window) || IsDesktop(window)) return 0;
  return static_cast<int>(Send(window, WM_GETTEXTLENGTH, 0, 0));
}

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
  if (index < 0 || index + 4 > w->cls->wndExtra) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  auto it = w->extra.find(index);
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
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWL_HWNDPARENT:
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
  old = w->extra[index];
  w->extra[index] = value;
  return old;
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(window, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      if (cs && cs->lpszName) {
        Lock lock(S().mutex);
        if (WindowData* w = Find(window)) w->title = cs->lpszName;
      }
      return TRUE;
    }
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      hako::desktop::PaintHooks hooks;
      HBRUSH brush;
      RECT client;
      {
        Lock lock(S().mutex);
        WindowData* w = Find(window);
        if (!w || !w->cls->brush) return 0;
        brush = w->cls->brush;
        client = ClientRect(*w);
        hooks = S().paint;
      }
      HDC dc = reinterpret_cast<HDC>(wParam);
      if (dc && hooks.fillRect) hooks.fillRect(dc, client, brush);
      return 1;
    }
    case WM_SETTEXT: {
      Lock lock(S().mutex);
      WindowData* w = Find(window);
      if (!w) return FALSE;
      const char* text = reinterpret_cast<const char*>(lParam);
      w->title = text ? text : "";
      return TRUE;
    }
    case WM_GETTEXT: {
      Lock lock(S().mutex);
      WindowData* w = Find(window);
      char* buffer = reinterpret_cast<char*>(lParam);
      int size = static_cast<int>(wParam);
      if (!w || !buffer || size <= 0) return 0;
      int n = std::min<int>(static_cast<int>(w->title.size()), size - 1);
      // Never end on the lead byte of a double-byte character.
      int i = 0;
      while (i < n) {
        int step = hako::sjis::IsLead(static_cast<unsigned char>(w->title[i])) ? 2 : 1;
        if (i + step > n) break;
        i += step;
      }
      std::memcpy(buffer, w->title.data(), static_cast<std::size_t>(i));
      buffer[i] = '\0';
      return i;
    }
    case WM_GETTEXTLENGTH: {
      Lock lock(S().mutex);
      WindowData* w = Find(window);
      return w ? static_cast<LRESULT>(w->title.size()) : 0;
    }
    case WM_SYSCOMMAND: {
      bool sysMenu;
      {
        Lock lock(S().mutex);
        WindowData* w = Find(window);
        if (!w) return 0;
        sysMenu = (w->style & WS_SYSMENU) || w->menu;
      }
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendMessage(window, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          ShowWindow(window, SW_MINIMIZE);
          break;
        case SC_MAXIMIZE:
          ShowWindow(window, SW_MAXIMIZE);
          break;
        case SC_RESTORE:
          ShowWindow(window, SW_RESTORE);
          break;
        case SC_KEYMENU:
          // The menu opens and, with no one to choose from it here, closes again.
          if (sysMenu) {
            SendMessage(window, WM_ENTERMENULOOP, FALSE, 0);
            SendMessage(window, WM_EXITMENULOOP, FALSE, 0);
          }
          break;
        default:
          break;
      }
      return 0;
    }
    case WM_SYSKEYDOWN:
      if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & (1 << 29))) {
        SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSKEYUP:
      if (wParam == static_cast<WPARAM>(VK_MENU) || wParam == static_cast<WPARAM>(VK_F10)) {
        SendMessage(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocusTo(window);
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
        HCURSOR cursor = nullptr;
        {
          Lock lock(S().mutex);
          if (WindowData* w = Find(window)) cursor = w->cls->cursor;
        }
        if (cursor) {
          SetCursor(cursor);
          return TRUE;
        }
      }
      return FALSE;
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    case WM_NCACTIVATE:
    case WM_QUERYENDSESSION:
      return TRUE;
    default:
      return 0;
  }
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (!rect) return FALSE;
  Lock lock(S().mutex);
  if (IsDesktop(window)) {
    *rect = RECT{0, 0, S().screenWidth, S().screenHeight};
    return TRUE;
  }
  WindowData* w = Find(window);
  if (!w) return FALSE;
  RECT r = w->rect;
  if (w->style & WS_CHILD) {
    if (WindowData* p = Find(w->parent)) {
      POINT o = ClientOrigin(*p);
      OffsetRect(&r, o.x, o.y);
    }
  }
  *rect = r;
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!rect) return FALSE;
  Lock lock(S().mutex);
  if (IsDesktop(window)) {
    *rect = RECT{0, 0, S().screenWidth, S().screenHeight};
    return TRUE;
  }
  WindowData* w = Find(window);
  if (!w) return FALSE;
  *rect = ClientRect(*w);
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  if (!point) return FALSE;
  if (IsDesktop(window)) return TRUE;
  Lock lock(S().mutex);
  WindowData* w = Find(window);
  if (!w) return FALSE;
  POINT o = ClientOrigin(*w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  if (!point) return FALSE;
  if (IsDesktop(window)) return TRUE;
  Lock lock(S().mutex);
  WindowData* w = Find(window);
  if (!w) return FALSE;
  POINT o = ClientOrigin(*w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  Lock lock(S().mutex);
  POINT a{0, 0}, b{0, 0};
  if (from && !IsDesktop(from)) {
    WindowData* w = Find(from);
    if (!w) return 0;
    a = ClientOrigin(*w);
  }
  if (to && !IsDesktop(to)) {
    WindowData* w = Find(to);
    if (!w) return 0;
    b = ClientOrigin(*w);
  }
  const int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx & 0xFFFF), static_cast<WORD>(dy & 0xFFFF)));
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  State& s = S();
  bool moved = false, sized = false, topLevel, show = false, hide = false;
  {
    Lock lock(s.mutex);
    WindowData* w = Find(window);
    if (!w || w->destroying) return FALSE;
    topLevel = IsTopLevel(*w);
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE)) {
      OffsetRect(&r, x - r.left, y - r.top);
    }
    if (!(flags & SWP_NOSIZE)) {
      r.right = r.left + std::max(0, width);
      r.bottom = r.top + std::max(0, height);
    }
    moved = r.left != w->rect.left || r.top != w->rect.top;
    sized = (r.right - r.left) != (w->rect.right - w->rect.left) ||
            (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
    w->rect = r;
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = r;
    if (topLevel && !(flags & SWP_NOZORDER)) {
      if (insertAfter == HWND_TOPMOST) {
        w->exStyle |= WS_EX_TOPMOST;
        BringToFront(window);
      } else if (insertAfter == HWND_NOTOPMOST) {
        w->exStyle &= ~WS_EX_TOPMOST;
        BringToFront(window);
      } else if (insertAfter == HWND_TOP) {
        BringToFront(window);
      } else if (insertAfter == HWND_BOTTOM) {
        RemoveFrom(s.zorder, window);
        s.zorder.push_back(window);
      } else if (Find(insertAfter) && insertAfter != window) {
        RemoveFrom(s.zorder, window);
        auto it = std::find(s.zorder.begin(), s.zorder.end(), insertAfter);
        s.zorder.insert(it == s.zorder.end() ? it : it + 1, window);
      }
    }
    show = (flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE);
    hide = (flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE);
  }
  if (show) MakeVisible(window, false);
  if (hide) MakeHidden(window, false);
  if (moved) SendMove(window);
  if (sized) {
    SendSize(window);
    if (!(flags & SWP_NOREDRAW)) InvalidateTree(window, true);
  }
  if (topLevel && !(flags & SWP_NOACTIVATE) && !hide && IsWindowVisible(window)) Activate(window);
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND window) {
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  RECT in = Insets(style, exStyle, menu != FALSE);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

int GetSystemMetrics(int index) {
  EnsureInstalled();  // the screen's size is known from then on
  Lock lock(S().mutex);
  const int cx = S().screenWidth, cy = S().screenHeight;
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return cx;
    case SM_CYSCREEN:
      return cy;
    case SM_CYFULLSCREEN:
      return cy - kCaption;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 16;
    case SM_CYCAPTION:
      return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return kDlgFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return kThickFrame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CYMENU:
      return kMenu;
    case SM_MOUSEPRESENT:
      return 1;
    case SM_CXMINTRACK:
      return 112;
    case SM_CYMINTRACK:
      return 27;
    case SM_CXMAXTRACK:
    case SM_CXMAXIMIZED:
      return cx + 2 * kThickFrame;
    case SM_CYMAXTRACK:
    case SM_CYMAXIMIZED:
      return cy + 2 * kThickFrame;
    default:
      return 0;
  }
}

BOOL SystemParametersInfo(UINT action, UINT param, void* value, UINT) {
  State& s = S();
  switch (action) {
    case SPI_GETSCREENSAVEACTIVE: {
      if (!value) return FALSE;
      Lock lock(s.mutex);
      *static_cast<BOOL*>(value) = s.screenSaverActive ? TRUE : FALSE;
      return TRUE;
    }
    case SPI_SETSCREENSAVEACTIVE: {
      {
        Lock lock(s.mutex);
        s.screenSaverActive = param != 0;
      }
      ApplyScreenSaver(param != 0);
      return TRUE;
    }
    case SPI_GETWORKAREA: {
      if (!value) return FALSE;
      Lock lock(s.mutex);
      *static_cast<RECT*>(value) = RECT{0, 0, s.screenWidth, s.screenHeight};
      return TRUE;
    }
    default:
      return FALSE;
  }
}

HWND SetFocus(HWND window) {
  HWND old;
  {
    Lock lock(S().mutex);
    old = S().focus;
    if (window) {
      WindowData* w = Find(window);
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
    root = RootOf(window);
  }
  Activate(root);
  return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(RECT* rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(RECT* to, const RECT* from) {
  if (!to || !from) return FALSE;
  *to = *from;
  return TRUE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL PtInRect(const RECT* rect, POINT p) {
  return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    *out = RECT{};
    return FALSE;
  }
  *out = r;
  return TRUE;
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  if (IsRectEmpty(a)) {
    *out = IsRectEmpty(b) ? RECT{} : *b;
  } else if (IsRectEmpty(b)) {
    *out = *a;
  } else {
    *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
  }
  return !IsRectEmpty(out);
}

BOOL MessageBeep(UINT) { return TRUE; }

}  // namespace win
