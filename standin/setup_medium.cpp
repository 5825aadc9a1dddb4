// Writer of setup media for the setup installer.
#include "standin/setup_medium.h"

#include <cctype>
#include <filesystem>

#include "platform/core/sjis.h"
#include "standin/bytes.h"
#include "standin/qormgame_tree.h"

namespace hako::standin {

// Writes setup.ini to the first disk folder, then each file below the folder of its 1-based disk
// number. It returns false at once when there are no folders or a disk number is out of range, and
// files already written stay in place.
bool WriteSetupMedium(const std::string& iniUtf8, const std::vector<MediumFile>& files,
                      const std::vector<std::string>& diskFolders) {
  if (diskFolders.empty()) return false;
  // The ini text is converted to Shift JIS and given CRLF line ends.
  bool ok =
      WriteBytes(std::filesystem::path(diskFolders[0]) / "setup.ini", CrLfText(sjis::FromUtf8(iniUtf8)));
  for (const MediumFile& f : files) {
    if (f.Disk < 1 || static_cast<std::size_t>(f.Disk) > diskFolders.size()) return false;
    std::filesystem::path path = diskFolders[f.Disk - 1];
    std::string part;
    std::string name = sjis::FromUtf8(f.Path);
    // Split at '\' characters that are not trail bytes.
    for (std::size_t i = 0; i < name.size(); ++i) {
      // A lead byte and the byte after it are copied as one character, because a Shift JIS trail
      // byte can equal '\' and must not split the name. A lead byte in the last position falls
      // through and is handled alone.
      if (sjis::IsLead(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) {
        part += name[i];
        part += name[++i];
      } else if (name[i] == '\\') {
        // For example, "DATA\QORM1.DAT" appends DATA here and QORM1.DAT after the loop.
        path /= part;
        part.clear();
      } else {
        part += name[i];
      }
    }
    path /= part;
    // The write comes first, so one failure does not skip later files; any failure still makes the
    // result false.
    ok = WriteBytes(path, f.Content) && ok;
  }
  return ok;
}

}  // namespace hako::standin

namespace hako::standin {
namespace {

// The name in capitals, as the medium's own files are named.
std::string Upper(std::string name) {
  // Cast to unsigned char because toupper given a negative char is undefined.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Distinct bytes for a data file.
Bytes Data(std::size_t size, std::uint8_t seed) {
  Bytes out(size);
  std::uint32_t state = seed;
  for (auto& b : out) {
    // A linear congruential step modulo 2^32. Each byte is bits 16..23 of the state, so seeds 1, 2
    // and 3 give different contents.
    state = state * 214013u + 2531011u;
    b = static_cast<std::uint8_t>(state >> 16);
  }
  return out;
}

}  // namespace

SetupMedium QormgameMedium() {
  // What the installed programs read from their folder, on disk 2: the game's tunes and the
  // settings tool's pictures.
  const std::vector<NamedFile> read = QormgameProgramFiles();
  // One line per program file, with the upper-case name on the medium and the given name when
  // installed; for example, a file stage1.mds gives File=STAGE1.MDS,stage1.mds.
  auto fileLines = [](const std::vector<NamedFile>& files) {
    std::string lines;
    for (const auto& [name, bytes] : files) lines += "File=" + Upper(name) + "," + name + "\n";
    return lines;
  };
  SetupMedium m;
  m.Ini =
      "; setup medium of QORMGAME (two disks)\n"
      "[Setting]\n"
      "Title=QORMGAME\n"
      "DefDir=QORMGAME\n"
      "StartMsg1=QORMGAME のセットアップを開始します。\n"
      "StartMsg2=\n"
      "StartMsg3=ｾｯﾄｱｯﾌﾟを続けるには継続ﾎﾞﾀﾝを、\n"
      "StartMsg4=中止するには中止ﾎﾞﾀﾝを押して下さい。\n"
      "StartMsg5=\n"
      "\n"
      "[Files]\n"
      "Disk=1,DISK1.TAG,QORMGAME DISK 1\n"
      "CopyDir=%AppDir%\n"
      "File=QORMGAME.EXE,qormgame.exe\n"
      "File=VANTOR.INI,vantor.ini\n"
      "CopyDir=%AppDir%\\DATA\n"
      "File=DATA\\QORM1.DAT,qorm1.dat\n"
      "File=DATA\\QORM2.DAT,qorm2.dat\n"
      "Disk=2,DISK2.TAG,QORMGAME DISK 2\n"
      "CopyDir=%AppDir%\n"
      "File=OPTION.EXE,option.exe\n" +
      fileLines(read) +
      "CopyDir=%AppDir%\\DATA\n"
      "File=DATA\\QORM3.DAT,qorm3.dat\n"
      "\n"
      "[MakeDir]\n"
      "MakeDir=%AppDir%\\SAVE\n"
      "\n"
      "[ProgMan]\n"
      "MakeGroup=QORMGAME\n"
      "MakeItem=QORMGAME,%AppDir%\\qormgame.exe\n"
      "MakeItem=QORMGAME OPTION,%AppDir%\\option.exe\n"
      "\n"
      "[InstallDone]\n"
      "AppExec=%AppDir%\\qormgame.exe\n";
  // The vantor.ini shipped on disk 1, written with \n and converted to CRLF by CrLfText.
  const std::string vantor =
      "[VANTORSTAR]\nDIPSWITCH=OFF\n\n[SOUND]\nDIRECTSOUND=ON\nPLAY=ON\n\n[DIFFICULTY]\nLevel=1\n\n"
      "[PLAYERDATA]\nREST=2\nSTAGE=1\nROUND=1\n\n[DISPLAY]\nBGMODE=0\n";
  m.Files = {
      {1, "DISK1.TAG", CrLfText("QORMGAME DISK 1\n")},
      {1, "QORMGAME.EXE", QormgameProgram(0x00010000, 1, "QORMGAME")},
      {1, "VANTOR.INI", CrLfText(vantor)},
      {1, "DATA\\QORM1.DAT", Data(3000, 1)},
      {1, "DATA\\QORM2.DAT", Data(5000, 2)},
      {2, "DISK2.TAG", CrLfText("QORMGAME DISK 2\n")},
      {2, "OPTION.EXE", QormgameProgram(0x00010000, 1, "QORMGAME OPTION")},
      {2, "DATA\\QORM3.DAT", Data(7000, 3)},
  };
  // Each installed name is paired with the position of its source in Files: qormgame.exe is
  // Files[1] and option.exe is Files[6]. The tag files at 0 and 5 are not installed.
  m.Installed = {{"qormgame.exe", 1},    {"vantor.ini", 2}, {"DATA\\qorm1.dat", 3},
                 {"DATA\\qorm2.dat", 4}, {"option.exe", 6}, {"DATA\\qorm3.dat", 7}};
  for (const auto& [name, bytes] : read) {
    // The index is taken before push_back, so it equals the new entry's position: the first read
    // file gets 8, after the eight fixed entries.
    m.Installed.emplace_back(name, m.Files.size());
    m.Files.push_back({2, Upper(name), bytes});
  }
  return m;
}

bool WriteQormgameMedium(const std::string& folder) {
  const SetupMedium m = QormgameMedium();
  // Disk 1 is written into the folder itself and disk 2 into its subfolder DISK2.
  return WriteSetupMedium(m.Ini, m.Files, {folder, (std::filesystem::path(folder) / "DISK2").string()});
}

}  // namespace hako::standin
