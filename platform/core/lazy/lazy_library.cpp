// Loading of the libraries behind the lazy stubs (see lazy_library.h).
#include "platform/core/lazy/lazy_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/core/leak_scope.h"

namespace hako::lazy {
namespace {

// Recursive: a library's start-up code may itself call a stubbed function.
std::recursive_mutex& Lock() {
  static std::recursive_mutex lock;
  return lock;
}

[[noreturn]] void Fail(const char* what, const char* name) {
  const char* why = dlerror();
  std::fprintf(stderr, "hako: cannot load %s %s: %s\n", what, name, why ? why : "not found");
  std::abort();
}

}  // namespace

}  // namespace hako::lazy

extern "C" void* hako_lazy_resolve(hako::lazy::Library* library, std::size_t index) {
  std::lock_guard lock(hako::lazy::Lock());
  void* handle = library->handle;
  if (!handle) {
    {
      [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
      handle = dlopen(library->soname, RTLD_NOW | RTLD_GLOBAL);
    }
    if (!handle) hako::lazy::Fail("library", library->soname);
    // Every entry at once, so each later call goes straight to the library.
    for (std::size_t i = 0; i < library->count; ++i)
      if (void* f = dlsym(handle, library->names[i])) library->table[i] = f;
    library->handle = handle;
  }
  void* wanted = dlsym(handle, library->names[index]);
  if (!wanted) hako::lazy::Fail("function", library->names[index]);
  return wanted;
}
