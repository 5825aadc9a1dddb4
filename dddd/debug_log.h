// The component library's debug logs: numbered lines "debug#%.5d ... %s" in the program's folder,
// "dddd.debug" for the display unit, "ddid.debug" for input and "ddsd.debug" for sound, and the
// result checks that log a failed DirectX call and end the program.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/wintypes.h"

namespace hako::dddd {

enum class LogUnit { Display, Input, Sound };

// The units' build-time switches: lines are written, and a failed check ends the program.
inline constexpr bool kLogEnabled = true;
inline constexpr bool kHaltOnError = true;

// Appends one numbered line to the unit's log; the first line of a run rewrites the file. Never
// throws: a line that cannot be written (read-only folder, full disk) is dropped.
void WriteLog(LogUnit unit, std::string_view message) noexcept;
// 0 passes silently. Anything else logs message + "(Error Code(%x))" and ends the program through
// Halt (fatal.h), which says the same line on stderr; returns the result for the case the switch is
// off. The message is Shift-JIS, as every log line.
win::HRESULT Check(LogUnit unit, win::HRESULT result, std::string_view message);

// The log file's Windows path: the program's folder plus the unit's file name.
std::string LogPath(LogUnit unit);
// Tests: line counters back to 0, so the next line of each unit rewrites its file.
void ResetLogsForTests();

}  // namespace hako::dddd

// The units' own names for the above.
inline void DDDDDebugLog(std::string_view m) { hako::dddd::WriteLog(hako::dddd::LogUnit::Display, m); }
inline void DDDDErrorLog(std::string_view m) { hako::dddd::WriteLog(hako::dddd::LogUnit::Display, m); }
// Progress messages (set-up steps, memory placement, driver names): written nowhere.
inline void DDDDTrace(std::string_view) {}
inline win::HRESULT DDDDCheck(win::HRESULT r, std::string_view m) {
  return hako::dddd::Check(hako::dddd::LogUnit::Display, r, m);
}
inline void DDIDDebugLog(std::string_view m) { hako::dddd::WriteLog(hako::dddd::LogUnit::Input, m); }
inline win::HRESULT DDIDCheck(win::HRESULT r, std::string_view m) {
  return hako::dddd::Check(hako::dddd::LogUnit::Input, r, m);
}
inline void DDSDDebugLog(std::string_view m) { hako::dddd::WriteLog(hako::dddd::LogUnit::Sound, m); }
inline win::HRESULT DDSDCheck(win::HRESULT r, std::string_view m) {
  return hako::dddd::Check(hako::dddd::LogUnit::Sound, r, m);
}
