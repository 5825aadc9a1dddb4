// The klopin32 medium of qormgame: the game's stand-in data packed on two disks, with the program,
// its settings tool, a shared versioned library, the uninstaller and an entry never installed.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "standin/klopin_package.h"

namespace hako::standin {

struct KlopinMedium {
  KlopinPackageSpec Spec;
  // Entries a normal installation writes into the install folder: (path there, index into Spec.Entries).
  std::vector<std::pair<std::string, std::size_t>> Installed;
  std::size_t SharedEntry = 0;  // index of the shared library, written to the System folder
};
KlopinMedium QormgameKlopinMedium();

// Writes disk 1 into `folder` (the installer's directory file klopin32.bin and disk 1's data file),
// and both disks into its sub-folders DISK1 and DISK2 to swap in. Host paths; false on a failed write.
bool WriteKlopinMedium(const std::string& folder);

}  // namespace hako::standin
