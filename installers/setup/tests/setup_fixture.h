// Fixture of the installer's tests: a fresh headless run with its own drives, the qormgame medium
// on drive D:, the in-process group manager and the recording launcher cleared, and the dialogs and
// message boxes shown read back from the debug output.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "installers/setup/setup_app.h"
#include "installers/setup/setup_dialogs.h"
#include "platform/core/debug.h"
#include "platform/core/env.h"
#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "platform/core/process.h"
#include "platform/core/sjis.h"
#include "platform/dde/progman_link.h"
#include "platform/gdi/gdi.h"
#include "platform/version/version.h"
#include "platform/win/tests/win_fixture.h"
#include "standin/setup_medium.h"

namespace setuptest {

class SetupTest : public wintest::WinTest {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hako-setup-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    temp_ = pattern;
    std::filesystem::create_directories(temp_ + "/root/d");
    std::filesystem::create_directories(temp_ + "/bin");
    std::ofstream(temp_ + "/bin/qormgame") << "stand-in";
    std::ofstream(temp_ + "/bin/progman") << "stand-in";
    ::setenv("HAKO_ROOT", (temp_ + "/root").c_str(), 1);
    ::setenv("HAKO_BIN_DIR", (temp_ + "/bin").c_str(), 1);
    WinTest::SetUp();  // resets the environment after the variables above
    hako::gdi::ResetForTests();
    hako::dialogs::ResetForTests();
    setup::RegisterSetupDialogs();
    hako::debug::Clear();
    hako::process::ClearRecorded();
    hako::process::SetRealLaunchForTests(false);
    hako::progman::fake::ResetForTests();
    hako::progman::SetTransport(hako::progman::Transport::Automatic);
    hako::version::ClearFilesInUseForTests();
    ASSERT_TRUE(hako::standin::WriteQormgameMedium(temp_ + "/root/d"));
    hako::files::SetProgramPath("D:\\SETUP.EXE");
  }
  void TearDown() override {
    hako::files::SetProgramPath(nullptr);
    hako::progman::fake::ResetForTests();
    hako::version::ClearFilesInUseForTests();
    hako::dialogs::ResetForTests();
    WinTest::TearDown();
    ::unsetenv("HAKO_BIN_DIR");
    std::error_code ec;
    std::filesystem::remove_all(temp_, ec);
  }

  // Runs the whole program with the script's answers.
  void Run(const std::string& script) {
    hako::input::ResetForTests();
    Script(script.c_str());
    char line[] = "";
    setup::SetupMain(nullptr, nullptr, line, 10);
  }

  // What the user saw: "129" for each dialog shown, "box:TEXT" (UTF-8) for each message box.
  static std::vector<std::string> Seen() {
    std::vector<std::string> out;
    std::istringstream in(hako::debug::Captured());
    std::string line;
    while (std::getline(in, line)) {
      if (line.starts_with("Dialog ") && line.find(" shown:") != std::string::npos) {
        out.push_back(line.substr(7, line.find(' ', 7) - 7));
      } else if (line.starts_with("MessageBox: ")) {
        std::string rest = line.substr(12);
        out.push_back("box:" + hako::sjis::ToUtf8(rest.substr(rest.find(": ") + 2)));
      }
    }
    return out;
  }
  // The texts an item showed each time its dialog opened.
  static std::vector<std::string> ItemTexts(int dialog, int item) {
    std::vector<std::string> out;
    const std::string key = "Dialog " + std::to_string(dialog) + " item " + std::to_string(item) + ": ";
    std::istringstream in(hako::debug::Captured());
    std::string line;
    while (std::getline(in, line)) {
      if (line.starts_with(key)) out.push_back(hako::sjis::ToUtf8(line.substr(key.size())));
    }
    return out;
  }

  std::string Host(const std::string& windowsPath) const { return hako::paths::ToHost(windowsPath); }
  static std::string Read(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string GroupsFolder() const { return Host(hako::paths::WindowsDir()) + "/progman"; }

  std::string temp_;
};

// Script lines that go through the wizard to the install (the disk 2 prompt answered with D:\DISK2).
inline const char* kThroughWizard = "0 dialog 129 button 1\n0 dialog 130 button 1\n0 dialog 131 button 1\n";
inline const char* kDisk2 = "0 dialog 133 text 1011 D:\\DISK2\n0 dialog 133 button 1\n";

}  // namespace setuptest
