// The settings tool's form on an X server of the test's own (skipped without Xvfb or without the
// server's test extension): Escape leaves it open, as a form without a Cancel button ignores it, and
// the window's close box ends the tool saving nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "option/tests/layout.h"
#include "platform/testing/read_file.h"
#include "standin/qormgame_tree.h"
// Last: the X11 headers define macros that clash with the ones above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "platform/testing/x_server.h"

namespace {

namespace fs = std::filesystem;
using hako::testing::WaitFor;

class OptionKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.display.empty()) GTEST_SKIP() << "needs Xvfb";
    if (!user_.Ready()) GTEST_SKIP() << "needs the X server's test extension";
    std::string made = "/tmp/hako-option-keys-XXXXXX";
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    temp_ = made;
    fs::create_directories(temp_ + "/work");
    fs::create_directories(temp_ + "/home");
  }
  void TearDown() override {
    if (tool_ > 0) {
      ::kill(tool_, SIGKILL);
      ::waitpid(tool_, nullptr, 0);
    }
    std::error_code ignored;
    if (!temp_.empty()) fs::remove_all(temp_, ignored);
  }
  // The tool's exit code once it has ended within `seconds`; -1 while it runs on.
  int Ended(double seconds) {
    int status = 0;
    if (!WaitFor([&] { return ::waitpid(tool_, &status, WNOHANG) == tool_; }, seconds)) return -1;
    tool_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  hako::testing::OwnServer server_;
  hako::testing::FakeUser user_{server_.display};
  std::string temp_;
  pid_t tool_ = 0;
};

TEST_F(OptionKeys, EscapeLeavesTheFormOpenAndTheCloseBoxEndsTheToolSavingNothing) {
  const std::string work = temp_ + "/work";
  ASSERT_TRUE(hako::standin::WriteOptionPictures(work));
  const std::string settings = optiontest::Layout("LEVEL=2", 3, 2, 1);
  std::ofstream(work + "/vantor.ini", std::ios::binary) << settings;
  tool_ = hako::testing::Spawn(
      {"sh", "-c", "cd \"$0\" && exec \"$1\"", work, HAKO_OPTION_BIN},
      {"DISPLAY=" + server_.display, "HOME=" + temp_ + "/home", "HAKO_ROOT=" + temp_ + "/root"},
      {"HAKO_BACKEND", "HAKO_INPUT", "HAKO_PROGRAM_DIR", "HAKO_FRAMES"}, true);
  ASSERT_GT(tool_, 0);
  Window form = None;
  ASSERT_TRUE(WaitFor([&] { return (form = user_.Shown("ヴァントルスターオプション")) != None; }))
      << "the form is not shown";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // drawn and taking keys
  user_.Press(form, XK_Escape);
  EXPECT_EQ(Ended(1), -1) << "Escape ended the tool";
  EXPECT_NE(user_.Shown("ヴァントルスターオプション"), None) << "Escape closed the form";
  user_.Close(form);
  EXPECT_EQ(Ended(5), 0) << "the close box leaves the tool running";
  EXPECT_EQ(hako::testing::ReadFile(work + "/vantor.ini"), settings);
}

}  // namespace
