// Settings of a run taken from the environment (HAKO_BACKEND, HAKO_FRAMES, HAKO_ROOT, ...).
#pragma once
#include <string>

namespace hako::env {

// HAKO_BACKEND=headless: no window, no sound card, virtual time.
bool Headless();
// HAKO_FRAMES: quit after this many presented frames; 0 when unset.
long FramesLimit();
// Value of a variable, empty when unset.
std::string Get(const char* name);

// Tests switch the backend and reread the variables; the next call to any accessor sees the change.
void ResetForTests();

}  // namespace hako::env
