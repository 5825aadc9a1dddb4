// A module for the test of the toolkit modules' symbol table: it uses the program inside and outside
// the platform's namespaces, its own libraries (the C++ run time and the maths library) and an
// optional hook that may stay unresolved.
#include <cmath>
#include <string>

namespace hako::fixture {
void InPlatform();
}
namespace outside {
void NotInPlatform();
}
extern "C" void plain_c_function();
extern int programCounter;
extern "C" __attribute__((weak)) void optional_hook();

extern "C" std::size_t KeepFixtureEntry(double x) {
  hako::fixture::InPlatform();
  outside::NotInPlatform();
  plain_c_function();
  if (optional_hook) optional_hook();
  volatile double angle = x;
  const std::string text(static_cast<std::size_t>(std::cos(angle) * 10 + 20) + programCounter, 'a');
  return text.size();
}
