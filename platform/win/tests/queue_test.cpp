// Message queue: retrieval order, synthesised paint and timer messages, painting, quitting and
// GetMessage's headless waits.
#include "platform/win/tests/win_fixture.h"

namespace wintest {
namespace {

using namespace win;

// The timer (id 7, every 10 ms) is already due because the clock is advanced 20 ms before any
// retrieval. The key event, the posted message and the quit are all pending before the first
// PeekMessage, so the test sees how they are ranked, not when they arrived.
TEST_F(WinTest, RetrievalOrderIsPostedInputQuitPaintTimer) {
  Register();
  HWND hwnd = Shown();
  SetTimer(hwnd, 7, 10, nullptr);
  hako::clock::Advance(20);
  Script("0 key down A\n");
  PostMessage(hwnd, WM_USER + 1, 0, 0);
  PostQuitMessage(3);

  std::vector<UINT> order;
  MSG msg;
  // Takes at most six messages. The loop ends early once PeekMessage finds nothing.
  for (int i = 0; i < 6 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    order.push_back(msg.message);
    // Validating the paint empties the update region, so WM_PAINT shows up once and cannot crowd
    // out the timer behind it.
    if (msg.message == WM_PAINT) ValidateRect(hwnd, nullptr);
  }
  // The key event is applied at the first pass, after the posted message was queued: posted
  // messages still come first, then input, then the quit, then paint, then the timer.
  ASSERT_GE(order.size(), 5u);
  EXPECT_EQ(order[0], WM_USER + 1);
  EXPECT_EQ(order[1], WM_KEYDOWN);
  EXPECT_EQ(order[2], WM_QUIT);
  EXPECT_EQ(order[3], WM_PAINT);
  EXPECT_EQ(order[4], WM_TIMER);
}

TEST_F(WinTest, PaintThatIsNeverValidatedIsFoundOnEveryPass) {
  Register();
  // Returning 0 without calling BeginPaint leaves the update region invalid, so the paint is
  // synthesised again on every look.
  g_handlers[WM_PAINT] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };  // as the games do
  HWND hwnd = Shown();
  int paints = 0;
  for (int pass = 0; pass < 200; ++pass) {
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << "pass " << pass;
    // Posted after the peek of pass 50, so pass 51 returns WM_USER ahead of the pending paint.
    // That is the one pass out of 200 that is not a paint, giving 199.
    if (pass == 50) PostMessage(hwnd, WM_USER, 0, 0);
    if (msg.message == WM_PAINT) ++paints;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(paints, 199);
  // With paints filtered out, only the posted message reached the procedure. No WM_ERASEBKGND
  // appears because BeginPaint was never called.
  EXPECT_EQ(Messages(hwnd, {WM_PAINT}), std::vector<UINT>{WM_USER});
  // Once validated, the queue runs dry.
  ValidateRect(hwnd, nullptr);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WinTest, DefaultPaintValidatesAndHiddenWindowsAreNotPainted) {
  Register();
  // Make creates the window without showing it.
  HWND hwnd = Make();  // hidden: its update region waits
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  ShowWindow(hwnd, SW_SHOW);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  EXPECT_EQ(msg.hwnd, hwnd);
  // The default handling validates the window, so the next look finds nothing and the update
  // region is empty.
  DispatchMessage(&msg);  // DefWindowProc: BeginPaint/EndPaint
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
}

// a is shown but validated, so it contributes no paint. b is hidden. The third message is posted
// with no window.
TEST_F(WinTest, PeekWithoutRemoveKeepsMessagesAndFiltersApply) {
  Register();
  HWND a = Shown();
  HWND b = Make();
  ValidateRect(a, nullptr);
  PostMessage(a, WM_USER + 1, 0, 0);
  PostMessage(b, WM_USER + 2, 0, 0);
  PostMessage(nullptr, WM_USER + 3, 0, 0);
  MSG msg;
  // PM_NOREMOVE leaves WM_USER + 1 queued; it is taken later by the range filter.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1);
  // Filtering on b skips a's earlier message and returns b's.
  ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2);
  // A handle of -1 selects only messages posted with no window, and msg.hwnd comes back null.
  ASSERT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 3);
  EXPECT_EQ(msg.hwnd, nullptr);
  // Only WM_USER + 1 is left, which falls outside WM_USER + 2 to WM_USER + 5, so nothing matches.
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER + 2, WM_USER + 5, PM_REMOVE));
  // The range bounds are inclusive: WM_USER + 1 is the upper bound and is found.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER, WM_USER + 1, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1);
}

