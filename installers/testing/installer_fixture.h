// Test support shared by the two installers' whole-program fixtures: a fresh headless run with drives
// of its own, stand-in programs to start, the group manager's records cleared, and readers of what the
// user saw (dialogs, message boxes) in the debug output.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/input.h"
#include "platform/core/paths.h"
#include "platform/core/sjis.h"
#include "platform/dde/progman_link.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/read_file.h"
#include "platform/version/version.h"
#include "platform/win/tests/win_fixture.h"

namespace installertest {

using Seq = std::vector<std::string>;

class InstallerTest : public wintest::WinTest {
 protected:
  // A temporary folder from `pattern` (ending in XXXXXX) holding root/ with `folders` below it (the
  // drives: "d" is D:) and bin/ with a stand-in for each of `programs`; HAKO_ROOT and HAKO_BIN_DIR
  // point there. Then a clean headless run, no dialog templates, an empty debug output and the group
  // manager's records cleared. The installer's own preparations follow in its fixture.
  void StartRun(const char* pattern, std::initializer_list<const char*> folders,
                std::initializer_list<const char*> programs) {
    std::string made = pattern;
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    temp_ = made;
    for (const char* folder : folders) std::filesystem::create_directories(temp_ + "/root/" + folder);
    std::filesystem::create_directories(temp_ + "/bin");
    for (const char* program : programs) std::ofstream(temp_ + "/bin/" + program) << "stand-in";
    ::setenv("HAKO_ROOT", (temp_ + "/root").c_str(), 1);
    ::setenv("HAKO_BIN_DIR", (temp_ + "/bin").c_str(), 1);
    WinTest::SetUp();  // resets the environment after the variables above
    hako::gdi::ResetForTests();
    hako::dialogs::ResetForTests();
    hako::debug::Clear();
    hako::progman::fake::ResetForTests();
    hako::progman::SetTransport(hako::progman::Transport::Automatic);
    hako::version::ClearFilesInUseForTests();
  }
  // Undoes StartRun, after the installer's fixture has undone its own preparations.
  void EndRun() {
    hako::files::SetProgramPath(nullptr);
    hako::progman::fake::ResetForTests();
    hako::version::ClearFilesInUseForTests();
    hako::dialogs::ResetForTests();
    WinTest::TearDown();
    ::unsetenv("HAKO_BIN_DIR");
    std::error_code ec;
    std::filesystem::remove_all(temp_, ec);
  }

  // Runs an installer's whole program (no command line) with the script's answers.
  int RunMain(const std::string& script, int (*main)(win::HINSTANCE, win::HINSTANCE, char*, int)) {
    hako::input::ResetForTests();
    Script(script.c_str());
    char line[] = "";
    return main(nullptr, nullptr, line, 10);
  }

  // How a run ended: its exit code and the lines it said on stderr, without their "hako: " (UTF-8).
  struct Ended {
    int code = 0;
    Seq said;
  };
  // Runs an installer's whole program like RunMain, keeping what it says on stderr.
  Ended RunMainSaying(const std::string& script, int (*main)(win::HINSTANCE, win::HINSTANCE, char*, int)) {
    ::testing::internal::CaptureStderr();
    Ended ended;
    ended.code = RunMain(script, main);
    std::istringstream in(::testing::internal::GetCapturedStderr());
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("hako: ")) ended.said.push_back(line.substr(6));
    return ended;
  }

  // What the user saw: the template id ("129") of each dialog shown, "box:TEXT" (UTF-8) for each
  // message box.
  static Seq Seen() {
    Seq out;
    std::istringstream in(hako::debug::Captured());
    std::string line;
    while (std::getline(in, line)) {
      if (line.starts_with("Dialog ") && line.find(" shown:") != std::string::npos) {
        out.push_back(line.substr(7, line.find(' ', 7) - 7));
      } else if (line.starts_with("MessageBox: ")) {
        std::string rest = line.substr(12);
        out.push_back("box:" + rest.substr(rest.find(": ") + 2));
      }
    }
    return out;
  }
  // The texts an item showed each time its dialog opened.
  static Seq ItemTexts(int dialog, int item) {
    Seq out;
    const std::string key = "Dialog " + std::to_string(dialog) + " item " + std::to_string(item) + ": ";
    std::istringstream in(hako::debug::Captured());
    std::string line;
    while (std::getline(in, line)) {
      if (line.starts_with(key)) out.push_back(line.substr(key.size()));
    }
    return out;
  }

  static std::string Host(const std::string& windowsPath) { return hako::paths::ToHost(windowsPath); }
  static std::string Read(const std::string& hostPath) { return hako::testing::ReadFile(hostPath); }

  std::string temp_;
};

}  // namespace installertest
