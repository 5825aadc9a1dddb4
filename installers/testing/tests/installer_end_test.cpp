// The installers run as their own processes, headless, beside a description file or package that is
// missing, cut short or a folder: each shows its box, says in one line on stderr which file is wrong
// and how, and ends with a failing exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Ended {
  int code = -1;  // the exit code, -1 when the program did not exit by itself
  std::vector<std::string> lines;
};

class InstallerEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string made = "/tmp/hako-installer-ends-XXXXXX";
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    temp_ = made;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(temp_, ignored);
  }

  // Runs `program` headless in `work`, no input script: its exit code and stderr lines.
  Ended Run(const std::string& program, const std::string& work) {
    const std::string err = temp_ + "/stderr.txt";
    const std::string path = std::string(HAKO_INSTALLERS_BIN) + "/" + program;
    const std::string root = temp_ + "/root";
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || ::dup2(fd, 2) < 0 || ::chdir(work.c_str()) != 0) ::_exit(127);
      ::setenv("HAKO_BACKEND", "headless", 1);
      ::setenv("HAKO_ROOT", root.c_str(), 1);
      for (const char* v : {"HAKO_DEBUG", "HAKO_INPUT", "HAKO_PROGRAM_DIR"}) ::unsetenv(v);
      ::execl(path.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    Ended ended;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) ended.code = WEXITSTATUS(status);
    std::ifstream in(err);
    for (std::string line; std::getline(in, line);) ended.lines.push_back(line);
    return ended;
  }

  std::string temp_;
};

TEST_F(InstallerEndTest, AMissingOrDamagedDescriptionEndsTheInstallerWithOneLineNamingIt) {
  using Prepare = std::function<void(const std::string& file)>;
  const Prepare none = [](const std::string&) {};
  const Prepare folder = [](const std::string& file) { std::filesystem::create_directory(file); };
  const auto bytes = [](std::size_t n) {
    return Prepare([n](const std::string& file) { std::ofstream(file) << std::string(n, '\x01'); });
  };
  struct Case {
    const char* program;
    const char* file;
    Prepare prepare;
    const char* line;
  } cases[] = {
      {"setup", "setup.ini", none, "^hako: cannot read .*\\\\setup\\.ini: no such file$"},
      {"setup", "setup.ini", folder, "^hako: cannot read .*\\\\setup\\.ini: .+$"},
      {"setup", "setup.ini", bytes(10), "^hako: .*\\\\setup\\.ini has no \\[Setting\\] section$"},
      {"klopin32", "klopin32.bin", none, "^hako: cannot read .*\\\\klopin32\\.bin: no such file$"},
      {"klopin32", "klopin32.bin", folder, "^hako: cannot read .*\\\\klopin32\\.bin: .+$"},
      {"klopin32", "klopin32.bin", bytes(10),
       "^hako: .*\\\\klopin32\\.bin is damaged: cut short \\(10 of 346 bytes\\)$"},
  };
  for (const Case& c : cases) {
    const std::string work = temp_ + "/work";
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    std::filesystem::create_directories(work);
    c.prepare(work + "/" + c.file);
    const Ended ended = Run(c.program, work);
    std::string all;
    for (const std::string& l : ended.lines) all += l + "\n";
    const std::string what = std::string(c.program) + " " + c.line;
    EXPECT_EQ(ended.code, 1) << what << "\n" << all;
    std::size_t said = 0, matched = 0;
    for (const std::string& l : ended.lines) {
      said += l.starts_with("hako: ");
      matched += std::regex_search(l, std::regex(c.line));
    }
    EXPECT_EQ(said, 1u) << what << "\n" << all;
    EXPECT_EQ(matched, 1u) << what << "\n" << all;
  }
}

}  // namespace
