// pelune's program entry, in the library so that tests can run the whole game in-process.
#pragma once
#include <functional>

#include "platform/core/wintypes.h"

class TFormMain;

namespace pelune {
// Tests: called at the end of every frame with the main form.
extern std::function<void(TFormMain&)> AfterFrameForTests;

int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, char* commandLine, int show);
}  // namespace pelune
