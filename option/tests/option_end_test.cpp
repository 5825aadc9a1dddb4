// The settings tool run as its own process at its edges: a settings file it cannot open or save
// ends it with the run time's box, one line naming the file and a failing exit code, and leaves the
// file as it was; a picture it cannot read is named once; with no display it ends changing nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "option/option.h"
#include "option/tests/layout.h"
#include "platform/core/no_display.h"
#include "platform/testing/read_file.h"
#include "standin/qormgame_tree.h"

namespace {

namespace fs = std::filesystem;

// The file the game writes on its first start: no signature, so the tool rewrites it at once.
const std::string kGameFirstRun =
    "[VANTORSTAR]\r\nDIPSWITCH=OFF\r\n\r\n[DIFFICULTY]\r\nLEVEL=3\r\n\r\n[PLAYERDATA]\r\nREST=4\r\n\r\n"
    "[DISPLAY]\r\nBGMODE=0\r\n";

// A file the tool wrote on "O K" (made when used: the signature is another file's constant).
std::string ToolWritten() { return optiontest::Layout("LEVEL=2", 3, 2, 1); }

struct Ended {
  int code = -1;                   // the exit code, -1 when the program did not exit by itself
  std::string err;                 // all it wrote on stderr (its debug output among it)
  std::vector<std::string> lines;  // its "hako: " lines
};

class OptionEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string made = "/tmp/hako-option-XXXXXX";
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    temp_ = made;
    work_ = temp_ + "/work";
    fs::create_directories(work_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(work_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(temp_, ignored);
  }

  // Runs the tool in work_ on the script's form events: headless, or else with the real toolkit and
  // nothing naming a display; its files may grow to `fileLimit` bytes.
  Ended Run(const std::string& script, bool headless = true, rlim_t fileLimit = RLIM_INFINITY) {
    std::ofstream(temp_ + "/input.txt") << script;
    // stderr through a pipe, which the file size limit does not reach.
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(pipe[0]);
      if (::dup2(pipe[1], 2) < 0 || ::chdir(work_.c_str()) != 0) ::_exit(127);
      ::setenv("HAKO_BACKEND", headless ? "headless" : "sdl", 1);
      ::setenv("HAKO_INPUT", (temp_ + "/input.txt").c_str(), 1);
      ::setenv("HAKO_ROOT", (temp_ + "/root").c_str(), 1);
      ::setenv("HAKO_DEBUG", "1", 1);
      for (const char* v :
           {"HAKO_PROGRAM_DIR", "HAKO_FRAMES", "HAKO_TRACE", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        ::unsetenv(v);
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit r{};
      if (::getrlimit(RLIMIT_FSIZE, &r) != 0) ::_exit(127);
      r.rlim_cur = fileLimit;
      if (::setrlimit(RLIMIT_FSIZE, &r) != 0) ::_exit(127);
      ::execl(HAKO_OPTION_BIN, "option", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipe[1]);
    Ended ended;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
      if (n > 0)
        ended.err.append(buffer, static_cast<std::size_t>(n));
      else if (errno != EINTR)
        break;
    }
    ::close(pipe[0]);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) ended.code = WEXITSTATUS(status);
    std::istringstream in(ended.err);
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("hako: ")) ended.lines.push_back(line);
    return ended;
  }
  std::string Settings() const { return hako::testing::ReadFile(work_ + "/vantor.ini"); }
  bool TemporaryLeft() const { return fs::exists(work_ + "/" + option::kTemporaryFile); }

  std::string temp_, work_;
};

// The run time's box for the error, as the debug output gives it.
std::string Box(int number, const char* text) {
  return "MessageBox: ヴァントルスターオプション: 実行時エラー '" + std::to_string(number) + "':\r\n\r\n" +
         text + "\n";
}

