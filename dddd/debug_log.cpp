// The component library's debug logs and result checks.
#include "dddd/debug_log.h"

#include <cstdio>

#include "dddd/fatal.h"
#include "platform/core/files.h"
#include "platform/core/paths.h"

namespace hako::dddd {

namespace {

// Holds one line counter per LogUnit, indexed by the enum's value from 0 to 2.
int g_Counters[3] = {};

// The switch covers all three units; the return after it catches a value outside the enum.
const char* FileName(LogUnit unit) {
  switch (unit) {
    case LogUnit::Display:
      return "dddd.debug";
    case LogUnit::Input:
      return "ddid.debug";
    case LogUnit::Sound:
      return "ddsd.debug";
  }
  return "dddd.debug";
}

}  // namespace

std::string LogPath(LogUnit unit) {
  char program[win::MAX_PATH] = {};
  // A null module gives the executable's own path, and the log sits in that folder.
  win::GetModuleFileName(nullptr, program, sizeof program);
  return paths::Join(paths::Directory(program), FileName(unit));
}

void WriteLog(LogUnit unit, std::string_view message) noexcept {
  if (!kLogEnabled) return;
  try {
    int& counter = g_Counters[static_cast<int>(unit)];
    // A counter of 0 marks the unit's first line in this run, which opens with CREATE_ALWAYS and
    // empties the old file. The counter rises even if the open then fails, so later lines append
    // to the previous run's file.
    const bool first = counter == 0;
    ++counter;
    char number[32];
    // %.5d pads to five digits: the 7th line begins "debug#00007 ... ".
    std::snprintf(number, sizeof number, "debug#%.5d ... ", counter);
    std::string line = number;
    line.append(message);
    line.append("\r\n");
    const std::string path = LogPath(unit);
    win::HANDLE file =
        win::CreateFile(path.c_str(), win::GENERIC_WRITE, win::FILE_SHARE_READ, nullptr,
                        first ? win::CREATE_ALWAYS : win::OPEN_ALWAYS, win::FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == win::INVALID_HANDLE_VALUE) return;
    win::SetFilePointer(file, 0, nullptr, win::FILE_END);
    win::DWORD written = 0;
    win::WriteFile(file, line.data(), static_cast<win::DWORD>(line.size()), &written, nullptr);
    win::CloseHandle(file);
  } catch (...) {
    // A log line is never worth a failure of its own.
  }
}

win::HRESULT Check(LogUnit unit, win::HRESULT result, std::string_view message) {
  // Only exactly 0 passes; any other value, positive ones included, is logged.
  if (result == 0) return 0;
  char code[40];
  // For example, a result of -1 is shown as "(Error Code(ffffffff))".
  std::snprintf(code, sizeof code, "(Error Code(%x))", static_cast<unsigned>(result));
  std::string line(message);
  line += code;
  WriteLog(unit, line);
  if (kHaltOnError) Halt(line);
  return result;
}

void ResetLogsForTests() {
  for (int& c : g_Counters) c = 0;
}

}  // namespace hako::dddd
