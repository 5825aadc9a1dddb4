// Fixture of the installer's tests: a fresh headless run with its own drives, the qormgame medium
// on drive D:, the in-process group manager and the recording launcher cleared, and the dialogs and
// message boxes shown read back from the debug output.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "installers/setup/setup_app.h"
#include "installers/setup/setup_dialogs.h"
#include "installers/testing/installer_fixture.h"
#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "platform/core/process.h"
#include "standin/setup_medium.h"

namespace setuptest {

class SetupTest : public installertest::InstallerTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartRun("/tmp/hako-setup-XXXXXX", {"d"}, {"qormgame", "progman"}));
    setup::RegisterSetupDialogs();
    hako::process::ClearRecorded();
    hako::process::SetRealLaunchForTests(false);
    ASSERT_TRUE(hako::standin::WriteQormgameMedium(temp_ + "/root/d"));
    hako::files::SetProgramPath("D:\\SETUP.EXE");
  }
  void TearDown() override { EndRun(); }

  // Runs the whole program with the script's answers.
  void Run(const std::string& script) { RunMain(script, &setup::SetupMain); }
  // The same, keeping its exit code and what it said on stderr.
  Ended RunToEnd(const std::string& script) { return RunMainSaying(script, &setup::SetupMain); }

  std::string GroupsFolder() const { return Host(hako::paths::WindowsDir()) + "/progman"; }
};

// Script lines that go through the wizard to the install (the disk 2 prompt answered with D:\DISK2).
inline const char* kThroughWizard = "0 dialog 129 button 1\n0 dialog 130 button 1\n0 dialog 131 button 1\n";
inline const char* kDisk2 = "0 dialog 133 text 1011 D:\\DISK2\n0 dialog 133 button 1\n";

}  // namespace setuptest
