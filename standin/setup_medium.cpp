// Writer of setup media for the setup installer.
#include "standin/setup_medium.h"

#include <filesystem>
#include <fstream>

#include "platform/core/sjis.h"

namespace standin {
namespace {

bool Write(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

bool WriteSetupMedium(const std::string& iniUtf8, const std::vector<MediumFile>& files,
                      const std::vector<std::string>& diskFolders) {
  if (diskFolders.empty()) return false;
  std::string ini;
  for (char c : hako::sjis::FromUtf8(iniUtf8)) {
    if (c == '\n') ini += '\r';
    ini += c;
  }
  bool ok = Write(std::filesystem::path(diskFolders[0]) / "setup.ini", ini);
  for (const MediumFile& f : files) {
    if (f.Disk < 1 || static_cast<std::size_t>(f.Disk) > diskFolders.size()) return false;
    std::filesystem::path path = diskFolders[f.Disk - 1];
    std::string part;
    std::string name = hako::sjis::FromUtf8(f.Path);
    // Split at '\' characters that are not trail bytes.
    for (std::size_t i = 0; i < name.size(); ++i) {
      if (hako::sjis::IsLead(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) {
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
    ok = Write(path, std::string(f.Content.begin(), f.Content.end())) && ok;
  }
  return ok;
}

}  // namespace standin
