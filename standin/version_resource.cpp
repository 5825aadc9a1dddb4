// Writer of version resources in the layout Windows executables carry.
#include "standin/version_resource.h"

#include <cstdio>
#include <cstring>

namespace hako::standin {
namespace {

// Zero-fills to the next 4-byte boundary; an aligned buffer is left as it is.
void Pad4(Bytes& b) {
  while (b.size() % 4) b.push_back(0);
}

// Counts continuation bytes from the lead byte's top bits and adds six bits per continuation. Code
// points from 0x10000 become surrogate pairs: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    std::uint32_t cp = c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    i += 1 + extra;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

// One node: header, key, value and children, each part on a 4-byte boundary.
Bytes Node(const std::u16string& key, std::uint16_t type, const Bytes& value, std::uint16_t valueLength,
           const std::vector<Bytes>& children) {
  // The length is written as 0 and patched at the end. Callers pass valueLength in UTF-16 units
  // for text nodes and in bytes for binary ones.
  Bytes b;
  Put16(b, 0);
  Put16(b, valueLength);
  Put16(b, type);
  for (char16_t c : key) Put16(b, c);
  Put16(b, 0);
  Pad4(b);
  b.insert(b.end(), value.begin(), value.end());
  for (const Bytes& child : children) {
    Pad4(b);
    b.insert(b.end(), child.begin(), child.end());
  }
  // Set after the children so the length covers them. The node ends without trailing padding,
  // which the parent adds before its next child.
  Set16(b, 0, static_cast<std::uint32_t>(b.size()));
  return b;
}

// Thirteen doublewords, 52 bytes, which is the value length BuildVersionBlock gives the root node.
Bytes Fixed(const VersionResourceSpec& s) {
  Bytes f;
  for (std::uint32_t v : {0xFEEF04BDu, 0x00010000u, s.FileVersionMS, s.FileVersionLS, s.ProductVersionMS,
                          s.ProductVersionLS, 0x3Fu, 0u, 0x40004u, s.FileType, s.FileSubtype, 0u, 0u}) {
    Put32(f, v);
  }
  return f;
}

}  // namespace

Bytes BuildVersionBlock(const VersionResourceSpec& spec) {
  std::vector<Bytes> children;
  if (!spec.Strings.empty()) {
    std::vector<Bytes> strings;
    for (const auto& [name, value] : spec.Strings) {
      std::u16string text = Utf16(value);
      Bytes v;
      for (char16_t c : text) Put16(v, c);
      Put16(v, 0);
      strings.push_back(Node(Utf16(name), 1, v, static_cast<std::uint16_t>(text.size() + 1), {}));
    }
    char table[9];
    // Language and code page as eight hex digits: 0x0411 and 932 (0x03A4) give 041103A4.
    std::snprintf(table, sizeof table, "%04X%04X", spec.Language, spec.CodePage);
    children.push_back(Node(u"StringFileInfo", 1, {}, 0, {Node(Utf16(table), 1, {}, 0, strings)}));
  }
  if (spec.Translation) {
    Bytes t;
    Put16(t, spec.Language);
    Put16(t, spec.CodePage);
    children.push_back(Node(u"VarFileInfo", 1, {}, 0, {Node(u"Translation", 0, t, 4, {})}));
  }
  return Node(u"VS_VERSION_INFO", 0, Fixed(spec), 52, children);
}

Bytes BuildPeWithVersion(const VersionResourceSpec& spec, bool decoy) {
  const Bytes block = BuildVersionBlock(spec);
  // The PE header is at 0x40, the optional header 24 bytes on, and the section header 224 after
  // that, at 0x138. Headers fill 0x200 bytes and the section maps at 0x1000.
  constexpr std::size_t kPe = 0x40, kOptional = kPe + 24, kSections = kOptional + 224, kRaw = 0x200;
  constexpr std::uint32_t kRva = 0x1000;
  Bytes b(kRaw, 0);
  b[0] = 'M';
  b[1] = 'Z';
  Set32(b, 0x3C, kPe);
  b[kPe] = 'P';
  b[kPe + 1] = 'E';
  Set16(b, kPe + 4, 0x14C);
  Set16(b, kPe + 6, 1);
  Set16(b, kPe + 20, 224);
  Set16(b, kPe + 22, 0x0102);
  Set16(b, kOptional, 0x10B);
  Set32(b, kOptional + 92, 16);

  // Resource tree: type 16 -> name 1 -> language 0x411 -> data entry -> the block.
  Bytes rsrc;
  // Each level is a 16-byte directory with one 8-byte ID entry, 24 bytes in all. The levels sit at
  // 0, 0x18 and 0x30, and the data entry at 0x48; the high bit marks a subdirectory target.
  auto directory = [&](std::uint32_t id, std::uint32_t target) {
    for (int i = 0; i < 12; ++i) rsrc.push_back(0);
    Put16(rsrc, 0);
    Put16(rsrc, 1);
    Put32(rsrc, id);
    Put32(rsrc, target);
  };
  directory(16, 0x80000000u | 0x18);
  directory(1, 0x80000000u | 0x30);
  directory(0x411, 0x48);
  // The 16-byte data entry ends at 0x58, where the block is placed, so the block's address is
  // 0x1000 + 0x58.
  Put32(rsrc, kRva + 0x58);
  Put32(rsrc, static_cast<std::uint32_t>(block.size()));
  Put32(rsrc, 0);
  Put32(rsrc, 0);
  while (rsrc.size() < 0x58) rsrc.push_back(0);
  rsrc.insert(rsrc.end(), block.begin(), block.end());
  Pad4(rsrc);

  // Data directory 2, the resource entry, lies at 96 + 2 * 8 in the optional header.
  Set32(b, kOptional + 96 + 16, kRva);
  Set32(b, kOptional + 96 + 20, static_cast<std::uint32_t>(rsrc.size()));
  std::memcpy(b.data() + kSections, ".rsrc", 5);
  Set32(b, kSections + 8, static_cast<std::uint32_t>(rsrc.size()));
  Set32(b, kSections + 12, kRva);
  Set32(b, kSections + 16, static_cast<std::uint32_t>(rsrc.size()));
  Set32(b, kSections + 20, kRaw);
  // The decoy has no children, so it is a 92-byte root (40 for header and key, 52 fixed). It fits
  // the 160 bytes between 0x160 and 0x200.
  if (decoy) {
    VersionResourceSpec zero;
    zero.FileVersionMS = zero.FileVersionLS = 0;
    zero.Translation = false;
    Bytes d = BuildVersionBlock(zero);
    std::copy(d.begin(), d.end(), b.begin() + kSections + 40);
  }
  b.insert(b.end(), rsrc.begin(), rsrc.end());
  return b;
}

// The block starts at offset prefix, so it is 4-byte aligned in the file only when prefix is a
// multiple of 4.
Bytes BuildFileWithVersion(const VersionResourceSpec& spec, std::size_t prefix, std::size_t suffix) {
  Bytes b;
  for (std::size_t i = 0; i < prefix; ++i) b.push_back(static_cast<std::uint8_t>('V' + (i % 3)));
  Bytes block = BuildVersionBlock(spec);
  b.insert(b.end(), block.begin(), block.end());
  b.insert(b.end(), suffix, 0xEE);
  return b;
}

}  // namespace hako::standin
