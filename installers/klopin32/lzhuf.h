// LZHUF decoder of klopin32's packed entries: LZSS over a 4096-byte ring with adaptive Huffman
// literals and lengths and fixed-table match positions, as the 1988 LZHUF.C wrote them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace klopin32 {

inline constexpr int LZHUF_N = 4096;                                  // ring size
inline constexpr int LZHUF_F = 60;                                    // longest match
inline constexpr int LZHUF_THRESHOLD = 2;                             // shortest match is 3
inline constexpr int LZHUF_N_CHAR = 256 - LZHUF_THRESHOLD + LZHUF_F;  // 314 symbols
inline constexpr int LZHUF_T = LZHUF_N_CHAR * 2 - 1;                  // 627 tree nodes
inline constexpr int LZHUF_R = LZHUF_T - 1;                           // root node
inline constexpr unsigned LZHUF_MAX_FREQ = 0x8000;                    // rebuild at this root frequency

// Where the decoder takes its bytes from and puts its output.
class LzhufIo {
 public:
  virtual ~LzhufIo() = default;
  // The following byte of the stream as 0..255; -1 when the stream's bytes are used up; -2 when
  // reading was cancelled or failed for good.
  virtual int ReadPackedByte() = 0;
  // Up to `capacity` following bytes into `buffer`: how many (at least 1), or -1 / -2 as above.
  // Overrides return what they already hold before reading further (a new chunk or disk is
  // reached only when nothing is left); this one reads a single byte.
  virtual int ReadPackedBytes(std::uint8_t* buffer, int capacity);
  // Appends one byte to the output; 0, or 2 when the user cancelled a failed write.
  virtual int PutOutputByte(std::uint8_t byte) = 0;
  // Appends `count` bytes, stopping at the first failure; this one appends them one by one.
  virtual int PutOutputBytes(const std::uint8_t* bytes, std::size_t count);
  // Writes what the output holds; 0, or non-zero when that failed.
  virtual int FlushOutput() = 0;
  // The stream ended before its unpacked size was reached.
  virtual void ReportTruncatedStream() {}

  // Four bytes as an unsigned little-endian number; 0, or -2 when any read gave a negative value.
  int ReadSize32(std::uint32_t& value);
};

// A stream held in memory, decoded into memory (tests, tools); output beyond `outputLimit` fails.
class MemoryLzhufIo : public LzhufIo {
 public:
  MemoryLzhufIo(const std::uint8_t* data, std::size_t size, std::size_t outputLimit = SIZE_MAX)
      : data_(data), size_(size), limit_(outputLimit) {}
  int ReadPackedByte() override { return pos_ < size_ ? data_[pos_++] : -1; }
  int ReadPackedBytes(std::uint8_t* buffer, int capacity) override;
  int PutOutputByte(std::uint8_t byte) override {
    if (Output.size() >= limit_) return 2;
    Output.push_back(byte);
    return 0;
  }
  int PutOutputBytes(const std::uint8_t* bytes, std::size_t count) override;
  int FlushOutput() override { return 0; }
  void ReportTruncatedStream() override { Truncated = true; }

  std::vector<std::uint8_t> Output;
  bool Truncated = false;

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t limit_;
  std::size_t pos_ = 0;
};

// One decoder; its state is cleared at the start of each stream.
class LzhufDecoder {
 public:
  // 0 on success; 2 when a read, a write or a prompt was cancelled or failed, or when the stream
  // ended before its size was reached (after ReportTruncatedStream); else FlushOutput's result.
  int LzhufDecode(LzhufIo& io);

  // Value returned by the symbol readers when a read was cancelled or failed.
  static constexpr std::uint16_t kReadFailed = 0xFFFE;

