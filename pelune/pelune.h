// pelune's program entry, in the library so that tests can run the whole game in-process.
#pragma once
#include "platform/core/wintypes.h"

namespace pelune {
int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, char* commandLine, int show);
}  // namespace pelune
