// Little-endian byte writers and the file writer shared by the stand-in file builders.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace hako::standin {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 or 32 bits of `v`, least significant byte first.
void Put16(Bytes& out, std::uint32_t v);
void Put32(Bytes& out, std::uint32_t v);
// Appends a four-character chunk identifier such as "RIFF".
void PutId(Bytes& out, const char* id);
// Overwrites 2 or 4 bytes at `at` (which must already exist), least significant first.
void Set16(Bytes& out, std::size_t at, std::uint32_t v);
void Set32(Bytes& out, std::size_t at, std::uint32_t v);

// The bytes of `text` with each line end written as CR LF, as the originals' text files have them.
Bytes CrLfText(std::string_view text);

// Writes bytes to a host path, creating its folders; false on failure.
bool WriteBytes(const std::filesystem::path& hostPath, const Bytes& bytes);

}  // namespace hako::standin
