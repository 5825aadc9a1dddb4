// Test support: reads a whole host file into a string (empty when it cannot be read). Used by the
// fixtures of the core, dde and installer tests and by program_run.h.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

namespace hako::testing {

inline std::string ReadFile(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace hako::testing
