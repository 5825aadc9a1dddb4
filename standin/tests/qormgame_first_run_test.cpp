// qormgame's stand-in folder holds vantor.ini as the game writes it on its first start: the game,
// played headless as its own process, writes the same bytes into a folder without one and plays
// the same frames with it; the settings tool opens its form there; a rewrite of the tree keeps the
// settings a user saved.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/read_file.h"
#include "standin/qormgame_tree.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
  int code = -1;  // the exit code, -1 when the program did not exit by itself
  std::string trace, err;
};

class QormgameFirstRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string made = "/tmp/qormgame_first_run_XXXXXX";
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    temp_ = made;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(temp_, ignored);
  }

  // Runs the program headless in `dir` for `frames` frames on the script.
  Ran Run(const char* program, const std::string& dir, const std::string& script, int frames) {
    std::ofstream(temp_ + "/input.txt") << script;
    const std::string trace = temp_ + "/trace.txt", err = temp_ + "/err.txt";
    fs::remove(trace);
    const std::string path = std::string(HAKO_GAMES_BIN) + "/" + program;
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir.c_str()) != 0 || !std::freopen(err.c_str(), "w", stderr)) ::_exit(127);
      ::setenv("HAKO_BACKEND", "headless", 1);
      ::setenv("HAKO_FRAMES", std::to_string(frames).c_str(), 1);
      ::setenv("HAKO_INPUT", (temp_ + "/input.txt").c_str(), 1);
      ::setenv("HAKO_TRACE", trace.c_str(), 1);
      ::setenv("HAKO_ROOT", (temp_ + "/root").c_str(), 1);
      ::setenv("HAKO_DEBUG", "1", 1);
      ::unsetenv("HAKO_PROGRAM_DIR");
      ::execl(path.c_str(), program, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    Ran ran;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) ran.code = WEXITSTATUS(status);
    ran.trace = hako::testing::ReadFile(trace);
    ran.err = hako::testing::ReadFile(err);
    return ran;
  }

  std::string temp_;
};

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The start dialog, the intro skipped, a game started and the ship moved and firing.
constexpr const char* kPlay =
    "0 dialog 269 button 1003\n100 key down RETURN\n110 key up RETURN\n200 key down RETURN\n"
    "210 key up RETURN\n260 key down SPACE\n300 key down LEFT\n380 key up LEFT\n450 key up SPACE\n";

TEST_F(QormgameFirstRun, TheStandInSettingsAreWhatTheGameWritesOnItsFirstStart) {
  const std::string settings = AsText(hako::standin::QormgameFirstRunSettings());
  const std::string withFile = temp_ + "/with", without = temp_ + "/without";
  ASSERT_TRUE(hako::standin::WriteQormgameTree(withFile));
  ASSERT_TRUE(hako::standin::WriteQormgameTree(without));
  EXPECT_EQ(hako::testing::ReadFile(withFile + "/vantor.ini"), settings);
  ASSERT_TRUE(fs::remove(without + "/vantor.ini"));

  const Ran first = Run("qormgame", without, kPlay, 500);
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(hako::testing::ReadFile(without + "/vantor.ini"), settings);
  // With the file there the game writes it again the same, and plays the same frames.
  const Ran again = Run("qormgame", withFile, kPlay, 500);
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(hako::testing::ReadFile(withFile + "/vantor.ini"), settings);
  EXPECT_EQ(std::count(first.trace.begin(), first.trace.end(), '\n'), 500);
  EXPECT_EQ(again.trace, first.trace);
}

TEST_F(QormgameFirstRun, TheSettingsToolOpensItsFormInTheStandInFolder) {
  const std::string dir = temp_ + "/qormgame";
  ASSERT_TRUE(hako::standin::WriteQormgameTree(dir));
  const Ran ran = Run("option", dir, "", 1);
  EXPECT_EQ(ran.code, 0);
  EXPECT_NE(ran.err.find("Form Form1 shown"), std::string::npos) << ran.err;
  EXPECT_EQ(ran.err.find("hako: "), std::string::npos) << ran.err;
}

TEST_F(QormgameFirstRun, WritingTheTreeAgainKeepsTheSettingsOfTheFolder) {
  const std::string dir = temp_ + "/qormgame";
  ASSERT_TRUE(hako::standin::WriteQormgameTree(dir));
  const std::string saved = "[VANTORSTAR]\r\nDIPSWITCH=ON\r\n[DIFFICULTY]\r\nLEVEL=3\r\n";
  std::ofstream(dir + "/vantor.ini", std::ios::binary) << saved;
  ASSERT_TRUE(hako::standin::WriteQormgameTree(dir));
  EXPECT_EQ(hako::testing::ReadFile(dir + "/vantor.ini"), saved);
}

}  // namespace
