// The progman program over its real local socket, started as a child process through WinExec.
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/dde/dde.h"
#include "platform/dde/socket.h"
#include "platform/dde/tests/dde_fixture.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace dde {
namespace {

HDDEDATA Callback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// These tests run the built progman binary as a real child. HAKO_BIN_DIR points WinExec at it,
// real launches are on, and the transport is forced to the socket.
class ProgmanSocketTest : public hako::testing::DdeTest {
 protected:
  void SetUp() override {
    DdeTest::SetUp();
    ::setenv("HAKO_BIN_DIR", HAKO_TEST_BIN_DIR, 1);
    // The environment is reset after HAKO_BIN_DIR changes, so the same reset step follows every
    // variable change, as in DdeTest::SetUp.
    hako::env::ResetForTests();
    if (::access((std::string(HAKO_TEST_BIN_DIR) + "/progman").c_str(), X_OK) != 0)
      GTEST_SKIP() << "progman is not built";
    // A Unix socket address holds only a little over 100 bytes, so a longer temporary path cannot
    // be bound and the test is skipped.
    if (hako::progman::SocketPath().size() >= 100) GTEST_SKIP() << "socket path too long";
    hako::progman::SetTransport(hako::progman::Transport::Socket);
    hako::process::SetRealLaunchForTests(true);
    ASSERT_EQ(DdeInitialize(&instance_, Callback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
    service_ = DdeCreateStringHandle(instance_, "PROGMAN", CP_WINANSI);
  }
  void TearDown() override {
    // A progman left running by a failed test is asked to end.
    if (instance_ && win::FindWindow("Progman", nullptr)) {
      win::PostMessage(win::FindWindow("Progman", nullptr), win::WM_CLOSE, 0, 0);
      WaitForExit();
    }
    if (instance_) DdeUninitialize(instance_);
    ::unsetenv("HAKO_BIN_DIR");
    DdeTest::TearDown();
  }

  // Starts progman hidden as the installer does: WinExec returns once it listens, and one connection
  // attempt follows at once.
  HCONV StartAndConnect() {
    // A WinExec result of 31 or less is a failed start.
    if (win::WinExec("progman.exe", win::SW_HIDE) <= 31) return nullptr;
    return DdeConnect(instance_, service_, service_, nullptr);
  }
  bool Execute(HCONV conv, const std::string& text) {
    return DdeClientTransaction(reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1), conv, nullptr, CF_TEXT, XTYP_EXECUTE,
                                5000, nullptr) != nullptr;
  }
  std::string Request(HCONV conv, const char* item) {
    HSZ hsz = DdeCreateStringHandle(instance_, item, CP_WINANSI);
    HDDEDATA data = DdeClientTransaction(nullptr, 0, conv, hsz, CF_TEXT, XTYP_REQUEST, 5000, nullptr);
    DdeFreeStringHandle(instance_, hsz);
    // A marker string lets the checks compare a missing reply as text.
    if (!data) return "<none>";
    std::string text(DdeGetData(data, nullptr, 0, 0), '\0');
    DdeGetData(data, reinterpret_cast<BYTE*>(text.data()), static_cast<DWORD>(text.size()), 0);
    DdeFreeDataHandle(data);
    return text.substr(0, text.size() - 1);
  }
  // Waits (up to 10 s) for the started progman to end; its exit status, -1 when it did not.
  static int WaitForExit() {
    for (int i = 0; i < 1000; ++i) {
      int status = 0;
      // waitpid(-1) reaps whichever child ends. The tests start one progman at a time, and
      // system() reaps its own child.
      if (::waitpid(-1, &status, WNOHANG) > 0) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

  DWORD instance_ = 0;
  HSZ service_ = nullptr;
};

TEST_F(ProgmanSocketTest, ServesCommandsAndKeepsGroupsAcrossARestart) {
  // Nothing listens before progman is started, so the connection fails.
  EXPECT_EQ(DdeConnect(instance_, service_, service_, nullptr), nullptr);
  HCONV conv = StartAndConnect();
  if (!conv) GTEST_SKIP() << "progman could not be started";
  EXPECT_FALSE(Execute(conv, "[ShowGroup(\"Games\",1)]"));
  EXPECT_TRUE(Execute(conv, "[CreateGroup(\"Games\")]"));
  EXPECT_TRUE(Execute(conv, "[AddItem(C:\\Q\\a.exe,\"A\",\"\",0,,,\"\",0,0)]"));
  EXPECT_TRUE(Execute(conv, "[AddItem(C:\\Q\\b.exe,\"B\",\"\",0,,,\"\",0,0)]"));
  EXPECT_TRUE(Execute(conv, "[ReplaceItem(\"A\")]"));
  EXPECT_TRUE(Execute(conv, "[AddItem(C:\\Q\\a2.exe,\"A\",\"\",0,,,\"\",0,0)]"));
  // A quote followed by ']' is refused, and the connection stays usable for the requests below.
  EXPECT_FALSE(Execute(conv, "[CreateGroup(\"x\"]\")]"));
  EXPECT_EQ(Request(conv, "GROUPS"), "Games\r\n");
  EXPECT_EQ(Request(conv, "Games"),
            "\"A\",\"C:\\Q\\a2.exe\",,,,,0,0,0\r\n\"B\",\"C:\\Q\\b.exe\",,,,,0,0,0\r\n");
  // A second server on the same socket is refused while the first one answers.
  EXPECT_EQ(::system((std::string(HAKO_TEST_BIN_DIR) + "/progman 2>/dev/null").c_str()) == 0, false);
  DdeDisconnect(conv);

  win::HWND window = win::FindWindow("Progman", nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(win::PostMessage(window, win::WM_CLOSE, 0, 0));
  // Closing the window ends progman with status 0 and removes its socket file.
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_EQ(win::FindWindow("Progman", nullptr), nullptr);
  EXPECT_FALSE(std::filesystem::exists(hako::progman::SocketPath()));

  conv = StartAndConnect();
  ASSERT_NE(conv, nullptr);
  // The restarted progman answers with the groups it read back from disk.
  EXPECT_EQ(Request(conv, "Games"),
            "\"A\",\"C:\\Q\\a2.exe\",,,,,0,0,0\r\n\"B\",\"C:\\Q\\b.exe\",,,,,0,0,0\r\n");
  EXPECT_TRUE(Execute(conv, "[ExitProgman(1)]"));
  DdeDisconnect(conv);
  EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(ProgmanSocketTest, MalformedFramesEndOnlyTheirConnection) {
  HCONV conv = StartAndConnect();
  if (!conv) GTEST_SKIP() << "progman could not be started";
  // A raw connection bypasses DDE. A frame of unknown kind makes the server close just this
  // connection (read returns 0), while the DDE conversation keeps working.
  int raw = hako::progman::sock::Connect(hako::progman::SocketPath());
  ASSERT_GE(raw, 0);
  const char junk[] = "Xjunkjunkjunk";
  ASSERT_EQ(::write(raw, junk, sizeof junk), static_cast<ssize_t>(sizeof junk));
  char byte = 0;
  EXPECT_EQ(::read(raw, &byte, 1), 0);  // closed by the server
  hako::progman::sock::Close(raw);
  EXPECT_TRUE(Execute(conv, "[CreateGroup(\"Still\")]"));
  EXPECT_TRUE(Execute(conv, "[ExitProgman(1)]"));
  DdeDisconnect(conv);
  EXPECT_EQ(WaitForExit(), 0);
}

// The listener in this process: a long command is taken in one poll, as far as it has arrived, so a
// window polling between its events serves it at once, not 4 KB per event.
using ListenerTest = hako::testing::DdeTest;

// The listener runs in this thread, so it reads only while Poll runs. Taking 4 KB per poll, the
// roughly 600 KB frame would need about 150 polls, far over the limit of 40.
TEST_F(ListenerTest, TakesALongFrameInFewPolls) {
  namespace progman = hako::progman;
  const std::string path = temp_ + "/socket";
  progman::sock::Listener listener;
  ASSERT_TRUE(listener.Open(path));
  const int client = progman::sock::Connect(path);
  ASSERT_GE(client, 0);
  const std::string command = "C:\\Q\\qormgame.exe " + std::string(600000, 'x');
  const std::string frame = progman::wire::EncodeRequest(progman::wire::kExecute,
                                                         "[CreateGroup(G)][AddItem(" + command + ",Long)]");
  progman::Server server;
  std::size_t sent = 0;
  int polls = 0;
  while (sent < frame.size() && polls < 1000) {
    // MSG_DONTWAIT stops send from blocking when the socket buffer fills, since nobody reads until
    // the next Poll.
    const ssize_t n = ::send(client, frame.data() + sent, frame.size() - sent, MSG_DONTWAIT);
    if (n > 0) sent += static_cast<std::size_t>(n);
    listener.Poll(server, 1000);
    ++polls;
  }
  // Once all bytes are sent, part of the frame can still wait unread, so polling goes on until the
  // group appears.
  while (server.Groups().empty() && polls < 1000) {
    listener.Poll(server, 1000);
    ++polls;
  }
  EXPECT_LT(polls, 40);
  ASSERT_EQ(server.Groups().size(), 1u);
  ASSERT_EQ(server.Groups()[0].items.size(), 1u);
  EXPECT_EQ(server.Groups()[0].items[0].command, command);
  progman::sock::Close(client);
  listener.CloseAll();
}

}  // namespace
}  // namespace dde
