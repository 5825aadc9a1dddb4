// Shared libraries loaded on their first call: each function of such a library is a small stub
// that jumps through a table; until the library is loaded, the entries lead to the loader below.
#pragma once
#include <cstddef>

namespace hako::lazy {

// One library as the generated stubs describe it.
struct Library {
  const char* soname;        // the name to load, e.g. "libSDL2-2.0.so.0"
  void** table;              // one entry per function, jumped through by its stub
  const char* const* names;  // the function names, in table order
  std::size_t count;
  void* handle;  // set once the library is loaded
};

}  // namespace hako::lazy

// Called by a stub's first call: loads the library (once), fills its whole table and returns the
// function the stub stands for. A library or function that cannot be found ends the program with
// a message, as a missing library at start-up would.
extern "C" void* hako_lazy_resolve(hako::lazy::Library* library, std::size_t index);
