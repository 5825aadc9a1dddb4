// LZHUF encoder for stand-in packages and test fixtures: the published 1988 format (4096-byte
// ring, adaptive Huffman literals and lengths, fixed-table positions), 4-byte size in front.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hako::standin {

// Writes one stream symbol by symbol; fixtures use it to make streams with chosen matches.
class LzhufStreamWriter {
 public:
  // The stream starts with the unpacked size as 4 little-endian bytes.
  explicit LzhufStreamWriter(std::uint32_t unpackedSize);
  void PutLiteral(std::uint8_t byte);
  // A match of 3..60 bytes starting `position` + 1 bytes back in the ring (position 0..4095).
  void PutMatch(unsigned position, unsigned length);
  // Pads the last byte with zero bits and returns the stream.
  std::vector<std::uint8_t> Finish();

 private:
  void PutBits(std::uint32_t bits, int count);  // the low `count` bits, most significant first
  void PutSymbol(int symbol);
  void Update(int symbol);
  void Rebuild();

  std::vector<std::uint8_t> out_;
  std::uint32_t pending_ = 0;
  int pendingBits_ = 0;
  std::vector<unsigned> freq_;
  std::vector<int> son_;
  std::vector<int> parent_;
};

// Compresses `data` with greedy matches found over a hash chain.
std::vector<std::uint8_t> LzhufEncode(const std::uint8_t* data, std::size_t size);
inline std::vector<std::uint8_t> LzhufEncode(const std::vector<std::uint8_t>& data) {
  return LzhufEncode(data.data(), data.size());
}

}  // namespace hako::standin
