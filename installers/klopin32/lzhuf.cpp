// LZHUF decoder of klopin32's packed entries, with cancel and read failures passed on and a
// stream that ends before its size reported as an error.
#include "installers/klopin32/lzhuf.h"

#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace klopin32 {
namespace {

struct Run {
  int count;     // table entries in the run
  int first;     // value of the run's first group
  int perValue;  // entries per value
};

// The position tables as runs: d_code 0 for 32 entries, 1..3 for 16 each, 4..11 for 8 each,
// 12..23 for 4 each, 24..47 for 2 each, 48..63 for 1 each; d_len 3, 4, 5, 6, 7, 8 for 32, 48,
// 64, 48, 48 and 16 entries.
constexpr Run kCodeRuns[] = {{32, 0, 32}, {48, 1, 16}, {64, 4, 8}, {48, 12, 4}, {48, 24, 2}, {16, 48, 1}};
constexpr Run kLenRuns[] = {{32, 3, 32}, {48, 4, 48}, {64, 5, 64}, {48, 6, 48}, {48, 7, 48}, {16, 8, 16}};

constexpr std::array<std::uint8_t, 256> ExpandRuns(const Run (&runs)[6]) {
  std::array<std::uint8_t, 256> table{};
  int at = 0;
  for (const Run& run : runs) {
    for (int k = 0; k < run.count; ++k) table[at++] = static_cast<std::uint8_t>(run.first + k / run.perValue);
  }
  return table;
}
constexpr auto kDCode = ExpandRuns(kCodeRuns);
constexpr auto kDLen = ExpandRuns(kLenRuns);
// Indexed by the first byte of a position code: its upper 6 bits, and the bits of the whole code.
constexpr auto kLzhufDCode = kDCode;
constexpr auto kLzhufDLen = kDLen;
static_assert(kDCode[31] == 0 && kDCode[32] == 1 && kDCode[79] == 3 && kDCode[80] == 4 && kDCode[255] == 63);
static_assert(kDLen[31] == 3 && kDLen[32] == 4 && kDLen[239] == 7 && kDLen[240] == 8);

constexpr unsigned T = LZHUF_T;
constexpr unsigned R = LZHUF_R;
constexpr unsigned N_CHAR = LZHUF_N_CHAR;

}  // namespace

int LzhufIo::ReadSize32(std::uint32_t& value) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    int b = ReadPackedByte();
    if (b < 0) return -2;
    v |= static_cast<std::uint32_t>(b) << (8 * i);
  }
  value = v;
  return 0;
}

void LzhufDecoder::StartHuff() {
  for (unsigned i = 0; i < N_CHAR; ++i) {
    freq_[i] = 1;
    son_[i] = T + 2 * i;
  }
  for (unsigned i = 0, j = N_CHAR; j <= R; i += 2, ++j) {
    freq_[j] = freq_[i] + freq_[i + 1];
    son_[j] = i;
  }
  for (unsigned i = T; i < T + kFreqSentinels; ++i) freq_[i] = 0xFFFF;
  for (unsigned i = T; i < kSpare + 2; ++i) son_[i] = kSpare;
  path_[0] = R;
  LinkAll();
}

void LzhufDecoder::Reconst() {
  // The leaves in place order, their counts halved rounding up; they stay in order.
  std::uint32_t leafFreq[N_CHAR];
  std::uint32_t leafSon[N_CHAR];
  unsigned leaves = 0;
  for (unsigned i = 0; i < T; ++i) {
    if (son_[i] >= T) {
      leafFreq[leaves] = (freq_[i] + 1) / 2;
      leafSon[leaves] = son_[i];
      ++leaves;
    }
  }
  // Pairing the two lowest places, each pair's node going after every node not above its count:
  // the pairs' counts never fall, so place by place the tree takes the lower of the next leaf and
  // the oldest pair node not placed, the leaf on a tie. A pair node exists once both its children
  // have places, which is always before its own place is reached.
  std::uint32_t pairFreq[N_CHAR];
  unsigned made = 0;
  unsigned placedPairs = 0;
  unsigned nextLeaf = 0;
  for (unsigned place = 0; place < T; ++place) {
    while (2 * made + 1 < place) {
      pairFreq[made] = freq_[2 * made] + freq_[2 * made + 1];
      ++made;
    }
    if (nextLeaf < N_CHAR && (placedPairs == made || leafFreq[nextLeaf] <= pairFreq[placedPairs])) {
      freq_[place] = leafFreq[nextLeaf];
      son_[place] = leafSon[nextLeaf];
      ++nextLeaf;
    } else {
      freq_[place] = pairFreq[placedPairs];
      son_[place] = 2 * placedPairs;
      ++placedPairs;
    }
  }
  LinkAll();
}

