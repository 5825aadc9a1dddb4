// Writer of version resources: a VS_VERSION_INFO block, a minimal PE file carrying it as its
// RT_VERSION resource, or any file with the block inside.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "standin/bytes.h"  // WriteBytes for the finished files

namespace hako::standin {

struct VersionResourceSpec {
  std::uint32_t FileVersionMS = 0x00010000;
  std::uint32_t FileVersionLS = 0;
  std::uint32_t ProductVersionMS = 0x00010000;
  std::uint32_t ProductVersionLS = 0;
  std::uint32_t FileType = 1;  // application
  std::uint32_t FileSubtype = 0;
  bool Translation = true;
  std::uint16_t Language = 0x0411;
  std::uint16_t CodePage = 932;
  std::vector<std::pair<std::string, std::string>> Strings;  // name, UTF-8 value
};

std::vector<std::uint8_t> BuildVersionBlock(const VersionResourceSpec& spec);
// A PE32 image with one .rsrc section holding the block. With `decoy`, a second block with
// version 0.0 lies between the headers and the section, where only a blind search would find it.
std::vector<std::uint8_t> BuildPeWithVersion(const VersionResourceSpec& spec, bool decoy = false);
// `prefix` bytes of filler, then the block, then `suffix` bytes of filler.
std::vector<std::uint8_t> BuildFileWithVersion(const VersionResourceSpec& spec, std::size_t prefix,
                                               std::size_t suffix = 16);

}  // namespace hako::standin
