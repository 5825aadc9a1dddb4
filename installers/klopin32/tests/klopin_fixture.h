// Fixture of the installer's whole-program tests: a fresh headless run with its own drives, the
// installer on drive D: with a package beside it, the in-process group manager running, disk changes
// made when the installer asks, and the dialogs and message boxes shown read back from the debug output.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "installers/klopin32/klopin_app.h"
#include "installers/klopin32/tests/package_entries.h"
#include "installers/testing/installer_fixture.h"
#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/dde/progman_link.h"
#include "standin/klopin_medium.h"
#include "standin/klopin_package.h"
#include "standin/version_resource.h"

namespace klotest {

using Seq = installertest::Seq;

class KlopinTest : public installertest::InstallerTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(
        StartRun("/tmp/hako-klopin-XXXXXX", {"d/SETUP", "unc/server/share"}, {"qormgame"}));
    hako::progman::fake::Start();
    hako::files::ClearDiskFreeSpaceForTests();
    hako::files::SetProgramPath("D:\\SETUP\\KLOPIN32.EXE");
    klopin32::SetDiskPromptHookForTests([this](int disk) { InsertDisk(disk); });
  }
  void TearDown() override {
    klopin32::SetDiskPromptHookForTests(nullptr);
    hako::files::ClearDiskFreeSpaceForTests();
    EndRun();
  }

  // Puts a package beside the installer: its directory file and disk 1's data file; the other disks'
  // data files wait until the installer asks for them.
  void WritePackage(const hako::standin::KlopinPackageSpec& spec) {
    spec_ = spec;
    files_ = hako::standin::BuildKlopinPackage(spec);
    WriteHost(Setup() + "/klopin32.bin", files_.Directory);
    InsertDisk(1);
  }
  void InsertDisk(int disk) {
    disks_.push_back(disk);
    auto it = files_.DataFiles.find(disk);
    if (it != files_.DataFiles.end()) WriteHost(Setup() + "/" + DataName(), it->second);
  }
  std::string DataName() const {
    const std::string& name = spec_.Name;
    return name.substr(0, name.rfind('.')) + ".dat";
  }

  // Runs the whole program with the script's answers.
  int Run(const std::string& script) { return RunMain(script, &klopin32::WinMain); }
  // The same, keeping what it said on stderr.
  Ended RunToEnd(const std::string& script) { return RunMainSaying(script, &klopin32::WinMain); }

  static bool Logged(const std::string& text) {
    return hako::debug::Captured().find(text) != std::string::npos;
  }

  std::string Setup() const { return temp_ + "/root/d/SETUP"; }
  static std::string Windows() { return hako::paths::WindowsDir(); }
  static std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
  static void WriteHost(const std::string& hostPath, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    std::ofstream(hostPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Every file below a host folder, relative, with no temporary file among them.
  static std::vector<std::string> FilesBelow(const std::string& hostFolder) {
    std::vector<std::string> out;
    if (!std::filesystem::exists(hostFolder)) return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(hostFolder))
      if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), hostFolder).string());
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::string Grmf() {
    char value[64] = {};
    win::GetPrivateProfileString("setup", "grmf", "", value, sizeof value, "kloq.ini");
    return value;
  }

  hako::standin::KlopinPackageSpec spec_;
  hako::standin::KlopinPackageFiles files_;
  std::vector<int> disks_;
};

// Script lines: install, and take the proposed folder.
inline const char* kInstall = "0 dialog 400 button 101\n0 dialog 401 button 1\n";

}  // namespace klotest
