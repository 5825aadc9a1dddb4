// Writer of setup media: setup.ini in Shift-JIS with CRLF line ends, and the files it lists, on
// one or more disk folders.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hako::standin {

struct MediumFile {
  int Disk = 1;
  std::string Path;  // relative, '\' between folders, UTF-8
  std::vector<std::uint8_t> Content;
};

// setup.ini (given in UTF-8 with '\n' line ends) goes to the first disk folder; each file to the
// folder of its disk, with its name in Shift-JIS. Folders are host paths; false on a failed write.
bool WriteSetupMedium(const std::string& iniUtf8, const std::vector<MediumFile>& files,
                      const std::vector<std::string>& diskFolders);

}  // namespace hako::standin
