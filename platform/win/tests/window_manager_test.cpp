// Toolkit dialogs under a real window manager (icewm on an Xvfb display of the test's own; skipped
// when either is missing): a dialog shown before the program's real window is stacked above it once
// that window appears, it is marked as a dialog with a title readable in any locale, and the
// toolkit writes no preference file into the home folder.
#include <SDL.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/leak_scope.h"
#include "platform/win/dialog_testing.h"
#include "platform/win/sdl_host.h"
#include "platform/win/tests/dialog_fixtures.h"
#include "platform/win/tests/win_fixture.h"
// Last: Xlib's macros (None, Success, ...) would clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace wintest {
namespace {

using namespace win;

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (::access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

pid_t Start(std::vector<std::string> args) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  for (int fd = 3; fd < 256; ++fd) ::close(fd);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

// The top-level window that holds `window` (the window manager's frame around it).
::Window TopLevel(Display* display, ::Window window) {
  for (;;) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root) return window;
    window = parent;
  }
}

// Place of a top-level window in the root's stacking order (higher is above); -1 when absent.
int StackingPlace(Display* display, ::Window top) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  int place = -1;
  for (unsigned i = 0; i < count; ++i)
    if (children[i] == top) place = static_cast<int>(i);
  if (children) XFree(children);
  return place;
}

// The client window whose _NET_WM_NAME is `utf8`, searched below `under`.
::Window Named(Display* display, ::Window under, const std::string& utf8) {
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, under, name, 0, 256, False, AnyPropertyType, &type, &format, &n, &after, &data) ==
          Success &&
      data) {
    const bool match = std::string(reinterpret_cast<char*>(data), n) == utf8;
    XFree(data);
    if (match) return under;
  }
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  ::Window found = 0;
  if (XQueryTree(display, under, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) found = Named(display, children[i], utf8);
    if (children) XFree(children);
  }
  return found;
}

std::vector<long> Longs(Display* display, ::Window window, const char* property) {
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> out;
  if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 16, False, AnyPropertyType,
                         &type, &format, &n, &after, &data) == Success &&
      data && format == 32) {
    out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + n);
  }
  if (data) XFree(data);
  return out;
}

void PumpFor(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  MSG msg;
  while (std::chrono::steady_clock::now() < end) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

template <typename Done>
bool PumpUntil(Done done, int ms = 5000) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (done()) return true;
    PumpFor(50);
  }
  return done();
}

INT_PTR QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

constexpr const char* kCaption = "ヴァントルスター";