TEST_F(WinTest, BeginPaintReportsTheUpdateRectangleAndErases) {
  Register();
  HWND hwnd = Shown();
  RECT r;
  // Showing exposes the whole client area, with an erase.
  ASSERT_TRUE(GetUpdateRect(hwnd, &r, FALSE));
  // A 320x240 WS_POPUP window has a client area of the whole window, and all of it is exposed.
  EXPECT_EQ(r.right, 320);
  EXPECT_EQ(r.bottom, 240);
  ValidateRect(hwnd, nullptr);
  EXPECT_FALSE(GetUpdateRect(hwnd, &r, FALSE));

  RECT a{10, 10, 20, 20}, b{100, 50, 110, 60};
  InvalidateRect(hwnd, &a, FALSE);
  InvalidateRect(hwnd, &b, FALSE);
  RECT outside{400, 400, 500, 500};
  // The rectangle lies wholly outside the 320x240 client area. Its erase request is dropped
  // together with it.
  InvalidateRect(hwnd, &outside, TRUE);  // clipped away entirely: no erase either
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  EXPECT_EQ(ps.rcPaint.left, 10);
  EXPECT_EQ(ps.rcPaint.top, 10);
  // rcPaint is the bounding box of the two rectangles: left and top from a (10, 10), right and
  // bottom from b (110, 60).
  EXPECT_EQ(ps.rcPaint.right, 110);
  EXPECT_EQ(ps.rcPaint.bottom, 60);
  // Neither rectangle that survived clipping asked for an erase.
  EXPECT_FALSE(ps.fErase);
  EXPECT_EQ(Last(WM_ERASEBKGND), nullptr);
  EndPaint(hwnd, &ps);
  EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));

  // With an erase pending, BeginPaint sends WM_ERASEBKGND; no class brush means it was not done.
  InvalidateRect(hwnd, nullptr, TRUE);
  // InvalidateRect with TRUE marks the erase. The recording procedure's default handling leaves
  // fErase set, because no class brush is registered.
  BeginPaint(hwnd, &ps);
  EXPECT_NE(Last(WM_ERASEBKGND), nullptr);
  EXPECT_TRUE(ps.fErase);
  EndPaint(hwnd, &ps);
}

