// Writer of setup media: setup.ini in Shift-JIS with CRLF line ends, and the files it lists, on
// one or more disk folders.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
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

namespace hako::standin {

// The two-disk setup medium of qormgame: its program and settings tool (stand-ins with version
// resources), vantor.ini, the game's tunes and the tool's pictures, data files, a group of two items
// and the game started at the end. Disk 1 is `folder` (with setup.ini), disk 2 its sub-folder
// DISK2, which the installer asks for.
struct SetupMedium {
  std::string Ini;  // UTF-8, '\n' line ends
  std::vector<MediumFile> Files;
  // Where each file lands, relative to the install folder, in Windows spelling.
  std::vector<std::pair<std::string, std::size_t>> Installed;  // (path, index into Files)
};
SetupMedium QormgameMedium();
bool WriteQormgameMedium(const std::string& folder);

}  // namespace hako::standin