void LzhufDecoder::LinkAll() {
  for (unsigned i = 0; i < T; ++i) parent_[son_[i]] = parent_[son_[i] + 1] = i;
  parent_[R] = kAboveRoot;
  for (unsigned i = 0; i < R; ++i) grand_[i] = parent_[parent_[i]];
  grand_[R] = kAboveRoot;
  freq_[kAboveRoot] = 0;
  for (unsigned i = 0; i < T; ++i) LinkGrandchildren(i);
}

// The steps of the tree update below are inlined where they are used: they are short and run
// once or twice a symbol.
[[gnu::always_inline]] inline void LzhufDecoder::LinkGrandchildren(unsigned node) {
  unsigned s = son_[node];
  bool leaf = s >= T;
  grandchild_[2 * node] = leaf ? s + kOneLevel : son_[s];
  grandchild_[2 * node + 1] = leaf ? s + kOneLevel : son_[s + 1];
}

[[gnu::always_inline]] inline std::size_t LzhufDecoder::Swap(std::size_t c) {
  // The last node below c's count: the counts are sorted, so the nodes below it come first and
  // can be counted without a branch each (the sentinels past freq_[T] end the run).
  unsigned k = freq_[c];
  std::size_t l = c + 1;
#if defined(__SSE2__)
  const __m128i key = _mm_set1_epi32(static_cast<int>(k));
  for (;;) {
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&freq_[l + 1]));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&freq_[l + 5]));
    unsigned below = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(low, key)))) |
                     static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(high, key))))
                         << 4;
    unsigned run = static_cast<unsigned>(__builtin_ctz(~below));
    l += run;
    if (run < 8) break;
  }
#else
  for (;;) {
    std::size_t run = (freq_[l + 1] < k) + (freq_[l + 2] < k) + (freq_[l + 3] < k) + (freq_[l + 4] < k);
    l += run;
    if (run < 4) break;
  }
#endif
  freq_[c] = freq_[l];
  freq_[l] = k;
  // The two subtrees trade places; the places keep their parents.
  unsigned i = son_[c];
  unsigned j = son_[l];
  son_[l] = i;
  son_[c] = j;
  grandchild_[2 * parent_[c] + (c & 1)] = j;
  grandchild_[2 * parent_[l] + (l & 1)] = i;
  Adopt(i, static_cast<unsigned>(l));
  Adopt(j, static_cast<unsigned>(c));
  LinkGrandchildren(static_cast<unsigned>(c));
  LinkGrandchildren(static_cast<unsigned>(l));
  return l;
}

[[gnu::always_inline]] inline void LzhufDecoder::Adopt(unsigned child, unsigned place) {
  // Without a branch for leaves: what a leaf has in place of a second child and of children
  // lands in spare entries.
  parent_[child] = parent_[child + 1] = place;
  grand_[child] = grand_[child + 1] = parent_[place];
  unsigned first = son_[child];
  unsigned second = son_[child + 1];
  grand_[first] = grand_[first + 1] = place;
  grand_[second] = grand_[second + 1] = place;
}

void LzhufDecoder::Climb(std::size_t c) {
  // Two levels a round: the grandparent is known without waiting for the parent. c is never the
  // root, so its parent is a node; the root's parent is a stand-in.
  for (;;) {
    if (freq_[c] > freq_[c + 1]) c = Swap(c);
    std::size_t p = parent_[c];
    std::size_t g = grand_[c];
    if (++freq_[p] > freq_[p + 1]) {
      c = p;
      continue;
    }
    ++freq_[g];
    if (g >= R) return;
    c = g;
  }
}

