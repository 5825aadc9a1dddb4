// The line that tells why a program ends, on stderr.
#include "platform/core/end_line.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/core/sjis.h"

namespace hako::endline {
namespace {
std::atomic<bool> g_said{false};
}  // namespace

void Say(std::string_view utf8) {
  const std::string line = "hako: " + std::string(utf8) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  g_said = true;
}

void SaySjis(std::string_view sjis) { Say(sjis::ToUtf8(sjis)); }

int EndWith(int code, std::string_view utf8) {
  Say(utf8);
  return code;
}

bool Said() { return g_said; }

void Forget() { g_said = false; }

}  // namespace hako::endline
