// Windows: creation and destruction messages, geometry with caption and frame, showing and
// minimising, subclassing and window longs, text, classes and the main window.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/sdl_thread.h"
#include "platform/win/tests/win_fixture.h"

namespace wintest {
namespace {

using namespace win;

TEST_F(WinTest, CreationSendsItsMessagesInOrder) {
  Register();
  static void* seenParam = nullptr;
  g_handlers[WM_CREATE] = [](HWND hwnd, WPARAM, LPARAM l) -> LRESULT {
    seenParam = reinterpret_cast<CREATESTRUCT*>(l)->lpCreateParams;
    EXPECT_FALSE(IsWindowVisible(hwnd));  // WS_VISIBLE is applied after creation
    return 0;
  };
  int param = 0;
  HWND hwnd = CreateWindow("testclass", "Title", WS_OVERLAPPED | WS_SYSMENU | WS_VISIBLE, 10, 20, 200, 100,
                           nullptr, nullptr, nullptr, &param);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(seenParam, &param);
  // The order is checked exactly. WM_GETMINMAXINFO comes before WM_NCCREATE, and WM_SIZE and
  // WM_MOVE come before WM_SHOWWINDOW. The activation and focus messages come last, and they are
  // sent at all only because the style has WS_VISIBLE.
  EXPECT_EQ(Messages(hwnd),
            (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                               WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
  // An overlapped window always has a caption.
  EXPECT_EQ(GetWindowLong(hwnd, GWL_STYLE) & WS_CAPTION, static_cast<LONG_PTR>(WS_CAPTION));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetActiveWindow(), hwnd);
  EXPECT_EQ(GetFocus(), hwnd);
  EXPECT_EQ(hako::desktop::MainWindow(), hwnd);
}

TEST_F(WinTest, CreationFailures) {
  EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  Register();
  WNDCLASS again;
  again.lpfnWndProc = RecordingProc;
  again.lpszClassName = "TESTCLASS";
  EXPECT_EQ(RegisterClass(&again), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  // A child needs a live parent.
  EXPECT_EQ(CreateWindow("TestClass", "", WS_CHILD, 0, 0, 1, 1, reinterpret_cast<HWND>(0x4321), nullptr,
                         nullptr, nullptr),
            nullptr);
  // WM_CREATE returning -1 destroys the window.
  g_handlers[WM_CREATE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return -1; };
  // With WM_CREATE answering -1, CreateWindow returns null. The window was already made, though,
  // so it still gets its destroy messages, and the handle recorded with the last one no longer
  // names a window.
  HWND h = CreateWindow("TestClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(h, nullptr);
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen.back().message, WM_NCDESTROY);
  EXPECT_FALSE(IsWindow(g_seen.back().hwnd));
}

TEST_F(WinTest, WindowAndClientRectanglesFollowTheStyle) {
  Register();
  struct Case {
    DWORD style;
    DWORD exStyle;
    RECT insets;  // left, top, right, bottom of the frame around the client area
  } cases[] = {
      {WS_POPUP, 0, {0, 0, 0, 0}},
      {WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
      {WS_POPUP | WS_CAPTION, 0, {3, 21, 3, 3}},
      {WS_OVERLAPPED, 0, {3, 21, 3, 3}},  // caption added
      {WS_OVERLAPPEDWINDOW, 0, {4, 22, 4, 4}},
      {WS_POPUP | WS_SYSMENU, WS_EX_DLGMODALFRAME, {3, 3, 3, 3}},
      {WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, {3, 3, 3, 3}},
  };
  for (const Case& c : cases) {
    HWND hwnd = CreateWindowEx(c.exStyle, "TestClass", "", c.style, 100, 50, 200, 150, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    RECT w, cl;
    GetWindowRect(hwnd, &w);
    GetClientRect(hwnd, &cl);
    EXPECT_TRUE(Same(w, RECT{100, 50, 300, 200}));
    // For WS_POPUP | WS_CAPTION the insets are 3, 21, 3, 3, so the 200x150 window has a client
    // area of 194 by 126. The window rectangle checked above is the same in every case.
    EXPECT_EQ(cl.right, 200 - c.insets.left - c.insets.right) << std::hex << c.style;
    EXPECT_EQ(cl.bottom, 150 - c.insets.top - c.insets.bottom) << std::hex << c.style;
    POINT p{5, 6};
    // Converting to screen adds the window origin and the left and top insets: with a caption,
    // (5,6) becomes (108,77). ScreenToClient must give back exactly (5,6).
    ClientToScreen(hwnd, &p);
    EXPECT_EQ(p.x, 105 + c.insets.left);
    EXPECT_EQ(p.y, 56 + c.insets.top);
    ScreenToClient(hwnd, &p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 6);
    // AdjustWindowRectEx gives the window rectangle of a wanted client rectangle.
    RECT want{0, 0, cl.right, cl.bottom};
    // The style is read back from the window rather than taken from the case. This way the caption
    // that WS_OVERLAPPED gains at creation is counted as the window has it.
    AdjustWindowRectEx(&want, static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)), FALSE, c.exStyle);
    EXPECT_EQ(want.right - want.left, 200);
    EXPECT_EQ(want.bottom - want.top, 150);
    DestroyWindow(hwnd);
  }
}

TEST_F(WinTest, ChildWindowsAreAtTheirParentsClientOrigin) {
  Register();
  HWND parent = Make(WS_OVERLAPPED, 40, 30, 300, 200);
  // For a child, the menu argument carries its control identifier, which GWL_ID returns.
  HWND child = CreateWindow("TestClass", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 20, 50, 40, parent,
                            reinterpret_cast<HMENU>(std::uintptr_t{1003}), nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_EQ(GetWindowLong(child, GWL_ID), 1003);
  RECT r;
  GetWindowRect(child, &r);
  // Parent origin (40,30), plus the overlapped frame insets 3 and 21, plus (10,20) gives a left of
  // 73 and a top of 71. The 50x40 size then gives 103 and 111.
  EXPECT_TRUE(Same(r, RECT{40 + 3 + 10, 30 + 21 + 20, 40 + 3 + 60, 30 + 21 + 60}));
  POINT p{0, 0};
  // The child's one-pixel border puts its client origin at (11,21) in the parent's client
  // coordinates.
  MapWindowPoints(child, parent, &p, 1);
  EXPECT_EQ(p.x, 11);
  EXPECT_EQ(p.y, 21);
  // The child shows only with its parent.
  EXPECT_FALSE(IsWindowVisible(child));
  ShowWindow(parent, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(child));
  // The parent's WM_DESTROY comes first, the parent's WM_NCDESTROY last.
  g_seen.clear();
  // Destruction nests: the child's destroy messages fall between the parent's WM_DESTROY and its
  // WM_NCDESTROY.
  DestroyWindow(parent);
  std::vector<std::pair<HWND, UINT>> order;
  for (const Seen& s : g_seen) {
    if (s.message == WM_DESTROY || s.message == WM_NCDESTROY) order.push_back({s.hwnd, s.message});
  }
  EXPECT_EQ(order,
            (std::vector<std::pair<HWND, UINT>>{
                {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(WinTest, SetWindowPosSendsMoveAndSizeForWhatChanged) {
  // These class styles make a size change invalidate the client area, which is why the resize
  // below leaves an update region.
  Register(CS_HREDRAW | CS_VREDRAW);
  HWND hwnd = Shown(WS_OVERLAPPED);
  ValidateRect(hwnd, nullptr);
  MoveWindow(hwnd, 0, 0, 640, 480, TRUE);  // already at 0,0: size only
  EXPECT_EQ(Messages(hwnd), std::vector<UINT>{WM_SIZE});
  // WM_SIZE carries the client size: 640 minus the 3+3 frame is 634, and 480 minus the 21+3
  // caption and frame is 456.
  EXPECT_EQ(GET_X_LPARAM(Last(WM_SIZE)->lParam), 640 - 6);
  EXPECT_EQ(GET_Y_LPARAM(Last(WM_SIZE)->lParam), 480 - 24);
  EXPECT_TRUE(GetUpdateRect(hwnd, nullptr, FALSE));
  ValidateRect(hwnd, nullptr);
  g_seen.clear();
  // SWP_NOSIZE keeps the size, so only WM_MOVE is expected. SWP_NOZORDER and SWP_NOACTIVATE ask
  // for no z-order or activation change.
  SetWindowPos(hwnd, nullptr, -20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Messages(hwnd), std::vector<UINT>{WM_MOVE});
  // WM_MOVE reports the client origin, -20+3 = -17. It is read with GET_X_LPARAM so that the
  // negative value comes back signed from its 16 bits.
  EXPECT_EQ(GET_X_LPARAM(Last(WM_MOVE)->lParam), -20 + 3);  // client origin, signed
  EXPECT_EQ(GET_Y_LPARAM(Last(WM_MOVE)->lParam), 30 + 21);
  EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));  // a move alone repaints nothing
}

TEST_F(WinTest, MinimisedWindowsHaveNoClientAreaUntilRestored) {
  Register();
  // The handler returns without painting, so nothing clears the update region.
  g_handlers[WM_PAINT] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
  // Made minimised, shown with the normal show command: restored, painted every pass.
  HWND hwnd = Make(WS_MINIMIZE | WS_CAPTION, 0, 0, 640, 496);
  EXPECT_TRUE(IsIconic(hwnd));
  RECT c;
  GetClientRect(hwnd, &c);
  EXPECT_TRUE(IsRectEmpty(&c));
  ShowWindow(hwnd, SW_SHOWNORMAL);
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_EQ(Last(WM_SIZE)->wParam, SIZE_RESTORED);
  GetClientRect(hwnd, &c);
  // A 640x496 window with a caption and a 3-pixel frame restores to a client area of 640-6 = 634
  // by 496-24 = 472.
  EXPECT_EQ(c.right, 634);
  EXPECT_EQ(c.bottom, 472);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);

  // Minimising the only window makes the program inactive; restoring activates it again.
  g_seen.clear();
  ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_EQ(Last(WM_SIZE)->wParam, SIZE_MINIMIZED);
  EXPECT_EQ(Last(WM_ACTIVATEAPP)->wParam, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  // The minimised window's client area is empty, so no paint is pending once the earlier WM_PAINT
  // was removed.
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_EQ(Last(WM_ACTIVATEAPP)->wParam, static_cast<WPARAM>(TRUE));
  EXPECT_EQ(GetActiveWindow(), hwnd);
}

TEST_F(WinTest, MaximiseUsesTheDesktopAndMinMaxInfo) {
  Register();
  hako::desktop::SetSize(800, 600);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  HWND hwnd = Make(WS_OVERLAPPEDWINDOW, 10, 10, 200, 100);
  ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  RECT r;
  GetWindowRect(hwnd, &r);
  // On the 800x600 desktop, maximising puts the 4-pixel frame of WS_OVERLAPPEDWINDOW just outside
  // the screen on every side. Restoring then brings back the rectangle the window had before.
  EXPECT_TRUE(Same(r, RECT{-4, -4, 804, 604}));
  EXPECT_EQ(Last(WM_SIZE)->wParam, SIZE_MAXIMIZED);
  ShowWindow(hwnd, SW_RESTORE);
  GetWindowRect(hwnd, &r);
  EXPECT_TRUE(Same(r, RECT{10, 10, 210, 110}));
  // A handler that sets the maximised size and position is obeyed (screen-sized at 0,0).
  g_handlers[WM_GETMINMAXINFO] = [](HWND, WPARAM, LPARAM l) -> LRESULT {
    auto* mm = reinterpret_cast<MINMAXINFO*>(l);
    mm->ptMaxPosition = {0, 0};
    mm->ptMaxSize = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return 0;
  };
  ShowWindow(hwnd, SW_MAXIMIZE);
  GetWindowRect(hwnd, &r);
  EXPECT_TRUE(Same(r, RECT{0, 0, 800, 600}));
  RECT desk;
  GetWindowRect(GetDesktopWindow(), &desk);
  EXPECT_TRUE(Same(desk, RECT{0, 0, 800, 600}));
}

LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // GWL_USERDATA must already hold the previous procedure before any message arrives here. WM_USER
  // gets 1000 added to the previous procedure's answer. On WM_NCDESTROY the previous procedure is
  // put back before the message is passed on.
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLong(hwnd, GWL_USERDATA));
  if (message == WM_USER) return 1000 + CallWindowProc(previous, hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) SetWindowLong(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  return CallWindowProc(previous, hwnd, message, wParam, lParam);
}

TEST_F(WinTest, SubclassingPassesThroughToThePreviousProcedure) {
  Register();
  g_handlers[WM_USER] = [](HWND, WPARAM w, LPARAM) -> LRESULT { return static_cast<LRESULT>(w); };
  HWND hwnd = Make();
  LONG_PTR old = SetWindowLong(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
  EXPECT_EQ(old, reinterpret_cast<LONG_PTR>(RecordingProc));
  // SubclassProc reads this value for every message, including the two destroy messages checked
  // below.
  SetWindowLong(hwnd, GWL_USERDATA, old);  // a full pointer survives
  EXPECT_EQ(GetWindowLong(hwnd, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(SubclassProc));
  // The recording handler answers wParam, 5, and SubclassProc adds 1000.
  EXPECT_EQ(SendMessage(hwnd, WM_USER, 5, 0), 1005);
  EXPECT_EQ(Messages(hwnd).back(), WM_USER);  // the original procedure saw it
  g_seen.clear();
  DestroyWindow(hwnd);
  EXPECT_EQ(Messages(hwnd), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WinTest, WindowLongsAndExtraBytes) {
  Register(0, 8);
  HWND hwnd = Make();
  int object = 0;
  // SetWindowLong returns the previous value, and extra bytes start at zero.
  EXPECT_EQ(SetWindowLong(hwnd, 0, reinterpret_cast<LONG_PTR>(&object)), 0);
  EXPECT_EQ(GetWindowLong(hwnd, 0), reinterpret_cast<LONG_PTR>(&object));
  EXPECT_EQ(SetWindowLong(hwnd, 4, 77), 0);
  EXPECT_EQ(GetWindowLong(hwnd, 4), 77);
  SetLastError(0);
  EXPECT_EQ(SetWindowLong(hwnd, 5, 1), 0);  // 4 bytes from 5 go past the 8 extra bytes
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  // An undefined negative index and a handle that names no window both read as 0.
  EXPECT_EQ(GetWindowLong(hwnd, -100), 0);
  EXPECT_EQ(GetWindowLong(reinterpret_cast<HWND>(0x999), GWL_STYLE), 0);
  // Make with no arguments gives a window whose style is exactly WS_POPUP.
  EXPECT_EQ(GetWindowLong(hwnd, GWL_STYLE), static_cast<LONG_PTR>(WS_POPUP));
}

TEST_F(WinTest, TextClassesAndFindWindow) {
  Register(0, 0, "OurDemoClass");
  HWND hwnd = CreateWindow("OurDemoClass", "Vantor star", WS_SYSMENU, 0, 0, 640, 480, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  // FindWindow matches class names without case, and a null argument matches anything.
  EXPECT_EQ(FindWindow("ourdemoclass", nullptr), hwnd);  // hidden windows are found too
  EXPECT_EQ(FindWindow(nullptr, "Vantor star"), hwnd);
  EXPECT_EQ(FindWindow("OurDemoClass", "Other"), nullptr);
  EXPECT_EQ(FindWindow("Progman", nullptr), nullptr);

  const char* title = "\x83\x94\x83\x40\x83\x93\x83\x67\x83\x8B";  // Shift-JIS, five characters
  ASSERT_TRUE(SetWindowText(hwnd, title));
  // The length counts bytes: five two-byte characters make 10.
  EXPECT_EQ(GetWindowTextLength(hwnd), 10);
  char buffer[32];
  EXPECT_EQ(GetWindowText(hwnd, buffer, sizeof buffer), 10);
  EXPECT_STREQ(buffer, title);
  // A short buffer never ends on half a character.
  EXPECT_EQ(GetWindowText(hwnd, buffer, 6), 4);
  EXPECT_EQ(std::strlen(buffer), 4u);
  EXPECT_EQ(GetClassName(hwnd, buffer, sizeof buffer), 12);
  EXPECT_STREQ(buffer, "OurDemoClass");
  // UnregisterClass fails while a window of the class exists and succeeds once that window is
  // destroyed.
  EXPECT_FALSE(UnregisterClass("OurDemoClass", nullptr));  // still has a window
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClass("OurDemoClass", nullptr));
}

TEST_F(WinTest, MainWindowIsTheLastShownVisibleTopLevelWindow) {
  Register();
  EXPECT_EQ(hako::desktop::MainWindow(), nullptr);
  HWND splash = Make();
  HWND main = Make();
  ShowWindow(splash, SW_SHOW);
  EXPECT_EQ(hako::desktop::MainWindow(), splash);
  ShowWindow(main, SW_SHOW);
  EXPECT_EQ(hako::desktop::MainWindow(), main);
  ShowWindow(main, SW_HIDE);
  // Hiding main falls back to the previously shown splash. Once splash is destroyed, no visible
  // top-level window is left, so the answer is null until main is shown again.
  EXPECT_EQ(hako::desktop::MainWindow(), splash);
  DestroyWindow(splash);
  EXPECT_EQ(hako::desktop::MainWindow(), nullptr);
  ShowWindow(main, SW_SHOW);
  EXPECT_EQ(hako::desktop::MainWindow(), main);
}

TEST_F(WinTest, DefaultSystemCommands) {
  Register();
  HWND hwnd = Shown(WS_OVERLAPPED | WS_SYSMENU);
  // Default handling of SC_KEYMENU enters and leaves a menu loop.
  SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
  EXPECT_EQ(Messages(hwnd), (std::vector<UINT>{WM_SYSCOMMAND, WM_ENTERMENULOOP, WM_EXITMENULOOP}));
  g_seen.clear();
  // Default handling of SC_CLOSE sends WM_CLOSE, and its default handling destroys the window.
  SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE | 3, 0);  // the low bits are the system's own
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(Messages(hwnd, {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}),
            (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WinTest, CursorCounterAndHandles) {
  // ShowCursor returns the counter after the change, starting from 0: two hides give -1 and -2,
  // and two shows bring it back to 0.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_EQ(ShowCursor(TRUE), 0);
  // The same standard cursor loaded twice gives the same handle, and a different standard cursor
  // gives a different one.
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  EXPECT_NE(arrow, nullptr);
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
  EXPECT_NE(LoadCursor(nullptr, IDC_WAIT), arrow);
  EXPECT_NE(LoadIcon(nullptr, IDI_APPLICATION), nullptr);
  // SetCursor returns the cursor it replaces; none was set before, so the first call returns null.
  EXPECT_EQ(SetCursor(arrow), nullptr);
  EXPECT_EQ(SetCursor(nullptr), arrow);
}

// With a real window the screen is the user's display; headless it stays 640x480.
TEST_F(WinTest, WithADisplayTheScreenIsAsLargeAsTheDisplay) {
  // These are read before anything is switched, so they are the headless sizes.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  // Clearing the backend and resetting both env and desktop state lets GetSystemMetrics read the
  // real display afresh.
  unsetenv("HAKO_BACKEND");
  hako::env::ResetForTests();
  hako::desktop::ResetForTests();
  SDL_DisplayMode mode;
  bool known = false;
  // The display query runs on the SDL thread. The video subsystem is opened only for the query and
  // closed again when the query succeeded.
  hako::sdlthread::Call([&] {
    known = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0;
    if (known) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  });
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  // Headless is restored and the state reset before either skip, so later tests again see a
  // 640x480 screen.
  setenv("HAKO_BACKEND", "headless", 1);
  hako::env::ResetForTests();
  hako::desktop::ResetForTests();
  if (!known) GTEST_SKIP() << "no display";
  EXPECT_EQ(width, mode.w);
  EXPECT_EQ(height, mode.h);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
}

}  // namespace
}  // namespace wintest
