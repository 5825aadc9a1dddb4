// The run-time library's strings, conversions and file-name helpers.
#include "platform/vcl/sysutils.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "platform/core/sjis.h"

namespace vcl {

namespace detail {
// Formats twice: once to measure and once into a buffer of that size.
AnsiString FormatV(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // A va_list is used up by one vsnprintf call, so the measuring call gets a copy and the second
  // call gets the original.
  va_copy(copy, args);
  // With a null buffer and size 0, vsnprintf returns the length needed without the terminating
  // null.
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  AnsiString out;
  // An empty result and a formatting error (negative n) both give an empty string.
  if (n > 0) {
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    out.assign(buffer.data(), static_cast<std::size_t>(n));
  }
  va_end(args);
  return out;
}
}  // namespace detail

AnsiString IntToStr(std::int64_t value) { return std::to_string(value); }

AnsiString IntToHex(std::int64_t value, int digits) {
  // Zero-padded to at least digits places; a negative value prints as its 64-bit two's complement,
  // so IntToHex(255, 4) gives "00FF" and IntToHex(-1, 4) gives sixteen F's.
  return Format("%0*llX", digits, static_cast<unsigned long long>(value));
}

bool TryStrToInt(std::string_view text, std::int32_t* value) {
  // Only spaces are trimmed; a tab makes the parse fail.
  std::string_view t = text;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  int base = 10;
  // The sign comes before the hex prefix: "-$10" parses to -16, while "$-10" fails.
  if (!t.empty() && t.front() == '$') {
    base = 16;
    t.remove_prefix(1);
  } else if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    t.remove_prefix(2);
  }
  // An empty string, or a sign or prefix with no digits after it, fails.
  if (t.empty()) return false;
  std::uint64_t magnitude = 0;
  for (char c : t) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return false;
    }
    magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    // The check after each digit keeps the 64-bit accumulator from overflowing.
    if (magnitude > 0xFFFFFFFFull) return false;
  }
  // Only decimal is range-checked as signed, so "-2147483648" parses and "2147483648" fails; hex
  // accepts up to FFFFFFFF and keeps the bits, so "$FFFFFFFF" gives -1.
  if (base == 10 && magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return false;
  std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  // Negating in unsigned arithmetic wraps in a defined way; magnitude 0x80000000 stays 0x80000000,
  // which is the lowest int32 value.
  if (negative) bits = 0u - bits;
  *value = static_cast<std::int32_t>(bits);
  return true;
}

std::int32_t StrToInt(std::string_view text) {
  std::int32_t v = 0;
  if (!TryStrToInt(text, &v))
    throw EConvertError(Format("'%s' is not a valid integer value", AnsiString(text)));
  return v;
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t defaultValue) {
  std::int32_t v = 0;
  return TryStrToInt(text, &v) ? v : defaultValue;
}

AnsiString FloatToStr(long double value) {
  // %Lg prints 15 significant digits, drops trailing zeros and switches to an exponent for large
  // or small values: 1e20 prints "1e+20" and becomes "1E20", 1e-7 prints "1e-07" and becomes
  // "1E-7".
  AnsiString s = Format("%.15Lg", value);
  // Exponent spelled "E20", "E-7" rather than "e+20", "e-07".
  auto e = s.find('e');
  if (e != AnsiString::npos) {
    AnsiString mantissa = s.substr(0, e);
    AnsiString exponent = s.substr(e + 1);
    bool negative = !exponent.empty() && exponent[0] == '-';
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.erase(0, 1);
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    s = mantissa + "E" + (negative ? "-" : "") + exponent;
  }
  return s;
}

long double StrToFloat(std::string_view text) {
  // Trimming first lets trailing blanks pass; strtold skips leading whitespace itself but would
  // stop before trailing blanks.
  AnsiString t = Trim(text);
  if (t.empty()) throw EConvertError("'' is not a valid floating point value");
  // strtold sets errno only on error, so it is cleared beforehand.
  errno = 0;
  char* end = nullptr;
  long double v = std::strtold(t.c_str(), &end);
  // The whole trimmed text must be consumed, so "1.5x" fails, and a value out of range fails as
  // well.
  if (end != t.c_str() + t.size() || errno == ERANGE) {
    throw EConvertError(Format("'%s' is not a valid floating point value", t));
  }
  return v;
}

