// Writer of setup media for the setup installer.
#include "standin/setup_medium.h"

#include <filesystem>

#include "platform/core/sjis.h"
#include "standin/bytes.h"

namespace hako::standin {

bool WriteSetupMedium(const std::string& iniUtf8, const std::vector<MediumFile>& files,
                      const std::vector<std::string>& diskFolders) {
  if (diskFolders.empty()) return false;
  Bytes ini;
  for (char c : sjis::FromUtf8(iniUtf8)) {
    if (c == '\n') ini.push_back('\r');
    ini.push_back(static_cast<std::uint8_t>(c));
  }
  bool ok = WriteBytes(std::filesystem::path(diskFolders[0]) / "setup.ini", ini);
  for (const MediumFile& f : files) {
    if (f.Disk < 1 || static_cast<std::size_t>(f.Disk) > diskFolders.size()) return false;
    std::filesystem::path path = diskFolders[f.Disk - 1];
    std::string part;
    std::string name = sjis::FromUtf8(f.Path);
    // Split at '\' characters that are not trail bytes.
    for (std::size_t i = 0; i < name.size(); ++i) {
      if (sjis::IsLead(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) {
        part += name[i];
        part += name[++i];
      } else if (name[i] == '\\') {
        path /= part;
        part.clear();
      } else {
        part += name[i];
      }
    }
    path /= part;
    ok = WriteBytes(path, f.Content) && ok;
  }
  return ok;
}

}  // namespace hako::standin
