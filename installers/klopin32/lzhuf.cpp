// LZHUF decoder of klopin32's packed entries, with cancel and read failures passed on and a
// stream that ends before its size reported as an error.
#include "installers/klopin32/lzhuf.h"

#include <array>
#include <cstring>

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
    son_[i] = i + T;
    parent_[i + T] = i;
  }
  for (unsigned i = 0, j = N_CHAR; j <= R; i += 2, ++j) {
    freq_[j] = freq_[i] + freq_[i + 1];
    son_[j] = i;
    parent_[i] = parent_[i + 1] = j;
  }
  for (unsigned i = T; i < T + kFreqSentinels; ++i) freq_[i] = 0xFFFF;
  parent_[R] = 0;
}

void LzhufDecoder::Reconst() {
  // Leaves to the front, frequencies halved rounding up.
  unsigned j = 0;
  for (unsigned i = 0; i < T; ++i) {
    if (son_[i] >= T) {
      freq_[j] = (freq_[i] + 1) / 2;
      son_[j] = son_[i];
      ++j;
    }
  }
  // Inner nodes rebuilt pair by pair, each inserted after the last node not above its frequency.
  for (unsigned i = 0, n = N_CHAR; n < T; i += 2, ++n) {
    unsigned f = freq_[i] + freq_[i + 1];
    unsigned k = n - 1;
    while (f < freq_[k]) --k;
    ++k;
    std::memmove(&freq_[k + 1], &freq_[k], (n - k) * sizeof freq_[0]);
    std::memmove(&son_[k + 1], &son_[k], (n - k) * sizeof son_[0]);
    freq_[k] = f;
    son_[k] = i;
  }
  for (unsigned i = 0; i < T; ++i) {
    unsigned k = son_[i];
    if (k >= T) {
      parent_[k] = i;
    } else {
      parent_[k] = parent_[k + 1] = i;
    }
  }
}

void LzhufDecoder::UpdateFreq(std::size_t symbol, std::size_t depth) {
  // Walks up from the leaf. Until the first swap the nodes above are the ones the decoding walk
  // passed, so they come from path_ without waiting on parent_ loads; a swap (or a rebuilt tree)
  // moves the subtree elsewhere and the rest of the way follows parent_.
  std::size_t c;
  if (freq_[R] == LZHUF_MAX_FREQ) {
    Reconst();
    c = parent_[symbol + T];
    ++freq_[c];
  } else {
    c = path_[depth];
    for (;;) {
      unsigned k = ++freq_[c];
      if (k > freq_[c + 1]) break;
      if (depth == 0) return;
      c = path_[--depth];
    }
  }
  for (;;) {
    unsigned k = freq_[c];
    if (k > freq_[c + 1]) {
      // The last node below k: the frequencies are sorted, so counting those below k four at a
      // time finds it without a branch per node (the sentinels past freq_[T] stop the count).
      std::size_t l = c + 1;
      for (;;) {
        std::size_t below = (freq_[l + 1] < k) + (freq_[l + 2] < k) + (freq_[l + 3] < k) + (freq_[l + 4] < k);
        l += below;
        if (below < 4) break;
      }
      freq_[c] = freq_[l];
      freq_[l] = k;

      unsigned i = son_[c];
      parent_[i] = static_cast<unsigned>(l);
      if (i < T) parent_[i + 1] = static_cast<unsigned>(l);

      unsigned j = son_[l];
      son_[l] = i;
      parent_[j] = static_cast<unsigned>(c);
      if (j < T) parent_[j + 1] = static_cast<unsigned>(c);
      son_[c] = j;
      c = l;
    }
    c = parent_[c];
    if (c == 0) return;
    ++freq_[c];
  }
}

