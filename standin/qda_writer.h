// Writer of QDA archives: a 256-byte header, a directory of 268-byte entries and the members,
// stored plain or compressed with byte pair encoding (one switch for the whole archive).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "standin/bytes.h"

namespace hako::standin {

struct QdaMember {
  std::string name;  // Shift-JIS, at most 255 bytes
  Bytes data;
};

// Byte-pair encoding of `data` as a sequence of blocks: each a pair table, a 32-bit code count and
// the codes. Pairs are nested no deeper than the reader's 256-entry stack allows.
Bytes BytePairCompress(const std::uint8_t* data, std::size_t size);
inline Bytes BytePairCompress(const Bytes& data) { return BytePairCompress(data.data(), data.size()); }

// The whole archive image, members in the given order after the directory.
Bytes EncodeQda(const std::vector<QdaMember>& members, bool compressed);
// Writes it at a host path; false on failure.
bool WriteQda(const std::string& hostPath, const std::vector<QdaMember>& members, bool compressed);

}  // namespace hako::standin
