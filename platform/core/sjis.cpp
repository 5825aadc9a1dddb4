// Shift-JIS text: byte-aware scanning and folding, conversion to and from UTF-8 through iconv.
#include "platform/core/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace hako::sjis {
namespace {

// Only the ASCII letters A-Z and a-z change; any byte of 0x80 or more comes back as it is.
char FoldLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char FoldUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Works on a copy of the text. After a lead byte it skips the next byte, so a trail byte in the
// ASCII letter range (0x40-0x7E) is never folded. A lead byte at the very end has no trail and is
// passed to fold, which leaves it unchanged.
template <class F>
std::string MapSingleBytes(std::string_view text, F fold) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (IsLead(static_cast<unsigned char>(out[i])) && i + 1 < out.size()) {
      ++i;  // the trail byte stays as it is
    } else {
      out[i] = fold(out[i]);
    }
  }
  return out;
}

iconv_t OpenIconv(const char* to, const char* from) { return iconv_open(to, from); }

// Converts with iconv; a byte sequence that cannot be converted is replaced and skipped.
std::string Convert(std::string_view input, bool toUtf8) {
  // There is one lazily opened descriptor for each direction, shared by all calls. The mutex
  // serialises their use because an iconv descriptor carries conversion state.
  static std::mutex mutex;
  static iconv_t toUtf8Cd = reinterpret_cast<iconv_t>(-1);
  static iconv_t fromUtf8Cd = reinterpret_cast<iconv_t>(-1);
  std::lock_guard<std::mutex> lock(mutex);
  iconv_t& cd = toUtf8 ? toUtf8Cd : fromUtf8Cd;
  // CP932 is tried first and SHIFT_JIS second. If both fail, the descriptor stays -1 and the open
  // is tried again on the next call.
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    cd = toUtf8 ? OpenIconv("UTF-8", "CP932") : OpenIconv("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
      cd = toUtf8 ? OpenIconv("UTF-8", "SHIFT_JIS") : OpenIconv("SHIFT_JIS", "UTF-8");
  }
  const char* replacement = toUtf8 ? "\xEF\xBF\xBD" : "?";
  std::string out;
  // Without a converter, ASCII bytes pass through and each other byte becomes one replacement, so
  // a double-byte character yields two.
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (unsigned char c : input) out += c < 0x80 ? std::string(1, static_cast<char>(c)) : replacement;
    return out;
  }
  // Clears any shift state left over from an earlier call.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    // A result other than -1 means all the input was consumed. With E2BIG the buffer was only
    // full; it was already appended, so the loop simply goes on.
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: replace one character and go on.
    out += replacement;
    std::size_t skip = 1;
    if (toUtf8) {
      // A valid lead and trail pair is skipped as one unit, giving one replacement. For 0x81 0x20
      // the trail is out of range, so only the lead is skipped and the 0x20 is converted next.
      if (IsLead(static_cast<unsigned char>(*in)) && inLeft >= 2) {
        unsigned char t = static_cast<unsigned char>(in[1]);
        if (t >= 0x40 && t <= 0xFC && t != 0x7F) skip = 2;
      }
    } else {
      unsigned char c = static_cast<unsigned char>(*in);
      // The length comes from the UTF-8 lead byte: 0xE3 gives 3, a stray continuation byte
      // (0x80-0xBF) gives 1. The loop below stops at the first non-continuation byte, so a
      // truncated sequence does not swallow the next character.
      std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      skip = 1;
      while (skip < len && skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
    }
    in += skip;
    inLeft -= skip;
    // Resets the state after the skip before conversion resumes.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

}  // namespace

std::size_t Find(std::string_view text, char c, std::size_t from) {
  // The scan starts at 0 even when from is larger, so character boundaries are known. A trail byte
  // such as the 0x5C in 0x95 0x5C is never returned.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i >= from && text[i] == c) return i;
    if (IsLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ++i;
  }
  return std::string_view::npos;
}

std::size_t FindLast(std::string_view text, char c) {
  std::size_t found = std::string_view::npos;
  // This is the same forward walk, keeping the last match.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == c) found = i;
    if (IsLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ++i;
  }
  return found;
}

std::string ToUpperAscii(std::string_view text) { return MapSingleBytes(text, FoldUpper); }
std::string ToLowerAscii(std::string_view text) { return MapSingleBytes(text, FoldLower); }

int CompareNoCase(std::string_view a, std::string_view b) {
  std::string fa = ToLowerAscii(a);
  std::string fb = ToLowerAscii(b);
  std::size_t n = fa.size() < fb.size() ? fa.size() : fb.size();
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(fa[i]);
    unsigned char cb = static_cast<unsigned char>(fb[i]);
    // Bytes are compared unsigned, so double-byte characters sort above ASCII. When one string is
    // a prefix of the other, the shorter one sorts first.
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (fa.size() == fb.size()) return 0;
  return fa.size() < fb.size() ? -1 : 1;
}

std::string CharLower(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (!IsLead(c) || i + 1 >= out.size()) {
      out[i] = FoldLower(out[i]);
      continue;
    }
    unsigned char t = static_cast<unsigned char>(out[i + 1]);
    // Each range's offset keeps the lead byte: 0x8260 becomes 0x8281, and 0x83B6 becomes 0x83D6.
    // That is why only the trail byte is written back.
    unsigned code = (static_cast<unsigned>(c) << 8) | t;
    unsigned lower = code;
    if (code >= 0x8260 && code <= 0x8279) {
      lower = code + 0x21;  // full-width Latin capitals
    } else if (code >= 0x839F && code <= 0x83B6) {
      lower = code + 0x20;  // Greek capitals
    } else if (code >= 0x8440 && code <= 0x8460) {
      lower = code + 0x30;  // Cyrillic capitals; the small letters skip 0x847F
      // Example: 0x844F + 0x30 = 0x847F, which is bumped to 0x8480; 0x8440 becomes 0x8470.
      if (lower >= 0x847F) ++lower;
    }
    out[i + 1] = static_cast<char>(lower & 0xFF);
    ++i;
  }
  return out;
}

std::string ToUtf8(std::string_view sjis) { return Convert(sjis, true); }
std::string FromUtf8(std::string_view utf8) { return Convert(utf8, false); }

}  // namespace hako::sjis
