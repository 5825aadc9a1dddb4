// Debugger output: a sink that tests read, echoed to stderr when HAKO_DEBUG is set.
#pragma once
#include <string>

namespace win {
void OutputDebugString(const char* text);
}  // namespace win

namespace hako::debug {
// Everything written since the last Clear.
std::string Captured();
void Clear();
}  // namespace hako::debug
