// Fuzz target: QDA archives and byte-pair blocks of any bytes are read or refused with the archive
// error, never a fault or a write outside the output. The first byte picks archive or blocks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dddd/qda_format.h"
#include "dddd/qdarc.h"

namespace {

// Raw archive images stay small enough that a fuzzing run keeps its pace.
constexpr std::size_t kMaxInput = 1 << 16;

// Extracts one member: a stream at position 0 within the size limit, or the archive error.
void Extract(const std::uint8_t* data, std::size_t size, const std::string& member) {
  vcl::TMemoryStream file;
  file.SetSize(static_cast<std::int32_t>(size));
  if (size) std::memcpy(file.Memory(), data, size);
  file.SetPosition(0);
  try {
    auto m = QDAExtractStream(file, member);
    if (m->Position() != 0) std::abort();
    if (static_cast<std::uint32_t>(m->Size()) > hako::qda::kMaxMemberSize) std::abort();
  } catch (const EQDAError&) {
  }
}

// Any archive image: the names in its directory (when it has one) and a name it lacks.
void RawArchive(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> names{"coin.wav"};
  if (size >= hako::qda::kHeaderSize && QDAIsArchive(data)) {
    const hako::qda::Header h = hako::qda::ReadHeader(data);
    if (hako::qda::DirectoryFits(h, size)) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(h.count) && i < 4; ++i) {
        hako::qda::Entry e;
        if (hako::qda::ReadEntry(data + hako::qda::kHeaderSize, i, &e)) names.emplace_back(e.name);
      }
    }
  }
  for (const std::string& name : names) Extract(data, size, name);
}

// Byte-pair blocks alone: the first two bytes give the expanded size. The output buffer has
// exactly that size, so a write past it is caught; a successful expansion agrees with the count.
void RawBlocks(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  const std::size_t expanded = data[0] | static_cast<std::size_t>(data[1]) << 8;
  auto out = std::make_unique<std::uint8_t[]>(expanded);
  std::uint64_t counted = 0;
  const bool countable = hako::qda::ExpandedSize(data + 2, size - 2, &counted);
  // What expands must have been counted to exactly its size.
  if (hako::qda::ExpandBlocks(data + 2, size - 2, out.get(), expanded) && (!countable || counted != expanded))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > kMaxInput) return 0;
  if (data[0] & 1)
    RawBlocks(data + 1, size - 1);
  else
    RawArchive(data + 1, size - 1);
  return 0;
}