class WindowManagerTest : public WinTest {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("icewm")) GTEST_SKIP() << "Xvfb or icewm is missing";
    home_ = std::filesystem::temp_directory_path() / ("hako-wm-home-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home_);
    ::setenv("HOME", home_.c_str(), 1);
    // A display number no other server holds (its lock file is absent), from one that differs
    // between test processes.
    for (int n = 200 + ::getpid() % 500, tries = 0; tries < 50 && !display_; ++n, ++tries) {
      if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      const std::string name = ":" + std::to_string(n);
      xvfb_ = Start({"Xvfb", name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
      for (int i = 0; i < 200 && !display_; ++i) {
        display_ = XOpenDisplay(name.c_str());
        if (!display_) std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
      if (display_) {
        ::setenv("DISPLAY", name.c_str(), 1);
      } else {
        Stop(xvfb_);
        xvfb_ = 0;
      }
    }
    ASSERT_NE(display_, nullptr) << "Xvfb did not start";
    icewm_ = Start({"icewm"});
    // The window manager is up once it announces itself on the root window.
    for (int i = 0; i < 200 && Longs(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK").empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_FALSE(Longs(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK").empty());
    WinTest::SetUp();
    hako::dialogs::ResetForTests();
    ASSERT_TRUE(hako::dialogs::UseToolkitForTests(true));
    DialogTemplate t;
    t.x = 20;
    t.y = 20;
    t.cx = 200;
    t.cy = 100;
    t.style |= WS_VISIBLE;
    t.caption = J(kCaption);
    t.items = {LText(J("インストールしますか？"), 100, 7, 7, 180, 20), DefPushButton("OK", 1, 40, 80, 50, 14)};
    hako::dialogs::AddTemplate(MAKEINTRESOURCE(1), t);
  }

  void TearDown() override {
    if (host_) {
      hako::desktop::SetHostWindow(nullptr);
      SDL_DestroyWindow(host_);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (xvfb_ > 0) {
      hako::dialogs::UseToolkitForTests(false);
      hako::dialogs::ResetForTests();
      WinTest::TearDown();
    }
    if (display_) XCloseDisplay(display_);
    Stop(icewm_);
    Stop(xvfb_);
    if (!home_.empty()) std::filesystem::remove_all(home_);
  }

  std::filesystem::path home_;
  pid_t xvfb_ = 0, icewm_ = 0;
  Display* display_ = nullptr;
  SDL_Window* host_ = nullptr;
};

TEST_F(WindowManagerTest, DialogShownBeforeTheRealWindowEndsAboveItMarkedAsADialog) {
  HWND dialog = CreateDialog(nullptr, MAKEINTRESOURCE(1), nullptr, QuietProc);
  ASSERT_NE(dialog, nullptr);
  ::Window client = 0;
  ASSERT_TRUE(PumpUntil([&] {
    client = Named(display_, DefaultRootWindow(display_), kCaption);
    return client != 0 && TopLevel(display_, client) != client;
  })) << "the window manager did not frame the dialog";

  // The program's real window appears later, over the dialog, as a game's first frame makes it.
  {
    hako::SystemLibraryAllocations systemLibraries;  // what SDL's start-up keeps (D-Bus) is its own
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    host_ = SDL_CreateWindow("host", 0, 0, 800, 600, SDL_WINDOW_SHOWN);
  }
  ASSERT_NE(host_, nullptr) << SDL_GetError();
  ::Window hostClient = 0;
  ASSERT_TRUE(PumpUntil([&] {
    SDL_PumpEvents();
    hostClient = Named(display_, DefaultRootWindow(display_), "host");
    return hostClient != 0 && TopLevel(display_, hostClient) != hostClient;
  }));
  ASSERT_TRUE(PumpUntil([&] {
    SDL_PumpEvents();
    return StackingPlace(display_, TopLevel(display_, hostClient)) >
           StackingPlace(display_, TopLevel(display_, client));
  })) << "the real window did not come over the dialog";
  hako::desktop::SetHostWindow(host_);

  // Once the dialogs notice the real window, the dialog stands above it.
  EXPECT_TRUE(PumpUntil([&] {
    SDL_PumpEvents();
    client = Named(display_, DefaultRootWindow(display_), kCaption);
    return client != 0 && StackingPlace(display_, TopLevel(display_, client)) >
                              StackingPlace(display_, TopLevel(display_, hostClient));
  })) << "the dialog stays hidden under the real window";

  ::Window owner = 0;
  EXPECT_TRUE(XGetTransientForHint(display_, client, &owner));
  EXPECT_EQ(owner, hostClient);
  const std::vector<long> type = Longs(display_, client, "_NET_WM_WINDOW_TYPE");
  ASSERT_EQ(type.size(), 1u);
  EXPECT_EQ(static_cast<Atom>(type[0]), XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DIALOG", False));
  // Motif hints: functions given, move and close only (no "all", resize, minimise or maximise).
  const std::vector<long> motif = Longs(display_, client, "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 2u);
  EXPECT_EQ(motif[0] & 1, 1);
  EXPECT_EQ(motif[1], 4 | 32);
  // WM_NAME as window managers read it: the title itself, whatever its encoding.
  XTextProperty name{};
  ASSERT_TRUE(XGetWMName(display_, client, &name));
  char** list = nullptr;
  int count = 0;
  ASSERT_EQ(Xutf8TextPropertyToTextList(display_, &name, &list, &count), Success);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(std::string(list[0]), kCaption);
  XFreeStringList(list);
  XFree(name.value);

  DestroyWindow(dialog);
  PumpFor(100);
  // Drawing the dialog asked the toolkit for its options: none were read from or written to files.
  EXPECT_FALSE(std::filesystem::exists(home_ / ".fltk"));
}

}  // namespace
}  // namespace wintest
