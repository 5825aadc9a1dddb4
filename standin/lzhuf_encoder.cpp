// LZHUF encoder: LZSS match search over a hash chain, adaptive Huffman coding of literals and
// match lengths, position codes from the fixed table of the format.
#include "standin/lzhuf_encoder.h"

#include <algorithm>
#include <array>

#include "standin/bytes.h"

namespace hako::standin {
namespace {

constexpr int kRing = 4096;
constexpr int kLongest = 60;
constexpr int kSymbols = 256 + kLongest - 2;  // literals, then lengths 3..60
constexpr int kNodes = 2 * kSymbols - 1;
constexpr int kRoot = kNodes - 1;
constexpr unsigned kRebuildAt = 0x8000;

// Codes of the upper 6 bits of a position: group g of the fixed table holds `count` values of
// `bits`-bit codes, numbered on from the codes of the previous group.
struct PositionGroup {
  int values;
  int bits;
};
constexpr PositionGroup kGroups[] = {{1, 3}, {3, 4}, {8, 5}, {12, 6}, {24, 7}, {16, 8}};

struct PositionCode {
  std::uint32_t code;
  int bits;
};
constexpr std::array<PositionCode, 64> MakePositionCodes() {
  std::array<PositionCode, 64> codes{};
  int upper = 0;
  unsigned next = 0;  // the following code as an 8-bit prefix value
  for (const PositionGroup& g : kGroups) {
    for (int v = 0; v < g.values; ++v) {
      codes[upper++] = {next >> (8 - g.bits), g.bits};
      next += 1u << (8 - g.bits);
    }
  }
  return codes;
}
constexpr auto kPositionCodes = MakePositionCodes();
static_assert(kPositionCodes[0].code == 0 && kPositionCodes[1].code == 2 && kPositionCodes[63].code == 255);

}  // namespace

LzhufStreamWriter::LzhufStreamWriter(std::uint32_t unpackedSize)
    : freq_(kNodes + 1), son_(kNodes), parent_(kNodes + kSymbols) {
  Put32(out_, unpackedSize);
  for (int s = 0; s < kSymbols; ++s) {
    freq_[s] = 1;
    son_[s] = s + kNodes;
    parent_[s + kNodes] = s;
  }
  for (int child = 0, node = kSymbols; node < kNodes; child += 2, ++node) {
    freq_[node] = freq_[child] + freq_[child + 1];
    son_[node] = child;
    parent_[child] = parent_[child + 1] = node;
  }
  freq_[kNodes] = 0xFFFF;
  parent_[kRoot] = 0;
}

void LzhufStreamWriter::PutBits(std::uint32_t bits, int count) {
  for (int k = count - 1; k >= 0; --k) {
    pending_ = (pending_ << 1) | ((bits >> k) & 1u);
    if (++pendingBits_ == 8) {
      out_.push_back(static_cast<std::uint8_t>(pending_));
      pending_ = 0;
      pendingBits_ = 0;
    }
  }
}

void LzhufStreamWriter::PutSymbol(int symbol) {
  // The path from the leaf up to the root, sent from the root down.
  std::vector<std::uint8_t> path;
  for (int node = parent_[symbol + kNodes]; node != kRoot; node = parent_[node]) {
    path.push_back(static_cast<std::uint8_t>(node - son_[parent_[node]]));
  }
  for (auto it = path.rbegin(); it != path.rend(); ++it) PutBits(*it, 1);
  Update(symbol);
}

void LzhufStreamWriter::Rebuild() {
  std::vector<unsigned> f;
  std::vector<int> s;
  for (int i = 0; i < kNodes; ++i) {
    if (son_[i] >= kNodes) {
      f.push_back((freq_[i] + 1) / 2);
      s.push_back(son_[i]);
    }
  }
  // Each pair of nodes gets a parent, placed after every node whose frequency is not above its own.
  for (int child = 0; static_cast<int>(f.size()) < kNodes; child += 2) {
    unsigned sum = f[child] + f[child + 1];
    std::size_t at = f.size();
    while (sum < f[at - 1]) --at;
    f.insert(f.begin() + at, sum);
    s.insert(s.begin() + at, child);
  }
  std::copy(f.begin(), f.end(), freq_.begin());
  std::copy(s.begin(), s.end(), son_.begin());
  for (int i = 0; i < kNodes; ++i) {
    if (son_[i] >= kNodes) {
      parent_[son_[i]] = i;
    } else {
      parent_[son_[i]] = parent_[son_[i] + 1] = i;
    }
  }
}

void LzhufStreamWriter::Update(int symbol) {
  if (freq_[kRoot] == kRebuildAt) Rebuild();
  // Node 0 is a real node (it can hold a leaf); the root's parent 0 ends the climb after the root.
  int node = parent_[symbol + kNodes];
  do {
    unsigned f = ++freq_[node];
    if (f > freq_[node + 1]) {
      // Swap with the last node that still has a lower frequency, keeping the order sorted.
      int last = node + 1;
      while (freq_[last + 1] < f) ++last;
      std::swap(freq_[node], freq_[last]);
      int a = son_[node];
      int b = son_[last];
      son_[node] = b;
      son_[last] = a;
      parent_[a] = last;
      if (a < kNodes) parent_[a + 1] = last;
      parent_[b] = node;
      if (b < kNodes) parent_[b + 1] = node;
      node = last;
    }
    node = parent_[node];
  } while (node != 0);
}

void LzhufStreamWriter::PutLiteral(std::uint8_t byte) { PutSymbol(byte); }

void LzhufStreamWriter::PutMatch(unsigned position, unsigned length) {
  PutSymbol(static_cast<int>(256 + length - 3));
  const PositionCode& code = kPositionCodes[(position >> 6) & 63];
  PutBits(code.code, code.bits);
  PutBits(position & 0x3F, 6);
}

std::vector<std::uint8_t> LzhufStreamWriter::Finish() {
  if (pendingBits_ > 0) PutBits(0, 8 - pendingBits_);
  return std::move(out_);
}

std::vector<std::uint8_t> LzhufEncode(const std::uint8_t* data, std::size_t size) {
  LzhufStreamWriter writer(static_cast<std::uint32_t>(size));
  constexpr int kHashBits = 15;
  constexpr int kChainDepth = 48;
  std::vector<std::int64_t> head(std::size_t{1} << kHashBits, -1);
  std::vector<std::int64_t> prev(kRing, -1);
  auto hash = [&](std::size_t i) {
    std::uint32_t v = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
    return (v * 2654435761u) >> (32 - kHashBits);
  };
  auto insert = [&](std::size_t i) {
    if (i + 2 >= size) return;
    std::uint32_t h = hash(i);
    prev[i % kRing] = head[h];
    head[h] = static_cast<std::int64_t>(i);
  };
  std::size_t i = 0;
  while (i < size) {
    std::size_t bestLength = 0;
    std::size_t bestDistance = 0;
    if (i + 2 < size) {
      std::size_t limit = std::min<std::size_t>(kLongest, size - i);
      std::int64_t candidate = head[hash(i)];
      for (int depth = 0; depth < kChainDepth && candidate >= 0; ++depth) {
        std::size_t j = static_cast<std::size_t>(candidate);
        std::size_t distance = i - j;
        if (distance > kRing) break;
        std::size_t n = 0;
        while (n < limit && data[j + n] == data[i + n]) ++n;
        if (n > bestLength) {
          bestLength = n;
          bestDistance = distance;
          if (n == limit) break;
        }
        std::int64_t next = prev[j % kRing];
        if (next >= candidate) break;  // the slot was reused by a newer position
        candidate = next;
      }
    }
    if (bestLength >= 3) {
      writer.PutMatch(static_cast<unsigned>(bestDistance - 1), static_cast<unsigned>(bestLength));
      for (std::size_t k = 0; k < bestLength; ++k) insert(i + k);
      i += bestLength;
    } else {
      writer.PutLiteral(data[i]);
      insert(i);
      ++i;
    }
  }
  return writer.Finish();
}

}  // namespace hako::standin
