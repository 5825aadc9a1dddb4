// Fuzz target: command lines as CreateProcess and WinExec read them, up to twice the longest Windows
// takes: the split into words, every reading of the program and its mapping to a program of this
// project (installed copies lie in "C:\game" and in a folder with blanks), and the refusal of lines
// too long. Headless: starts are recorded, never run. Its corpus holds a 64 KB line, so libFuzzer, given
// no -max_len, makes inputs as long.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/process.h"
#include "platform/testing/fuzz_folder.h"

namespace {

namespace process = hako::process;

bool Installed() {
  const std::string& root = hako::testing::Fuzz().Root();
  for (const char* file : {"/c/game/qormgame.exe", "/c/program files/q g/pelune.exe"}) {
    std::filesystem::create_directories(std::filesystem::path(root + file).parent_path());
    std::ofstream(root + file) << "MZ";
  }
  return true;
}

// A mapped start names a program of ours, run from the programs folder.
void Check(const std::optional<process::Launch>& launch) {
  if (!launch) return;
  if (launch->name.empty() || !launch->executable.ends_with("/" + launch->name)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool installed = Installed();
  (void)installed;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto parsed = process::ParseCommandLine(bytes); parsed && parsed->program.empty()) std::abort();
  // The C calls read the line up to its first zero.
  std::string line(bytes.substr(0, bytes.find('\0')));
  const auto launch = process::Resolve(line, nullptr, 10);
  Check(launch);
  Check(process::Resolve(line, "C:\\game", 1));

  // CreateProcess starts what Resolve gives, unless the line is longer than Windows takes.
  win::STARTUPINFO startup;
  win::PROCESS_INFORMATION info;
  std::string copy = line;
  const bool started = win::CreateProcess(nullptr, copy.data(), nullptr, nullptr, win::FALSE, 0, nullptr,
                                          nullptr, &startup, &info) != 0;
  const bool tooLong = process::TooLong(line);
  if (tooLong ? started || win::GetLastError() != win::ERROR_FILENAME_EXCED_RANGE
              : started != launch.has_value())
    std::abort();
  const win::UINT result = win::WinExec(line.c_str(), 0);
  if ((result > 31) != started) std::abort();
  process::ClearRecorded();
  return 0;
}
