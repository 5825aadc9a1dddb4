// Ending a run from outside: SIGINT and SIGTERM ask the program to close, as its close box does.
// The message loops, modal dialogs, forms and message boxes look at the request where they wait.
#pragma once

namespace hako::signals {

// Catches SIGINT and SIGTERM (once per process; before SDL starts, so that SDL leaves them to us).
// A second signal, or a program still running a few seconds after the first, ends the process at
// once with exit code 128 + the signal's number.
void Install();
// A signal asked the run to end.
bool Requested();

// Tests: act as if the signal came / forget it.
void RaiseForTests(int signal);
void ResetForTests();

}  // namespace hako::signals
