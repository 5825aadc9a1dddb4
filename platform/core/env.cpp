// Run settings read from the environment once, cached until ResetForTests; the start folder.
#include "platform/core/env.h"

#include <unistd.h>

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
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
}

std::mutex g_mutex;
std::map<std::string, std::string> g_cache;

// Taken before main runs, so a program that changes its folder early still sees where it started.
std::string& StartFolderLocked() {
  static std::string folder = CurrentFolder();
  return folder;
}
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
  folder = std::filesystem::path(folder).lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string StartFolder() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return StartFolderLocked();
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
  StartFolderLocked() = CurrentFolder();
}

}  // namespace hako::env
