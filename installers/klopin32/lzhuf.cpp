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

constexpr int T = LZHUF_T;
constexpr int R = LZHUF_R;
constexpr int N_CHAR = LZHUF_N_CHAR;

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
  for (int i = 0; i < N_CHAR; ++i) {
    freq_[i] = 1;
    son_[i] = static_cast<std::int16_t>(i + T);
    parent_[i + T] = static_cast<std::int16_t>(i);
  }
  for (int i = 0, j = N_CHAR; j <= R; i += 2, ++j) {
    freq_[j] = static_cast<std::uint16_t>(freq_[i] + freq_[i + 1]);
    son_[j] = static_cast<std::int16_t>(i);
    parent_[i] = parent_[i + 1] = static_cast<std::int16_t>(j);
  }
  freq_[T] = 0xFFFF;
  parent_[R] = 0;
}

void LzhufDecoder::Reconst() {
  // Leaves to the front, frequencies halved rounding up.
  int j = 0;
  for (int i = 0; i < T; ++i) {
    if (son_[i] >= T) {
      freq_[j] = static_cast<std::uint16_t>((freq_[i] + 1) / 2);
      son_[j] = son_[i];
      ++j;
    }
  }
  // Inner nodes rebuilt pair by pair, each inserted after the last node not above its frequency.
  for (int i = 0, n = N_CHAR; n < T; i += 2, ++n) {
    unsigned f = static_cast<unsigned>(freq_[i]) + freq_[i + 1];
    int k = n - 1;
    while (f < freq_[k]) --k;
    ++k;
    std::memmove(&freq_[k + 1], &freq_[k], static_cast<std::size_t>(n - k) * sizeof freq_[0]);
    std::memmove(&son_[k + 1], &son_[k], static_cast<std::size_t>(n - k) * sizeof son_[0]);
    freq_[k] = static_cast<std::uint16_t>(f);
    son_[k] = static_cast<std::int16_t>(i);
  }
  for (int i = 0; i < T; ++i) {
    int k = son_[i];
    if (k >= T) {
      parent_[k] = static_cast<std::int16_t>(i);
    } else {
      parent_[k] = parent_[k + 1] = static_cast<std::int16_t>(i);
    }
  }
}

void LzhufDecoder::UpdateFreq(int symbol) {
  if (freq_[R] == LZHUF_MAX_FREQ) Reconst();
  int c = parent_[symbol + T];
  do {
    unsigned k = ++freq_[c];
    if (k > freq_[c + 1]) {
      int l = c + 1;
      while (k > freq_[l + 1]) ++l;  // the sentinel freq_[T] stops the scan
      freq_[c] = freq_[l];
      freq_[l] = static_cast<std::uint16_t>(k);

      int i = son_[c];
      parent_[i] = static_cast<std::int16_t>(l);
      if (i < T) parent_[i + 1] = static_cast<std::int16_t>(l);

      int j = son_[l];
      son_[l] = static_cast<std::int16_t>(i);
      parent_[j] = static_cast<std::int16_t>(c);
      if (j < T) parent_[j + 1] = static_cast<std::int16_t>(c);
      son_[c] = static_cast<std::int16_t>(j);
      c = l;
    }
    c = parent_[c];
  } while (c != 0);
}

bool LzhufDecoder::Fill() {
  while (bitCount_ <= 8) {
    int b = 0;
    if (!ended_) {
      b = io_->ReadPackedByte();
      if (b == -1) {
        ended_ = true;  // from here on the stream reads as zero bytes
        b = 0;
      } else if (b < 0) {
        return false;
      } else {
        realBits_ += 8;
      }
    }
    bitBuffer_ = static_cast<std::uint16_t>(bitBuffer_ | (static_cast<unsigned>(b) << (8 - bitCount_)));
    bitCount_ = static_cast<std::uint8_t>(bitCount_ + 8);
  }
  return true;
}

std::uint16_t LzhufDecoder::GetBit() {
  if (!Fill()) return kReadFailed;
  if (++usedBits_ > realBits_) {
    truncated_ = true;
    return kReadFailed;
  }
  std::uint16_t bit = static_cast<std::uint16_t>(bitBuffer_ >> 15);
  bitBuffer_ = static_cast<std::uint16_t>(bitBuffer_ << 1);
  --bitCount_;
  return bit;
}

std::uint16_t LzhufDecoder::GetByte() {
  if (!Fill()) return kReadFailed;
  usedBits_ += 8;
  if (usedBits_ > realBits_) {
    truncated_ = true;
    return kReadFailed;
  }
  std::uint16_t byte = static_cast<std::uint16_t>(bitBuffer_ >> 8);
  bitBuffer_ = static_cast<std::uint16_t>(bitBuffer_ << 8);
  bitCount_ = static_cast<std::uint8_t>(bitCount_ - 8);
  return byte;
}

std::uint16_t LzhufDecoder::DecodeChar() {
  int c = son_[R];
  while (c < T) {
    std::uint16_t bit = GetBit();
    if (bit == kReadFailed) return kReadFailed;
    c = son_[c + bit];
  }
  c -= T;
  UpdateFreq(c);
  return static_cast<std::uint16_t>(c);
}

std::uint16_t LzhufDecoder::DecodePosition() {
  std::uint16_t b = GetByte();
  if (b == kReadFailed) return kReadFailed;
  unsigned i = b;
  for (int n = kLzhufDLen[b] - 2; n > 0; --n) {
    std::uint16_t bit = GetBit();
    if (bit == kReadFailed) return kReadFailed;
    i = (i << 1) + bit;
  }
  return static_cast<std::uint16_t>((static_cast<unsigned>(kLzhufDCode[b]) << 6) | (i & 0x3F));
}

int LzhufDecoder::LzhufDecode(LzhufIo& io) {
  io_ = &io;
  bitBuffer_ = 0;
  bitCount_ = 0;
  realBits_ = usedBits_ = 0;
  ended_ = truncated_ = false;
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
  auto failed = [&]() {
    if (truncated_) io.ReportTruncatedStream();
    return 2;
  };
  while (written < size) {
    std::uint16_t c = DecodeChar();
    if (c == kReadFailed) return failed();
    if (c < 256) {
      if (io.PutOutputByte(static_cast<std::uint8_t>(c)) != 0) return 2;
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
    for (unsigned k = 0; k < length && written < size; ++k) {
      std::uint8_t byte = ring_[(start + k) & (LZHUF_N - 1)];
      if (io.PutOutputByte(byte) != 0) return 2;
      ++written;
      ring_[r] = byte;
      r = (r + 1) & (LZHUF_N - 1);
    }
  }
  return io.FlushOutput();
}

}  // namespace klopin32
