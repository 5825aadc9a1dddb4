// Writer of QDA archives with a byte-pair compressor: each block of the input gets its own pair
// table; the most frequent adjacent pair is replaced by a code unused in the block until no
// unused code is left or no pair repeats often enough to pay for its table entry.
#include "standin/qda_writer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace hako::standin {

namespace {

constexpr std::size_t kBlockSize = 8192;
constexpr int kMinPairCount = 4;
constexpr int kMaxDepth = 200;  // well within the reader's 256-entry stack

struct PairTable {
  std::array<std::uint8_t, 256> left{}, right{};
  PairTable() {
    for (int c = 0; c < 256; ++c) left[c] = static_cast<std::uint8_t>(c);
  }
  bool Literal(int c) const { return left[c] == c; }
};

// Groups of the table: a count byte above 127 skips a run of literal codes and is followed by one
// entry; a count k up to 127 is followed by k + 1 entries. An entry is the left byte, and the right
// byte when the code is a pair.
void EncodeTable(const PairTable& t, Bytes& out) {
  auto entry = [&](int c) {
    out.push_back(t.left[c]);
    if (!t.Literal(c)) out.push_back(t.right[c]);
  };
  int c = 0;
  while (c < 256) {
    int run = 0;
    while (c + run < 256 && run < 128 && t.Literal(c + run)) ++run;
    if (run > 0) {
      out.push_back(static_cast<std::uint8_t>(127 + run));
      c += run;
      if (c == 256) break;
      entry(c++);
      continue;
    }
    int n = 0;
    while (c + n < 256 && n < 128 && !t.Literal(c + n)) ++n;
    out.push_back(static_cast<std::uint8_t>(n - 1));
    for (int i = 0; i < n; ++i) entry(c++);
  }
}

void CompressBlock(const std::uint8_t* data, std::size_t size, Bytes& out) {
  std::vector<std::uint8_t> buf(data, data + size);
  PairTable table;
  std::array<bool, 256> used{};
  for (std::uint8_t b : buf) used[b] = true;
  std::array<int, 256> depth{};
  std::vector<std::uint16_t> counts(65536, 0);
  int freeCode = 255;
  for (;;) {
    while (freeCode >= 0 && used[freeCode]) --freeCode;
    if (freeCode < 0 || buf.size() < 2) break;
    int best = -1, bestCount = 0;
    for (std::size_t i = 0; i + 1 < buf.size(); ++i) {
      const int pair = buf[i] << 8 | buf[i + 1];
      if (counts[pair] < 65535) ++counts[pair];
      if (counts[pair] > bestCount && std::max(depth[buf[i]], depth[buf[i + 1]]) < kMaxDepth) {
        bestCount = counts[pair];
        best = pair;
      }
    }
    for (std::size_t i = 0; i + 1 < buf.size(); ++i) counts[buf[i] << 8 | buf[i + 1]] = 0;
    if (bestCount < kMinPairCount) break;
    const std::uint8_t a = static_cast<std::uint8_t>(best >> 8), b = static_cast<std::uint8_t>(best);
    const std::uint8_t code = static_cast<std::uint8_t>(freeCode);
    table.left[code] = a;
    table.right[code] = b;
    depth[code] = std::max(depth[a], depth[b]) + 1;
    used[code] = true;
    std::size_t w = 0;
    for (std::size_t r = 0; r < buf.size();) {
      if (r + 1 < buf.size() && buf[r] == a && buf[r + 1] == b) {
        buf[w++] = code;
        r += 2;
      } else {
        buf[w++] = buf[r++];
      }
    }
    buf.resize(w);
  }
  EncodeTable(table, out);
  Put32(out, static_cast<std::uint32_t>(buf.size()));
  out.insert(out.end(), buf.begin(), buf.end());
}

}  // namespace

Bytes BytePairCompress(const std::uint8_t* data, std::size_t size) {
  Bytes out;
  for (std::size_t at = 0; at < size; at += kBlockSize)
    CompressBlock(data + at, std::min(kBlockSize, size - at), out);
  return out;
}

Bytes EncodeQda(const std::vector<QdaMember>& members, bool compressed) {
  constexpr std::size_t kHeader = 256, kEntry = 268;
  Bytes out;
  Put32(out, compressed ? 1u : 0u);
  PutId(out, "QDA0");
  Put32(out, static_cast<std::uint32_t>(members.size()));
  out.resize(kHeader + members.size() * kEntry, 0);
  for (std::size_t i = 0; i < members.size(); ++i) {
    const QdaMember& m = members[i];
    const Bytes body = compressed ? BytePairCompress(m.data) : m.data;
    const std::size_t entry = kHeader + i * kEntry;
    Set32(out, entry, static_cast<std::uint32_t>(out.size()));
    Set32(out, entry + 4, static_cast<std::uint32_t>(body.size()));
    Set32(out, entry + 8, static_cast<std::uint32_t>(m.data.size()));
    std::memcpy(out.data() + entry + 12, m.name.data(), std::min<std::size_t>(m.name.size(), 255));
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

bool WriteQda(const std::string& hostPath, const std::vector<QdaMember>& members, bool compressed) {
  return WriteBytes(hostPath, EncodeQda(members, compressed));
}

}  // namespace hako::standin
