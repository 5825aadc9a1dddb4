// Fuzz support: the run's own folder (memory-backed when possible) as the root of the drives and
// as the current folder "C:\game", into which each input is written as the file a reader opens.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/env.h"
#include "platform/core/files.h"

namespace hako::testing {

class FuzzFolder {
 public:
  FuzzFolder() {
    char shm[] = "/dev/shm/hako-fuzz-XXXXXX";
    char tmp[] = "/tmp/hako-fuzz-XXXXXX";
    const char* made = ::mkdtemp(shm);
    if (made == nullptr) made = ::mkdtemp(tmp);
    if (made == nullptr) std::abort();
    root_ = made;
    game_ = root_ + "/c/game";
    std::filesystem::create_directories(game_);
    ::setenv("HAKO_BACKEND", "headless", 1);
    ::setenv("HAKO_ROOT", root_.c_str(), 1);
    ::unsetenv("HAKO_DEBUG");
    hako::env::ResetForTests();
    if (::chdir(game_.c_str()) != 0) std::abort();
    hako::files::SetProgramPath("C:\\game\\fuzz.exe");
  }
  ~FuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  const std::string& Root() const { return root_; }
  // The host folder of "C:\game", the current folder.
  const std::string& Game() const { return game_; }

  // Writes the bytes as `name` in "C:\game" and returns its host path. Debugger output of the last
  // run is dropped, so a long campaign does not gather it.
  std::string Write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    hako::debug::Clear();
    const std::string path = game_ + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
  }

 private:
  std::string root_;
  std::string game_;
};

// The one folder of the fuzzing run, made on first use.
inline const FuzzFolder& Fuzz() {
  static const FuzzFolder folder;
  return folder;
}

}  // namespace hako::testing
