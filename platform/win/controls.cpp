// The standard controls: window procedures of buttons, statics, edit fields and scroll bars.
// State lives in the window's extra bytes; every visible change reaches the dialog backend.
#include "platform/win/controls.h"

#include <string>

#include "platform/core/sjis.h"
#include "platform/win/dialog_internal.h"

namespace {

using namespace win;

// Extra bytes: 0 check state / scroll position / edit limit, 4 scroll minimum, 8 scroll maximum.
constexpr int kState = 0;
constexpr int kMin = 4;
constexpr int kMax = 8;

// Packs the control ID into the low word of wParam and the notification code into the high word,
// with the control handle as lParam; a control without a parent notifies nobody.
void Notify(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  const int id = GetDlgCtrlID(control);
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code), reinterpret_cast<LPARAM>(control));
}

// Messages every control answers the same way: text, enabling and showing reach the backend.
bool Common(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_SHOWWINDOW:
      *result = DefWindowProc(window, message, wParam, lParam);
      // Runs after DefWindowProc has stored the new text, enabled or shown state, so the backend
      // reads the changed window; returning true makes each procedure hand back DefWindowProc's
      // result unchanged.
      hako::winimpl::Dialogs().update(window);
      return true;
    default:
      return false;
  }
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = 0;
  if (Common(window, message, wParam, lParam, &r)) return r;
  // The kind is read from the style on every message, so a later style change takes effect on the
  // next click.
  const DWORD kind = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & BS_TYPEMASK;
  switch (message) {
    case BM_GETCHECK:
      return GetWindowLong(window, kState);
    case BM_SETCHECK:
      // Stores wParam as given, with no range check and no notification; BM_GETCHECK returns the
      // same value.
      SetWindowLong(window, kState, static_cast<LONG_PTR>(wParam));
      hako::winimpl::Dialogs().update(window);
      return 0;
    case BM_CLICK:
      // Disabled buttons and group boxes swallow the click, so no BN_CLICKED is sent.
      if (!IsWindowEnabled(window) || kind == BS_GROUPBOX) return 0;
      if (kind == BS_AUTORADIOBUTTON) {
        // Only auto radio buttons in the group are unchecked; plain radio buttons keep their
        // state.
        for (HWND other : hako::winimpl::RadioGroup(window)) {
          if (other != window && hako::winimpl::IsButtonKind(other, BS_AUTORADIOBUTTON))
            SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        SendMessage(window, BM_SETCHECK, BST_CHECKED, 0);
      } else if (kind == BS_AUTOCHECKBOX) {
        // Any nonzero state counts as checked, so a state of 2 toggles to unchecked.
        SendMessage(window, BM_SETCHECK, GetWindowLong(window, kState) ? BST_UNCHECKED : BST_CHECKED, 0);
      }
      // Every accepted click notifies, including push buttons and plain check boxes whose state is
      // not changed here.
      Notify(window, BN_CLICKED);
      return 0;
    case WM_LBUTTONUP:
      // A mouse release takes the same path as a BM_CLICK sent by code.
      return SendMessage(window, BM_CLICK, 0, 0);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = 0;
  if (Common(window, message, wParam, lParam, &r)) return r;
  const DWORD kind = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & SS_TYPEMASK;
  // Only owner-draw statics paint here; every other kind goes to DefWindowProc.
  if (message == WM_PAINT && kind == SS_OWNERDRAW) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = window;
    item.hDC = dc;
    GetClientRect(window, &item.rcItem);
    if (HWND parent = GetParent(window))
      SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), reinterpret_cast<LPARAM>(&item));
    // EndPaint runs even when there is no parent to draw the item.
    EndPaint(window, &ps);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = 0;
  if (Common(window, message, wParam, lParam, &r)) return r;
  switch (message) {
    case WM_SETFOCUS:
      Notify(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Notify(window, EN_KILLFOCUS);
      return 0;
    case EM_LIMITTEXT:
      SetWindowLong(window, kState, static_cast<LONG_PTR>(wParam));
      return 0;
    case WM_CHAR: {
      const int length = GetWindowTextLength(window);
      // The extra byte holds GetWindowText's terminator; the resize then drops it.
      std::string text(static_cast<std::size_t>(length) + 1, '\0');
      GetWindowText(window, text.data(), length + 1);
      text.resize(static_cast<std::size_t>(length));
      // Only the low byte is used, so a double-byte character arrives as two WM_CHAR messages of
      // one byte each.
      const unsigned ch = static_cast<unsigned>(wParam) & 0xFF;
      if (ch == '\b') {
        if (text.empty()) return 0;
        // Removes the last character, both bytes of a double-byte one.
        std::size_t last = 0;
        // Lead bytes can only be told from trail bytes by scanning from the start; for 'a'
        // followed by a two-byte character, last ends at 1 and erase leaves "a". A lead byte with
        // no trail byte counts as one byte.
        for (std::size_t i = 0; i < text.size();) {
          last = i;
          i += hako::sjis::IsLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        }
        text.erase(last);
      } else if (ch >= 0x20 && ch != 0x7F) {
        const LONG_PTR limit = GetWindowLong(window, kState);
        // The limit counts bytes, and 0 or less means no limit; with a limit of 5 and 5 bytes of
        // text, the character is dropped.
        if (limit > 0 && static_cast<LONG_PTR>(text.size()) >= limit) return 0;
        text.push_back(static_cast<char>(ch));
      } else {
        // Other control characters are ignored, with no EN_CHANGE.
        return 0;
      }
      // Calling DefWindowProc directly skips this procedure's own WM_SETTEXT handling, so the
      // update and EN_CHANGE below happen exactly once.
      DefWindowProc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
      hako::winimpl::Dialogs().update(window);
      Notify(window, EN_CHANGE);
      return 0;
    }
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = 0;
  if (Common(window, message, wParam, lParam, &r)) return r;
  switch (message) {
    case SBM_SETRANGE: {
      SetWindowLong(window, kMin, static_cast<LONG_PTR>(static_cast<int>(wParam)));
      SetWindowLong(window, kMax, static_cast<LONG_PTR>(static_cast<int>(lParam)));
      // Resending the current position clamps it into the new range. When min is greater than max,
      // min wins: with a range of 10 to 0, position 5 becomes 0 and then 10.
      return SendMessage(window, SBM_SETPOS, static_cast<WPARAM>(GetWindowLong(window, kState)), 0);
    }
    case SBM_GETRANGE:
      // Either pointer may be null to skip that bound.
      if (wParam) *reinterpret_cast<int*>(wParam) = static_cast<int>(GetWindowLong(window, kMin));
      if (lParam) *reinterpret_cast<int*>(lParam) = static_cast<int>(GetWindowLong(window, kMax));
      return 0;
    case SBM_SETPOS: {
      const int min = static_cast<int>(GetWindowLong(window, kMin));
      const int max = static_cast<int>(GetWindowLong(window, kMax));
      int pos = static_cast<int>(wParam);
      // With a range of 0 to 100, 150 is stored as 100. The previous position is returned, and no
      // WM_HSCROLL is sent.
      if (pos > max) pos = max;
      if (pos < min) pos = min;
      const LONG_PTR old = GetWindowLong(window, kState);
      SetWindowLong(window, kState, pos);
      hako::winimpl::Dialogs().update(window);
      return old;
    }
    case SBM_GETPOS:
      return GetWindowLong(window, kState);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

namespace win {

BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL) {
  // Only control scroll bars are handled, and the redraw flag is ignored.
  if (bar != SB_CTL || !IsWindow(window)) return FALSE;
  SendMessage(window, SBM_SETRANGE, static_cast<WPARAM>(min), static_cast<LPARAM>(max));
  return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* min, int* max) {
  if (bar != SB_CTL || !IsWindow(window)) return FALSE;
  SendMessage(window, SBM_GETRANGE, reinterpret_cast<WPARAM>(min), reinterpret_cast<LPARAM>(max));
  return TRUE;
}

int SetScrollPos(HWND window, int bar, int pos, BOOL) {
  // A bar other than SB_CTL returns 0, which cannot be told from a previous position of 0.
  if (bar != SB_CTL) return 0;
  return static_cast<int>(SendMessage(window, SBM_SETPOS, static_cast<WPARAM>(pos), 0));
}

int GetScrollPos(HWND window, int bar) {
  if (bar != SB_CTL) return 0;
  return static_cast<int>(SendMessage(window, SBM_GETPOS, 0, 0));
}

}  // namespace win

namespace hako::controls {

void RegisterClasses() {
  struct Entry {
    const char* name;
    win::WNDPROC proc;
  };
  static const Entry kClasses[] = {{win::WC_BUTTON, ButtonProc},
                                   {win::WC_STATIC, StaticProc},
                                   {win::WC_EDIT, EditProc},
                                   {win::WC_SCROLLBAR, ScrollBarProc}};
  for (const Entry& e : kClasses) {
    win::WNDCLASS wc;
    wc.lpfnWndProc = e.proc;
    // The 12 bytes hold the three slots at offsets 0, 4 and 8 that the procedures use.
    wc.cbWndExtra = 12;
    wc.lpszClassName = e.name;
    win::RegisterClass(&wc);  // 0 when registered already
  }
}

}  // namespace hako::controls
