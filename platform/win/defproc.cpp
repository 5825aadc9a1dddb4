// The default window procedure: what a window does with the messages its own procedure passes on.
#include <algorithm>
#include <cstring>

#include "platform/core/sjis.h"
#include "platform/core/sync.h"
#include "platform/win/cursor.h"
#include "platform/win/foreign.h"
#include "platform/win/internal.h"
#include "platform/win/keys.h"

namespace win {

using namespace hako::winimpl;

// Each case that reads window data holds the state mutex only around Find and the copy it needs,
// so the calls made afterwards (SetCursor, fillRect, DestroyWindow, SendMessage) run unlocked. Any
// message not listed returns 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      // lParam carries the CREATESTRUCT; the title is stored from it, and TRUE lets creation
      // continue even when there is no name.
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
        // Returning 0 reports the background as not erased when the window is unknown or its class
        // has no brush.
        if (!w || !w->cls->brush) return 0;
        brush = w->cls->brush;
        client = ClientRect(*w);
        // The hooks are copied under the lock so that fillRect can run after the lock is released.
        hooks = S().paint;
      }
      HDC dc = reinterpret_cast<HDC>(wParam);
      if (dc && hooks.fillRect) hooks.fillRect(dc, client, brush);
      // Returns 1 whenever the class has a brush, even when there is no DC or no fillRect hook.
      return 1;
    }
    case WM_SETTEXT: {
      Lock lock(S().mutex);
      WindowData* w = Find(window);
      if (!w) return FALSE;
      const char* text = reinterpret_cast<const char*>(lParam);
      // A null text pointer sets an empty title.
      w->title = text ? text : "";
      return TRUE;
    }
    case WM_GETTEXT: {
      Lock lock(S().mutex);
      WindowData* w = Find(window);
      char* buffer = reinterpret_cast<char*>(lParam);
      int size = static_cast<int>(wParam);
      if (!w || !buffer || size <= 0) return 0;
      // At most size - 1 bytes are copied, which leaves room for the terminator written below.
      int n = std::min<int>(static_cast<int>(w->title.size()), size - 1);
      // Never end on the lead byte of a double-byte character.
      int i = 0;
      // Walks whole characters: with a one-byte character followed by a two-byte pair and size 3,
      // n is 2; i moves to 1, then the lead byte needs 2 more bytes, 1 + 2 > 2, so 1 byte is
      // copied and 1 is returned.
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
      // The length is in bytes, not characters, and is 0 for an unknown window.
      return w ? static_cast<LRESULT>(w->title.size()) : 0;
    }
    case WM_SYSCOMMAND: {
      bool sysMenu;
      {
        Lock lock(S().mutex);
        WindowData* w = Find(window);
        if (!w) return 0;
        // Read under the lock before the SendMessage and ShowWindow calls below, which may
        // re-enter this code.
        sysMenu = (w->style & WS_SYSMENU) || w->menu;
      }
      // The low four bits of wParam are masked off before the command is compared.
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
      // Bit 29 of lParam is the context code (Alt held down), so only Alt+F4 turns into SC_CLOSE.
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
      // A nonzero HIWORD marks a minimized window, so focus moves only when the window is
      // activated and not minimized.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocusTo(window);
      return 0;
    case WM_SETCURSOR:
      // Only client-area hits take the class cursor; any other hit, or a class with no cursor,
      // returns FALSE and leaves the cursor unchanged.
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

}  // namespace win
