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
// Value of a variable naming a host folder, made absolute against the start folder and without
// trailing '/'; empty when unset. A relative value means the same folder for the whole run.
std::string Folder(const char* name);
// The current folder when the run started (host spelling).
std::string StartFolder();

// Tests switch the backend and reread the variables; the next call to any accessor sees the change.
// The current folder at this call becomes the start folder.
void ResetForTests();

}  // namespace hako::env
