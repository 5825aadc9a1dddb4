// The progman program's window on an X server of the test's own, where no other test's windows lie
// over it (skipped without Xvfb, or without the server's test extension): a double-click or Enter on an item
// starts its command; one that cannot start brings up a message box, and the group manager goes on serving
// once it is closed; Escape leaves it running.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/dde/dde.h"
#include "platform/dde/group_store.h"
#include "platform/dde/tests/dde_fixture.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

// Last: the X11 headers define macros that clash with the ones above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "platform/testing/x_server.h"

namespace hako::progman {
namespace {

// The processes whose parent is `parent`, with their state letter ('Z' for an ended one not yet
// collected) and their name.
struct Child {
  pid_t pid;
  char state;
  std::string name;
};
std::vector<Child> ChildrenOf(pid_t parent) {
  std::vector<Child> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid ...: the name may hold blanks and parentheses, the last ')' ends it.
    const std::size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    pid_t ppid = 0;
    if (rest >> state >> ppid && ppid == parent)
      children.push_back({std::stoi(line.substr(0, open)), state, line.substr(open + 1, close - open - 1)});
  }
  return children;
}

using hako::testing::WaitFor;

// The user at the display: finds the group manager's windows and clicks and types through the X
// server's test extension.
struct User : hako::testing::FakeUser {
  using FakeUser::FakeUser;

  // The shown windows titled "Program Manager", at any depth below the root.
  std::vector<Window> Titled() {
    std::vector<Window> found;
    Collect(DefaultRootWindow(display), &found);
    return found;
  }
  void Collect(Window window, std::vector<Window>* found) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(display, window, &name) && name) {
      if (std::string(name) == "Program Manager" && XGetWindowAttributes(display, window, &attributes) &&
          attributes.map_state == IsViewable)
        found->push_back(window);
      XFree(name);
    }
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) Collect(children[i], found);
    if (children) XFree(children);
  }
  // The window's pixels as they are on the screen.
  std::string Picture(Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return "";
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return "";
    std::string pixels(image->data, static_cast<std::size_t>(image->bytes_per_line) * image->height);
    XDestroyImage(image);
    return pixels;
  }
  // Moves the pointer to (x, y) in the window.
  void PointerTo(Window window, int x, int y) {
    int rootX = 0, rootY = 0;
    Window child = None;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, rootX, rootY);
    XSync(display, False);
  }
  void DoubleClick() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int i = 0; i < 2; ++i) {
      button(display, Button1, True, CurrentTime);
      button(display, Button1, False, CurrentTime);
    }
    XSync(display, False);
  }
};

class ProgmanWindowTest : public testing::DdeTest {
 protected:
  void SetUp() override {
    DdeTest::SetUp();
    if (server_.display.empty()) GTEST_SKIP() << "needs Xvfb";
    if (::access((std::string(HAKO_TEST_BIN_DIR) + "/progman").c_str(), X_OK) != 0)
      GTEST_SKIP() << "progman is not built";
    if (SocketPath().size() >= 100) GTEST_SKIP() << "socket path too long";
    if (!user_.Ready()) GTEST_SKIP() << "needs the X server's test extension";
    // A programs folder of its own: the real progman, and a qormgame that writes down how it was
    // started.
    bin_ = temp_ + "/bin";
    std::filesystem::create_directories(bin_);
    std::filesystem::create_symlink(std::string(HAKO_TEST_BIN_DIR) + "/progman", bin_ + "/progman");
    std::ofstream(bin_ + "/qormgame")
        << "#!/bin/sh\necho \"$PWD|$HAKO_PROGRAM_DIR|$*\" > " << temp_ << "/started.tmp && mv " << temp_
        << "/started.tmp " << Started() << "\n";
    ::chmod((bin_ + "/qormgame").c_str(), 0755);
    ::setenv("HAKO_BIN_DIR", bin_.c_str(), 1);
    SetTransport(Transport::Socket);
    process::SetRealLaunchForTests(true);
  }
  void TearDown() override {
    if (started_) {
      if (win::HWND window = win::FindWindow("Progman", nullptr))
        win::PostMessage(window, win::WM_CLOSE, 0, 0);
      WaitFor(Ended);
      EXPECT_TRUE(std::filesystem::is_empty(Home())) << "the toolkit wrote into the home folder";
    }
    ::unsetenv("HAKO_BIN_DIR");
    DdeTest::TearDown();
  }

