// The SDL thread of a program whose window shows a picture and gets no input (needs an X display,
// e.g. under xvfb-run; skipped without one): it sleeps, and still passes on a key, runs work handed
// to it and shows a new picture at once. A program waiting at a dialog or a message box over its
// window sleeps on both threads.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/env.h"
#include "platform/core/frames.h"
#include "platform/core/sdl_thread.h"
#include "platform/gdi/display.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog_testing.h"
#include "platform/win/internal.h"
#include "platform/win/keys.h"
#include "platform/win/sdl_host.h"
#include "platform/win/tests/dialog_fixtures.h"
#include "platform/win/tests/win_fixture.h"

// Last: the X11 headers define macros that clash with the ones above.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace wintest {
namespace {

using Clock = std::chrono::steady_clock;

// Times the thread went to sleep and woke, as the kernel counts them.
long ContextSwitches(long tid) {
  std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
  long total = 0;
  std::string line;
  while (std::getline(status, line)) {
    for (const char* name : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"})
      if (line.rfind(name, 0) == 0) total += std::stol(line.substr(std::string(name).size()));
  }
  return total;
}

// One message-loop pass, which takes the SDL window's events.
void PumpMessages() {
  win::MSG msg;
  while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessage(&msg);
}

// Pumps messages until `done`; how long it took, or -1 after `seconds`.
double MillisecondsUntil(const std::function<bool()>& done, double seconds = 5) {
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
    PumpMessages();
    if (done()) return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return -1;
}

// The shortest of three times `act` took to have its effect, each from a thread that had just gone
// back to sleep (it sleeps its longest from there).
double Fastest(const std::function<double()>& act) {
  double best = -1;
  for (int i = 0; i < 3; ++i) {
    hako::sdlthread::Call([] {});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double took = act();
    if (took >= 0 && (best < 0 || took < best)) best = took;
  }
  return best;
}

// A key pressed and released on the X server, as the user's, through its test extension; false
// without it.
bool FakeKey(Display* display, KeySym key, bool down) {
  using FakeKeyEvent = int (*)(Display*, unsigned, Bool, unsigned long);
  static void* library = dlopen("libXtst.so.6", RTLD_NOW);
  auto fake = library ? reinterpret_cast<FakeKeyEvent>(dlsym(library, "XTestFakeKeyEvent")) : nullptr;
  if (!fake) return false;
  fake(display, XKeysymToKeycode(display, key), down ? True : False, CurrentTime);
  XSync(display, False);
  return true;
}

// Real window of the tests: the SDL backend, windowed, put back to headless at the end.
struct SdlRun {
  Display* display = XOpenDisplay(nullptr);
  SdlRun() {
    ::setenv("HAKO_BACKEND", "sdl", 1);
    ::setenv("HAKO_WINDOWED", "1", 1);
    hako::env::ResetForTests();
  }
  ~SdlRun() {
    hako::dialogs::UseToolkitForTests(false);
    hako::display::UseSdlForTests(false);
    hako::display::ResetForTests();
    ::unsetenv("HAKO_WINDOWED");
    ::setenv("HAKO_BACKEND", "headless", 1);
    hako::env::ResetForTests();
    if (display) XCloseDisplay(display);
  }
  // The SDL video on X11, and the dialog toolkit when asked; false without an X server.
  bool Open(bool toolkit) {
    const char* driver = hako::display::UseSdlForTests(true) ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver && std::string(driver) == "x11" && display &&
           (!toolkit || hako::dialogs::UseToolkitForTests(true));
  }
};

long ThreadId() { return static_cast<long>(::syscall(SYS_gettid)); }

// Context switches of the calling thread and of the SDL thread over the second after `settle`
// seconds, counted on a thread of their own while the caller runs `wait` (which the counter ends
// with `end` once it has counted).
struct Wakes {
  long loop = 0, sdl = 0;
};
Wakes WakesWhile(const std::function<void()>& wait, const std::function<void()>& end, double settle = 0.4) {
  long sdlTid = 0;
  hako::sdlthread::Call([&] { sdlTid = ThreadId(); });
  const long loopTid = ThreadId();
  Wakes wakes;
  std::thread counter([&] {
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    const long loop = ContextSwitches(loopTid), sdl = ContextSwitches(sdlTid);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    wakes = {ContextSwitches(loopTid) - loop, ContextSwitches(sdlTid) - sdl};
    end();
  });
  wait();
  counter.join();
  return wakes;
}

// The toolkit's windows closed once the test asks (looked at a few times a second on the loop's
// thread).
std::atomic<bool> g_closeBoxes{false};
void CloseBoxesWhenAsked(void*) {
  if (!g_closeBoxes) return Fl::repeat_timeout(0.2, CloseBoxesWhenAsked);
  for (int i = 0; i < 10 && Fl::first_window(); ++i) Fl::first_window()->hide();
}

win::INT_PTR StayingProc(win::HWND, win::UINT message, win::WPARAM, win::LPARAM) {
  return message == win::WM_INITDIALOG;
}

// A program waiting at its dialog over its main window (a modeless child dialog and a GetMessage
// loop), and at a message box: neither it nor the SDL thread wakes more than a few times a second
// (the loop passed every few milliseconds, asking the SDL thread for its window's place on each pass:
// some 1300 and 640 wakes a second). A message another thread posts still ends the wait.
TEST_F(WinTest, AProgramWaitingAtADialogOrAMessageBoxSleepsOnBothThreads) {
  SdlRun run;
  if (!run.Open(true)) GTEST_SKIP() << "needs an X server";
  hako::dialogs::AddTemplate(win::MAKEINTRESOURCE(410), Progress410());
  Register();
  win::HWND main = Make(win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 0, 0, 640, 480);
  std::vector<unsigned char> pixels(64 * 48, 7);
  hako::display::Present({pixels.data(), 64, 48, 64, hako::display::Palette()}, false);
  win::HWND dialog = win::CreateDialog(nullptr, win::MAKEINTRESOURCE(410), main, StayingProc);
  ASSERT_NE(dialog, nullptr);

  Clock::time_point posted{}, ended{};
  const Wakes atDialog = WakesWhile(
      [&] {
        win::MSG msg;
        while (win::GetMessage(&msg, nullptr, 0, 0) > 0) {
          if (!win::IsDialogMessage(dialog, &msg)) {
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
          }
        }
        ended = Clock::now();
      },
      [&] {
        posted = Clock::now();
        win::PostThreadMessage(0, win::WM_QUIT, 0, 0);
      });
  EXPECT_LE(atDialog.loop, 60);
  EXPECT_LE(atDialog.sdl, 20);
  EXPECT_LT((std::chrono::duration<double, std::milli>(ended - posted).count()), 90);
  win::DestroyWindow(dialog);

  hako::winimpl::InstallMessageBoxToolkit();
  g_closeBoxes = false;
  Fl::add_timeout(0.2, CloseBoxesWhenAsked);
  const Wakes atBox =
      WakesWhile([&] { win::MessageBox(main, "idle", "box", win::MB_OK); }, [] { g_closeBoxes = true; });
  Fl::remove_timeout(CloseBoxesWhenAsked);
  EXPECT_LE(atBox.loop, 60);
  EXPECT_LE(atBox.sdl, 20);
}

TEST_F(WinTest, AnIdleWindowsSdlThreadSleepsYetPassesOnKeysWorkAndPicturesAtOnce) {
  SdlRun run;
  if (!run.Open(false)) GTEST_SKIP() << "needs an X server";
  Display* display = run.display;

  std::vector<unsigned char> pixels(64 * 48, 7);
  const hako::frames::Picture picture{pixels.data(), 64, 48, 64, hako::display::Palette()};
  hako::display::Present(picture, false);
  hako::desktop::HostPlace place;
  ASSERT_TRUE(hako::desktop::HostWindowPlace(&place));
  ASSERT_NE(place.x11Window, 0u);
  // The window shown and given the keyboard focus.
  EXPECT_GE(MillisecondsUntil([&] {
              XSetInputFocus(display, place.x11Window, RevertToParent, CurrentTime);
              XSync(display, False);
              return hako::desktop::HasFocus();
            }),
            0);
  MillisecondsUntil([] { return false; }, 0.3);

  // Left alone for a second, the thread wakes a few times at most (it took a turn every few
  // milliseconds, some 250 a second).
  long tid = 0;
  hako::sdlthread::Call([&] { tid = static_cast<long>(::syscall(SYS_gettid)); });
  const long before = ContextSwitches(tid);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_LE(ContextSwitches(tid) - before, 20);

  // Yet what comes in ends its sleep: a key of the user's, work from another thread, a new picture.
  bool keys = true;
  const double key = Fastest([&] {
    keys = keys && FakeKey(display, XK_q, true);
    const double took = MillisecondsUntil([] { return (win::GetAsyncKeyState('Q') & 0x8000) != 0; });
    FakeKey(display, XK_q, false);
    MillisecondsUntil([] { return (win::GetAsyncKeyState('Q') & 0x8000) == 0; });
    return took;
  });
  if (keys) {
    EXPECT_GE(key, 0) << "the key never came";
    EXPECT_LT(key, 150);
  }
  const double work = Fastest([] {
    std::atomic<bool> ran{false};
    const auto start = Clock::now();
    hako::sdlthread::Post([&] { ran = true; });
    while (!ran) std::this_thread::sleep_for(std::chrono::microseconds(200));
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  });
  EXPECT_LT(work, 150);
  std::vector<std::uint32_t> shown;
  int w = 0, h = 0;
  const double present = Fastest([&] {
    std::fill(pixels.begin(), pixels.end(), pixels[0] == 7 ? 9 : 7);
    const auto start = Clock::now();
    hako::display::Present(picture, false);
    hako::display::ReadBackForTests(&shown, &w, &h);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  });
  EXPECT_LT(present, 150);
}

}  // namespace
}  // namespace wintest
