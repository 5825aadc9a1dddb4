// Fuzzer for the core family's readers of outside text: profile files, input scripts, Shift-JIS.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/env.h"
#include "platform/core/input.h"
#include "platform/core/profile.h"
#include "platform/core/sjis.h"

namespace {

// The run's own folder, memory-backed when possible (the profile writer syncs every file it
// writes), removed when the fuzzer ends.
struct Folder {
  std::string path;
  // Tries the memory-backed /dev/shm first and falls back to /tmp; if neither folder can be made
  // the run aborts, as every input needs it.
  Folder() {
    char shm[] = "/dev/shm/hako-fuzz-XXXXXX";
    char tmp[] = "/tmp/hako-fuzz-XXXXXX";
    const char* made = ::mkdtemp(shm);
    if (made == nullptr) made = ::mkdtemp(tmp);
    if (made == nullptr) std::abort();
    path = made;
    ::setenv("HAKO_BACKEND", "headless", 1);
    ::setenv("HAKO_ROOT", path.c_str(), 1);
    // The env family is reset after both variables are set, before any call below reads them.
    hako::env::ResetForTests();
  }
  // Runs when the program ends, because the only Folder is a function-local static; the error_code
  // overload keeps a failed removal from throwing.
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Made on the first input only; every later input rewrites the same f.ini in it.
  static const Folder folder;
  const std::string& dir = folder.path;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string file = dir + "/f.ini";
  // Binary mode writes the bytes as given, line ends included; the temporary stream closes at the
  // end of the statement, before the profile calls open the file.
  std::ofstream(file, std::ios::binary) << text;
  const std::string name = "Z:" + file;
  char buffer[64];
  win::GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, name.c_str());
  win::GetPrivateProfileString("a", nullptr, "", buffer, sizeof buffer, name.c_str());
  win::GetPrivateProfileString("a", "b", "d", buffer, sizeof buffer, name.c_str());
  win::GetPrivateProfileInt("a", "b", 5, name.c_str());
  win::WritePrivateProfileString("a", "b", "c", name.c_str());
  std::string error;
  hako::input::LoadScript(text, &error);
  // Frame 1000 lets every event the script just loaded, at frames up to 1000, be fed.
  hako::input::ApplyDue(1000);
  hako::sjis::FromUtf8(hako::sjis::ToUtf8(text));
  hako::sjis::CharLower(text);
  hako::sjis::FindLast(text, '\\');
  return 0;
}
