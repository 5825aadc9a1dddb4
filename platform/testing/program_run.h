// Test support: runs a program's WinMain in-process, headless, with an input script and a frame
// limit, and returns its result and the HAKO_TRACE text. Used by the zelkou, wispo and pelune tests.
#pragma once
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/env.h"
#include "platform/testing/read_file.h"
#include "platform/win/program.h"

namespace hako::testing {

struct ProgramRun {
  int result = 0;     // WinMain's result
  std::string trace;  // one line per presented frame
};

// Runs `entry` as program `name` (no arguments) in the working folder `work`, the current
// directory: `script` becomes work/input.txt and HAKO_INPUT (none without a script), the trace goes
// to work/trace.txt. `beforeStart` runs once the environment is read, just before WinMain.
inline ProgramRun RunInProcess(const std::string& work, const char* name,
                               const std::optional<std::string>& script, int frames, ProgramEntry entry,
                               const std::function<void()>& beforeStart = nullptr) {
  if (script) {
    std::ofstream(work + "/input.txt", std::ios::binary) << *script;
    ::setenv("HAKO_INPUT", (work + "/input.txt").c_str(), 1);
  }
  ::setenv("HAKO_FRAMES", std::to_string(frames).c_str(), 1);
  ::setenv("HAKO_TRACE", (work + "/trace.txt").c_str(), 1);
  hako::env::ResetForTests();
  if (beforeStart) beforeStart();
  std::string program = name;
  char* argv[] = {program.data(), nullptr};
  ProgramRun run;
  run.result = hako::RunProgram(1, argv, entry);
  for (const char* v : {"HAKO_INPUT", "HAKO_FRAMES", "HAKO_TRACE"}) ::unsetenv(v);
  hako::env::ResetForTests();
  run.trace = ReadFile(work + "/trace.txt");
  return run;
}

}  // namespace hako::testing