 private:
  void StartHuff();
  void Reconst();
  // Node c is counted: swaps it if its count passed the next node's, then counts its parents up
  // to the root, swapping each the same way.
  void Climb(std::size_t c);
  // Swaps node c, just counted, with the last node of its old count; returns where c went.
  std::size_t Swap(std::size_t c);
  // Makes `place` the parent of the pair of nodes from `child`.
  void Adopt(unsigned child, unsigned place);
  // Rebuilds parent_, grand_ and grandchild_ from son_.
  void LinkAll();
  void LinkGrandchildren(unsigned node);
  // Fills a bit buffer holding at most 56 bits with whole bytes from the source's block, when
  // that holds eight more; false when it does not (once the stream has ended it never does).
  bool TopUp(std::uint64_t& bits, unsigned& count) {
    if (inLen_ - inPos_ < 8) return false;
    std::uint64_t word;
    std::memcpy(&word, in_ + inPos_, sizeof word);
    word = __builtin_bswap64(word);
    unsigned take = (64 - count) / 8;
    word &= ~std::uint64_t{0} << (64 - 8 * take);
    bits |= word >> count;
    count += 8 * take;
    inPos_ += static_cast<int>(take);
    return true;
  }
  // Makes at least `need` bits (0..57) of the bit buffer available, reading what the source
  // already holds up to a full buffer but reaching further only for bits that are needed now;
  // false on a failed read.
  bool Refill(std::uint64_t& bits, unsigned& count, unsigned need);
  std::uint16_t DecodeChar(std::uint64_t& bits, unsigned& count);
  std::uint16_t DecodePosition(std::uint64_t& bits, unsigned& count);
  int PutStaged();

  // No code is longer than this: a tree keeping its counts in order is a Huffman tree, and one
  // whose counts are at least 1 and add up to at most 0x8000 is at most 21 deep.
  static constexpr unsigned kWalkBits = 24;

  LzhufIo* io_ = nullptr;
  // The tree. Nodes sit by count, lowest first; a node's children are a pair of nodes from
  // son_[node], and a leaf's son_ is T + 2 * its symbol, so leaves and inner nodes are handled
  // alike: the second entry of a leaf's pair and son_ past T are spare entries. Full-width words:
  // the walks are latency-bound and 16-bit operations only add to it.
  static constexpr unsigned kFreqSentinels = 8;  // above every count, ending the scans
  // The root's parent, counted in vain.
  static constexpr unsigned kAboveRoot = LZHUF_T + kFreqSentinels;
  static constexpr unsigned kSpare = LZHUF_T + 2 * LZHUF_N_CHAR;
  std::uint32_t freq_[kAboveRoot + 1] = {};
  std::uint32_t son_[kSpare + 2] = {};
  std::uint32_t parent_[kSpare + 2] = {};
  std::uint32_t grand_[kSpare + 2] = {};  // parent_ of parent_
  // Two entries a node, by the next bit: the node that bit leads to is a leaf (then its son_ +
  // kOneLevel), or the son_ of that node; the decoding walk goes two levels a load.
  static constexpr std::uint32_t kOneLevel = 0x10000;
  std::uint32_t grandchild_[2 * LZHUF_T] = {};
  std::uint32_t path_[LZHUF_T] = {};  // nodes the last decoding walk passed, root first
  // The decoding loop keeps the stream's bits, the next one in the top bit; the stream's end
  // reads as zero bytes, counted in padBits_ while they are still in its buffer.
  unsigned padBits_ = 0;
  bool ended_ = false;
  bool readFailed_ = false;
  bool truncated_ = false;
  // Bytes read from the source and not yet in the bit buffer.
  std::uint8_t in_[4096] = {};
  int inPos_ = 0;
  int inLen_ = 0;
  // The ring's last 4096 bytes, then the decoded bytes not yet handed to the output (outLen_ of
  // them), then room for a match copy's overrun.
  static constexpr std::size_t kHistory = LZHUF_N;
  static constexpr std::size_t kOutBlock = 32768;
  static constexpr std::size_t kCopySlack = 16;
  std::uint8_t window_[kHistory + kOutBlock + kCopySlack] = {};
  std::size_t outLen_ = 0;
};

}  // namespace klopin32
