// Test support of the klopin32 tests: distinct file contents and the entries of a package to build.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "standin/klopin_package.h"

namespace klotest {

using Bytes = std::vector<std::uint8_t>;

// `size` bytes that differ with `seed`, from the shared linear congruential generator.
inline Bytes Content(std::size_t size, std::uint8_t seed) {
  Bytes out(size);
  std::uint32_t s = seed;
  for (auto& b : out) b = static_cast<std::uint8_t>((s = s * 214013u + 2531011u) >> 16);
  return out;
}

inline hako::standin::KlopinEntrySpec Entry(std::string name, Bytes content, std::uint16_t flags = 0,
                                            std::vector<int> disks = {1}) {
  hako::standin::KlopinEntrySpec e;
  e.Name = std::move(name);
  e.Content = std::move(content);
  e.Flags = flags;
  e.Disks = std::move(disks);
  return e;
}

}  // namespace klotest
