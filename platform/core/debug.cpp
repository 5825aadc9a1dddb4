// Debugger output: collected in an in-process sink, echoed to stderr when HAKO_DEBUG is set.
#include "platform/core/debug.h"

#include <cstdio>
#include <mutex>

#include "platform/core/env.h"

namespace {
std::mutex g_mutex;
std::string g_sink;
}  // namespace

namespace win {
void OutputDebugString(const char* text) {
  if (text == nullptr) return;
  bool echo = !hako::env::Get("HAKO_DEBUG").empty();
  std::lock_guard<std::mutex> lock(g_mutex);
  g_sink += text;
  if (echo) {
    std::fputs(text, stderr);
    std::fflush(stderr);
  }
}
}  // namespace win

namespace hako::debug {
std::string Captured() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_sink;
}
void Clear() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_sink.clear();
}
}  // namespace hako::debug
