// Loading the toolkit modules on first use (see toolkit_module.h).
#include "platform/win/toolkit_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace hako::toolkit {
namespace {

// The folder of the running program, with its closing '/'; empty when it cannot be read.
std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string program(path, static_cast<std::size_t>(n));
  const std::size_t slash = program.rfind('/');
  return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

void* Load(const char* file) {
  // Already there when the program was linked with it (the toolkit tests).
  if (void* linked = ::dlopen(file, RTLD_NOW | RTLD_NOLOAD)) return linked;
  const std::string folder = ProgramFolder();
  if (!folder.empty()) {
    if (void* beside = ::dlopen((folder + file).c_str(), RTLD_NOW)) return beside;
  }
  if (void* found = ::dlopen(file, RTLD_NOW)) return found;
  std::fprintf(stderr, "hako: cannot load %s: %s\n", file, ::dlerror());
  std::exit(127);
}

}  // namespace

void* EntryPoint(const char* file, const char* name) {
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  void* module = Load(file);
  void* entry = ::dlsym(module, name);
  if (entry == nullptr) {
    std::fprintf(stderr, "hako: %s has no %s\n", file, name);
    std::exit(127);
  }
  return entry;
}

}  // namespace hako::toolkit
