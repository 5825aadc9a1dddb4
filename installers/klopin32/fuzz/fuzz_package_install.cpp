// Fuzz target: a package read and unpacked as the installer does, from a directory file and a data
// file of any bytes: the directory is read from disk, then each entry's chunks are followed through
// the data file, decoded and flushed to an output, with the prompts answered from the input.
// Input: one byte of answers, the directory's length (2 bytes, little-endian), the directory, and
// the rest as the data file of disk 1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "installers/klopin32/package.h"
#include "platform/core/msgbox.h"
#include "platform/testing/fuzz_folder.h"

namespace {

// Answers prompts as the input's first byte says, a few times each, then Cancel: a package whose
// disk never comes or whose data cannot be read must end the entry, not ask forever.
class FuzzUi : public klopin32::PackageUi {
 public:
  explicit FuzzUi(std::uint8_t answers) : answers_(answers) {}
  int AskForDisk(win::HWND, int, char) override {
    return (answers_ & 1) && ++disks_ <= 2 ? win::IDOK : win::IDCANCEL;
  }
  int MessageWithFile(win::HWND, int, const std::string&, win::UINT buttons) override {
    if (buttons == win::MB_OK) return win::IDOK;
    return (answers_ & 2) && ++retries_ <= 2 ? win::IDRETRY : win::IDCANCEL;
  }

 private:
  std::uint8_t answers_;
  int disks_ = 0, retries_ = 0;
};

// Counts what it is given; with bit 2 of the answers its first write stops halfway with a failure,
// and past a limit every write fails, so a huge declared size cannot make one run slow.
class CountingOutput : public klopin32::OutputTarget {
 public:
  explicit CountingOutput(bool failFirst) : failFirst_(failFirst) {}
  klopin32::WriteResult Write(const std::uint8_t*, std::uint32_t size, std::uint32_t* written) override {
    if (failFirst_ || total_ + size > kLimit) {
      failFirst_ = false;
      *written = total_ + size > kLimit ? 0 : size / 2;
      total_ += *written;
      return klopin32::WriteResult::Failed;
    }
    total_ += size;
    *written = size;
    return klopin32::WriteResult::Done;
  }

 private:
  static constexpr std::size_t kLimit = 1 << 20;
  bool failFirst_;
  std::size_t total_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = hako::testing::Fuzz();
  if (size < 3) return 0;
  const std::uint8_t answers = data[0];
  const std::size_t directorySize = data[1] | (std::size_t{data[2]} << 8);
  if (3 + directorySize > size) return 0;
  folder.Write("pkg.bin", data + 3, directorySize);
  folder.Write("pkg.dat", data + 3 + directorySize, size - 3 - directorySize);

  klopin32::Package package;
  FuzzUi ui(answers);
  package.Ui = &ui;
  const int read = package.ReadPackageDirectory("C:\\game\\pkg.exe");
  if (read != 0) {
    if (package.FailureText.empty() || package.StopReason.empty()) std::abort();
    return 0;
  }
  // The data file is the one written above, whatever program the directory names.
  package.Directory.Header.Name = "pkg.exe";
  package.BeginInstall();
  const std::size_t entries = package.Directory.Entries.size() < 16 ? package.Directory.Entries.size() : 16;
  for (std::size_t i = 0; i < entries; ++i) {
    CountingOutput output((answers & 4) != 0);
    package.SelectEntry(i);
    package.SetOutput(&output, package.Directory.Entries[i].Name);
    package.DecodeEntry();
  }
  package.CloseDataFile();
  return 0;
}
