// The QDA archive format: layout checks and the byte-pair block decoder.
#include "dddd/qda_format.h"

#include <cstring>

#include "platform/core/sjis.h"

namespace hako::qda {

namespace {

std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

constexpr std::size_t kStackSize = 256;

// Reads one pair table at in[*pos]; every code starts as a literal (left entry = the code).
bool ReadPairTable(const std::uint8_t* in, std::size_t size, std::size_t* pos, std::uint8_t* left,
                   std::uint8_t* right) {
  for (unsigned c = 0; c < 256; ++c) left[c] = static_cast<std::uint8_t>(c);
  unsigned c = 0;
  std::size_t p = *pos;
  while (c < 256) {
    if (p >= size) return false;
    unsigned k = in[p++];
    if (k > 127) {
      c += k - 127;
      k = 0;
    }
    if (c == 256) break;
    if (c > 256 || c + k >= 256) return false;  // runs past code 255
    for (unsigned n = 0; n <= k; ++n, ++c) {
      if (p >= size) return false;
      const std::uint8_t l = in[p++];
      left[c] = l;
      if (l != c) {
        if (p >= size) return false;
        right[c] = in[p++];
      }
    }
  }
  *pos = p;
  return true;
}

}  // namespace

bool HasMagic(const std::uint8_t* header) { return std::memcmp(header + 4, kMagic, 4) == 0; }

Header ReadHeader(const std::uint8_t* header) {
  Header h;
  h.compressed = static_cast<std::int32_t>(Get32(header));
  h.count = static_cast<std::int32_t>(Get32(header + 8));
  return h;
}

bool ReadEntry(const std::uint8_t* directory, std::size_t i, Entry* entry) {
  const std::uint8_t* e = directory + i * kEntrySize;
  entry->offset = Get32(e);
  entry->stored = Get32(e + 4);
  entry->expanded = Get32(e + 8);
  const char* name = reinterpret_cast<const char*>(e + 12);
  const void* end = std::memchr(name, 0, kNameSize);
  if (!end) return false;
  entry->name = std::string_view(name, static_cast<std::size_t>(static_cast<const char*>(end) - name));
  return true;
}

bool DirectoryFits(const Header& header, std::uint64_t fileSize) {
  if (header.count < 0) return false;
  return kHeaderSize + static_cast<std::uint64_t>(header.count) * kEntrySize <= fileSize;
}

bool MemberFits(const Entry& entry, bool compressed, std::uint64_t fileSize) {
  if (entry.expanded > kMaxMemberSize) return false;
  const std::uint64_t bytes = compressed ? entry.stored : entry.expanded;
  return static_cast<std::uint64_t>(entry.offset) + bytes <= fileSize;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return sjis::CharLower(a) == sjis::CharLower(b);
}

bool ExpandBlocks(const std::uint8_t* in, std::size_t size, std::uint8_t* out, std::size_t expandedSize) {
  std::uint8_t left[256], right[256], stack[kStackSize];
  std::size_t pos = 0, written = 0;
  while (pos < size) {
    if (!ReadPairTable(in, size, &pos, left, right)) return false;
    if (size - pos < 4) return false;
    const std::uint32_t length = Get32(in + pos);
    pos += 4;
    if (length > 0x7FFFFFFFu || length > size - pos) return false;
    const std::uint8_t* code = in + pos;
    const std::uint8_t* end = code + length;
    pos += length;
    while (code != end) {
      std::size_t depth = 0;
      std::uint8_t c = *code++;
      for (;;) {
        if (left[c] == c) {
          if (written == expandedSize) return false;
          out[written++] = c;
          if (depth == 0) break;
          c = stack[--depth];
        } else {
          // The right half waits on the stack while the left half is expanded first.
          if (depth == kStackSize) return false;
          stack[depth++] = right[c];
          c = left[c];
        }
      }
    }
  }
  return written == expandedSize;
}

}  // namespace hako::qda