bool LzhufDecoder::Refill(std::uint64_t& bits, unsigned& count, unsigned need) {
  if (count <= 56 && TopUp(bits, count)) return true;
  while (count <= 56) {
    std::uint64_t byte = 0;
    if (ended_) {
      if (count >= need) break;
      padBits_ += 8;
    } else {
      if (inPos_ == inLen_) {
        if (count >= need) break;
        if (readFailed_) return false;
        int got = io_->ReadPackedBytes(in_, static_cast<int>(sizeof in_));
        if (got == -1) {
          ended_ = true;
          continue;
        }
        if (got <= 0) {
          readFailed_ = true;
          return false;
        }
        inPos_ = 0;
        inLen_ = got > static_cast<int>(sizeof in_) ? static_cast<int>(sizeof in_) : got;
      }
      byte = in_[inPos_++];
    }
    bits |= byte << (56 - count);
    count += 8;
  }
  return true;
}

// Both readers are inlined into the decoding loop, whose bit buffer then stays in registers.
[[gnu::always_inline]] inline std::uint16_t LzhufDecoder::DecodeChar(std::uint64_t& bits, unsigned& count) {
  if (count < kWalkBits && !TopUp(bits, count) && inPos_ < inLen_) Refill(bits, count, 0);
  // The walk counts every node it passes and notes the deepest whose count equalled the next
  // node's: the update swaps that one, so the nodes above it are uncounted again and Climb counts
  // the moved node's new parents. Comparing before a node is counted gives what the update
  // compares: the next node is never below it on the path, and one above it was never equal.
  std::size_t depth = 0;
  std::size_t deepest = 0;
  auto visit = [&](std::size_t x) {
    path_[++depth] = static_cast<std::uint32_t>(x);
    unsigned f = freq_[x];
    deepest = f == freq_[x + 1] ? depth : deepest;
    freq_[x] = f + 1;
  };
  ++freq_[R];
  std::size_t c = son_[R];
  if (count >= kWalkBits) {
    // Two levels a step, and no bit count on the way.
    do {
      std::size_t two = bits >> 62;
      std::uint32_t next = grandchild_[2 * c + two];
      std::size_t x = c + (two >> 1);
      visit(x);
      if (next >= kOneLevel) {
        c = next - kOneLevel;
        bits <<= 1;
        break;
      }
      visit(son_[x] + (two & 1));
      c = next;
      bits <<= 2;
    } while (c < T);
    count -= static_cast<unsigned>(depth);
  } else {
    while (c < T) {
      if (count == 0 && !Refill(bits, count, 1)) return kReadFailed;
      std::size_t x = c + (bits >> 63);
      visit(x);
      c = son_[x];
      bits <<= 1;
      --count;
    }
  }
  if (count < padBits_) {
    // A bit of the zero padding past the stream's end was taken.
    truncated_ = true;
    return kReadFailed;
  }
  std::size_t symbol = (c - T) / 2;
  if (freq_[R] > LZHUF_MAX_FREQ) {
    // The root was at its limit: the tree is rebuilt before the symbol is counted.
    for (std::size_t d = 0; d <= depth; ++d) --freq_[path_[d]];
    Reconst();
    c = parent_[c];
    ++freq_[c];
    Climb(c);
  } else if (deepest != 0) {
    for (std::size_t d = 0; d < deepest; ++d) --freq_[path_[d]];
    Climb(path_[deepest]);
  }
  return static_cast<std::uint16_t>(symbol);
}

[[gnu::always_inline]] inline std::uint16_t LzhufDecoder::DecodePosition(std::uint64_t& bits,
                                                                         unsigned& count) {
  // The position's first byte, then as many single bits as its length says.
  if (count < 8 && !Refill(bits, count, 8)) return kReadFailed;
  unsigned b = static_cast<unsigned>(bits >> 56);
  unsigned n = 8 + kLzhufDLen[b] - 2u;
  if (count < n && !Refill(bits, count, n)) return kReadFailed;
  unsigned low = static_cast<unsigned>(bits >> (64 - n)) & 0x3F;
  bits <<= n;
  count -= n;
  if (count < padBits_) {
    truncated_ = true;
    return kReadFailed;
  }
  return static_cast<std::uint16_t>((static_cast<unsigned>(kLzhufDCode[b]) << 6) | low);
}

int LzhufDecoder::PutStaged() {
  std::size_t count = outLen_;
  if (count == 0) return 0;
  outLen_ = 0;
  int result = io_->PutOutputBytes(window_ + kHistory, count);
  // The ring's last 4096 bytes move to the front as the history of the next block.
  std::memmove(window_, window_ + count, kHistory);
  return result;
}

