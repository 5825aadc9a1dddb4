// Fuzz target: LZHUF streams of any bytes decode without faults and never write past their size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "installers/klopin32/lzhuf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Output is capped so a huge size field cannot make one run slow.
  constexpr std::size_t kLimit = 1 << 18;
  klopin32::MemoryLzhufIo io(data, size, kLimit);
  static klopin32::LzhufDecoder decoder;
  int result = decoder.LzhufDecode(io);
  std::uint32_t declared =
      size >= 4 ? (data[0] | (data[1] << 8) | (data[2] << 16) | (std::uint32_t{data[3]} << 24)) : 0;
  if (io.Output.size() > declared) std::abort();
  if (result == 0 && io.Output.size() != declared) std::abort();
  return 0;
}
