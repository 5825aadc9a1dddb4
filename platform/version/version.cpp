// Version resources: PE resource directory walk (RT_VERSION) or a search for a VS_VERSION_INFO
// block, the block's key tree for VerQueryValue, and VerFindFile / VerInstallFile over our paths.
#include "platform/version/version.h"

#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "platform/core/safe_path.h"
#include "platform/core/sjis.h"
#include "platform/core/write_access.h"

namespace hako::version {
namespace {

// Reads little-endian values byte by byte, independent of the host's order; callers check bounds
// before each read.
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Rounds up to a multiple of 4, e.g. 38 to 40; nodes and values in a version block start on 4-byte
// boundaries.
std::size_t Align4(std::size_t v) { return (v + 3) & ~std::size_t{3}; }

constexpr char16_t kRootKey[] = u"VS_VERSION_INFO";

// One node of a version block: length, value length, type, key, value and children.
struct Node {
  // Offsets count from the start of the buffer passed to ParseNode.
  std::size_t offset = 0;
  std::size_t end = 0;  // offset + wLength, inside the block
  std::uint16_t type = 0;
  std::u16string key;
  std::size_t valueOffset = 0;
  // Always in bytes, even for text values whose header counts UTF-16 units.
  std::size_t valueBytes = 0;
  std::size_t childrenOffset = 0;
};

// Reads the 6-byte header (length, value length, type) at offset, then the terminated UTF-16 key,
// then aligns to the value and the children. Every derived offset is clamped to the node's end, so
// a value length that claims too much cannot reach past it. Fails when the header does not fit
// before limit, the length is under 6 or past limit, or the key has no terminator inside the node.
std::optional<Node> ParseNode(const std::uint8_t* block, std::size_t limit, std::size_t offset) {
  if (offset > limit || limit - offset < 6) return std::nullopt;
  Node n;
  n.offset = offset;
  std::size_t length = Le16(block + offset);
  std::size_t valueLength = Le16(block + offset + 2);
  n.type = Le16(block + offset + 4);
  if (length < 6 || length > limit - offset) return std::nullopt;
  n.end = offset + length;
  std::size_t p = offset + 6;
  for (;;) {
    // The key's terminator must lie inside the node, or the node is rejected.
    if (n.end - p < 2) return std::nullopt;
    char16_t c = static_cast<char16_t>(Le16(block + p));
    p += 2;
    if (c == 0) break;
    n.key += c;
  }
  n.valueOffset = std::min(Align4(p), n.end);
  // Type 1 values count UTF-16 units, so "2.3" with its terminator has value length 4 and takes 8
  // bytes.
  std::size_t bytes = n.type == 1 ? valueLength * 2 : valueLength;
  n.valueBytes = std::min(bytes, n.end - n.valueOffset);
  // The children follow the value at the next 4-byte boundary, clamped to the node's end.
  n.childrenOffset = std::min(Align4(n.valueOffset + n.valueBytes), n.end);
  return n;
}

// Compares a UTF-16 key with an 8-bit name, ignoring case for ASCII letters only; each name byte
// is widened unsigned, so a byte of 0x80 or more matches only the same code unit.
bool KeyEquals(const std::u16string& key, std::string_view name) {
  if (key.size() != name.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    char16_t a = key[i];
    char16_t b = static_cast<unsigned char>(name[i]);
    if (a >= 'a' && a <= 'z') a = static_cast<char16_t>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<char16_t>(b - 32);
    if (a != b) return false;
  }
  return true;
}

// A root node whose key is VS_VERSION_INFO and whose value starts with the signature.
bool IsVersionBlock(const std::uint8_t* data, std::size_t size, std::size_t offset) {
  // The value must hold a whole VS_FIXEDFILEINFO whose first 32-bit word is the signature, besides
  // the key matching exactly.
  auto n = ParseNode(data, size, offset);
  return n && n->key == kRootKey && n->valueBytes >= sizeof(ver::VS_FIXEDFILEINFO) &&
         Le32(data + n->valueOffset) == ver::VS_FFI_SIGNATURE;
}

// Walks the 40-byte section headers for the section whose range holds the address, using the
// larger of its virtual and raw sizes, and maps the address to a file offset. Fails when no
// section holds it, a header runs past the file, or the offset falls outside the file.
std::optional<std::size_t> RvaToOffset(const std::uint8_t* data, std::size_t size, std::size_t sections,
                                       unsigned count, std::uint32_t rva) {
  for (unsigned i = 0; i < count; ++i) {
    std::size_t s = sections + std::size_t{i} * 40;
    if (s > size || size - s < 40) return std::nullopt;
    std::uint32_t virtualSize = Le32(data + s + 8);
    std::uint32_t address = Le32(data + s + 12);
    std::uint32_t rawSize = Le32(data + s + 16);
    std::uint32_t rawOffset = Le32(data + s + 20);
    std::uint32_t extent = std::max(virtualSize, rawSize);
    if (rva >= address && rva - address < extent) {
      std::size_t offset = std::size_t{rawOffset} + (rva - address);
      if (offset >= size) return std::nullopt;
      return offset;
    }
  }
  return std::nullopt;
}

// The version block of a PE file: resource type 16, its first name, its first language.
bool FindInPe(const std::uint8_t* data, std::size_t size, std::size_t* offset, std::size_t* length) {
  // The DOS header must start with "MZ" and be long enough for the PE header's offset stored at
  // 0x3C.
  if (size < 0x40 || data[0] != 'M' || data[1] != 'Z') return false;
  std::size_t pe = Le32(data + 0x3C);
  // The PE signature and the 20-byte file header that follows must fit; the section count is at +6
  // and the optional header size at +20.
  if (pe > size || size - pe < 24 || std::memcmp(data + pe, "PE\0\0", 4) != 0) return false;
  unsigned sectionCount = Le16(data + pe + 6);
  std::size_t optionalSize = Le16(data + pe + 20);
  std::size_t opt = pe + 24;
  if (size - opt < optionalSize || optionalSize < 2) return false;
  std::uint16_t magic = Le16(data + opt);
  // Magic 0x20B marks the 64-bit optional header, which puts the directory count at 108 and the
  // directories at 112 instead of 92 and 96.
  std::size_t countAt = magic == 0x20B ? 108 : 92;
  std::size_t dirs = magic == 0x20B ? 112 : 96;
  // The resource directory is the third 8-byte data directory, so the header must hold at least
  // three of them.
  if (optionalSize < dirs + 3 * 8 || Le32(data + opt + countAt) < 3) return false;
  std::uint32_t resourceRva = Le32(data + opt + dirs + 2 * 8);
  // The section table follows the optional header directly.
  std::size_t sections = opt + optionalSize;
  auto base = RvaToOffset(data, size, sections, sectionCount, resourceRva);
  if (!base) return false;
  std::size_t rsrc = *base;

  // Three levels: type, name, language. An entry's high bit marks a further directory.
  std::size_t dir = rsrc;
  for (int level = 0; level < 3; ++level) {
    if (dir > size || size - dir < 16) return false;
    // Named and numbered entries are counted together.
    unsigned entries = static_cast<unsigned>(Le16(data + dir + 12)) + Le16(data + dir + 14);
    std::optional<std::uint32_t> chosen;
    for (unsigned e = 0; e < entries; ++e) {
      std::size_t at = dir + 16 + std::size_t{e} * 8;
      if (at > size || size - at < 8) return false;
      std::uint32_t name = Le32(data + at);
      // At the type level only the entry with id 16 is taken; at the name and language levels the
      // first entry is.
      if (level > 0 || name == 16) {
        chosen = Le32(data + at + 4);
        break;
      }
    }
    if (!chosen) return false;
    bool subdirectory = (*chosen & 0x80000000u) != 0;
    // Offsets inside the resource tree are relative to its start, with the high bit cleared.
    std::size_t next = rsrc + (*chosen & 0x7FFFFFFFu);
    if (level < 2) {
      if (!subdirectory) return false;
      dir = next;
      continue;
    }
    // The last level must name a data entry, whose first two words are the data's address and
    // size.
    if (subdirectory || next > size || size - next < 16) return false;
    auto block = RvaToOffset(data, size, sections, sectionCount, Le32(data + next));
    std::size_t blockSize = Le32(data + next + 4);
    // The block is checked with the data entry's size as its limit, so it must lie whole within
    // that resource.
    if (!block || blockSize > size - *block || !IsVersionBlock(data, *block + blockSize, *block))
      return false;
    *offset = *block;
    *length = Le16(data + *block);
    return true;
  }
  return false;
}

// Reads the whole file and copies out just the block, as many bytes as its root length; both the
// size and the info calls read the file again.
std::optional<std::vector<std::uint8_t>> ReadBlock(const char* fileName) {
  auto bytes = hako::files::ReadWholeFile(fileName);
  if (!bytes) return std::nullopt;
  std::size_t offset = 0, length = 0;
  if (!FindVersionBlock(bytes->data(), bytes->size(), &offset, &length)) return std::nullopt;
  return std::vector<std::uint8_t>(bytes->begin() + static_cast<std::ptrdiff_t>(offset),
                                   bytes->begin() + static_cast<std::ptrdiff_t>(offset + length));
}

// A valid surrogate pair is joined into one code point and a lone surrogate becomes U+FFFD, then
// each code point is written as 1 to 4 UTF-8 bytes, e.g. U+30B2 as 3 bytes.
std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// A function-local list of Windows paths that tests mark as in use; it lasts until cleared.
std::vector<std::string>& FilesInUse() {
  static std::vector<std::string> files;
  return files;
}

// Paths match without regard to case, in the Shift-JIS-aware comparison.
bool IsInUse(const std::string& windowsPath) {
  for (const std::string& f : FilesInUse()) {
    if (sjis::EqualNoCase(f, windowsPath)) return true;
  }
  return false;
}

}  // namespace

// Tries the PE resource walk first. Otherwise it scans for the key bytes, beginning 6 bytes in
// because the key follows the 6-byte header; memchr finds each 'V', each full key match is checked
// as a block over the rest of the file, and the first valid one wins, reporting its offset and
// root length.
bool FindVersionBlock(const std::uint8_t* data, std::size_t size, std::size_t* offset, std::size_t* length) {
  if (FindInPe(data, size, offset, length)) return true;
  // Any file: the UTF-16 key with its terminator, 6 bytes into a block that carries the signature.
  static constexpr std::size_t kKeyBytes = sizeof kRootKey;  // 16 characters with the terminator
  // The key as UTF-16LE: each ASCII letter followed by a zero byte, terminator included, 32 bytes
  // in all.
  std::uint8_t key[kKeyBytes];
  for (std::size_t i = 0; i < kKeyBytes / 2; ++i) {
    key[2 * i] = static_cast<std::uint8_t>(kRootKey[i]);
    key[2 * i + 1] = 0;
  }
  const std::uint8_t* end = data + size;
  for (const std::uint8_t* p = data + (size > 6 ? 6 : size);
       end - p >= static_cast<std::ptrdiff_t>(kKeyBytes);) {
    p = static_cast<const std::uint8_t*>(std::memchr(p, 'V', static_cast<std::size_t>(end - p)));
    if (!p || end - p < static_cast<std::ptrdiff_t>(kKeyBytes)) break;
    if (std::memcmp(p, key, kKeyBytes) == 0) {
      // The scan starts 6 bytes in, so start is never below 0.
      std::size_t start = static_cast<std::size_t>(p - data) - 6;
      if (IsVersionBlock(data + start, size - start, 0)) {
        *offset = start;
        *length = Le16(data + start);
        return true;
      }
    }
    // Advancing one byte at a time finds blocks at any offset, including odd ones like 1001.
    ++p;
  }
  return false;
}

void SetFileInUseForTests(const std::string& windowsPath) { FilesInUse().push_back(windowsPath); }
void ClearFilesInUseForTests() { FilesInUse().clear(); }

}  // namespace hako::version