  // Whether the progman this test started has ended (and is reaped, so it is gone before the display).
  static bool Ended() {
    int status = 0;
    return ::waitpid(-1, &status, WNOHANG) != 0;
  }
  std::string Started() const { return temp_ + "/started"; }
  std::string Home() const { return temp_ + "/home"; }
  // Starts progman with its window (not headless); its window once shown.
  Window StartShown() {
    // A home folder of its own, where the toolkit must not write its preferences.
    const std::string home = env::Get("HOME");
    std::filesystem::create_directories(Home());
    ::setenv("HOME", Home().c_str(), 1);
    const std::string display = env::Get("DISPLAY");
    ::setenv("DISPLAY", server_.display.c_str(), 1);
    ::unsetenv("HAKO_BACKEND");
    started_ = win::WinExec("progman.exe", win::SW_SHOWNORMAL) > 31;
    ::setenv("HAKO_BACKEND", "headless", 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("DISPLAY", display.c_str(), 1);
    Window window = None;
    WaitFor([&] {
      auto shown = user_.Titled();
      if (shown.size() == 1) window = shown[0];
      return window != None;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // drawn and taking events
    return window;
  }
  // Sends execute texts to the running group manager over its socket.
  bool Execute(const std::vector<std::string>& texts) {
    dde::DWORD instance = 0;
    auto callback = [](dde::UINT, dde::UINT, dde::HCONV, dde::HSZ, dde::HSZ, dde::HDDEDATA, dde::ULONG_PTR,
                       dde::ULONG_PTR) -> dde::HDDEDATA { return nullptr; };
    if (dde::DdeInitialize(&instance, callback, dde::APPCMD_CLIENTONLY, 0) != dde::DMLERR_NO_ERROR)
      return false;
    dde::HSZ service = dde::DdeCreateStringHandle(instance, "PROGMAN", dde::CP_WINANSI);
    dde::HCONV conv = dde::DdeConnect(instance, service, service, nullptr);
    bool ok = conv != nullptr;
    for (const std::string& text : texts)
      ok = ok && dde::DdeClientTransaction(reinterpret_cast<const dde::BYTE*>(text.c_str()),
                                           static_cast<dde::DWORD>(text.size() + 1), conv, nullptr,
                                           dde::CF_TEXT, dde::XTYP_EXECUTE, 5000, nullptr) != nullptr;
    if (conv) dde::DdeDisconnect(conv);
    dde::DdeFreeStringHandle(instance, service);
    dde::DdeUninitialize(instance);
    return ok;
  }
  // Sends the shown group sixteen items of `command`, which cannot start: a double-click on one brings
  // up the group manager's message box, centred on its window (moved away from the screen's corner
  // first) and wholly on the screen, and starts nothing; the box closes on Escape, and the group
  // manager is ended.
  void ExpectRefused(Window window, const std::string& command) {
    XMoveWindow(user_.display, window, 300, 200);
    XSync(user_.display, False);
    ASSERT_TRUE(WaitFor([&] { return user_.Placed(window).x == 300; })) << "the window moves";
    std::vector<std::string> texts{"[DeleteGroup(Games)]", "[CreateGroup(Games)]"};
    for (int i = 10; i < 26; ++i) texts.push_back("[AddItem(" + command + ",Item" + std::to_string(i) + ")]");
    const std::string before = user_.Picture(window);
    ASSERT_TRUE(Execute(texts));
    ASSERT_TRUE(WaitFor([&] { return user_.Picture(window) != before; })) << "the window shows the new items";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    user_.PointerTo(window, 100, 150);
    user_.DoubleClick();
    ASSERT_TRUE(WaitFor([&] { return user_.Titled().size() == 2; })) << "a message box";
    const auto shown = user_.Titled();
    const Window box = shown[0] == window ? shown[1] : shown[0];
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // placed
    const auto placed = user_.Placed(box), under = user_.Placed(window);
    EXPECT_NEAR(placed.x + placed.w / 2, under.x + under.w / 2, 2);
    EXPECT_NEAR(placed.y + placed.h / 2, under.y + under.h / 2, 2);
    EXPECT_GE(placed.x, 0);
    EXPECT_LE(placed.w, DisplayWidth(user_.display, 0) * 3 / 4);
    EXPECT_LE(placed.x + placed.w, DisplayWidth(user_.display, 0));
    EXPECT_LE(placed.y + placed.h, DisplayHeight(user_.display, 0));
    user_.Press(box, XK_Escape);
    EXPECT_TRUE(WaitFor([&] { return user_.Titled().size() == 1; })) << "the box closes";
    EXPECT_FALSE(std::filesystem::exists(Started()));
    EXPECT_TRUE(Execute({"[ExitProgman(1)]"}));
    EXPECT_TRUE(WaitFor(Ended));
    started_ = false;
  }
  // A group of sixteen items with the same command, so that a point well inside the list lies on one
  // of them whatever the font's line height.
  static Group Group16(const std::string& command, const std::string& folder) {
    Group group{"Games", {}};
    for (int i = 10; i < 26; ++i) {
      Item item;
      item.name = "Item" + std::to_string(i);
      item.command = command;
      item.folder = folder;
      group.items.push_back(item);
    }
    return group;
  }

  hako::testing::OwnServer server_;
  User user_{server_.display};
  std::string bin_;
  bool started_ = false;
};

TEST_F(ProgmanWindowTest, DoubleClickOrEnterStartsAnItemAndAFailedStartIsReported) {
  const std::string folder = "C:\\Program Files\\Qorm Game";
  std::filesystem::create_directories(paths::ToHost(folder));
  std::ofstream(paths::ToHost(folder + "\\qormgame.exe")) << "MZ";
  ASSERT_TRUE(store::Save(Group16(folder + "\\qormgame.exe -x", folder)));
  const Window window = StartShown();
  ASSERT_TRUE(started_);
  ASSERT_NE(window, None);
  const std::string expected = paths::ToHost(folder) + "|" + paths::ToHost(folder) + "|-x\n";

  user_.PointerTo(window, 100, 150);
  user_.DoubleClick();
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(Started()); })) << "double-click";
  EXPECT_EQ(Read(Started()), expected);
  std::filesystem::remove(Started());
  user_.Press(window, XK_Return);  // the line the double-click chose
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(Started()); })) << "Enter";
  EXPECT_EQ(Read(Started()), expected);
  std::filesystem::remove(Started());

  // Items whose program is not installed: a message box comes up, nothing starts.
  ExpectRefused(window, "C:\\Gone\\qormgame.exe");
}

