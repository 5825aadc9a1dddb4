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
#include <sstream>
#include <string>
#include <vector>

#include "installers/klopin32/klopin_app.h"
#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/core/sjis.h"
#include "platform/dde/progman_link.h"
#include "platform/gdi/gdi.h"
#include "platform/version/version.h"
#include "platform/win/tests/win_fixture.h"
#include "standin/klopin_medium.h"
#include "standin/klopin_package.h"
#include "standin/version_resource.h"

namespace klotest {

using Bytes = std::vector<std::uint8_t>;
using Seq = std::vector<std::string>;

inline Bytes Content(std::size_t size, std::uint8_t seed) {
  Bytes out(size);
  std::uint32_t s = seed;
  for (auto& b : out) b = static_cast<std::uint8_t>((s = s * 214013u + 2531011u) >> 16);
  return out;
}

inline hako::standin::KlopinEntrySpec Entry(std::string name, Bytes content, std::uint16_t flags = 0,
                                            std::vector<int> disks = {1}) {
  hako::standin::KlopinEntrySpec e;
  e.Name = std::move(name);
  e.Content = std::move(content);
  e.Flags = flags;
  e.Disks = std::move(disks);
  return e;
}

class KlopinTest : public wintest::WinTest {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hako-klopin-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    temp_ = pattern;
    std::filesystem::create_directories(temp_ + "/root/d/SETUP");
    std::filesystem::create_directories(temp_ + "/root/unc/server/share");
    std::filesystem::create_directories(temp_ + "/bin");
    std::ofstream(temp_ + "/bin/qormgame") << "stand-in";
    ::setenv("HAKO_ROOT", (temp_ + "/root").c_str(), 1);
    ::setenv("HAKO_BIN_DIR", (temp_ + "/bin").c_str(), 1);
    WinTest::SetUp();
    hako::gdi::ResetForTests();
    hako::dialogs::ResetForTests();
    hako::debug::Clear();
    hako::progman::fake::ResetForTests();
    hako::progman::SetTransport(hako::progman::Transport::Automatic);
    hako::progman::fake::Start();
    hako::version::ClearFilesInUseForTests();
    hako::files::ClearDiskFreeSpaceForTests();
    hako::files::SetProgramPath("D:\\SETUP\\KLOPIN32.EXE");
    klopin32::SetDiskPromptHookForTests([this](int disk) { InsertDisk(disk); });
  }
  void TearDown() override {
    klopin32::SetDiskPromptHookForTests(nullptr);
    hako::files::SetProgramPath(nullptr);
    hako::files::ClearDiskFreeSpaceForTests();
    hako::progman::fake::ResetForTests();
    hako::version::ClearFilesInUseForTests();
    hako::dialogs::ResetForTests();
    WinTest::TearDown();
    ::unsetenv("HAKO_BIN_DIR");
    std::error_code ec;
    std::filesystem::remove_all(temp_, ec);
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
  int Run(const std::string& script) {
    hako::input::ResetForTests();
    Script(script.c_str());
    char line[] = "";
    return klopin32::WinMain(nullptr, nullptr, line, 10);
  }

  // What the user saw: "400" for each dialog shown, "box:TEXT" (UTF-8) for each message box.
  static Seq Seen() {
    Seq out;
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
  static Seq ItemTexts(int dialog, int item) {
    Seq out;
    const std::string key = "Dialog " + std::to_string(dialog) + " item " + std::to_string(item) + ": ";
    std::istringstream in(hako::debug::Captured());
    std::string line;
    while (std::getline(in, line)) {
      if (line.starts_with(key)) out.push_back(hako::sjis::ToUtf8(line.substr(key.size())));
    }
    return out;
  }
  static bool Logged(const std::string& text) {
    return hako::debug::Captured().find(text) != std::string::npos;
  }

  std::string Setup() const { return temp_ + "/root/d/SETUP"; }
  static std::string Host(const std::string& windowsPath) { return hako::paths::ToHost(windowsPath); }
  static std::string Windows() { return hako::paths::WindowsDir(); }
  static std::string Read(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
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

  std::string temp_;
  hako::standin::KlopinPackageSpec spec_;
  hako::standin::KlopinPackageFiles files_;
  std::vector<int> disks_;
};

// Script lines: install, and take the proposed folder.
inline const char* kInstall = "0 dialog 400 button 101\n0 dialog 401 button 1\n";

}  // namespace klotest