bool LzhufDecoder::Refill(unsigned need) {
  while (bitCount_ <= 56) {
    std::uint64_t byte = 0;
    if (ended_) {
      if (bitCount_ >= need) break;
      padBits_ += 8;
    } else {
      if (inPos_ == inLen_) {
        if (bitCount_ >= need) break;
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
    bitBuffer_ |= byte << (56 - bitCount_);
    bitCount_ += 8;
  }
  return true;
}

unsigned LzhufDecoder::TakeBits(unsigned n) {
  unsigned bits = static_cast<unsigned>(bitBuffer_ >> (64 - n));
  bitBuffer_ <<= n;
  bitCount_ -= n;
  return bits;
}

std::uint16_t LzhufDecoder::DecodeChar() {
  // The walk keeps the bit buffer in registers, goes back to the source only when it is empty and
  // notes the nodes it passes for UpdateFreq.
  std::uint64_t bits = bitBuffer_;
  unsigned count = bitCount_;
  std::size_t depth = 0;
  path_[0] = R;
  std::size_t c = son_[R];
  while (c < T) {
    if (count == 0) {
      bitBuffer_ = bits;
      bitCount_ = count;
      if (!Refill(1)) return kReadFailed;
      bits = bitBuffer_;
      count = bitCount_;
    }
    std::size_t bit = bits >> 63;
    path_[++depth] = static_cast<std::uint32_t>(c + bit);
    c = son_[c + bit];
    bits <<= 1;
    --count;
  }
  bitBuffer_ = bits;
  bitCount_ = count;
  if (PastEnd()) {
    truncated_ = true;
    return kReadFailed;
  }
  UpdateFreq(c - T, depth);
  return static_cast<std::uint16_t>(c - T);
}

std::uint16_t LzhufDecoder::DecodePosition() {
  // The position's first byte, then as many single bits as its length says.
  if (!Need(8)) return kReadFailed;
  unsigned b = static_cast<unsigned>(bitBuffer_ >> 56);
  unsigned bits = 8 + kLzhufDLen[b] - 2u;
  if (!Need(bits)) return kReadFailed;
  unsigned i = TakeBits(bits);
  if (PastEnd()) {
    truncated_ = true;
    return kReadFailed;
  }
  return static_cast<std::uint16_t>((static_cast<unsigned>(kLzhufDCode[b]) << 6) | (i & 0x3F));
}

int LzhufDecoder::PutStaged() {
  std::size_t count = outLen_;
  outLen_ = 0;
  return count == 0 ? 0 : io_->PutOutputBytes(out_, count);
}

int LzhufDecoder::LzhufDecode(LzhufIo& io) {
  io_ = &io;
  bitBuffer_ = 0;
  bitCount_ = padBits_ = 0;
  ended_ = readFailed_ = truncated_ = false;
  inPos_ = inLen_ = 0;
  outLen_ = 0;
  std::memset(ring_, 0, sizeof ring_);
  std::memset(freq_, 0, sizeof freq_);
  std::memset(son_, 0, sizeof son_);
  std::memset(parent_, 0, sizeof parent_);

  std::uint32_t size = 0;
  if (io.ReadSize32(size) != 0) return 2;
  if (size == 0) return 0;

  StartHuff();
  std::memset(ring_, ' ', LZHUF_N - LZHUF_F);
  unsigned r = LZHUF_N - LZHUF_F;
  std::uint32_t written = 0;
  // Bytes decoded before a failed read still reach the output, as they would one at a time.
  auto failed = [&]() {
    if (PutStaged() != 0) return 2;
    if (truncated_) io.ReportTruncatedStream();
    return 2;
  };
  while (written < size) {
    if (outLen_ + LZHUF_F > sizeof out_ && PutStaged() != 0) return 2;
    std::uint16_t c = DecodeChar();
    if (c == kReadFailed) return failed();
    if (c < 256) {
      out_[outLen_++] = static_cast<std::uint8_t>(c);
      ++written;
      ring_[r] = static_cast<std::uint8_t>(c);
      r = (r + 1) & (LZHUF_N - 1);
      continue;
    }
    std::uint16_t p = DecodePosition();
    if (p == kReadFailed) return failed();
    unsigned start = (r - p - 1) & (LZHUF_N - 1);
    unsigned length = c - 255u + LZHUF_THRESHOLD;
    // The output stops at the unpacked size even when the last match runs past it.
    if (length > size - written) length = size - written;
    for (unsigned k = 0; k < length; ++k) {
      std::uint8_t byte = ring_[(start + k) & (LZHUF_N - 1)];
      out_[outLen_++] = byte;
      ring_[r] = byte;
      r = (r + 1) & (LZHUF_N - 1);
    }
    written += length;
  }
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
