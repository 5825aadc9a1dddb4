// LZHUF decoder of klopin32's packed entries: LZSS over a 4096-byte ring with adaptive Huffman
// literals and lengths and fixed-table match positions, as the 1988 LZHUF.C wrote them.
#pragma once
#include <cstddef>
#include <cstdint>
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

  // Value returned by the bit readers when a read was cancelled or failed.
  static constexpr std::uint16_t kReadFailed = 0xFFFE;

 private:
  void StartHuff();
  void Reconst();
  // Adds the symbol just decoded, whose nodes from the root are path_[0..depth], to the tree.
  void UpdateFreq(std::size_t symbol, std::size_t depth);
  // Makes at least `need` bits (1..57) available, reading what the source already holds up to a
  // full buffer but reaching further only for bits that are needed now; false on a failed read.
  bool Refill(unsigned need);
  bool Need(unsigned need) { return bitCount_ >= need || Refill(need); }
  unsigned TakeBits(unsigned n);  // n in 1..32, after Need(n)
  // True once a bit of the zero padding past the stream's end has been taken.
  bool PastEnd() const { return bitCount_ < padBits_; }
  std::uint16_t DecodeChar();
  std::uint16_t DecodePosition();
  int PutStaged();

  LzhufIo* io_ = nullptr;
  // Full-width words: the tree walks are latency-bound and 16-bit operations only add to it.
  static constexpr unsigned kFreqSentinels = 4;  // above every frequency, ending the scans
  std::uint32_t freq_[LZHUF_T + kFreqSentinels] = {};
  std::uint32_t son_[LZHUF_T] = {};
  std::uint32_t parent_[LZHUF_T + LZHUF_N_CHAR] = {};
  std::uint32_t path_[LZHUF_T] = {};  // nodes the last decoding walk passed, root first
  std::uint8_t ring_[LZHUF_N + LZHUF_F - 1] = {};
  // Stream bits, the next one in the top bit; the stream's end reads as zero bytes, counted in
  // padBits_ while they are still in the buffer.
  std::uint64_t bitBuffer_ = 0;
  unsigned bitCount_ = 0;
  unsigned padBits_ = 0;
  bool ended_ = false;
  bool readFailed_ = false;
  bool truncated_ = false;
  // Bytes read from the source and not yet in the bit buffer.
  std::uint8_t in_[4096] = {};
  int inPos_ = 0;
  int inLen_ = 0;
  // Decoded bytes not yet handed to the output.
  std::uint8_t out_[8192] = {};
  std::size_t outLen_ = 0;
};

}  // namespace klopin32
