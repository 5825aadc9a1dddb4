// Test support for window-manager tests: an X server of the test's own (Xvfb), with openbox on it
// where asked, so no other test's windows meet ours on the shared display, and a user pressing keys
// on it. Include it after every other header (the X11 headers define macros that clash with ours).
#pragma once
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/window_manager.h"

extern char** environ;

namespace hako::testing {

// Whether `program` is an executable file in a folder of PATH.
inline bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string dir = rest.substr(0, colon);
    if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (colon == std::string::npos) break;
    rest.erase(0, colon + 1);
  }
  return false;
}

// Starts `argv` with the environment changed by `set` (NAME=VALUE) and `unset` (NAME); 0 on failure.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& set,
                   const std::vector<std::string>& unset, bool quiet) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& s : set) replaced = replaced || s.substr(0, s.find('=')) == name;
    for (const std::string& u : unset) replaced = replaced || u == name;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), set.begin(), set.end());
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? 0 : pid;
}

// Waits up to `seconds` of real time for `done`.
template <typename F>
bool WaitFor(F done, double seconds = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

// A window's place on the screen.
struct Placement {
  int x = 0, y = 0, w = 0, h = 0;
};

// A connection to the display with the server's test extension, which presses keys and buttons as a
// user's do (both null when the extension's library is missing). Windows come and go while tests walk
// the tree: a request on one that is gone finds nothing instead of ending the test.
struct FakeUser {
  using Fake = int (*)(Display*, unsigned, Bool, unsigned long);
  Display* display;
  Fake button = nullptr;
  Fake key = nullptr;

  explicit FakeUser(const std::string& name) : display(name.empty() ? nullptr : XOpenDisplay(name.c_str())) {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    void* library = display ? dlopen("libXtst.so.6", RTLD_NOW) : nullptr;
    if (!library) return;
    button = reinterpret_cast<Fake>(dlsym(library, "XTestFakeButtonEvent"));
    key = reinterpret_cast<Fake>(dlsym(library, "XTestFakeKeyEvent"));
  }
  ~FakeUser() {
    if (display) XCloseDisplay(display);
  }
  FakeUser(const FakeUser&) = delete;
  FakeUser& operator=(const FakeUser&) = delete;
  bool Ready() const { return display && button && key; }
  // The window's place on the screen (all zero once it is gone).
  Placement Placed(Window window) {
    XWindowAttributes a;
    Window child = None;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(display, window, &a) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
      return {};
    return {x, y, a.width, a.height};
  }
  // The window's ancestor just below the root: the window manager's frame around it, or itself.
  Window TopLevel(Window window) {
    for (;;) {
      Window root = None, parent = None, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(display, window, &root, &parent, &children, &count)) return window;
      if (children) XFree(children);
      if (parent == root || parent == None) return window;
      window = parent;
    }
  }
  // The window's title (UTF-8 _NET_WM_NAME, else WM_NAME).
  std::string Title(Window window) {
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
      Atom type = 0;
      int format = 0;
      unsigned long n = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 256, False,
                             AnyPropertyType, &type, &format, &n, &after, &data) == Success &&
          data) {
        std::string title(reinterpret_cast<char*>(data), n);
        XFree(data);
        if (!title.empty()) return title;
      }
    }
    return "";
  }
  // The viewable window titled `title` at any depth below `under`; None when there is none.
  Window Shown(const std::string& title, Window under = None) {
    if (under == None) under = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (Title(under) == title && XGetWindowAttributes(display, under, &attributes) &&
        attributes.map_state == IsViewable)
      return under;
    Window root = None, parent = None, *children = nullptr, found = None;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return None;
    for (unsigned i = 0; i < count && found == None; ++i) found = Shown(title, children[i]);
    if (children) XFree(children);
    return found;
  }
  // Gives the window the keyboard focus, as a click-to-focus desktop does, and presses a key.
  void Press(Window window, KeySym symbol) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Type(symbol);
  }
  // Presses a key where it goes by itself: to the window holding the keyboard focus, or the one under
  // the pointer while the focus follows it.
  void Type(KeySym symbol) {
    const unsigned code = XKeysymToKeycode(display, symbol);
    key(display, code, True, CurrentTime);
    key(display, code, False, CurrentTime);
    XSync(display, False);
  }
  // Moves the pointer to the screen's bottom right corner, off the windows the tests show.
  void PointerAway() {
    const int screen = DefaultScreen(display);
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, DisplayWidth(display, screen) - 1,
                 DisplayHeight(display, screen) - 1);
    XSync(display, False);
  }
  // The window holding the keyboard focus (None, or PointerRoot while it follows the pointer).
  Window Focus() {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
  }
  // What a window manager sends when the user clicks the window's close button.
  void Close(Window window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &e);
    XSync(display, False);
  }
};

// An X server of the test's own; `display` is empty when it did not start.
struct OwnServer {
  pid_t server = 0;
  pid_t manager = 0;
  std::string display;
  OwnServer() {
    int ends[2];
    if (pipe(ends) != 0) return;
    server = Spawn(
        {"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
        {}, {}, true);
    close(ends[1]);
    char number[16] = {};
    std::size_t got = 0;
    while (server && got < sizeof number - 1) {
      const ssize_t n = read(ends[0], number + got, 1);
      if (n <= 0 || number[got] == '\n') break;
      got += static_cast<std::size_t>(n);
    }
    close(ends[0]);
    if (got > 0) display = std::string(":") + std::string(number, got);
  }
  ~OwnServer() {
    for (pid_t pid : {manager, server}) {
      if (!pid) continue;
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  OwnServer(const OwnServer&) = delete;
  OwnServer& operator=(const OwnServer&) = delete;
  // Starts openbox on the server; true once it manages the screen.
  bool StartWindowManager() {
    Display* x = display.empty() ? nullptr : XOpenDisplay(display.c_str());
    if (!x) return false;
    manager = Spawn({"openbox"}, {"DISPLAY=" + display}, {}, true);
    for (int i = 0; i < 600 && manager && !HasWindowManager(x); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool managed = HasWindowManager(x);
    XCloseDisplay(x);
    return managed;
  }
};

}  // namespace hako::testing
