// Ending a run from outside: SIGINT and SIGTERM ask the program to close, as its close box does.
// The message loops, modal dialogs, forms and message boxes look at the request where they wait.
// Once the program has been told (a close request posted, a form or box closed), a prompt it opens
// ends the run at once: the user who sent the signal is not there to answer it, and a program whose
// cancel path asks again (are you sure? then the first page once more) would never get to its end.
#pragma once

namespace hako::signals {

// Catches SIGINT and SIGTERM (once per process; before the window backend starts, so that it leaves them to
// us). A second signal, or a program still running a few seconds after the first, ends the process at once
// with exit code 128 + the signal's number.
void Install();
// A signal asked the run to end.
bool Requested();
// The program has been told of the signal (its close request is posted, its form or box closed).
void Delivered();
// A prompt (dialog, message box, form) is about to open: after the program has been told of a
// signal, ends the process with exit code 128 + the signal's number (the trace written out first).
void PromptOpens();

// Tests: act as if the signal came / forget it; `onEnd` (when given) runs in place of the exit of
// PromptOpens.
void RaiseForTests(int signal);
void ResetForTests(void (*onEnd)(int exitCode) = nullptr);

}  // namespace hako::signals
