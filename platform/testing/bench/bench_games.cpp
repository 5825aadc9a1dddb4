// Whole games headless: each of the eight games runs as its own process for 6,000 frames of seeded
// random key presses from its stand-in data tree, with its trace written. Reports, per game, the
// virtual time played as a multiple of the CPU time it took (all threads, user and system), and
// the process's peak resident memory; the best of three plays counts.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "standin/pelune_tree.h"
#include "standin/qormgame_tree.h"
#include "standin/rollomon_tree.h"
#include "standin/vntr2_tree.h"
#include "standin/wispo_tree.h"
#include "standin/zelkou_tree.h"
#include "standin/zlmx_tree.h"
#include "standin/zofina_tree.h"

namespace {

constexpr long kFrames = 6000;
constexpr int kPlays = 3;

// Keys the games read for moving, firing, confirming, cancelling and coins; no key that quits.
constexpr const char* kKeys[] = {"LEFT",  "RIGHT",  "UP",    "DOWN",    "Z",      "X",       "C",
                                 "SPACE", "RETURN", "SHIFT", "CONTROL", "INSERT", "NUMPAD8", "NUMPAD2"};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

// The input script of one run: on about one frame in four a random key changes, pressed or
// released; the same seed gives the same script.
std::string RandomPlay(std::uint32_t seed) {
  std::uint32_t s = seed ? seed : 1;
  auto next = [&s] {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  };
  bool down[kKeyCount] = {};
  std::ostringstream script;
  for (long frame = 1; frame < kFrames; ++frame) {
    if (next() % 4 != 0) continue;
    const int k = static_cast<int>(next() % kKeyCount);
    down[k] = !down[k];
    script << frame << " key " << (down[k] ? "down " : "up ") << kKeys[k] << '\n';
  }
  return script.str();
}

struct Run {
  bool ok = true;
  int starts = 0;
  double cpuSeconds = 0;
  double virtualSeconds = 0;
  long frames = 0;
  double peakMegabytes = 0;
};

// The last trace line's frame number and virtual milliseconds.
bool ReadTraceEnd(const std::string& path, long& frames, double& ms) {
  std::ifstream in(path);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  std::istringstream fields(last);
  return static_cast<bool>(fields >> frames >> ms);
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// Writes the game's tree into a fresh folder and plays it there until 6,000 frames are presented:
// a game that the random keys end early (an exit item chosen) is started again with the next seed,
// for the frames still to play. Removes the folder.
Run RunGame(const char* name, bool (*write)(const std::string&), const char* scriptStart) {
  Run run;
  std::string folder = "/tmp/bench_games_XXXXXX";
  if (!::mkdtemp(folder.data())) return Run{false};
  const std::string work = folder + "/" + name;
  run.ok = write(work);
  const std::string program = std::string(HAKO_GAMES_BIN) + "/" + name;
  while (run.ok && run.frames < kFrames && run.starts < 100) {
    const long limit = kFrames - run.frames;
    std::ofstream(work + "/input.txt") << scriptStart << RandomPlay(20261215 + run.starts);
    ++run.starts;
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(work.c_str()) != 0) ::_exit(127);
      ::setenv("HAKO_BACKEND", "headless", 1);
      ::setenv("HAKO_FRAMES", std::to_string(limit).c_str(), 1);
      ::setenv("HAKO_INPUT", "input.txt", 1);
      ::setenv("HAKO_TRACE", "trace.txt", 1);
      ::setenv("HAKO_ROOT", (folder + "/root").c_str(), 1);
      ::execl(program.c_str(), name, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    long frames = 0;
    double ms = 0;
    if (pid <= 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        !ReadTraceEnd(work + "/trace.txt", frames, ms) || frames <= 0) {
      run.ok = false;
      break;
    }
    run.cpuSeconds += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    run.peakMegabytes = std::max(run.peakMegabytes, static_cast<double>(usage.ru_maxrss) / 1024.0);
    run.frames += frames;
    run.virtualSeconds += ms / 1000.0;
  }
  run.ok = run.ok && run.frames >= kFrames;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return run;
}

bool WriteWispo(const std::string& dir) { return hako::standin::WriteWispoTree(dir); }

void BM_Game(benchmark::State& state, const char* name, bool (*write)(const std::string&),
             const char* scriptStart) {
  // The fastest of a few plays: on a busy machine the others are slowed by their neighbours.
  Run run;
  for (auto _ : state) {
    for (int i = 0; i < kPlays; ++i) {
      Run play = RunGame(name, write, scriptStart);
      if (i == 0 || !play.ok || play.cpuSeconds < run.cpuSeconds) run = play;
      if (!run.ok) break;
    }
    state.SetIterationTime(run.cpuSeconds);
  }
  if (!run.ok) {
    const std::string why = std::string(name) + " stopped after " + std::to_string(run.frames) + " frames";
    state.SkipWithError(why.c_str());
  }
  state.counters["frames"] = static_cast<double>(run.frames);
  state.counters["starts"] = run.starts;
  state.counters["x_realtime"] = run.cpuSeconds > 0 ? run.virtualSeconds / run.cpuSeconds : 0;
  state.counters["peak_MB"] = run.peakMegabytes;
}

// A game, the function writing its stand-in tree and the script lines every start begins with.
#define HAKO_GAME_BENCH(game, writer, scriptStart)             \
  BENCHMARK_CAPTURE(BM_Game, game, #game, writer, scriptStart) \
      ->UseManualTime()                                        \
      ->Iterations(1)                                          \
      ->Unit(benchmark::kMillisecond)

HAKO_GAME_BENCH(pelune, hako::standin::WritePeluneTree, "");
HAKO_GAME_BENCH(vntr2, hako::standin::WriteVntr2Tree, "");
HAKO_GAME_BENCH(qormgame, hako::standin::WriteQormgameTree, "0 dialog 269 button 1003\n");  // start
HAKO_GAME_BENCH(zelkou, hako::standin::WriteZelkouTree, "");
HAKO_GAME_BENCH(wispo, WriteWispo, "");
HAKO_GAME_BENCH(zlmx, hako::standin::WriteZlmxTree, "");
HAKO_GAME_BENCH(zofina, hako::standin::WriteZofinaTree, "");
HAKO_GAME_BENCH(rollomon, hako::standin::WriteRollomonTree, "");

}  // namespace

BENCHMARK_MAIN();
