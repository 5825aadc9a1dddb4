// Little-endian byte writers and the file writer of the stand-in file builders.
#include "standin/bytes.h"

#include <fstream>

namespace hako::standin {

void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v) {
  // The low half goes first, so 0x12345678 goes out as 78 56 34 12.
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Exactly four bytes are copied; no terminator is written.
void PutId(Bytes& out, const char* id) { out.insert(out.end(), id, id + 4); }

void Set16(Bytes& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Set32(Bytes& out, std::size_t at, std::uint32_t v) {
  Set16(out, at, v & 0xFFFF);
  Set16(out, at + 2, v >> 16);
}

Bytes CrLfText(std::string_view text) {
  Bytes out;
  for (char c : text) {
    // A CR is added before each LF, so "a\nb" becomes a, CR, LF, b. A CR already in the text is
    // kept, which gives CR CR LF.
    if (c == '\n') out.push_back('\r');
    out.push_back(static_cast<std::uint8_t>(c));
  }
  return out;
}

bool WriteBytes(const std::filesystem::path& hostPath, const Bytes& bytes) {
  std::error_code ec;
  const auto parent = hostPath.parent_path();
  // A failure to create the folders is ignored here; the open below then fails and returns false.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Success means that both the write and the flush left the stream good.
  return static_cast<bool>(out.flush());
}

}  // namespace hako::standin
