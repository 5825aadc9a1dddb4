// The QDA archive format: header and directory layout, their validation against the file, and the
// byte-pair block decoder. Shared by the archive reader and its tests and fuzzer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hako::qda {

constexpr std::size_t kHeaderSize = 256;
constexpr std::size_t kEntrySize = 268;
constexpr std::size_t kNameSize = 256;
constexpr std::uint8_t kMagic[4] = {0x51, 0x44, 0x41, 0x30};  // "QDA0"
// The largest member the reader expands or reads (the games' members are far smaller); a larger
// expanded size counts as damage, so a directory can never make the reader allocate without bound.
constexpr std::uint32_t kMaxMemberSize = 64u << 20;

struct Header {
  std::int32_t compressed = 0;  // 1: every member is byte-pair compressed
  std::int32_t count = 0;       // directory entries
};
struct Entry {
  std::uint32_t offset = 0;
  std::uint32_t stored = 0;
  std::uint32_t expanded = 0;
  std::string_view name;  // up to its terminator, inside the directory buffer
};

bool HasMagic(const std::uint8_t* header);
Header ReadHeader(const std::uint8_t* header);
// Entry i of a directory buffer; false when its name field has no terminator.
bool ReadEntry(const std::uint8_t* directory, std::size_t i, Entry* entry);
// The directory fits the file: a count of 0 or more whose entries end inside it.
bool DirectoryFits(const Header& header, std::uint64_t fileSize);
// The member's data lies inside the file and its size is within kMaxMemberSize.
bool MemberFits(const Entry& entry, bool compressed, std::uint64_t fileSize);
// Member names match: lower-cased as code page 932 text (ASCII and the double-byte letters),
// lead and trail bytes kept together.
bool SameName(std::string_view a, std::string_view b);

// Expands the byte-pair blocks of in[0..size) into out, which holds exactly expandedSize bytes.
// False when a block is malformed: a pair table that does not end exactly at code 256, a table,
// length or code run cut short by the end of the data, a negative length, pairs nested deeper
// than the 256-entry stack, or output that does not come to exactly expandedSize bytes.
bool ExpandBlocks(const std::uint8_t* in, std::size_t size, std::uint8_t* out, std::size_t expandedSize);
// The number of bytes the blocks of in[0..size) expand to, found from their pair tables without
// expanding them, so a size the data cannot produce is refused before any output is allocated.
// A pair that contains itself counts as endless (kEndless); false when a block is cut short.
constexpr std::uint64_t kEndless = ~std::uint64_t{0};
bool ExpandedSize(const std::uint8_t* in, std::size_t size, std::uint64_t* expanded);

}  // namespace hako::qda
