// Fuzz target: setup.ini files of any bytes are read within the table limits and the path limit of
// the application folder, and macro expansion of their values never rescans what it inserted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "installers/setup/setup_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<setup::SetupTables> tables = std::make_unique<setup::SetupTables>();
  setup::SetupTables& t = *tables;
  t.Settings = setup::SetupSettings{};
  t.Settings.AppDir = "C:";
  t.Settings.WinDir = "C:\\WINDOWS";
  t.Settings.SysDir = "C:\\WINDOWS\\SYSTEM";
  setup::ReadSetupIniText(std::string_view(reinterpret_cast<const char*>(data), size), t);
  const auto& s = t.Settings;
  if (s.DiskCount < 0 || s.DiskCount > setup::kMaxDisks || s.GroupCount < 0 ||
      s.GroupCount > setup::kMaxGroups || t.MakeDirCount > setup::kMaxMakeDirs ||
      t.AppExecCount > setup::kMaxAppExecs || s.AppDir.size() > setup::kMaxAppDirLength) {
    std::abort();
  }
  for (int d = 0; d < s.DiskCount; ++d) {
    if (t.Disks[d].FileCount < 0 || t.Disks[d].FileCount > setup::kMaxFiles) std::abort();
  }
  for (int m = 0; m < t.MakeDirCount; ++m) {
    std::string value = t.MakeDir[m];
    setup::ExpandMacros(value, s);
  }
  return 0;
}