AnsiString Trim(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return AnsiString(text.substr(b, e - b));
}

AnsiString UpperCase(std::string_view text) {
  AnsiString s(text);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

AnsiString LowerCase(std::string_view text) {
  AnsiString s(text);
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

AnsiString AnsiLowerCase(std::string_view text) { return hako::sjis::CharLower(text); }

int CompareText(std::string_view a, std::string_view b) {
  // Case is ignored only for ASCII letters; the sign follows std::string::compare, so "abc"
  // against "ABD" is negative.
  AnsiString la = LowerCase(a), lb = LowerCase(b);
  return la.compare(lb);
}

AnsiString Copy(std::string_view text, int index, int count) {
  // Index is 1-based and values below 1 count as 1, and a count running past the end is cut:
  // Copy("hello", 2, 3) gives "ell" and Copy("hello", 0, 2) gives "he".
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<std::size_t>(index) > text.size()) return {};
  return AnsiString(text.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}

bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  win::DWORD a = win::GetFileAttributes(AnsiString(name).c_str());
  // A directory of that name does not count as a file.
  return a != win::INVALID_FILE_ATTRIBUTES && !(a & win::FILE_ATTRIBUTE_DIRECTORY);
}

namespace {
// Position just after the last '\', '/' or ':', never inside a double-byte character.
std::size_t NameStart(std::string_view name) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    // A lead byte is skipped together with the byte after it, so a trailing byte equal to '\' is
    // not taken as a separator; a lead byte in the last position is treated as a single byte.
    if (hako::sjis::IsLead(c) && i + 1 < name.size()) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':') start = i + 1;
  }
  return start;
}
// Position of the extension's '.' in the file-name part, or npos.
std::size_t ExtStart(std::string_view name) {
  std::size_t start = NameStart(name);
  std::size_t dot = std::string_view::npos;
  for (std::size_t i = start; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (hako::sjis::IsLead(c) && i + 1 < name.size()) {
      ++i;
      continue;
    }
    // The last dot wins and the scan starts at the file name, so "dir.v2\a.tar.gz" gives the dot
    // of ".gz".
    if (c == '.') dot = i;
  }
  return dot;
}
}  // namespace

// Keeps the trailing separator: "C:\dir\a.txt" gives "C:\dir\".
AnsiString ExtractFilePath(std::string_view name) { return AnsiString(name.substr(0, NameStart(name))); }

AnsiString ExtractFileDir(std::string_view name) {
  std::size_t start = NameStart(name);
  // Drops the trailing separator except right after a drive colon: "C:\dir\a.txt" gives "C:\dir",
  // but "C:\a.txt" gives "C:\".
  if (start > 0 && (name[start - 1] == '\\' || name[start - 1] == '/') &&
      !(start >= 2 && name[start - 2] == ':')) {
    --start;
  }
  return AnsiString(name.substr(0, start));
}

AnsiString ExtractFileName(std::string_view name) { return AnsiString(name.substr(NameStart(name))); }

AnsiString ExtractFileExt(std::string_view name) {
  std::size_t dot = ExtStart(name);
  // The extension includes its dot; "name." gives ".", and a name without a dot gives an empty
  // string.
  return dot == std::string_view::npos ? AnsiString() : AnsiString(name.substr(dot));
}

AnsiString ChangeFileExt(std::string_view name, std::string_view ext) {
  std::size_t dot = ExtStart(name);
  // ext is appended as given, so it should carry its own dot: ChangeFileExt("a.txt", ".bak") gives
  // "a.bak", and an empty ext removes the extension.
  return AnsiString(name.substr(0, dot == std::string_view::npos ? name.size() : dot)) + AnsiString(ext);
}

AnsiString ProgramFileName() {
  char buffer[win::MAX_PATH] = {};
  // A null module names the running program's file; n is the length copied, and a path longer than
  // MAX_PATH comes back cut short.
  win::DWORD n = win::GetModuleFileName(nullptr, buffer, sizeof buffer);
  return AnsiString(buffer, n);
}

}  // namespace vcl
