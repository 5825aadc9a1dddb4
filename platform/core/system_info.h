// System information: the version of the system the programs believe they run on.
#pragma once
#include "platform/core/wintypes.h"

namespace win {

// Windows 95: major version 4 in the low byte, minor version 0 in the next, and the high bit set
// (the Windows 95 family).
DWORD GetVersion();

}  // namespace win