namespace ver {
namespace {

using hako::version::Align4;
using hako::version::Le16;
using hako::version::Le32;
using hako::version::Node;
using hako::version::ParseNode;

// The parts of an installed and a new copy that VerInstallFile compares.
struct VersionFacts {
  VS_FIXEDFILEINFO fixed;
  bool hasTranslation = false;
  std::uint16_t language = 0;
  std::uint16_t codePage = 0;
};

// Queries the block through VerQueryValue itself. A missing translation leaves hasTranslation
// false, which later skips the language and code-page checks; a missing fixed info gives no facts
// at all.
std::optional<VersionFacts> FactsOf(const std::vector<std::uint8_t>& block) {
  VersionFacts f;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValue(block.data(), "\\", &value, &length) || length < sizeof f.fixed) return std::nullopt;
  std::memcpy(&f.fixed, value, sizeof f.fixed);
  if (VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &length) && length >= 4) {
    const auto* p = static_cast<const std::uint8_t*>(value);
    f.hasTranslation = true;
    f.language = Le16(p);
    f.codePage = Le16(p + 2);
  }
  return f;
}

// Goes through the public size and info calls, so the installed copy is found by the same PE walk
// or search.
std::optional<VersionFacts> FactsOfFile(const std::string& windowsPath) {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSize(windowsPath.c_str(), &handle);
  if (size == 0) return std::nullopt;
  std::vector<std::uint8_t> block(size);
  if (!GetFileVersionInfo(windowsPath.c_str(), handle, size, block.data())) return std::nullopt;
  return FactsOf(block);
}

