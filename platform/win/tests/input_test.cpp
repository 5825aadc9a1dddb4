// Input reaching windows: activation on focus changes, key messages and key state from the input
// script, Alt and the system keys.
#include "platform/win/tests/win_fixture.h"

namespace wintest {
namespace {

using namespace win;

TEST_F(WinTest, FocusScriptEventsDeactivateAndReactivate) {
  Register();
  HWND hwnd = Shown();
  // Each Present here moves the script on one frame: the first applies frame 1's focus loss, the
  // second frame 2's focus gain.
  Script(
      "1 focus lost\n"
      "2 focus gained\n");
  Present();
  Drain();
  // Paint and erase messages are left out so only the activation order is compared; losing focus
  // ends with WM_KILLFOCUS, while gaining it starts with WM_ACTIVATEAPP.
  EXPECT_EQ(Messages(hwnd, {WM_PAINT, WM_ERASEBKGND}),
            (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
  // g_seen is indexed directly, so entries 1 and 2 are expected to be the WM_ACTIVATE and
  // WM_ACTIVATEAPP of the list above.
  EXPECT_EQ(LOWORD(g_seen[1].wParam), WA_INACTIVE);
  EXPECT_EQ(g_seen[2].wParam, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_FALSE(hako::desktop::HasFocus());

  // Cleared so the second check sees only the messages from frame 2.
  g_seen.clear();
  Present();
  Drain();
  EXPECT_EQ(Messages(hwnd, {WM_PAINT, WM_ERASEBKGND}),
            (std::vector<UINT>{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
  EXPECT_EQ(g_seen[0].wParam, static_cast<WPARAM>(TRUE));
  EXPECT_EQ(LOWORD(g_seen[2].wParam), WA_ACTIVE);
  EXPECT_EQ(GetActiveWindow(), hwnd);
  EXPECT_EQ(GetFocus(), hwnd);
}

TEST_F(WinTest, WindowShownWhileUnfocusedActivatesOnlyWhenFocusReturns) {
  Register();
  Script(
      "0 focus lost\n"
      "1 focus gained\n");
  MSG msg;
  // The window does not exist yet, so it is created while the program is already unfocused.
  PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // applies frame 0
  HWND hwnd = Make();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  // Showing a window while the program is unfocused does not activate it; activation waits for
  // frame 1's focus gain.
  EXPECT_EQ(Last(WM_ACTIVATEAPP), nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  Present();
  Drain();
  ASSERT_NE(Last(WM_ACTIVATEAPP), nullptr);
  EXPECT_EQ(Last(WM_ACTIVATEAPP)->wParam, static_cast<WPARAM>(TRUE));
  EXPECT_EQ(GetActiveWindow(), hwnd);
}

TEST_F(WinTest, SecondWindowTakesActivationWithoutAppMessages) {
  Register();
  HWND first = Shown();
  HWND second = Make();
  g_seen.clear();
  // Both windows are in the same program, so moving activation between them sends no
  // WM_ACTIVATEAPP.
  ShowWindow(second, SW_SHOW);
  EXPECT_EQ(Messages(first), (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
  EXPECT_EQ(Messages(second, {WM_SHOWWINDOW}), (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
  g_seen.clear();
  DestroyWindow(second);  // activation goes back to the first window
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(Messages(first), (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
}

TEST_F(WinTest, ScriptKeysPostKeyMessagesAndSetKeyState) {
  Register();
  HWND hwnd = Shown();
  // LEFT goes down in frame 1 and up in frame 2; Z stays down after frame 2.
  Script(
      "1 key down LEFT\n"
      "1 key down Z\n"
      "2 key up LEFT\n");
  // Nothing is applied before Present, so LEFT is not down yet.
  EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
  Present();
  std::vector<MSG> got = Drain();
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(got[0].message, WM_KEYDOWN);
  EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(VK_LEFT));
  EXPECT_EQ(got[0].hwnd, hwnd);
  // Repeat count 1 is in the low word, scan code 0x4B in bits 16 to 23, and the extended flag in
  // bit 24.
  EXPECT_EQ(static_cast<std::uint32_t>(got[0].lParam), 0x014B0001u);  // scan 4B, extended
  EXPECT_EQ(got[1].message, WM_KEYDOWN);
  EXPECT_EQ(got[1].wParam, static_cast<WPARAM>('Z'));
  EXPECT_EQ(static_cast<std::uint32_t>(got[1].lParam), 0x002C0001u);
  // Only Z makes a character; VK_LEFT is translated to nothing.
  EXPECT_EQ(got[2].message, WM_CHAR);  // from TranslateMessage
  EXPECT_EQ(got[2].wParam, static_cast<WPARAM>('z'));
  EXPECT_EQ(got[3].message, WM_PAINT);

  // The low bit, pressed since the last call, is cleared by reading, so the second call gives
  // 0x8000.
  EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState(VK_LEFT)), 0x8001u);  // down, pressed since
  EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState(VK_LEFT)), 0x8000u);
  EXPECT_TRUE(GetKeyState('Z') & 0x8000);
  Present();
  got = Drain();
  ASSERT_GE(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_KEYUP);
  // Bit 30 (was down) and bit 31 (released) are added to the same scan code and extended bit as
  // the key down.
  EXPECT_EQ(static_cast<std::uint32_t>(got[0].lParam), 0xC14B0001u);  // previous state, transition
  EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
}

TEST_F(WinTest, TranslateMessageCharacters) {
  struct Case {
    std::vector<const char*> held;
    int vk;
    int ch;  // 0: no WM_CHAR
  } cases[] = {
      {{}, 'A', 'a'},      {{"SHIFT"}, 'A', 'A'}, {{}, '7', '7'},        {{}, VK_NUMPAD3, '3'},
      {{}, VK_SPACE, ' '}, {{}, VK_RETURN, '\r'}, {{}, VK_ESCAPE, 0x1B}, {{"CONTROL"}, 'C', 3},
      {{}, VK_LEFT, 0},    {{}, VK_F1, 0},
  };
  Register();
  HWND hwnd = Shown();
  ValidateRect(hwnd, nullptr);
  for (const Case& c : cases) {
    // Input and desktop state are reset for each case, so a key held in an earlier case, such as
    // SHIFT or CONTROL, does not change this one.
    hako::input::ResetForTests();
    hako::desktop::ResetForTests();
    Register();
    hwnd = Shown();
    // Clears the pending paint so that after TranslateMessage the queue holds either the WM_CHAR
    // or nothing.
    ValidateRect(hwnd, nullptr);
    for (const char* key : c.held) {
      std::string line = std::string("0 key down ") + key + "\n";
      Script(line.c_str());
      MSG drop;
      // The key messages the held key posts are dropped; only its key state is left for
      // TranslateMessage to read.
      while (PeekMessage(&drop, nullptr, 0, 0, PM_REMOVE)) {
      }
    }
    MSG key;
    key.hwnd = hwnd;
    key.message = WM_KEYDOWN;
    key.wParam = static_cast<WPARAM>(c.vk);
    // TRUE is expected for every WM_KEYDOWN here, including VK_LEFT and VK_F1, which post no
    // character.
    EXPECT_TRUE(TranslateMessage(&key));
    MSG out;
    if (c.ch) {
      ASSERT_TRUE(PeekMessage(&out, nullptr, 0, 0, PM_REMOVE)) << c.vk;
      EXPECT_EQ(out.message, WM_CHAR);
      EXPECT_EQ(out.wParam, static_cast<WPARAM>(c.ch)) << c.vk;
    } else {
      EXPECT_FALSE(PeekMessage(&out, nullptr, 0, 0, PM_REMOVE)) << c.vk;
    }
  }
}

TEST_F(WinTest, LoneAltOpensTheSystemMenuAndAltChordsDoNot) {
  Register();
  HWND hwnd = Shown(WS_OVERLAPPED | WS_SYSMENU);
  Script(
      "1 key down MENU\n"
      "2 key up MENU\n"
      "3 key down MENU\n"
      "3 key down X\n"
      "4 key up X\n"
      "4 key up MENU\n");
  std::vector<UINT> keys;
  // Four Presents cover frames 1 to 4 of the script.
  for (int frame = 0; frame < 4; ++frame) {
    Present();
    for (const MSG& m : Drain()) {
      if (m.message != WM_PAINT) keys.push_back(m.message);
    }
  }
  // Keys pressed while Alt is down arrive as system messages, and X makes a WM_SYSCHAR; releasing
  // Alt after the chord arrives as a plain WM_KEYUP.
  EXPECT_EQ(keys, (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR,
                                     WM_SYSKEYUP, WM_KEYUP}));
  // Only the lone press and release reached the menu.
  int menus = 0;
  for (const Seen& s : g_seen) {
    // The low four bits of an SC_ command's wParam are masked off before comparing.
    if (s.message == WM_SYSCOMMAND && (s.wParam & 0xFFF0) == SC_KEYMENU) ++menus;
  }
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(Messages(hwnd, {WM_PAINT, WM_ERASEBKGND, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR, WM_KEYUP}),
            (std::vector<UINT>{WM_SYSCOMMAND, WM_ENTERMENULOOP, WM_EXITMENULOOP}));
}

TEST_F(WinTest, AWindowCanSwallowTheAltMenu) {
  Register();
  // Only SC_KEYMENU is swallowed; other system commands, such as the close that Alt+F4 sends,
  // still reach DefWindowProc.
  g_handlers[WM_SYSCOMMAND] = [](HWND h, WPARAM w, LPARAM l) -> LRESULT {
    if ((w & 0xFFF0) == SC_KEYMENU) return 0;
    return DefWindowProc(h, WM_SYSCOMMAND, w, l);
  };
  HWND hwnd = Shown(WS_OVERLAPPED | WS_SYSMENU);
  Script(
      "1 key down MENU\n"
      "1 key up MENU\n"
      "2 key down MENU\n"
      "2 key down F4\n");
  Present();
  Drain();
  EXPECT_EQ(Last(WM_ENTERMENULOOP), nullptr);
  EXPECT_TRUE(IsWindow(hwnd));
  Present();  // Alt+F4 closes
  Drain();
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WinTest, KeysWithoutFocusGoToTheActiveWindowAsSystemKeys) {
  Register();
  HWND hwnd = Shown();
  // The window stays active but has no focus, so keys are sent to it as system keys.
  SetFocus(nullptr);
  Script("1 key down SPACE\n");
  Present();
  std::vector<MSG> got = Drain();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0].message, WM_SYSKEYDOWN);
  EXPECT_EQ(got[0].hwnd, hwnd);
  // Bit 29 is the context code, which is set only when Alt is down.
  EXPECT_EQ(got[0].lParam & (1 << 29), 0);  // Alt is not down
  // With the program inactive, keys only change the state.
  Script("2 focus lost\n2 key down RETURN\n");
  Present();
  got = Drain();
  for (const MSG& m : got) EXPECT_NE(m.message, WM_SYSKEYDOWN);
  EXPECT_TRUE(GetAsyncKeyState(VK_RETURN) & 0x8000);
}

TEST_F(WinTest, GenericAndSidedModifiers) {
  // Feed changes key state at once, without a script frame or Present.
  hako::input::Event e;
  e.kind = hako::input::Event::Kind::KeyDown;
  e.vk = VK_RSHIFT;
  hako::input::Feed(e);
  EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
  EXPECT_TRUE(GetAsyncKeyState(VK_RSHIFT) & 0x8000);
  EXPECT_FALSE(GetAsyncKeyState(VK_LSHIFT) & 0x8000);
  e.vk = VK_CONTROL;  // a script's generic key counts as the left one
  hako::input::Feed(e);
  EXPECT_TRUE(GetAsyncKeyState(VK_LCONTROL) & 0x8000);
  EXPECT_EQ(MapVirtualKey(VK_RSHIFT, MAPVK_VK_TO_VSC), 0x36u);
  // NUMPAD8 and UP share scan code 0x48; only UP is marked extended, which tells the two apart.
  EXPECT_EQ(MapVirtualKey(VK_NUMPAD8, MAPVK_VK_TO_VSC), 0x48u);
  EXPECT_EQ(MapVirtualKey(VK_UP, MAPVK_VK_TO_VSC), 0x48u);
  EXPECT_TRUE(hako::keys::IsExtended(VK_UP));
  EXPECT_FALSE(hako::keys::IsExtended(VK_NUMPAD8));
  // 0x2C is the scan code from the Z key's lParam, 0x002C0001, above.
  EXPECT_EQ(MapVirtualKey(0x2C, MAPVK_VSC_TO_VK), static_cast<UINT>('Z'));
}

}  // namespace
}  // namespace wintest
