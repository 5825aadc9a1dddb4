// Headless runs answer a dialog or message box the script leaves alone with its default; this guard
// ends a run in which that answer only brings the same question back, over and over.
#pragma once
#include <string>

namespace hako::promptguard {

// How many default answers in a row to one prompt, with no frame presented in between, end the run.
inline constexpr int kRepeatLimit = 100;

// Called each time `prompt` (a line naming it, as in the debug output) gets its default answer. The
// kRepeatLimit-th time in a row ends the run with the bad-script exit code and one line naming it.
void DefaultAnswered(const std::string& prompt);
// Tests: the count starts again; `onLimit` (when given) runs at the limit in place of the exit.
void ResetForTests(void (*onLimit)(const std::string& line) = nullptr);

}  // namespace hako::promptguard
