// Key state for GetAsyncKeyState/GetKeyState, scan codes, and the key messages that input events
// post to the focused window (WM_SYSKEY* with Alt and F10, a lone Alt release as WM_SYSKEYUP).
#include "platform/win/keys.h"

#include <array>
#include <atomic>

#include "platform/core/clock.h"
#include "platform/core/input.h"
#include "platform/win/internal.h"

namespace hako::winimpl {

namespace {

// A virtual key's scan code, and whether its key messages carry the extended bit (bit 24 of
// lParam).
struct ScanEntry {
  int vk;
  int scan;
  bool extended;
};

// Keyboard scan codes (set 1) of a 106/101-key keyboard.
constexpr ScanEntry kScanCodes[] = {
    {win::VK_ESCAPE, 0x01, false},
    {'1', 0x02, false},
    {'2', 0x03, false},
    {'3', 0x04, false},
    {'4', 0x05, false},
    {'5', 0x06, false},
    {'6', 0x07, false},
    {'7', 0x08, false},
    {'8', 0x09, false},
    {'9', 0x0A, false},
    {'0', 0x0B, false},
    {win::VK_OEM_MINUS, 0x0C, false},
    {win::VK_OEM_PLUS, 0x0D, false},
    {win::VK_BACK, 0x0E, false},
    {win::VK_TAB, 0x0F, false},
    {'Q', 0x10, false},
    {'W', 0x11, false},
    {'E', 0x12, false},
    {'R', 0x13, false},
    {'T', 0x14, false},
    {'Y', 0x15, false},
    {'U', 0x16, false},
    {'I', 0x17, false},
    {'O', 0x18, false},
    {'P', 0x19, false},
    {win::VK_OEM_4, 0x1A, false},
    {win::VK_OEM_6, 0x1B, false},
    {win::VK_RETURN, 0x1C, false},
    {win::VK_CONTROL, 0x1D, false},
    {win::VK_LCONTROL, 0x1D, false},
    {'A', 0x1E, false},
    {'S', 0x1F, false},
    {'D', 0x20, false},
    {'F', 0x21, false},
    {'G', 0x22, false},
    {'H', 0x23, false},
    {'J', 0x24, false},
    {'K', 0x25, false},
    {'L', 0x26, false},
    {win::VK_OEM_1, 0x27, false},
    {win::VK_OEM_7, 0x28, false},
    {win::VK_OEM_3, 0x29, false},
    {win::VK_SHIFT, 0x2A, false},
    {win::VK_LSHIFT, 0x2A, false},
    {win::VK_OEM_5, 0x2B, false},
    {'Z', 0x2C, false},
    {'X', 0x2D, false},
    {'C', 0x2E, false},
    {'V', 0x2F, false},
    {'B', 0x30, false},
    {'N', 0x31, false},
    {'M', 0x32, false},
    {win::VK_OEM_COMMA, 0x33, false},
    {win::VK_OEM_PERIOD, 0x34, false},
    {win::VK_OEM_2, 0x35, false},
    {win::VK_RSHIFT, 0x36, false},
    {win::VK_MULTIPLY, 0x37, false},
    {win::VK_MENU, 0x38, false},
    {win::VK_LMENU, 0x38, false},
    {win::VK_SPACE, 0x39, false},
    {win::VK_CAPITAL, 0x3A, false},
    {win::VK_F1, 0x3B, false},
    {win::VK_F2, 0x3C, false},
    {win::VK_F3, 0x3D, false},
    {win::VK_F4, 0x3E, false},
    {win::VK_F5, 0x3F, false},
    {win::VK_F6, 0x40, false},
    {win::VK_F7, 0x41, false},
    {win::VK_F8, 0x42, false},
    {win::VK_F9, 0x43, false},
    {win::VK_F10, 0x44, false},
    {win::VK_NUMLOCK, 0x45, false},
    {win::VK_SCROLL, 0x46, false},
    {win::VK_NUMPAD7, 0x47, false},
    {win::VK_NUMPAD8, 0x48, false},
    {win::VK_NUMPAD9, 0x49, false},
    {win::VK_SUBTRACT, 0x4A, false},
    {win::VK_NUMPAD4, 0x4B, false},
    {win::VK_NUMPAD5, 0x4C, false},
    {win::VK_NUMPAD6, 0x4D, false},
    {win::VK_ADD, 0x4E, false},
    {win::VK_NUMPAD1, 0x4F, false},
    {win::VK_NUMPAD2, 0x50, false},
    {win::VK_NUMPAD3, 0x51, false},
    {win::VK_NUMPAD0, 0x52, false},
    {win::VK_DECIMAL, 0x53, false},
    {win::VK_OEM_102, 0x56, false},
    {win::VK_F11, 0x57, false},
    {win::VK_F12, 0x58, false},
    {win::VK_RCONTROL, 0x1D, true},
    {win::VK_DIVIDE, 0x35, true},
    {win::VK_RMENU, 0x38, true},
    {win::VK_HOME, 0x47, true},
    {win::VK_UP, 0x48, true},
    {win::VK_PRIOR, 0x49, true},
    {win::VK_LEFT, 0x4B, true},
    {win::VK_RIGHT, 0x4D, true},
    {win::VK_END, 0x4F, true},
    {win::VK_DOWN, 0x50, true},
    {win::VK_NEXT, 0x51, true},
    {win::VK_INSERT, 0x52, true},
    {win::VK_DELETE, 0x53, true},
    {win::VK_LWIN, 0x5B, true},
    {win::VK_RWIN, 0x5C, true},
    {win::VK_APPS, 0x5D, true},
};

// Returns the first entry for vk in table order, or null for keys not listed.
const ScanEntry* ScanOf(int vk) {
  for (const ScanEntry& e : kScanCodes) {
    if (e.vk == vk) return &e;
  }
  return nullptr;
}

// Bit 0 of GetAsyncKeyState and the toggle bit of GetKeyState; read from any thread.
std::array<std::atomic<bool>, 256> pressedSince{};
// Flipped on each fresh press but not on auto-repeat, and cleared by ResetKeys. pressedSince is
// set on every down and cleared when GetAsyncKeyState reads it.
std::array<std::atomic<bool>, 256> toggled{};

// Folds left and right modifiers into their generic code; other keys pass unchanged. The result
// becomes the wParam of key messages and also gets its own press and toggle bits.
int Generic(int vk) {
  switch (vk) {
    case win::VK_LSHIFT:
    case win::VK_RSHIFT:
      return win::VK_SHIFT;
    case win::VK_LCONTROL:
    case win::VK_RCONTROL:
      return win::VK_CONTROL;
    case win::VK_LMENU:
    case win::VK_RMENU:
      return win::VK_MENU;
    default:
      return vk;
  }
}

// A generic modifier counts as down when its generic, left or right entry is down. Other codes
// index by their low byte.
bool AnyDown(const std::array<bool, 256>& keys, int generic) {
  switch (generic) {
    case win::VK_SHIFT:
      return keys[win::VK_SHIFT] || keys[win::VK_LSHIFT] || keys[win::VK_RSHIFT];
    case win::VK_CONTROL:
      return keys[win::VK_CONTROL] || keys[win::VK_LCONTROL] || keys[win::VK_RCONTROL];
    case win::VK_MENU:
      return keys[win::VK_MENU] || keys[win::VK_LMENU] || keys[win::VK_RMENU];
    default:
      return keys[static_cast<std::size_t>(generic & 0xFF)];
  }
}

// Live state of a key from the shared input state, the generic modifiers covering both sides and
// a generic key from a script counting as the left one.
bool LiveDown(int vk) {
  using hako::input::KeyDown;
  switch (vk) {
    case win::VK_SHIFT:
      return KeyDown(win::VK_SHIFT) || KeyDown(win::VK_LSHIFT) || KeyDown(win::VK_RSHIFT);
    case win::VK_CONTROL:
      return KeyDown(win::VK_CONTROL) || KeyDown(win::VK_LCONTROL) || KeyDown(win::VK_RCONTROL);
    case win::VK_MENU:
      return KeyDown(win::VK_MENU) || KeyDown(win::VK_LMENU) || KeyDown(win::VK_RMENU);
    case win::VK_LSHIFT:
      return KeyDown(win::VK_LSHIFT) || KeyDown(win::VK_SHIFT);
    case win::VK_LCONTROL:
      return KeyDown(win::VK_LCONTROL) || KeyDown(win::VK_CONTROL);
    case win::VK_LMENU:
      return KeyDown(win::VK_LMENU) || KeyDown(win::VK_MENU);
    case win::VK_LBUTTON:
    case win::VK_RBUTTON:
    case win::VK_MBUTTON: {
      // Mouse buttons come from the window family's state, which OnMouse keeps. Right-side
      // modifiers fall to the default case and report only their own key.
      Lock lock(S().mutex);
      int bit = vk == win::VK_LBUTTON   ? win::MK_LBUTTON
                : vk == win::VK_RBUTTON ? win::MK_RBUTTON
                                        : win::MK_MBUTTON;
      return (S().mouseButtons & bit) != 0;
    }
    default:
      return KeyDown(vk);
  }
}

}  // namespace

// Updates keyDown under the lock, then chooses the message and target and queues one MSG on
// s.input. Nothing is sent directly.
void OnKeyEvent(const hako::input::Event& event) {
  // Only the low byte counts, and a resulting 0 is ignored.
  const int vk = event.vk & 0xFF;
  if (vk == 0) return;
  const bool down = event.kind == hako::input::Event::Kind::KeyDown;
  const int generic = Generic(vk);
  State& s = S();
  Lock lock(s.mutex);
  // A down while already down is an auto-repeat. It flips no toggle, and bit 30 of the message is
  // set.
  const bool previous = s.keyDown[static_cast<std::size_t>(vk)];
  s.keyDown[static_cast<std::size_t>(vk)] = down;
  if (down) {
    pressedSince[static_cast<std::size_t>(vk)] = true;
    if (generic != vk) pressedSince[static_cast<std::size_t>(generic)] = true;
    // A fresh press of a side key flips both its own toggle and the generic one, so pressing Caps
    // Lock twice returns its toggle to false.
    if (!previous) {
      toggled[static_cast<std::size_t>(vk)] = !toggled[static_cast<std::size_t>(vk)];
      if (generic != vk)
        toggled[static_cast<std::size_t>(generic)] = !toggled[static_cast<std::size_t>(generic)];
    }
  }
  // Read after this event updated keyDown, so an Alt press counts itself.
  const bool alt = AnyDown(s.keyDown, win::VK_MENU);
  const bool control = AnyDown(s.keyDown, win::VK_CONTROL);
  bool sys;
  // Alt down is a system key unless Control is held. Alt up is one only if no other key went down
  // since: Alt down then up gives WM_SYSKEYDOWN, WM_SYSKEYUP, but Alt, X, Alt up ends with
  // WM_KEYUP.
  if (generic == win::VK_MENU) {
    if (down) {
      if (!previous) s.altAlone = true;
      sys = !control;
    } else {
      sys = s.altAlone;
      s.altAlone = false;
    }
  } else {
    if (down) s.altAlone = false;
    // F10 is always a system key. Other keys are system keys while Alt is held without Control, so
    // Ctrl+Alt combinations arrive as plain key messages.
    sys = vk == win::VK_F10 || (alt && !control);
  }
  win::UINT message =
      down ? (sys ? win::WM_SYSKEYDOWN : win::WM_KEYDOWN) : (sys ? win::WM_SYSKEYUP : win::WM_KEYUP);

  HWND target = s.focus;
  if (!Find(target)) {
    // No focus: the active window gets the keys as system keys, as on Windows.
    target = s.active;
    // With neither focus nor an active window the message is dropped, though the key state above
    // was already updated.
    if (!Find(target)) return;
    if (message == win::WM_KEYDOWN) message = win::WM_SYSKEYDOWN;
    if (message == win::WM_KEYUP) message = win::WM_SYSKEYUP;
  }
  const ScanEntry* scan = ScanOf(vk);
  // Repeat count 1 goes in the low word, the scan code in bits 16-23 and the extended flag in bit
  // 24. A fresh Up press gives 1 | 0x48 << 16 | 1 << 24 = 0x01480001.
  std::uint32_t l = 1;
  if (scan) {
    l |= static_cast<std::uint32_t>(scan->scan) << 16;
    if (scan->extended) l |= 1u << 24;
  }
  if (alt && (message == win::WM_SYSKEYDOWN || message == win::WM_SYSKEYUP)) l |= 1u << 29;
  // Bit 30 is set for every release and for each repeat; bit 31 marks releases.
  if (!down || previous) l |= 1u << 30;
  if (!down) l |= 1u << 31;

  win::MSG m;
  m.hwnd = target;
  m.message = message;
  m.wParam = static_cast<win::WPARAM>(generic);
  // Going through int32 keeps bit 31 as a negative LPARAM when LPARAM is wider.
  m.lParam = static_cast<win::LPARAM>(static_cast<std::int32_t>(l));
  m.time = hako::clock::Peek();
  m.pt = s.cursorPos;
  s.input.push_back(m);
}

// The window-side state is cleared under the lock, and the atomic arrays after it. The shared
// input state is untouched, so LiveDown may still report keys down.
void ResetKeys() {
  {
    Lock lock(S().mutex);
    S().keyDown.fill(false);
    S().altAlone = false;
  }
  for (auto& b : pressedSince) b = false;
  for (auto& b : toggled) b = false;
}

// Position and buttons are recorded before routing, so they change even when no window receives
// the message.
void OnMouse(win::UINT message, int x, int y) {
  State& s = S();
  Lock lock(s.mutex);
  s.cursorPos = win::POINT{x, y};
  switch (message) {
    case win::WM_LBUTTONDOWN:
      s.mouseButtons |= win::MK_LBUTTON;
      // Left and right presses set the GetAsyncKeyState press bit; middle presses only change
      // mouseButtons.
      pressedSince[win::VK_LBUTTON] = true;
      break;
    case win::WM_LBUTTONUP:
      s.mouseButtons &= ~static_cast<int>(win::MK_LBUTTON);
      break;
    case win::WM_RBUTTONDOWN:
      s.mouseButtons |= win::MK_RBUTTON;
      pressedSince[win::VK_RBUTTON] = true;
      break;
    case win::WM_RBUTTONUP:
      s.mouseButtons &= ~static_cast<int>(win::MK_RBUTTON);
      break;
    case win::WM_MBUTTONDOWN:
      s.mouseButtons |= win::MK_MBUTTON;
      break;
    case win::WM_MBUTTONUP:
      s.mouseButtons &= ~static_cast<int>(win::MK_MBUTTON);
      break;
    default:
      break;
  }
  // The deepest visible window under the point, searched from the top of the order.
  HWND target = nullptr;
  // The first top-level window in z-order that is live, visible, not minimised and contains the
  // point wins. The search then descends into visible children whose screen rectangle holds the
  // point, taking the first in handle order at each level.
  for (HWND h : s.zorder) {
    WindowData* w = Find(h);
    if (!w || w->destroying || !(w->style & win::WS_VISIBLE) || (w->style & win::WS_MINIMIZE)) continue;
    if (x < w->rect.left || x >= w->rect.right || y < w->rect.top || y >= w->rect.bottom) continue;
    target = h;
    for (bool deeper = true; deeper;) {
      deeper = false;
      for (auto& [id, c] : s.windows) {
        if (c->parent != target || !(c->style & win::WS_CHILD) || !(c->style & win::WS_VISIBLE)) continue;
        win::RECT r;
        win::GetWindowRect(c->handle, &r);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
          target = c->handle;
          deeper = true;
          break;
        }
      }
    }
    // Only the first top-level hit is searched.
    break;
  }
  WindowData* w = Find(target);
  if (!w) return;
  win::POINT origin = ClientOrigin(*w);
  win::RECT client = ClientRect(*w);
  // Screen (150,120) with the client origin at (100,100) gives client (50,20).
  const int cx = x - origin.x, cy = y - origin.y;
  // Points on the frame, caption or menu bar produce no message.
  if (cx < 0 || cy < 0 || cx >= client.right || cy >= client.bottom) return;
  std::uint32_t keys = static_cast<std::uint32_t>(s.mouseButtons);
  if (AnyDown(s.keyDown, win::VK_SHIFT)) keys |= win::MK_SHIFT;
  if (AnyDown(s.keyDown, win::VK_CONTROL)) keys |= win::MK_CONTROL;
  win::MSG m;
  m.hwnd = target;
  m.message = message;
  m.wParam = keys;
  m.lParam = win::MAKELPARAM(static_cast<win::WORD>(cx & 0xFFFF), static_cast<win::WORD>(cy & 0xFFFF));
  m.time = hako::clock::Peek();
  m.pt = s.cursorPos;
  // Only the latest position of a run of moves is kept, as on Windows.
  if (message == win::WM_MOUSEMOVE && !s.input.empty() && s.input.back().message == win::WM_MOUSEMOVE &&
      s.input.back().hwnd == target) {
    // Replaced only when the last queued message is a move to the same window.
    s.input.back() = m;
  } else {
    s.input.push_back(m);
  }
}

}  // namespace hako::winimpl

