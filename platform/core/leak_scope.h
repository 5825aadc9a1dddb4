// Marks what system libraries allocate while starting up (X11, D-Bus, audio drivers) as theirs to
// keep for the whole run, so the leak checker of sanitizer builds reports only our own leaks.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define HAKO_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HAKO_LSAN 1
#endif
#endif

#ifdef HAKO_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace hako {

class SystemLibraryAllocations {
 public:
#ifdef HAKO_LSAN
  SystemLibraryAllocations() { __lsan_disable(); }
  ~SystemLibraryAllocations() { __lsan_enable(); }
#else
  SystemLibraryAllocations() {}  // user-provided: a scope object is never an unused variable
#endif
  SystemLibraryAllocations(const SystemLibraryAllocations&) = delete;
  SystemLibraryAllocations& operator=(const SystemLibraryAllocations&) = delete;
};

}  // namespace hako
