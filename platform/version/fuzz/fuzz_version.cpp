// Fuzz target: files of any bytes (PE images and files that merely hold a version block) give a
// version block whose queried values lie inside it (strings: converted copies), or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/testing/fuzz_folder.h"
#include "platform/version/version.h"

namespace {

// The queries the installers make, and a few that walk further.
constexpr const char* kQueries[] = {
    "\\",
    "\\VarFileInfo\\Translation",
    "\\StringFileInfo\\041103A4\\FileVersion",
    "\\StringFileInfo\\041103A4\\ProductName",
    "\\StringFileInfo\\040904B0\\CompanyName",
    "\\StringFileInfo",
    "\\StringFileInfo\\041103A4",
    "\\VarFileInfo",
    "",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = hako::testing::Fuzz();
  folder.Write("file.exe", data, size);
  ver::DWORD handle = 1;
  const ver::DWORD length = ver::GetFileVersionInfoSize("file.exe", &handle);
  if (handle != 0) std::abort();
  if (length == 0) return 0;
  if (length > size) std::abort();
  std::vector<std::uint8_t> block(length);
  if (!ver::GetFileVersionInfo("file.exe", 0, length, block.data())) std::abort();
  const std::uint8_t* begin = block.data();
  const std::uint8_t* end = begin + block.size();
  for (const char* query : kQueries) {
    void* value = nullptr;
    ver::UINT valueLength = 0;
    if (!ver::VerQueryValue(block.data(), query, &value, &valueLength)) continue;
    const auto* at = static_cast<const std::uint8_t*>(value);
    if (at >= begin && at < end) {
      if (valueLength > static_cast<std::size_t>(end - at)) std::abort();
    } else if (std::strlen(static_cast<const char*>(value)) + 1 != valueLength) {
      std::abort();  // a converted string, kept outside the block with its terminator
    }
  }
  return 0;
}
