// Window placement: frame insets and client areas, moving and sizing, coordinate mapping, and the
// system metrics and parameters.
#include <algorithm>
#include <cstring>

#include "platform/core/sjis.h"
#include "platform/core/sync.h"
#include "platform/win/cursor.h"
#include "platform/win/foreign.h"
#include "platform/win/internal.h"
#include "platform/win/keys.h"

namespace hako::winimpl {

// The frame thickness comes from the first style that matches, in the order thick frame, dialog
// frame (by style or by extended style), plain border, so a thick-framed window never gets the
// dialog-frame width as well. The caption and menu bands add only to the top edge, and a client
// edge adds 2 on every side; for example a thick frame with a full caption and a menu gives a top
// of kThickFrame + kCaption + kMenu and kThickFrame on the other three sides.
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
  // The equality test needs every bit of WS_CAPTION, so a style that carries only part of it gets
  // no caption band.
  if ((style & win::WS_CAPTION) == win::WS_CAPTION) in.top += kCaption;
  // A child window never gets a menu band, even when a menu is attached.
  if (menu && !(style & win::WS_CHILD)) in.top += kMenu;
  if (exStyle & win::WS_EX_CLIENTEDGE) {
    in.left += 2;
    in.top += 2;
    in.right += 2;
    in.bottom += 2;
  }
  return in;
}

// The client area is always anchored at 0,0 and is the window's size less the insets on each side.
// For example, a window 100 wide with left and right insets of 4 gives a width of 92, and a window
// 6 wide gives -2, which is clamped to 0. A minimized window has an empty client area.
RECT ClientRect(const WindowData& w) {
  if (w.style & win::WS_MINIMIZE) return RECT{};
  RECT in = Insets(w.style, w.exStyle, w.menu != nullptr);
  int width = (w.rect.right - w.rect.left) - in.left - in.right;
  int height = (w.rect.bottom - w.rect.top) - in.top - in.bottom;
  return RECT{0, 0, std::max(0, width), std::max(0, height)};
}

// A child's rect is relative to its parent's client area, so the recursion adds the client origin
// of every ancestor to reach screen coordinates. A child whose parent is not found is treated as
// if its rect were already in screen coordinates.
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

}  // namespace hako::winimpl

namespace win {

using namespace hako::winimpl;

// A child's stored rect is converted to the screen by adding its parent's client origin, which
// matches the coordinates the recursion in ClientOrigin uses.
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

namespace {
// Moves the point by the window's client origin on the screen, times sign (+1: client to screen).
BOOL ShiftByClientOrigin(HWND window, POINT* point, int sign) {
  if (!point) return FALSE;
  // The desktop's client origin is the screen origin, so the point stays unchanged and no lock is
  // taken.
  if (IsDesktop(window)) return TRUE;
  Lock lock(S().mutex);
  WindowData* w = Find(window);
  if (!w) return FALSE;
  POINT o = ClientOrigin(*w);
  point->x += sign * o.x;
  point->y += sign * o.y;
  return TRUE;
}
}  // namespace

BOOL ClientToScreen(HWND window, POINT* point) { return ShiftByClientOrigin(window, point, 1); }

BOOL ScreenToClient(HWND window, POINT* point) { return ShiftByClientOrigin(window, point, -1); }

// A null or desktop window counts as origin 0,0, and the points move by the difference between the
// two client origins. The result packs dx in the low word and dy in the high word. For example,
// mapping from an origin of (10,20) to one of (4,5) gives dx 6 and dy 15, and returns 0x000F0006.
// An unknown window returns 0 and leaves the points untouched, which is the same result as two
// windows with the same origin.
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
  // With null points only the packed offset is computed.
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
      // This moves the rect and keeps its size. For example, (10,10,110,60) with x 0 and y 5
      // becomes (0,5,100,55).
      OffsetRect(&r, x - r.left, y - r.top);
    }
    if (!(flags & SWP_NOSIZE)) {
      r.right = r.left + std::max(0, width);
      r.bottom = r.top + std::max(0, height);
    }
    // The rect is compared before and after, so a call that repeats the current position and size
    // sends no move, size or redraw.
    moved = r.left != w->rect.left || r.top != w->rect.top;
    sized = (r.right - r.left) != (w->rect.right - w->rect.left) ||
            (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
    w->rect = r;
    // The rectangle kept for restoring is only updated while the window is neither minimized nor
    // maximized.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = r;
    // Z-order applies only to top-level windows. The back of s.zorder is the bottom, and an
    // unknown handle or the window itself as insertAfter leaves the order as it was.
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
        // The window is placed just after insertAfter. If insertAfter is a known window that is
        // not in the list, the window goes to the end.
        s.zorder.insert(it == s.zorder.end() ? it : it + 1, window);
      }
    }
    // The show and hide steps run only when they change the visibility.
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
  // A window being hidden, an invisible one or a child is never activated here.
  if (topLevel && !(flags & SWP_NOACTIVATE) && !hide && IsWindowVisible(window)) Activate(window);
  return TRUE;
}

// MoveWindow never changes the z-order or activation, and with repaint FALSE a size change
// invalidates nothing.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND window) {
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// This grows a client rect outward by the same insets that ClientRect takes off, so the two are
// inverses for the same style. For example, a client left of 0 with a left inset of 4 becomes -4.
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

// Any index not listed returns 0.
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
      // The full-screen height leaves out one caption band.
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
      // The maximized size is the screen plus a thick frame on each side, so that frame can lie
      // off screen.
      return cx + 2 * kThickFrame;
    case SM_CYMAXTRACK:
    case SM_CYMAXIMIZED:
      return cy + 2 * kThickFrame;
    default:
      return 0;
  }
}

// Only three actions are handled, and any other returns FALSE. The last parameter is ignored.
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
      // The flag is stored under the lock, and ApplyScreenSaver is called after the lock is
      // released.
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

}  // namespace win
