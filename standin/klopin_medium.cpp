// The klopin32 medium of qormgame.
#include "standin/klopin_medium.h"

#include <filesystem>
#include <vector>

#include "standin/bytes.h"
#include "standin/qormgame_tree.h"

namespace hako::standin {
namespace {

// Leaves Stream and SizeKb unset, so BuildKlopinPackage packs Content with LZHUF and derives the
// size in kilobytes; with the defaults an entry sits whole on disk 1 with flags 0.
KlopinEntrySpec Entry(std::string name, Bytes content, std::vector<int> disks = {1},
                      std::uint16_t flags = 0) {
  KlopinEntrySpec e;
  e.Name = std::move(name);
  e.Content = std::move(content);
  e.Disks = std::move(disks);
  e.Flags = flags;
  return e;
}

}  // namespace

KlopinMedium QormgameKlopinMedium() {
  KlopinMedium m;
  m.Spec.Magic = "KLOP";
  m.Spec.Name = "qormgame.exe";
  m.Spec.Title = "QORMGAME";
  const std::string vantor =
      "[VANTORSTAR]\nDIPSWITCH=OFF\n\n[SOUND]\nDIRECTSOUND=ON\nPLAY=ON\n\n[DIFFICULTY]\nLevel=1\n\n"
      "[PLAYERDATA]\nREST=2\nSTAGE=1\nROUND=1\n\n[DISPLAY]\nBGMODE=0\n";
  auto& entries = m.Spec.Entries;
  // Pushed first so that SharedEntry 0 below points at it; flags 2 makes the package write its
  // version words (VersionMS here, VersionLS 0).
  KlopinEntrySpec shared = Entry("qormsnd.dll", QormgameProgram(0x00010002, 0, "QORMGAME SOUND"));
  shared.Flags = 2;
  shared.VersionMS = 0x00010002;
  entries.push_back(shared);
  // Flags 4 also makes the package write version words, here both 0, and being non-zero it keeps
  // the driver out of Installed.
  KlopinEntrySpec driver = Entry("dva.386", CrLfText("stand-in display driver\n"), {1}, 4);
  entries.push_back(driver);
  entries.push_back(Entry("qormgame.exe", QormgameProgram(0x00010000, 1, "QORMGAME"), {1}));
  entries.push_back(Entry("vantor.ini", CrLfText(vantor), {1}));
  entries.push_back(Entry("readme.txt", CrLfText("QORMGAME stand-in: never installed\n"), {1}, 1));
  // What the installed programs read from their folder; vantor.ini is the package's own entry.
  const auto files = QormgameProgramFiles();
  // Worked split: with 5 files, 5 / 2 = 2, so files 0 and 1 go to disk 1, file 2 is cut across
  // disks 1 and 2, and files 3 and 4 go to disk 2.
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The first half on disk 1, one file split across both disks, the rest on disk 2.
    std::vector<int> disks = i < files.size() / 2    ? std::vector<int>{1}
                             : i == files.size() / 2 ? std::vector<int>{1, 2}
                                                     : std::vector<int>{2};
    entries.push_back(Entry(files[i].first, files[i].second, disks));
  }
  entries.push_back(Entry("option.exe", QormgameProgram(0x00010000, 1, "QORMGAME OPTION"), {2}));
  entries.push_back(Entry("SAVE\\save.txt", CrLfText("no saved game\n"), {2}));
  entries.push_back(Entry("uninstal.exe", QormgameProgram(0x00010000, 0, "QORMGAME UNINSTALL"), {2}));

  m.SharedEntry = 0;
  // Only entries with flags 0 are listed, each paired with its index into Spec.Entries, so
  // qormsnd.dll, dva.386 and readme.txt are left out.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].Flags != 0) continue;
    m.Installed.emplace_back(entries[i].Name, i);
  }
  return m;
}

// The package is built once and written twice; && skips the second write when the first fails, and
// each write puts klopin32.bin in its first folder, so DISK1 gets a copy too.
bool WriteKlopinMedium(const std::string& folder) {
  const KlopinMedium m = QormgameKlopinMedium();
  const KlopinPackageFiles files = BuildKlopinPackage(m.Spec);
  const std::string disk1 = (std::filesystem::path(folder) / "DISK1").string();
  const std::string disk2 = (std::filesystem::path(folder) / "DISK2").string();
  // The installer's folder holds disk 1 as inserted; DISK1 and DISK2 keep both disks to swap in.
  return WriteKlopinPackage(m.Spec, files, {folder, disk2}, "klopin32") &&
         WriteKlopinPackage(m.Spec, files, {disk1, disk2}, "klopin32");
}

}  // namespace hako::standin
