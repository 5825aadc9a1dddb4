// Fuzz target: package directory files of any bytes are parsed or refused without faults.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "installers/klopin32/package.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  klopin32::PackageDirectory dir;
  std::string why;
  int result = klopin32::ParsePackageDirectory(data, size, dir, &why);
  if (result == 0) {
    if (dir.Entries.size() != dir.Header.EntryCount) std::abort();
    for (const auto& e : dir.Entries) {
      if (e.Offset + e.EntrySize > size - klopin32::kPackageHeaderSize) std::abort();
    }
  } else if (why.empty()) {
    std::abort();
  }
  return 0;
}