TEST_F(OptionEnd, ASettingsFileItCannotOpenEndsItNamingTheFile) {
  ASSERT_TRUE(hako::standin::WriteOptionPictures(work_));
  struct Case {
    const char* what;
    bool folder;
    const char* line;
  } cases[] = {
      {"no file", false, "hako: cannot open vantor.ini: no such file"},
      {"a folder in its place", true, "hako: cannot open vantor.ini: it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    fs::remove_all(work_ + "/vantor.ini", ignored);
    if (c.folder) fs::create_directory(work_ + "/vantor.ini");
    const Ended ended = Run("0 form Form1 click Cmd_OK\n");
    EXPECT_EQ(ended.code, 53);
    EXPECT_EQ(ended.lines, std::vector<std::string>{c.line});
    EXPECT_NE(ended.err.find(Box(53, "ファイルが見つかりません。")), std::string::npos) << ended.err;
    EXPECT_EQ(fs::is_directory(work_ + "/vantor.ini"), c.folder);
    EXPECT_FALSE(fs::exists(work_ + "/vantor.ini") && !c.folder);
    EXPECT_FALSE(TemporaryLeft());
  }
}

// A write that fails, at the default write on start and on "O K": the box, the line, the exit code,
// the file as it was and no temporary file.
TEST_F(OptionEnd, ASettingsFileItCannotSaveIsKeptAndNamed) {
  ASSERT_TRUE(hako::standin::WriteOptionPictures(work_));
  struct Case {
    const char* what;
    std::string file;
    int number;
    const char* text;
    const char* line;
    void (*damage)(const std::string& work);
    rlim_t fileLimit;
  } cases[] = {
      {"a full disk at start", kGameFirstRun, 61, "ディスクがいっぱいです。",
       "hako: cannot save vantor.ini: disk full", nullptr, 0},
      {"a full disk on O K", ToolWritten(), 61, "ディスクがいっぱいです。",
       "hako: cannot save vantor.ini: disk full", nullptr, 100},
      // A folder in the temporary file's place fails its open as a read-only folder does (for root
      // too).
      {"an unwritable temporary file at start", kGameFirstRun, 75, "パス名が無効です。",
       "hako: cannot save vantor.ini: write protected",
       [](const std::string& work) { fs::create_directory(work + "/" + option::kTemporaryFile); },
       RLIM_INFINITY},
      {"an unwritable temporary file on O K", ToolWritten(), 75, "パス名が無効です。",
       "hako: cannot save vantor.ini: write protected",
       [](const std::string& work) { fs::create_directory(work + "/" + option::kTemporaryFile); },
       RLIM_INFINITY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    fs::remove_all(work_ + "/" + option::kTemporaryFile, ignored);
    std::ofstream(work_ + "/vantor.ini", std::ios::binary) << c.file;
    if (c.damage) c.damage(work_);
    const Ended ended = Run("0 form Form1 click Cmd_UP\n0 form Form1 click Cmd_OK\n", true, c.fileLimit);
    EXPECT_EQ(ended.code, c.number);
    EXPECT_EQ(ended.lines, std::vector<std::string>{c.line});
    EXPECT_NE(ended.err.find(Box(c.number, c.text)), std::string::npos) << ended.err;
    EXPECT_EQ(Settings(), c.file);
    EXPECT_EQ(TemporaryLeft(), c.damage != nullptr);
  }
}

// A read-only folder, where the system refuses the write (not for root, who may write anyway).
TEST_F(OptionEnd, AReadOnlyFolderKeepsTheFile) {
  ASSERT_TRUE(hako::standin::WriteOptionPictures(work_));
  std::ofstream(work_ + "/vantor.ini", std::ios::binary) << kGameFirstRun;
  ASSERT_EQ(::chmod(work_.c_str(), 0555), 0);
  if (::access(work_.c_str(), W_OK) == 0) GTEST_SKIP() << "this user writes into read-only folders";
  const Ended ended = Run("");
  EXPECT_EQ(ended.code, 75);
  EXPECT_EQ(ended.lines, std::vector<std::string>{"hako: cannot save vantor.ini: write protected"});
  EXPECT_EQ(Settings(), kGameFirstRun);
  EXPECT_FALSE(TemporaryLeft());
}

TEST_F(OptionEnd, APictureItCannotReadIsNamedOnceAndTheToolRunsOn) {
  struct Case {
    const char* what;
    const char* file;
    void (*damage)(const fs::path& file);
    const char* reason;
  } cases[] = {
      {"missing", "option_level2.bmp", [](const fs::path& f) { fs::remove(f); }, "no such file"},
      {"a folder", "option_icon.bmp",
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_directory(f);
       },
       "it is a folder"},
      {"empty", "option_life.bmp", [](const fs::path& f) { fs::resize_file(f, 0); },
       "cut short (0 of 54 bytes)"},
      {"cut in half", "option_life.bmp", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    fs::remove_all(work_, ignored);
    fs::create_directories(work_);
    ASSERT_TRUE(hako::standin::WriteOptionPictures(work_));
    const fs::path file = fs::path(work_) / c.file;
    const auto size = fs::file_size(file);
    c.damage(file);
    std::ofstream(work_ + "/vantor.ini", std::ios::binary) << ToolWritten();
    const Ended ended = Run("0 form Form1 click Cmd_OK\n");
    EXPECT_EQ(ended.code, 0);
    ASSERT_EQ(ended.lines.size(), 1u) << ::testing::PrintToString(ended.lines);
    const std::string reason =
        c.reason ? c.reason
                 : "cut short (" + std::to_string(size / 2) + " of " + std::to_string(size) + " bytes)";
    EXPECT_EQ(ended.lines[0], "hako: cannot load " + std::string(c.file) + ": " + reason);
    EXPECT_EQ(Settings(), ToolWritten());
  }
}

// With no display the run ends before Load: the game's first-run file is not reset to the defaults.
TEST_F(OptionEnd, ARunWithNoDisplayChangesNoFile) {
  ASSERT_TRUE(hako::standin::WriteOptionPictures(work_));
  for (const std::string& file : {kGameFirstRun, std::string()}) {
    std::error_code ignored;
    fs::remove(work_ + "/vantor.ini", ignored);
    if (!file.empty()) std::ofstream(work_ + "/vantor.ini", std::ios::binary) << file;
    const Ended ended = Run("", false);
    EXPECT_EQ(ended.code, hako::nodisplay::kExitCode);
    ASSERT_EQ(ended.lines.size(), 1u) << ::testing::PrintToString(ended.lines);
    EXPECT_TRUE(ended.lines[0].starts_with("hako: no display")) << ended.lines[0];
    EXPECT_EQ(ended.err.find("MessageBox"), std::string::npos) << ended.err;
    EXPECT_EQ(fs::exists(work_ + "/vantor.ini"), !file.empty());
    EXPECT_EQ(Settings(), file);
    EXPECT_FALSE(TemporaryLeft());
  }
}

}  // namespace
