// The line that tells why a program ends, on stderr, and the escaping and shortening of what goes
// into it.
#include "platform/core/end_line.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/sjis.h"

namespace hako::endline {
namespace {
// Set by Say (and so by SaySjis and EndWith), read by Said, cleared by Forget; Report writes the
// same kind of line but leaves it as it is.
std::atomic<bool> g_said{false};

// Say and Report both go through this one writer, so each line gets the same prefix and escaping
// and is flushed at once.
void WriteLine(std::string_view utf8) {
  const std::string line = "hako: " + Escaped(utf8) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

std::string Escaped(std::string_view utf8) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      const auto c1 = static_cast<unsigned char>(utf8[++i]);
      out += "\\u00";
      out += kHex[c1 >> 4];
      out += kHex[c1 & 15];
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string NameSjis(std::string_view sjis) {
  std::vector<std::size_t> starts;  // where each character starts
  // A lead byte counts as a two-byte character only when a byte follows it, so a lone lead byte at
  // the end counts as one character.
  for (std::size_t at = 0; at < sjis.size();
       at += sjis::IsLead(static_cast<unsigned char>(sjis[at])) && at + 1 < sjis.size() ? 2 : 1)
    starts.push_back(at);
  // A 300-character name keeps characters 0 to 159, then "…", then its last 99 characters, for 260
  // in all.
  if (starts.size() <= kNameLength) return std::string(sjis);
  static const std::string ellipsis = sjis::FromUtf8("…");
  return std::string(sjis.substr(0, starts[kNameHead])) + ellipsis +
         std::string(sjis.substr(starts[starts.size() - kNameTail]));
}

void Say(std::string_view utf8) {
  WriteLine(utf8);
  g_said = true;
}

void SaySjis(std::string_view sjis) { Say(sjis::ToUtf8(sjis)); }

int EndWith(int code, std::string_view utf8) {
  Say(utf8);
  return code;
}

bool Said() { return g_said; }

void Forget() { g_said = false; }

void Report(std::string_view utf8) { WriteLine(utf8); }

}  // namespace hako::endline
