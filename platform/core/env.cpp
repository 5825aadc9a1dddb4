// Run settings read from the environment once, cached until ResetForTests.
#include "platform/core/env.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace hako::env {
namespace {

std::mutex g_mutex;
std::map<std::string, std::string> g_cache;

}  // namespace

std::string Get(const char* name) {
  if (name == nullptr) return {};
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_cache.find(name);
  if (it != g_cache.end()) return it->second;
  const char* value = std::getenv(name);
  std::string text = value != nullptr ? value : "";
  g_cache.emplace(name, text);
  return text;
}

bool Headless() { return Get("HAKO_BACKEND") == "headless"; }

long FramesLimit() {
  std::string text = Get("HAKO_FRAMES");
  if (text.empty()) return 0;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  return value > 0 ? value : 0;
}

void ResetForTests() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_cache.clear();
}

}  // namespace hako::env
