// Benchmark support for whole-program benchmarks: a program's stand-in data tree in a temporary folder
// that becomes the working folder of a headless run, key presses, the usual counters and the main.
#pragma once
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/env.h"
#include "platform/testing/feed_input.h"

namespace hako::testing {

class BenchTree {
 public:
  // Makes a folder from `pattern` (ending in XXXXXX), writes the tree into it with `write`, makes it
  // the working folder and selects the headless backend with drives and a Windows folder below it
  // (a game running beside the benchmark is then no second instance). Aborts when any step fails.
  BenchTree(const char* pattern, const std::function<bool(const std::string&)>& write) {
    ::setenv("HAKO_BACKEND", "headless", 1);
    std::string made = pattern;
    if (!::mkdtemp(made.data())) std::abort();
    folder_ = made;
    if (!write(folder_) || ::chdir(folder_.c_str()) != 0) std::abort();
    ::setenv("HAKO_ROOT", (folder_ + "/root").c_str(), 1);
    hako::env::ResetForTests();
  }
  // Leaves the folder and removes it; end the program running in it first.
  ~BenchTree() {
    if (::chdir("/") != 0) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  BenchTree(const BenchTree&) = delete;
  BenchTree& operator=(const BenchTree&) = delete;

 private:
  std::string folder_;
};

// Frames per CPU second as a multiple of the games' 40 frames a second.
inline benchmark::Counter RealtimeAt40(double frames) {
  return benchmark::Counter(frames / 40.0, benchmark::Counter::kIsRate);
}

// The process's peak resident memory in MiB.
inline double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Runs the benchmarks the command line selects, then `after`: it ends the program they started, so
// that its timer and music threads stop before its stand-in tree is removed.
inline int RunBenchmarks(int argc, char** argv, void (*after)() = nullptr) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (after) after();
  return 0;
}

}  // namespace hako::testing
