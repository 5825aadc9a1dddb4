// Program entry: catches the end signals, installs the message box toolkit, builds the command
// line and calls the program's entry with its module handle.
#include "platform/win/program.h"

#include <vector>

#include "platform/core/end_line.h"
#include "platform/core/frames.h"
#include "platform/core/heap.h"
#include "platform/core/no_display.h"
#include "platform/core/resources.h"
#include "platform/core/signals.h"
#include "platform/win/internal.h"
#include "platform/win/window.h"

namespace hako {

std::string CommandLineOf(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (!argv || !argv[i]) break;
    const std::string arg = argv[i];
    if (!line.empty()) line += ' ';
    if (arg.empty() || arg.find_first_of(" \t") != std::string::npos)
      line += '"' + arg + '"';
    else
      line += arg;
  }
  return line;
}

int RunProgram(int argc, char** argv, ProgramEntry entry) {
  if (!entry) return -1;
  hako::heap::SetUpForBulkLoading();
  // Before the window backend starts (it would take the signals for itself) or a box shows.
  hako::signals::Install();
  hako::winimpl::EnsureInstalled();
  // A program with windows finds out it has no display before its sound card is opened.
  hako::nodisplay::SetCheck([] { hako::winimpl::TheHost().open(); });
  std::string line = CommandLineOf(argc, argv);
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');  // the entry may write into its command line, as on Windows
  hako::endline::Forget();
  const int result = entry(win::GetModuleHandle(nullptr), nullptr, buffer.data(), win::SW_SHOWDEFAULT);
  frames::Flush();  // the run's trace is whole when the program returns
  // A failing end the program did not explain still gets its line.
  if (result != 0 && !hako::endline::Said()) {
    std::string program = argc > 0 && argv && argv[0] ? argv[0] : "the program";
    program = program.substr(program.rfind('/') + 1);
    hako::endline::Say(program + " ended with exit code " + std::to_string(result));
  }
  return result;
}

}  // namespace hako
