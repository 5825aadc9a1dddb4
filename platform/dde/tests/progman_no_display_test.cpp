// The progman program asked for its window where there is no display: it ends at once, saying so as
// the other programs do, before it serves or keeps anything.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/no_display.h"
#include "platform/dde/socket.h"
#include "platform/dde/tests/dde_fixture.h"

namespace hako::progman {
namespace {

class ProgmanNoDisplayTest : public testing::DdeTest {
 protected:
  void SetUp() override {
    DdeTest::SetUp();
    if (::access(Program().c_str(), X_OK) != 0) GTEST_SKIP() << "progman is not built";
  }
  static std::string Program() { return std::string(HAKO_TEST_BIN_DIR) + "/progman"; }

  // Runs progman with its window wanted on `display` (none when empty), its error output to `log`;
  // its exit code, or -1 when it had not ended after 10 s (it is then ended).
  int Run(const std::string& display, const std::string& log) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::unsetenv("HAKO_BACKEND");
      ::unsetenv("HAKO_SHOW_COMMAND");
      ::unsetenv("WAYLAND_DISPLAY");
      ::unsetenv("SDL_VIDEODRIVER");
      if (display.empty()) {
        ::unsetenv("DISPLAY");
      } else {
        ::setenv("DISPLAY", display.c_str(), 1);
      }
      const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || ::dup2(fd, 2) < 0) ::_exit(126);
      ::execl(Program().c_str(), "progman", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
      if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
  }
};

// A display name that no X server answers on this machine.
std::string UnusedDisplay() {
  for (int n = 917;; ++n)
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      return ":" + std::to_string(n);
}

TEST_F(ProgmanNoDisplayTest, EndsSayingSoWhetherNoDisplayIsNamedOrNoneAnswers) {
  for (const std::string& display : {std::string(), UnusedDisplay()}) {
    SCOPED_TRACE("DISPLAY=" + display);
    const std::string log = temp_ + "/err.txt";
    EXPECT_EQ(Run(display, log), nodisplay::kExitCode);
    const std::string said = Read(log);
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    // Nothing served and nothing kept: no socket, no group folder.
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
    EXPECT_FALSE(std::filesystem::exists(GroupsFolder()));
  }
}

}  // namespace
}  // namespace hako::progman
