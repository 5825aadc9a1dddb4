// Headless runs answer a dialog or message box the script leaves alone with its default; this guard
// ends a run in which those answers only bring more questions, the same one or a loop of others.
#pragma once
#include <string>

namespace hako::promptguard {

// How many default answers in a row, to any prompts, with no new picture presented in between (no
// frame at all, or frames that show the same picture again), end the run.
inline constexpr int kRepeatLimit = 100;

// Called each time `prompt` (a line naming it, as in the debug output) gets its default answer. The
// kRepeatLimit-th such answer since the picture last changed ends the run with the bad-script exit
// code and one line naming the prompts.
void DefaultAnswered(const std::string& prompt);
// Tests: the count starts again; `onLimit` (when given) runs at the limit in place of the exit.
void ResetForTests(void (*onLimit)(const std::string& line) = nullptr);

}  // namespace hako::promptguard
