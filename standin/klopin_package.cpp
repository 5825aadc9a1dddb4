// Builder of klopin32 package files.
#include "standin/klopin_package.h"

#include <algorithm>
#include <filesystem>

#include "standin/bytes.h"
#include "standin/lzhuf_encoder.h"

namespace hako::standin {
namespace {

// Writes exactly `width` bytes: longer text is cut and shorter text is padded with zeros, so a
// width of text.size() + 1 gives a NUL-terminated name.
void PutFixed(std::vector<std::uint8_t>& out, const std::string& text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i)
    out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

// Replaces everything from the last dot, so "qormgame.exe" becomes "qormgame.dat"; a name with no
// dot gets the extension appended.
std::string WithExtension(const std::string& name, const std::string& extension) {
  std::size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + extension;
}

}  // namespace

KlopinPackageFiles BuildKlopinPackage(const KlopinPackageSpec& spec) {
  KlopinPackageFiles files;
  // Creates a disk's data file on first use with its 2-byte disk number in front, so chunk offsets
  // on every disk start at 2.
  auto dataFile = [&](int disk) -> std::vector<std::uint8_t>& {
    auto [it, fresh] = files.DataFiles.try_emplace(disk);
    if (fresh) Put16(it->second, static_cast<std::uint32_t>(disk));
    return it->second;
  };
  // Disk 1's data file exists even when no entry places a chunk there.
  dataFile(1);

  std::vector<std::uint8_t> entries;
  for (const KlopinEntrySpec& e : spec.Entries) {
    std::vector<std::uint8_t> stream = e.Stream ? *e.Stream : LzhufEncode(e.Content);
    std::vector<std::uint8_t> record;
    Put16(record, 0);  // size, filled in below
    Put16(record, e.Flags);
    // Rounded up: 1500 bytes give 2 and empty content gives 0.
    Put16(record, e.SizeKb ? *e.SizeKb : static_cast<std::uint32_t>((e.Content.size() + 1023) / 1024));
    PutFixed(record, e.Name, e.Name.size() + 1);
    record.push_back(0);  // reserved
    // Flags with 2 or 4 set add the two version words, 8 bytes.
    if (e.Flags & 6) {
      Put32(record, e.VersionMS);
      Put32(record, e.VersionLS);
    }
    // One chunk per listed disk; the last takes what is left.
    std::size_t parts = std::max<std::size_t>(e.Disks.size(), 1);
    std::size_t at = 0;
    // Each chunk but the last is stream.size() / parts bytes, and at least 1, so a 10-byte stream
    // on disks {1, 2, 3} is cut 3, 3, 4. The loop stops once the stream is used up: a 1-byte
    // stream on two disks records one chunk, and an empty stream or empty Disks records none.
    for (std::size_t p = 0; p < e.Disks.size() && at < stream.size(); ++p) {
      std::size_t size =
          p + 1 == parts ? stream.size() - at : std::max<std::size_t>(stream.size() / parts, 1);
      std::vector<std::uint8_t>& data = dataFile(e.Disks[p]);
      Put16(record, static_cast<std::uint32_t>(e.Disks[p]));
      // The chunk's offset in that disk's data file, taken before its bytes are appended.
      Put32(record, static_cast<std::uint32_t>(data.size()));
      Put32(record, static_cast<std::uint32_t>(size));
      data.insert(data.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
                  stream.begin() + static_cast<std::ptrdiff_t>(at + size));
      at += size;
    }
    // Ten zeros, as long as one chunk record (disk, offset, size), with disk number 0.
    for (int k = 0; k < 10; ++k) record.push_back(0);  // the list's end
    Set16(record, 0, static_cast<std::uint32_t>(record.size()));
    entries.insert(entries.end(), record.begin(), record.end());
  }

  std::vector<std::uint8_t>& dir = files.Directory;
  PutFixed(dir, spec.Magic, 4);
  PutFixed(dir, spec.Name, 260);
  PutFixed(dir, spec.Title, 80);
  Put16(dir, static_cast<std::uint32_t>(spec.Entries.size()));
  dir.insert(dir.end(), entries.begin(), entries.end());
  return files;
}

// The `&& ok` order still writes every data file after a failed write, but a disk number outside
// 1..diskFolders.size() returns false at once and leaves files already written in place.
bool WriteKlopinPackage(const KlopinPackageSpec& spec, const KlopinPackageFiles& files,
                        const std::vector<std::string>& diskFolders, const std::string& installerBase) {
  if (diskFolders.empty()) return false;
  bool ok = WriteBytes(std::filesystem::path(diskFolders[0]) / (installerBase + ".bin"), files.Directory);
  for (const auto& [disk, bytes] : files.DataFiles) {
    if (disk < 1 || static_cast<std::size_t>(disk) > diskFolders.size()) return false;
    ok = WriteBytes(std::filesystem::path(diskFolders[disk - 1]) / WithExtension(spec.Name, ".dat"), bytes) &&
         ok;
  }
  return ok;
}

}  // namespace hako::standin
