// Every game goes on presenting frames after it lost the user's focus and got it back: headless
// through the input script's focus lines, and in real windows under the openbox window manager
// (on an X server of its own with openbox; skipped without Xvfb or openbox), where another client
// takes the focus and the game is minimised and restored.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "standin/pelune_tree.h"
#include "standin/qormgame_tree.h"
#include "standin/rollomon_tree.h"
#include "standin/vntr2_tree.h"
#include "standin/wispo_tree.h"
#include "standin/zelkou_tree.h"
#include "standin/zlmx_tree.h"
#include "standin/zofina_tree.h"

// Last: the X11 headers define macros that clash with the ones above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/testing/x_server.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Game {
  const char* name;
  std::function<bool(const std::string&)> write;
  const char* script;  // what the game needs answered before it plays
};

const std::vector<Game>& Games() {
  static const std::vector<Game> games = {
      {"pelune", hako::standin::WritePeluneTree, ""},
      {"vntr2", hako::standin::WriteVntr2Tree, ""},
      {"qormgame", hako::standin::WriteQormgameTree, "0 dialog 269 button 1003\n"},  // no acceleration
      {"zelkou", hako::standin::WriteZelkouTree, ""},
      {"wispo", [](const std::string& dir) { return hako::standin::WriteWispoTree(dir); }, ""},
      {"zlmx", hako::standin::WriteZlmxTree, ""},
      {"zofina", hako::standin::WriteZofinaTree, ""},
      {"rollomon", hako::standin::WriteRollomonTree, ""},
  };
  return games;
}

// A fresh folder that goes with the object.
struct Folder {
  std::string path = std::filesystem::temp_directory_path() / "games_focus_XXXXXX";
  Folder() {
    if (!::mkdtemp(path.data())) path.clear();
  }
  ~Folder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

// Starts a program (a path, or a name looked up in PATH) in `work` with the environment changed by
// `set` (name, value; an empty value unsets it); -1 when it cannot be started.
pid_t Start(const std::string& program, const std::string& work,
            const std::vector<std::pair<std::string, std::string>>& set) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::chdir(work.c_str()) != 0) ::_exit(127);
  for (const auto& [name, value] : set) {
    if (value.empty()) {
      ::unsetenv(name.c_str());
    } else {
      ::setenv(name.c_str(), value.c_str(), 1);
    }
  }
  ::execlp(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
  ::_exit(127);
}

// Waits up to `seconds` for the process to end and returns its exit status; -1 when it had to be
// killed.
int Finish(pid_t pid, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (Clock::now() < end) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r < 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

// The number of frames a trace file holds (one line each).
long TraceFrames(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<long>(
      std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// Polls `done` every 50 ms for up to `seconds`.
bool PollUntil(const std::function<bool()>& done, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

const std::string kBin = HAKO_GAMES_BIN;

TEST(GamesFocus, HeadlessGamesGoOnAfterTheFocusWentAndCameBack) {
  // Lost and regained on the same frame: the games that pause while inactive present nothing in
  // between, so a later frame would never come.
  constexpr long kFrames = 900;  // past pelune's intro, whose end hands the screen to the title
  for (const Game& game : Games()) {
    SCOPED_TRACE(game.name);
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string work = folder.path + "/" + game.name;
    ASSERT_TRUE(game.write(work));
    std::ofstream(work + "/input.txt") << game.script << "60 focus lost\n60 focus gained\n";
    const pid_t pid = Start(kBin + "/" + game.name, work,
                            {{"HAKO_BACKEND", "headless"},
                             {"HAKO_FRAMES", std::to_string(kFrames)},
                             {"HAKO_INPUT", "input.txt"},
                             {"HAKO_TRACE", "trace.txt"},
                             {"HAKO_ROOT", folder.path + "/root"}});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Finish(pid, 120), 0) << "the game did not reach its frame limit";
    EXPECT_GE(TraceFrames(work + "/trace.txt"), kFrames);
  }
}

// ---- Real windows under a window manager

// One 32-bit-item property of a window; empty when it has none.
std::vector<unsigned long> Property(Display* display, Window window, const char* name, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type,
                         &actualType, &format, &count, &after, &data) == Success &&
      data && format == 32) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  return values;
}

// The managed top-level window of process `pid` mapped last (a dialog shown before the game's window
// may still be listed), None while it has none.
Window WindowOf(Display* display, pid_t pid) {
  Window found = None;
  for (unsigned long w : Property(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW)) {
    const auto owner = Property(display, w, "_NET_WM_PID", XA_CARDINAL);
    if (!owner.empty() && owner[0] == static_cast<unsigned long>(pid)) found = w;
  }
  return found;
}

// Asks the window manager to activate (and, when minimised, restore) the window, as a task bar
// does.
void Activate(Display* display, Window window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = 2;  // from a pager: the manager does as asked
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &e);
  XSync(display, False);
}

bool HasFocus(Display* display, Window window) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus == window;
}

// ICCCM state: 1 normal, 3 iconic.
long WmState(Display* display, Window window) {
  const Atom state = XInternAtom(display, "WM_STATE", False);
  const auto values = Property(display, window, "WM_STATE", state);
  return values.empty() ? 0 : static_cast<long>(values[0]);
}

// A game running in a window.
struct Running {
  const Game* game;
  std::string trace;
  pid_t pid = -1;
  Window window = None;
};

