// A tune change on the MCI sequencer as the music player makes it: close every device, open the
// next tune's file, play it, and mix one 10 ms period. Headless, with the synthesiser loaded once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/env.h"
#include "platform/dsound/device.h"
#include "platform/mm/mmsystem.h"
#include "platform/mm/sequencer.h"
#include "standin/bytes.h"
#include "standin/midi_writer.h"

// Arg 0: the synthesiser stays loaded across changes. Arg 1: it is dropped before each change, so
// every change loads it and its sound font again (what each change cost before it was kept).
static void BM_TuneChange(benchmark::State& state) {
  const bool reload = state.range(0) != 0;
  setenv("HAKO_BACKEND", "headless", 1);
  hako::env::ResetForTests();
  hako::clock::ResetForTests();
  hako::audio::ResetForTests();
  hako::audio::HearForTests();  // mixed here, as a sound card would
  const auto dir =
      std::filesystem::temp_directory_path() / ("bench_tune_change_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<std::string> tunes;
  for (int tune = 1; tune <= 4; ++tune) {
    tunes.push_back((dir / ("tune" + std::to_string(tune) + ".mid")).string());
    hako::standin::WriteBytes(tunes.back(), hako::standin::MakeStandinTune(tune, 16));
  }
  std::vector<std::int16_t> out(hako::audio::kHeadlessChunk * 2);
  std::vector<win::HANDLE> fired;
  std::size_t next = 0;
  const int loads = hako::midi::SynthLoads();
  for (auto _ : state) {
    mm::mciSendCommand(mm::MCI_ALL_DEVICE_ID, mm::MCI_CLOSE, mm::MCI_WAIT, 0);
    if (reload) hako::midi::UnloadSynthForTests();
    mm::MCI_OPEN_PARMS open;
    open.lpstrDeviceType = "sequencer";
    open.lpstrElementName = tunes[next++ % tunes.size()].c_str();
    if (mm::mciSendCommand(0, mm::MCI_OPEN, mm::MCI_OPEN_TYPE | mm::MCI_OPEN_ELEMENT | mm::MCI_WAIT,
                           reinterpret_cast<mm::DWORD_PTR>(&open)) != 0) {
      state.SkipWithError("the sequencer cannot open (no sound font?)");
      break;
    }
    mm::MCI_PLAY_PARMS play;
    mm::mciSendCommand(open.wDeviceID, mm::MCI_PLAY, 0, reinterpret_cast<mm::DWORD_PTR>(&play));
    hako::audio::DeviceMixer().RenderCollect(out.data(), hako::audio::kHeadlessChunk, &fired);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["synth_loads"] = hako::midi::SynthLoads() - loads;
  hako::mci::ResetForTests();
  hako::audio::ResetForTests();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TuneChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
