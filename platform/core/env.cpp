// Run settings read from the environment once, cached until ResetForTests; the start folder.
#include "platform/core/env.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

namespace hako::env {
namespace {

std::string CurrentFolder() {
  // getcwd fails with ERANGE while the buffer is too small, so the buffer doubles until the path
  // fits. Any other failure falls back to "/".
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
}

std::mutex g_mutex;
// Each name is read from the environment only once. Later changes to the environment go unseen
// until ResetForTests, and an unset variable is cached as an empty string.
std::map<std::string, std::string> g_cache;
// The two settings asked for on every clock read and frame: -1 until read.
std::atomic<int> g_headless{-1};
std::atomic<long> g_framesLimit{-1};

// Taken before main runs, so a program that changes its folder early still sees where it started.
std::string& StartFolderLocked() {
  static std::string folder = CurrentFolder();
  return folder;
}
// The value is thrown away. The call only makes the static in StartFolderLocked take the folder
// while static objects are being set up.
[[maybe_unused]] const bool g_startTaken = !StartFolderLocked().empty();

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

std::string Folder(const char* name) {
  std::string folder = Get(name);
  if (folder.empty()) return folder;
  if (folder.front() != '/') {
    std::lock_guard<std::mutex> lock(g_mutex);
    folder = StartFolderLocked() + "/" + folder;
  }
  // Normalizing only rewrites the text. For example, start "/home/run" and value "data/../save/"
  // give "/home/run/save/", and the loop below then trims that to "/home/run/save". The size check
  // keeps "/" as it is.
  folder = std::filesystem::path(folder).lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string StartFolder() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return StartFolderLocked();
}

bool Headless() {
  // Relaxed order is enough here: threads that race both work out the same value from the cache
  // and store the same number.
  int headless = g_headless.load(std::memory_order_relaxed);
  if (headless < 0) {
    headless = Get("HAKO_BACKEND") == "headless" ? 1 : 0;
    g_headless.store(headless, std::memory_order_relaxed);
  }
  return headless != 0;
}

long FramesLimit() {
  long limit = g_framesLimit.load(std::memory_order_relaxed);
  if (limit < 0) {
    // A value that is not a number parses as 0, and negative values are clamped to 0. For example,
    // "abc" and "-5" both give 0 and "120" gives 120. A cached 0 is not below zero, so it is not
    // read again.
    const long value = std::strtol(Get("HAKO_FRAMES").c_str(), nullptr, 10);
    limit = value > 0 ? value : 0;
    g_framesLimit.store(limit, std::memory_order_relaxed);
  }
  return limit;
}

void ResetForTests() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_cache.clear();
  g_headless.store(-1, std::memory_order_relaxed);
  g_framesLimit.store(-1, std::memory_order_relaxed);
  // The folder current at this call replaces the one taken at start-up, under the same lock that
  // Folder and StartFolder use.
  StartFolderLocked() = CurrentFolder();
}

}  // namespace hako::env