TEST_F(ProgmanWindowTest, StartedItemsAreCollectedOnceEndedAndATooLongItemIsRefused) {
  const std::string folder = "C:\\Program Files\\Qorm Game";
  std::filesystem::create_directories(paths::ToHost(folder));
  std::ofstream(paths::ToHost(folder + "\\qormgame.exe")) << "MZ";
  ASSERT_TRUE(store::Save(Group16(folder + "\\qormgame.exe", folder)));
  const Window window = StartShown();
  ASSERT_TRUE(started_);
  ASSERT_NE(window, None);
  pid_t progman = 0;
  for (const Child& child : ChildrenOf(::getpid()))
    if (child.name == "progman") progman = child.pid;
  ASSERT_NE(progman, 0);
  auto noneEndedUncollected = [&] {
    for (const Child& child : ChildrenOf(progman))
      if (child.state == 'Z') return false;
    return true;
  };

  // Two items started one after the other, both ended: neither is left as a zombie.
  user_.PointerTo(window, 100, 150);
  user_.DoubleClick();
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(Started()); })) << "double-click";
  std::filesystem::remove(Started());
  user_.Press(window, XK_Return);
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(Started()); })) << "Enter";
  std::filesystem::remove(Started());
  EXPECT_TRUE(WaitFor(noneEndedUncollected, 5)) << "an ended item is left uncollected";

  // Items whose command line is longer than a program can be given: a message box, nothing started.
  ExpectRefused(window, folder + "\\qormgame.exe " + std::string(32800, 'x'));
}

// Escape in the window leaves the group manager running, as Program Manager ignores it; the window's
// close box ends it.
TEST_F(ProgmanWindowTest, EscapeLeavesTheWindowOpenAndItsCloseBoxEndsIt) {
  const Window window = StartShown();
  ASSERT_TRUE(started_);
  ASSERT_NE(window, None);
  user_.Press(window, XK_Escape);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(user_.Titled().size(), 1u) << "Escape closed the window";
  EXPECT_TRUE(Execute({"[CreateGroup(Games)]"})) << "Escape ended the group manager";
  user_.Close(window);
  EXPECT_TRUE(WaitFor(Ended)) << "the close box leaves it running";
  started_ = false;
}

}  // namespace
}  // namespace hako::progman
