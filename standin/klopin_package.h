// Builder of klopin32 packages: the directory file (.bin) and one data file (.dat) per disk, with
// entries whose packed streams may be split across disks, shared versioned entries and INSV mode.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hako::standin {

struct KlopinEntrySpec {
  std::string Name;
  std::uint16_t Flags = 0;  // 1 never installed, 2 or 4 shared versioned file
  std::vector<std::uint8_t> Content;
  std::uint32_t VersionMS = 0;  // written for shared entries
  std::uint32_t VersionLS = 0;
  std::vector<int> Disks = {1};         // the stream is cut into one chunk per listed disk, in order
  std::optional<std::uint16_t> SizeKb;  // default: the content's size rounded up
  std::optional<std::vector<std::uint8_t>> Stream;  // default: the content packed with LZHUF
};

struct KlopinPackageSpec {
  std::string Magic = "KLOP";  // "INSV" (any case) selects the INSV mode
  std::string Name = "app.exe";
  std::string Title = "Stand-in Application";
  std::vector<KlopinEntrySpec> Entries;
};

struct KlopinPackageFiles {
  std::vector<std::uint8_t> Directory;                 // the .bin file
  std::map<int, std::vector<std::uint8_t>> DataFiles;  // disk number -> its .dat file
};

KlopinPackageFiles BuildKlopinPackage(const KlopinPackageSpec& spec);

// Writes the directory file as <diskFolders[0]>/<installerBase>.bin and each disk's data file as
// <diskFolders[disk - 1]>/<name with .dat>. Folders are host paths; false when a write fails.
bool WriteKlopinPackage(const KlopinPackageSpec& spec, const KlopinPackageFiles& files,
                        const std::vector<std::string>& diskFolders, const std::string& installerBase);

}  // namespace hako::standin
