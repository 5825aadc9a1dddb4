// Shift-JIS (code page 932) text: byte-aware scanning, ASCII case folding, conversion to UTF-8.
// Program texts are UTF-8 literals in the source, turned into Shift-JIS where defined: FromUtf8("…").
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace hako::sjis {

// Lead byte of a double-byte character: 0x81-0x9F, 0xE0-0xFC.
constexpr bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Position of the first / last single-byte character c (never a trail byte), or npos.
std::size_t Find(std::string_view text, char c, std::size_t from = 0);
std::size_t FindLast(std::string_view text, char c);
// ASCII letters folded, double-byte characters kept whole.
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);
// Case-insensitive comparison for ASCII letters only, double-byte characters byte for byte: <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) == 0; }
// Windows' ANSI lower-casing on code page 932: ASCII plus the full-width Latin, Greek and Cyrillic letters.
std::string CharLower(std::string_view text);

// Conversion through iconv (CP932). Bytes that cannot be converted become U+FFFD / '?'.
std::string ToUtf8(std::string_view sjis);
std::string FromUtf8(std::string_view utf8);

}  // namespace hako::sjis
