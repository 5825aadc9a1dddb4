// Program entry: a program's main() hands its arguments to the program's WinMain-like entry,
// which lives in a library so that tests can run the whole program in-process.
#pragma once
#include <string>

#include "platform/core/wintypes.h"

namespace hako {

using ProgramEntry = int (*)(win::HINSTANCE instance, win::HINSTANCE previous, char* commandLine, int show);

// The Windows command line of the arguments after the program name: joined by blanks, an
// argument holding a blank or a tab (or empty) in double quotes.
std::string CommandLineOf(int argc, char** argv);

// Calls entry(program module, null, command line, SW_SHOWDEFAULT) and returns its result, with
// SIGINT and SIGTERM closing the program and message boxes drawn by the dialog toolkit. A non-zero
// result that the program gave no line for (end_line.h) is said on stderr with its code.
int RunProgram(int argc, char** argv, ProgramEntry entry);

}  // namespace hako