namespace hako::keys {
// Uses the same first-match lookup as ScanOf; keys not listed are not extended.
bool IsExtended(int vk) {
  const hako::winimpl::ScanEntry* e = nullptr;
  for (const auto& entry : hako::winimpl::kScanCodes) {
    if (entry.vk == vk) {
      e = &entry;
      break;
    }
  }
  return e && e->extended;
}
}  // namespace hako::keys

namespace win {

using namespace hako::winimpl;

// 0x8000 means down now, and bit 0 means pressed since the last call. The exchange consumes bit 0,
// so the next call returns it clear. Codes outside 0-255 give 0.
SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  int result = LiveDown(vk) ? 0x8000 : 0;
  if (pressedSince[static_cast<std::size_t>(vk)].exchange(false)) result |= 1;
  return static_cast<SHORT>(result);
}

// The down bit comes from live input state, not from the messages processed so far. The toggle bit
// is read without being cleared.
SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  int result = LiveDown(vk) ? 0x8000 : 0;
  if (toggled[static_cast<std::size_t>(vk)]) result |= 1;
  return static_cast<SHORT>(result);
}

// The caller's buffer must hold 256 bytes. Each byte gets 0x80 when the key is down and 1 when it
// is toggled.
BOOL GetKeyboardState(BYTE* state) {
  if (!state) return FALSE;
  for (int vk = 0; vk < 256; ++vk) {
    SHORT k = GetKeyState(vk);
    state[vk] = static_cast<BYTE>(((k & 0x8000) ? 0x80 : 0) | (k & 1));
  }
  return TRUE;
}