// Polls `done` for up to `seconds`, activating the window whenever it has not got the focus (at
// most once a second): the window manager may act late on a request when the machine is busy, and a
// game that pauses while inactive presents nothing while another window holds the focus (one mapped
// late, say).
bool ActiveUntil(Display* display, Window window, const std::function<bool()>& done, double seconds) {
  auto activated = Clock::now() - std::chrono::seconds(1);
  return PollUntil(
      [&] {
        if (done()) return true;
        if (!HasFocus(display, window) && Clock::now() - activated >= std::chrono::seconds(1)) {
          Activate(display, window);
          activated = Clock::now();
        }
        return false;
      },
      seconds);
}

TEST(GamesFocus, GamesInWindowsGoOnAfterAnotherClientTookTheFocusAndAfterMinimising) {
  // An X server and window manager of the test's own: openbox on the shared display would manage
  // the windows of every other window test running beside this one.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  if (!hako::testing::OnPath("Xvfb") || !hako::testing::OnPath("openbox")) GTEST_SKIP() << "needs Xvfb and openbox";
  hako::testing::OwnServer server;
  ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
  ASSERT_TRUE(server.StartWindowManager()) << "openbox did not start";
  const std::string shared = std::getenv("DISPLAY");
  ::setenv("DISPLAY", server.display.c_str(), 1);  // the games started below show their windows there
  struct DisplayBack {
    std::string display;
    ~DisplayBack() { ::setenv("DISPLAY", display.c_str(), 1); }
  } displayBack{shared};
  Display* display = XOpenDisplay(server.display.c_str());
  ASSERT_NE(display, nullptr);
  // Windows come and go while they are listed (SDL's own helper windows): a request on one that is
  // gone just finds nothing.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  struct Closer {
    Display* d;
    ~Closer() { XCloseDisplay(d); }
  } closer{display};

  // Another client with a small window of its own, to take the focus.
  const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 60, 60, 0, 0, 0);
  XMapWindow(display, other);
  XSync(display, False);

  Folder folder;
  ASSERT_FALSE(folder.path.empty());
  std::vector<Running> games;
  for (const Game& game : Games()) {
    const std::string work = folder.path + "/" + game.name;
    ASSERT_TRUE(game.write(work)) << game.name;
    std::ofstream(work + "/input.txt") << game.script;
    Running r{&game, work + "/trace.txt"};
    r.pid = Start(kBin + "/" + game.name, work,
                  {{"HAKO_BACKEND", ""},
                   {"HAKO_WINDOWED", "1"},
                   {"HAKO_INPUT", "input.txt"},
                   {"HAKO_TRACE", "trace.txt"},
                   {"HAKO_ROOT", folder.path + "/root-" + game.name},
                   {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_GT(r.pid, 0);
    games.push_back(r);
  }
  struct Stopper {
    std::vector<Running>& games;
    ~Stopper() {
      for (Running& r : games) ::kill(r.pid, SIGTERM);
      for (Running& r : games) Finish(r.pid, 10);
    }
  } stopper{games};
  // Every game shows a window first: a window mapped later takes the focus from the one the test
  // gave it.
  for (Running& r : games)
    ASSERT_TRUE(PollUntil([&] { return WindowOf(display, r.pid) != None; }, 120))
        << r.game->name << ": no window";

  // Each game in turn: shown and presenting, the focus taken by the other client and given back,
  // minimised and restored; then it must present well past the point where a game that lost its
  // screen for good stops (pelune's intro ends after some 350 frames).
  for (Running& r : games) {
    SCOPED_TRACE(r.game->name);
    // Taken now: the window seen first may have been a dialog, gone since.
    ASSERT_TRUE(PollUntil([&] { return (r.window = WindowOf(display, r.pid)) != None; }, 120)) << "no window";
    auto frames = [&r](long count) { return [&r, count] { return TraceFrames(r.trace) >= count; }; };
    auto focused = [display](Window w) { return [display, w] { return HasFocus(display, w); }; };
    ASSERT_TRUE(ActiveUntil(display, r.window, frames(20), 120)) << "no frames at first";

    ASSERT_TRUE(ActiveUntil(display, other, focused(other), 30)) << "the other client took no focus";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(ActiveUntil(display, r.window, focused(r.window), 30)) << "the focus did not come back";
    const long afterFocus = TraceFrames(r.trace);
    EXPECT_TRUE(ActiveUntil(display, r.window, frames(afterFocus + 30), 60))
        << "stopped at frame " << TraceFrames(r.trace) << " after the focus came back";

    XIconifyWindow(display, r.window, DefaultScreen(display));
    XSync(display, False);
    ASSERT_TRUE(PollUntil([&] { return WmState(display, r.window) == IconicState; }, 30)) << "not minimised";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto normal = [&] { return WmState(display, r.window) == NormalState; };
    ASSERT_TRUE(ActiveUntil(display, r.window, normal, 30)) << "not restored";
    const long restored = TraceFrames(r.trace);
    const long wanted = std::max(restored + 60, 450L);
    EXPECT_TRUE(ActiveUntil(display, r.window, frames(wanted), 90))
        << "stopped at frame " << TraceFrames(r.trace) << " after restoring (frame " << restored << ")";
  }
}

}  // namespace
