// System information reported to the programs.
#include "platform/core/system_info.h"

namespace win {

DWORD GetVersion() { return 0x80000004u; }

}  // namespace win