int LzhufDecoder::LzhufDecode(LzhufIo& io) {
  io_ = &io;
  padBits_ = 0;
  ended_ = readFailed_ = truncated_ = false;
  inPos_ = inLen_ = 0;
  outLen_ = 0;
  std::memset(freq_, 0, sizeof freq_);
  std::memset(son_, 0, sizeof son_);
  std::memset(parent_, 0, sizeof parent_);
  std::memset(grand_, 0, sizeof grand_);
  std::memset(grandchild_, 0, sizeof grandchild_);

  std::uint32_t size = 0;
  if (io.ReadSize32(size) != 0) return 2;
  if (size == 0) return 0;

  StartHuff();
  // The ring starts as 4036 spaces and 60 zero bytes, the zeros being the ones furthest back
  // from the first byte written.
  std::memset(window_, 0, LZHUF_F);
  std::memset(window_ + LZHUF_F, ' ', LZHUF_N - LZHUF_F);
  // Bytes decoded before a failed read still reach the output, as they would one at a time.
  auto failed = [&](std::size_t decoded) {
    outLen_ = decoded;
    if (PutStaged() != 0) return 2;
    if (truncated_) io.ReportTruncatedStream();
    return 2;
  };
  // The bit buffer and the output position stay in registers.
  std::uint64_t bits = 0;
  unsigned count = 0;
  std::uint8_t* const out = window_ + kHistory;
  std::size_t at = 0;
  std::uint32_t left = size;
  while (left > 0) {
    if (at + LZHUF_F > kOutBlock) {
      outLen_ = at;
      if (PutStaged() != 0) return 2;
      at = 0;
    }
    std::uint16_t c = DecodeChar(bits, count);
    if (c == kReadFailed) return failed(at);
    if (c < 256) {
      out[at++] = static_cast<std::uint8_t>(c);
      --left;
      continue;
    }
    std::uint16_t p = DecodePosition(bits, count);
    if (p == kReadFailed) return failed(at);
    unsigned distance = p + 1u;
    unsigned length = c - 255u + LZHUF_THRESHOLD;
    // The output stops at the unpacked size even when the last match runs past it.
    if (length > left) length = left;
    std::uint8_t* to = out + at;
    const std::uint8_t* from = to - distance;
    // Pieces no longer than the distance, each read from bytes already written; what lands past
    // the match falls in the slack and is overwritten by what follows. Most matches are short,
    // so the first piece or two go without a loop.
    if (distance >= 16) {
      std::memcpy(to, from, 16);
      for (unsigned k = 16; k < length; k += 16) std::memcpy(to + k, from + k, 16);
    } else if (distance >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + 4, from + 4, 4);
      for (unsigned k = 8; k < length; k += 4) std::memcpy(to + k, from + k, 4);
    } else {
      for (unsigned k = 0; k < length; ++k) to[k] = from[k];
    }
    at += length;
    left -= length;
  }
  outLen_ = at;
  if (PutStaged() != 0) return 2;
  return io.FlushOutput();
}

int LzhufIo::ReadPackedBytes(std::uint8_t* buffer, int capacity) {
  if (capacity <= 0) return -2;
  int b = ReadPackedByte();
  if (b < 0) return b;
  buffer[0] = static_cast<std::uint8_t>(b);
  return 1;
}

int LzhufIo::PutOutputBytes(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (int result = PutOutputByte(bytes[i]); result != 0) return result;
  }
  return 0;
}

int MemoryLzhufIo::ReadPackedBytes(std::uint8_t* buffer, int capacity) {
  if (capacity <= 0) return -2;
  if (pos_ >= size_) return -1;
  std::size_t n = size_ - pos_;
  if (n > static_cast<std::size_t>(capacity)) n = static_cast<std::size_t>(capacity);
  std::memcpy(buffer, data_ + pos_, n);
  pos_ += n;
  return static_cast<int>(n);
}

int MemoryLzhufIo::PutOutputBytes(const std::uint8_t* bytes, std::size_t count) {
  std::size_t room = Output.size() < limit_ ? limit_ - Output.size() : 0;
  std::size_t take = count < room ? count : room;
  Output.insert(Output.end(), bytes, bytes + take);
  return take < count ? 2 : 0;
}

}  // namespace klopin32
