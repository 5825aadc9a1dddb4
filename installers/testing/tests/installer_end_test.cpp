// The installers run as their own processes, headless, beside a description file or package that is
// missing, cut short or a folder: each shows its box, says in one line on stderr which file is wrong
// and how, and ends with a failing exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/testing/process_end.h"

namespace {

using hako::testing::Ended;

// Each test gets a fresh folder under /tmp, removed again in TearDown, so the installers' work
// folders and stderr files never outlive the test.
class InstallerEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string made = "/tmp/hako-installer-ends-XXXXXX";
    // mkdtemp fills in the XXXXXX in place; if no folder can be made, the fatal assertion stops
    // the test before temp_ is used.
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    temp_ = made;
  }
  void TearDown() override {
    // Removal takes an error_code, so a folder that cannot be removed does not throw from
    // TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(temp_, ignored);
  }

  // Runs `program` headless in `work`, no input script.
  Ended Run(const std::string& program, const std::string& work) {
    // HAKO_ROOT points at temp_/root; the other three variables are passed without a value, and
    // stderr is written to temp_/stderr.txt for the returned lines.
    const std::string root = temp_ + "/root";
    return hako::testing::RunAsProcess(std::string(HAKO_INSTALLERS_BIN) + "/" + program, work,
                                       temp_ + "/stderr.txt",
                                       {{"HAKO_ROOT", root.c_str()},
                                        {"HAKO_DEBUG", nullptr},
                                        {"HAKO_INPUT", nullptr},
                                        {"HAKO_PROGRAM_DIR", nullptr}});
  }

  std::string temp_;
};

TEST_F(InstallerEndTest, AMissingOrDamagedDescriptionEndsTheInstallerWithOneLineNamingIt) {
  using Prepare = std::function<void(const std::string& file)>;
  const Prepare none = [](const std::string&) {};
  const Prepare folder = [](const std::string& file) { std::filesystem::create_directory(file); };
  // bytes(n) writes n bytes of 0x01. For klopin32.bin, 10 bytes is below the 346 the expected line
  // names, so the reader reports "cut short (10 of 346 bytes)".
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
    // The work folder is removed and made again for each case, so a file or folder left by the
    // case before cannot change what the installer finds.
    const std::string work = temp_ + "/work";
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    std::filesystem::create_directories(work);
    c.prepare(work + "/" + c.file);
    const Ended ended = Run(c.program, work);
    std::string all;
    for (const std::string& l : ended.lines) all += l + "\n";
    // what and all label every failure with the program, the expected pattern and every line the
    // run printed.
    const std::string what = std::string(c.program) + " " + c.line;
    EXPECT_EQ(ended.code, 1) << what << "\n" << all;
    // Both counts must be 1: the run says exactly one "hako: " line, and exactly one line matches
    // the pattern.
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