UINT MapVirtualKey(UINT code, UINT mapType) {
  switch (mapType) {
    // Returns the scan code of the first entry and drops the extended flag.
    case MAPVK_VK_TO_VSC: {
      for (const ScanEntry& e : kScanCodes) {
        if (e.vk == static_cast<int>(code)) return static_cast<UINT>(e.scan);
      }
      return 0;
    }
    case MAPVK_VSC_TO_VK: {
      for (const ScanEntry& e : kScanCodes) {
        // Extended entries are skipped, and the generic code is returned: 0x36 gives VK_RSHIFT,
        // which folds to VK_SHIFT.
        if (e.scan == static_cast<int>(code) && !e.extended) return static_cast<UINT>(Generic(e.vk));
      }
      return 0;
    }
    case MAPVK_VK_TO_CHAR:
      if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return code;
      // Numpad digits map by their offset from VK_NUMPAD0, so VK_NUMPAD7 gives '7'.
      if (code >= static_cast<UINT>(VK_NUMPAD0) && code <= static_cast<UINT>(VK_NUMPAD9))
        return '0' + code - VK_NUMPAD0;
      if (code == static_cast<UINT>(VK_SPACE)) return ' ';
      if (code == static_cast<UINT>(VK_RETURN)) return '\r';
      if (code == static_cast<UINT>(VK_TAB)) return '\t';
      if (code == static_cast<UINT>(VK_BACK)) return '\b';
      if (code == static_cast<UINT>(VK_ESCAPE)) return 0x1B;
      return 0;
    default:
      return 0;
  }
}

}  // namespace win