// Validating removes only a band that spans the invalid rectangle's full width or height. Anything
// else leaves the rectangle as it was, for example a 20x20 hole inside 100x100.
TEST_F(WinTest, ValidateRectRemovesCoveredBandsOnly) {
  Register();
  HWND hwnd = Shown();
  ValidateRect(hwnd, nullptr);
  struct Case {
    RECT invalid, validate, left;
  } cases[] = {
      {{0, 0, 100, 100}, {0, 0, 100, 40}, {0, 40, 100, 100}},    // top band
      {{0, 0, 100, 100}, {0, 70, 200, 300}, {0, 0, 100, 70}},    // bottom band, larger
      {{0, 0, 100, 100}, {-5, -5, 30, 100}, {30, 0, 100, 100}},  // left band
      {{0, 0, 100, 100}, {20, 20, 40, 40}, {0, 0, 100, 100}},    // a hole: stays invalid
      {{0, 0, 100, 100}, {0, 0, 100, 100}, {0, 0, 0, 0}},        // all of it
  };
  for (const Case& c : cases) {
    // Each case starts from an empty region, because the previous one was validated whole.
    InvalidateRect(hwnd, &c.invalid, FALSE);
    ValidateRect(hwnd, &c.validate);
    RECT r;
    GetUpdateRect(hwnd, &r, FALSE);
    EXPECT_TRUE(EqualRect(&r, &c.left)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    // Clears what is left so the next case is independent.
    ValidateRect(hwnd, nullptr);
  }
}

TEST_F(WinTest, UpdateWindowPaintsAtOnceOnlyWhenInvalid) {
  Register();
  HWND hwnd = Shown();
  UpdateWindow(hwnd);
  // UpdateWindow sends WM_PAINT straight to the procedure. The default BeginPaint then sends
  // WM_ERASEBKGND because showing asked for an erase, so the erase comes second.
  EXPECT_EQ(Messages(hwnd), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  g_seen.clear();
  UpdateWindow(hwnd);  // validated by the default handling
  EXPECT_TRUE(g_seen.empty());
}

TEST_F(WinTest, TimersFireOnTheClockAndStopWhenKilled) {
  Register();
  HWND hwnd = Shown();
  ValidateRect(hwnd, nullptr);
  // A static is used so the capture-free lambda passed as the timer procedure can reach the
  // counter.
  static int procCalls = 0;
  procCalls = 0;
  SetTimer(hwnd, 5, 100, nullptr);
  // With no window, SetTimer makes a thread timer and returns its id, which is nonzero.
  std::uintptr_t thread = SetTimer(nullptr, 0, 50, [](HWND, UINT, std::uintptr_t, DWORD) { ++procCalls; });
  ASSERT_NE(thread, 0u);

  MSG msg;
  std::vector<std::pair<std::uintptr_t, std::uint32_t>> fired;
  // The due times are 50 (thread), 100 (thread and window, order not checked), and 150 (thread).
  // The window timer's next firing at 200 comes after the fourth message.
  while (fired.size() < 4) {
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    ASSERT_EQ(msg.message, WM_TIMER);
    fired.push_back({msg.wParam, msg.time});
    DispatchMessage(&msg);
  }
  // GetMessage moved the virtual clock straight to each due time.
  EXPECT_EQ(fired[0], (std::pair<std::uintptr_t, std::uint32_t>{thread, 50}));
  EXPECT_EQ(fired[1].second, 100u);
  EXPECT_EQ(fired[2].second, 100u);
  EXPECT_EQ(fired[3], (std::pair<std::uintptr_t, std::uint32_t>{thread, 150}));
  // Dispatching calls the timer procedure for each of the three thread-timer messages. The window
  // timer has no procedure, so its message goes to the window.
  EXPECT_EQ(procCalls, 3);
  EXPECT_TRUE(KillTimer(hwnd, 5));
  // The timer is already gone, so the second kill fails.
  EXPECT_FALSE(KillTimer(hwnd, 5));
  EXPECT_TRUE(KillTimer(nullptr, thread));
  // After a long advance, no killed timer can fire.
  hako::clock::Advance(1000);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WinTest, QuitMessageCarriesTheCodeAndEndsGetMessage) {
  Register();
  g_handlers[WM_DESTROY] = [](HWND, WPARAM, LPARAM) -> LRESULT {
    PostQuitMessage(7);
    return 0;
  };
  HWND hwnd = Shown();
  ValidateRect(hwnd, nullptr);
  // Nothing else is pending, since the paint was validated, so the close is the first message
  // taken.
  PostMessage(hwnd, WM_CLOSE, 0, 0);
  MSG msg;
  // GetMessage returns 1 for any message other than WM_QUIT.
  ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, WM_CLOSE);
  DispatchMessage(&msg);  // default: DestroyWindow
  EXPECT_FALSE(IsWindow(hwnd));
  // Destroying an active window also brings activation and focus messages; these are left out
  // here.
  EXPECT_EQ(Messages(hwnd, {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}),
            (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  // WM_QUIT makes GetMessage return 0, and the exit code from PostQuitMessage arrives in wParam.
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WinTest, FrameLimitClosesTheMainWindow) {
  // The frame limit is read through the environment module, which is reset so it rereads
  // HAKO_FRAMES.
  setenv("HAKO_FRAMES", "2", 1);
  hako::env::ResetForTests();
  Register();
  g_handlers[WM_DESTROY] = [](HWND, WPARAM, LPARAM) -> LRESULT {
    PostQuitMessage(0);
    return 0;
  };
  // An unvalidated paint is found on every pass, so each pass presents a frame until the limit
  // closes the window.
  g_handlers[WM_PAINT] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
  HWND hwnd = Shown();
  int frames = 0;
  MSG msg;
  // At most 10 passes, so a limit that never acts fails the test instead of looping.
  for (int pass = 0; pass < 10; ++pass) {
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // Breaks before dispatching, so msg still holds WM_QUIT for the check below.
    if (msg.message == WM_QUIT) break;
    if (msg.message == WM_PAINT) {
      Present();
      ++frames;
    }
    DispatchMessage(&msg);
  }
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(frames, 2);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(hako::desktop::QuitRequested());
}

TEST_F(WinTest, GetMessageEndsARefusedQuitInsteadOfWaitingForever) {
  Register();
  // The handler refuses the close: it returns 0 instead of destroying the window.
  g_handlers[WM_CLOSE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };  // keeps the window
  HWND hwnd = Shown();
  ValidateRect(hwnd, nullptr);
  // The scripted quit at frame 0 arrives as WM_CLOSE to the main window.
  Script("0 quit\n");
  MSG msg;
  ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, WM_CLOSE);
  DispatchMessage(&msg);
  EXPECT_TRUE(IsWindow(hwnd));
  // The window outlived the close, and the queue is otherwise empty. GetMessage returns 0 with
  // WM_QUIT instead of waiting.
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(WinTest, GetMessageWithNothingToWaitForEndsTheRun) {
  Register();
  HWND hwnd = Shown();
  ValidateRect(hwnd, nullptr);
  MSG msg;
  // Nothing can ever arrive: after a long virtual wait the main window is closed.
  ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, WM_CLOSE);
  // The virtual clock has moved on at least ten minutes (10 × 60 × 1000 ms) before the close.
  EXPECT_GE(hako::clock::Peek(), 10u * 60 * 1000);
  DispatchMessage(&msg);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
}

TEST_F(WinTest, GetMessageRunsClockTasksWhileWaiting) {
  Register();
  // Statics let the capture-free periodic task reach them.
  static HWND target;
  target = Shown();
  ValidateRect(target, nullptr);
  static int ticks = 0;
  ticks = 0;
  // The task runs every 12 ms and posts on its third tick, at 36 ms. GetMessage advances the clock
  // tick by tick while waiting.
  hako::clock::AddPeriodic(12, [] {
    if (++ticks == 3) PostMessage(target, WM_USER + 9, 0, 0);
  });
  MSG msg;
  ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, WM_USER + 9);
  EXPECT_EQ(msg.time, 36u);
  // A handle that names no window makes GetMessage return -1.
  EXPECT_EQ(GetMessage(&msg, reinterpret_cast<HWND>(0x1234), 0, 0), -1);
}

TEST_F(WinTest, PeekMessageKeepsTheClockOfBusyWaitLoops) {
  Register();
  // With this handler the paint is never validated; it only matters once the window is invalidated
  // again below.
  g_handlers[WM_PAINT] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };  // never validated
  HWND hwnd = Shown();
  ValidateRect(hwnd, nullptr);
  MSG msg;
  // An empty queue alone takes 1 ms a look, so a loop waiting for a message moves on.
  DWORD before = hako::clock::Peek();
  // Ten empty looks advance the clock by exactly 10 ms.
  for (int i = 0; i < 10; ++i) ASSERT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(hako::clock::Peek() - before, 10u);
  // A game loop: with no message waiting, one frame paced by a 25 ms busy-wait.
  std::vector<DWORD> gaps;
  DWORD previous = 0;
  for (int frames = 0; frames < 6;) {
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) continue;
    const DWORD last = mm::timeGetTime();
    // The first frame only records its start time. The next five frames each add a gap.
    if (frames++ > 0) gaps.push_back(last - previous);
    previous = last;
    // The loop can end only because reading the time moves the virtual clock, as the exact 25 ms
    // gaps show.
    while (mm::timeGetTime() - last < 25) {
    }
  }
  EXPECT_EQ(gaps, std::vector<DWORD>(5, 25));
  // A busy-wait that pumps a WM_PAINT that is never validated still ends, on time.
  InvalidateRect(hwnd, nullptr, FALSE);
  const DWORD last = mm::timeGetTime();
  int passes = 0;
  // The 1000-pass cap stops the test from hanging if the clock failed to move.
  while (mm::timeGetTime() - last < 25 && passes < 1000) {
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    DispatchMessage(&msg);
    ++passes;
  }
  // Exactly 25 ms elapse, even though each peek returned a message.
  EXPECT_EQ(hako::clock::Peek() - last, 25u);
}

TEST_F(WinTest, SendMessageCallsAtOncePostMessageRefusesDeadWindows) {
  Register();
  g_handlers[WM_USER] = [](HWND, WPARAM w, LPARAM l) -> LRESULT { return static_cast<LRESULT>(w + l); };
  HWND hwnd = Make();
  // The handler returns wParam + lParam: 40 + 2 = 42, delivered synchronously.
  EXPECT_EQ(SendMessage(hwnd, WM_USER, 40, 2), 42);
  EXPECT_EQ(Messages(hwnd).back(), WM_USER);
  PostMessage(hwnd, WM_USER + 1, 0, 0);
  DestroyWindow(hwnd);
  // The handle is dead, so SendMessage returns 0 without calling the procedure.
  EXPECT_EQ(SendMessage(hwnd, WM_USER, 1, 1), 0);
  EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));  // the queued one went with the window
}

}  // namespace
}  // namespace wintest
