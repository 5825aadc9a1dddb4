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
  // Appends one byte to the output; 0, or 2 when the user cancelled a failed write.
  virtual int PutOutputByte(std::uint8_t byte) = 0;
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
  int PutOutputByte(std::uint8_t byte) override {
    if (Output.size() >= limit_) return 2;
    Output.push_back(byte);
    return 0;
  }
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
  void UpdateFreq(int symbol);
  bool Fill();  // tops the bit buffer up to more than 8 bits; false on failure
  std::uint16_t GetBit();
  std::uint16_t GetByte();
  std::uint16_t DecodeChar();
  std::uint16_t DecodePosition();

  LzhufIo* io_ = nullptr;
  std::uint16_t freq_[LZHUF_T + 1] = {};
  std::int16_t son_[LZHUF_T] = {};
  std::int16_t parent_[LZHUF_T + LZHUF_N_CHAR] = {};
  std::uint8_t ring_[LZHUF_N + LZHUF_F - 1] = {};
  std::uint16_t bitBuffer_ = 0;
  std::uint8_t bitCount_ = 0;
  // Bits taken from real stream bytes, and bits consumed; the stream's end pads with zero bytes,
  // and consuming a padding bit means the stream was cut short.
  std::uint64_t realBits_ = 0;
  std::uint64_t usedBits_ = 0;
  bool ended_ = false;
  bool truncated_ = false;
};

}  // namespace klopin32