std::string WithoutTrailingSeparator(std::string dir) {
  // Keeps at least three characters, so "C:\\" keeps its separator.
  while (dir.size() > 3 && (dir.back() == '\\' || dir.back() == '/')) {
    // A trail byte '\' belongs to its character.
    std::size_t last = hako::sjis::FindLast(dir, '\\');
    // sjis::FindLast reports the last real separator; if that is not the final byte, the final '\'
    // is a trail byte and stays.
    if (dir.back() == '\\' && last != dir.size() - 1) break;
    dir.pop_back();
  }
  return dir;
}

bool FileExists(const std::string& windowsPath) {
  DWORD a = win::GetFileAttributes(windowsPath.c_str());
  // A folder of that name does not count as a file.
  return a != win::INVALID_FILE_ATTRIBUTES && (a & win::FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Copies `text` into a buffer of *length bytes; sets *length to the text's size with its terminator.
bool PutText(const std::string& text, char* buffer, UINT* length) {
  // Writes as much as fits and always terminates when there is any room, e.g. "C:\\WINDOWS" into 4
  // bytes gives "C:\" and sets the length to 11; returns false when the text does not fit.
  UINT need = static_cast<UINT>(text.size() + 1);
  UINT room = length ? *length : 0;
  if (buffer && room > 0) {
    std::size_t n = std::min<std::size_t>(text.size(), room - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
  }
  if (length) *length = need;
  return need <= room;
}

}  // namespace

DWORD GetFileVersionInfoSize(const char* fileName, DWORD* handle) {
  // The handle is always set to 0, even when the name is null.
  if (handle) *handle = 0;
  if (!fileName) return 0;
  auto block = hako::version::ReadBlock(fileName);
  // The size is the block's root length; 0 means no file or no valid block.
  return block ? static_cast<DWORD>(block->size()) : 0;
}

BOOL GetFileVersionInfo(const char* fileName, DWORD, DWORD length, void* data) {
  // The handle is ignored; the file is read again here.
  if (!fileName || !data) return win::FALSE;
  auto block = hako::version::ReadBlock(fileName);
  // A buffer smaller than the block fails without copying anything.
  if (!block || block->size() > length) return win::FALSE;
  std::memcpy(data, block->data(), block->size());
  return win::TRUE;
}

// Takes the block's size from its root length, so the buffer must hold that many bytes. The path
// is split on '\'; empty parts are skipped, so "\\" and "" both mean the root. The root returns
// its fixed info, text values return converted Shift-JIS copies, and other values return a pointer
// into the block.
BOOL VerQueryValue(const void* block, const char* subBlock, void** buffer, UINT* length) {
  if (!block || !subBlock || !buffer || !length) return win::FALSE;
  const auto* data = static_cast<const std::uint8_t*>(block);
  std::size_t size = Le16(data);
  auto node = ParseNode(data, size, 0);
  if (!node || node->key != hako::version::kRootKey) return win::FALSE;

  std::string_view path(subBlock);
  bool strings = false;
  bool first = true;
  while (!path.empty()) {
    std::size_t cut = path.find('\\');
    std::string_view part = path.substr(0, cut);
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    if (part.empty()) continue;
    // Only the first part decides whether the values below are treated as strings.
    if (first && hako::version::KeyEquals(u"StringFileInfo", part)) strings = true;
    first = false;
    std::optional<Node> found;
    // Children are scanned in order, each starting at the previous one's end rounded up to 4; an
    // unreadable child ends the scan.
    for (std::size_t at = node->childrenOffset; at < node->end;) {
      auto child = ParseNode(data, node->end, at);
      if (!child) break;
      if (hako::version::KeyEquals(child->key, part)) {
        found = child;
        break;
      }
      at = Align4(child->end);
    }
    if (!found) return win::FALSE;
    node = found;
  }
  // A node with no value fails, e.g. "\\StringFileInfo" itself.
  if (node->valueBytes == 0) return win::FALSE;
  const std::uint8_t* value = data + node->valueOffset;
  // The root answers only with a fixed info that carries the signature.
  if (node->offset == 0) {
    if (node->valueBytes < sizeof(VS_FIXEDFILEINFO) || Le32(value) != VS_FFI_SIGNATURE) return win::FALSE;
    *buffer = const_cast<std::uint8_t*>(value);
    *length = sizeof(VS_FIXEDFILEINFO);
    return win::TRUE;
  }
  if (strings || node->type == 1) {
    std::u16string text;
    // Text ends at the first NUL or the last whole UTF-16 unit.
    for (std::size_t i = 0; i + 1 < node->valueBytes; i += 2) {
      char16_t c = static_cast<char16_t>(Le16(value + i));
      if (c == 0) break;
      text += c;
    }
    // Converted strings live for the run, one per distinct text, like the system's ANSI copies.
    static std::map<std::u16string, std::string> converted;
    auto it = converted.find(text);
    if (it == converted.end()) {
      // Converted from UTF-16 through UTF-8 to Shift-JIS; the length counts the terminator, so
      // "ゲーム" gives 7.
      it = converted.emplace(text, hako::sjis::FromUtf8(hako::version::Utf16ToUtf8(text))).first;
    }
    *buffer = it->second.data();
    *length = static_cast<UINT>(it->second.size() + 1);
    return win::TRUE;
  }
  *buffer = const_cast<std::uint8_t*>(value);
  *length = static_cast<UINT>(node->valueBytes);
  return win::TRUE;
}

// The destination is the System folder for shared files, else the application folder. The file is
// searched for in the destination, the Windows, System and application folders in that order, and
// the first folder holding a regular file becomes cur.
DWORD VerFindFile(DWORD flags, const char* fileName, const char* winDir, const char* appDir, char* curDir,
                  UINT* curDirLength, char* destDir, UINT* destDirLength) {
  std::string name = fileName ? fileName : "";
  // A null or empty winDir falls back to the platform's Windows folder.
  std::string windows = WithoutTrailingSeparator(winDir && *winDir ? winDir : hako::paths::WindowsDir());
  std::string system = WithoutTrailingSeparator(hako::paths::SystemDir());
  std::string app = WithoutTrailingSeparator(appDir ? appDir : "");
  std::string dest = (flags & VFFF_ISSHAREDFILE) ? system : app;

  std::string current;
  for (const std::string& dir : {dest, windows, system, app}) {
    if (!dir.empty() && !name.empty() && FileExists(hako::paths::Join(dir, name))) {
      current = dir;
      break;
    }
  }
  DWORD result = 0;
  // When the file is found nowhere, neither bit is set.
  if (!current.empty() && !hako::sjis::EqualNoCase(current, dest)) result |= VFF_CURNEDEST;
  if (!current.empty() && hako::version::IsInUse(hako::paths::Join(current, name))) result |= VFF_FILEINUSE;
  // Both buffers are filled and measured even when the first one is too small.
  bool curFits = PutText(current, curDir, curDirLength);
  bool destFits = PutText(dest, destDir, destDirLength);
  if (!curFits || !destFits) result |= VFF_BUFFTOOSMALL;
  return result;
}

// Reads the source, compares versions unless forced, checks for a copy in use, then creates,
// writes and commits the new copy before removing an old one. No temporary name is ever reported:
// the buffer is emptied and its length set to 1.
DWORD VerInstallFile(DWORD flags, const char* srcFileName, const char* destFileName, const char* srcDir,
                     const char* destDir, const char* curDir, char* tmpFile, UINT* tmpFileLength) {
  if (tmpFile && tmpFileLength && *tmpFileLength > 0) tmpFile[0] = 0;
  if (tmpFileLength) *tmpFileLength = 1;
  if (!srcFileName || !destFileName || !srcDir || !destDir) return VIF_CANNOTREADSRC;
  std::string source = hako::paths::Join(srcDir, srcFileName);
  auto bytes = hako::files::ReadWholeFile(source.c_str());
  if (!bytes) return VIF_CANNOTREADSRC;

  std::string dest = hako::paths::Join(destDir, destFileName);
  std::string current = curDir && *curDir ? hako::paths::Join(curDir, destFileName) : std::string();
  // A copy in curDir is preferred over one in the destination folder for the comparison.
  std::string installed = !current.empty() && FileExists(current) ? current : (FileExists(dest) ? dest : "");

  // Nothing is compared when forced, when no copy is installed, or when either copy lacks a
  // version block.
  if (!(flags & VIFF_FORCEINSTALL) && !installed.empty()) {
    std::optional<VersionFacts> mine;
    std::size_t offset = 0, length = 0;
    if (hako::version::FindVersionBlock(bytes->data(), bytes->size(), &offset, &length)) {
      mine =
          FactsOf(std::vector<std::uint8_t>(bytes->begin() + static_cast<std::ptrdiff_t>(offset),
                                            bytes->begin() + static_cast<std::ptrdiff_t>(offset + length)));
    }
    auto theirs = FactsOfFile(installed);
    if (mine && theirs) {
      DWORD conflict = 0;
      // Major and minor in the high half: 2.0 against 3.0 sets VIF_SRCOLD, while equal versions
      // pass.
      std::uint64_t a = (std::uint64_t{mine->fixed.dwFileVersionMS} << 32) | mine->fixed.dwFileVersionLS;
      std::uint64_t b = (std::uint64_t{theirs->fixed.dwFileVersionMS} << 32) | theirs->fixed.dwFileVersionLS;
      if (a < b) conflict |= VIF_SRCOLD;
      // Language and code page are compared only when both copies have a translation.
      if (mine->hasTranslation && theirs->hasTranslation) {
        if (mine->language != theirs->language) conflict |= VIF_DIFFLANG;
        if (mine->codePage != theirs->codePage) conflict |= VIF_DIFFCODEPG;
      }
      if (mine->fixed.dwFileType != theirs->fixed.dwFileType ||
          mine->fixed.dwFileSubtype != theirs->fixed.dwFileSubtype) {
        conflict |= VIF_DIFFTYPE;
      }
      // Any conflict returns with VIF_MISMATCH before anything is written.
      if (conflict) return conflict | VIF_MISMATCH;
    }
  }
  // Checked after the version comparison, so a conflict is reported before a copy in use.
  if (hako::version::IsInUse(dest) || (!current.empty() && hako::version::IsInUse(current)))
    return VIF_FILEINUSE;

  using hako::safepath::Status;
  hako::safepath::Target target = hako::safepath::Resolve(destDir, destFileName);
  // A name that does not resolve inside the destination folder, such as "..", gives
  // VIF_CANNOTCREATE.
  if (!target.ok()) return VIF_CANNOTCREATE;
  hako::safepath::SafeFile file;
  // A read-only result is split by what blocks the write: the file itself gives VIF_WRITEPROT, the
  // folder VIF_ACCESSVIOLATION.
  Status s = file.Create(target);
  // The file itself protected, or a folder where no new copy may be made.
  if (s == Status::ReadOnly)
    return hako::writeaccess::Of(target.hostPath) == hako::writeaccess::Block::File ? VIF_WRITEPROT
                                                                                    : VIF_ACCESSVIOLATION;
  if (s == Status::NoSpace) return VIF_OUTOFSPACE;
  if (s != Status::Ok) return VIF_CANNOTCREATE;
  s = file.Write(bytes->data(), bytes->size());
  if (s == Status::NoSpace) return VIF_OUTOFSPACE;
  if (s != Status::Ok) return VIF_CANNOTCREATE;
  // The new copy takes the destination name only at Commit; a failure there gives
  // VIF_CANNOTRENAME.
  if (file.Commit() != Status::Ok) return VIF_CANNOTRENAME;

  DWORD result = 0;
  std::string currentDir = curDir ? WithoutTrailingSeparator(curDir) : std::string();
  // The old copy is removed only without VIFF_DONTDELETEOLD and when curDir is set and differs
  // from destDir; failing to remove it adds VIF_CANNOTDELETECUR but the installation stands.
  if (!(flags & VIFF_DONTDELETEOLD) && !currentDir.empty() &&
      !hako::sjis::EqualNoCase(currentDir, WithoutTrailingSeparator(destDir))) {
    hako::safepath::Target old = hako::safepath::Resolve(currentDir, destFileName);
    if (!old.ok() || hako::safepath::RemoveFile(old) != Status::Ok) result |= VIF_CANNOTDELETECUR;
  }
  return result;
}

}  // namespace ver
