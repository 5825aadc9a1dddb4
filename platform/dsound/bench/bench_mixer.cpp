// Mixer throughput: 16 voices of 22,050 Hz 8-bit mono mixed into 44,100 Hz 16-bit stereo,
// reported as a ratio to real time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/dsound/mixer.h"

static void BM_Mix16Voices(benchmark::State& state) {
  hako::audio::Mixer mixer;
  std::vector<std::shared_ptr<hako::audio::Voice>> voices;
  for (int v = 0; v < 16; ++v) {
    auto memory = std::make_shared<std::vector<std::uint8_t>>(22050 * 2);
    for (std::size_t i = 0; i < memory->size(); ++i)
      (*memory)[i] = static_cast<std::uint8_t>(128 + ((i * (v + 3)) % 64) - 32);
    auto voice = mixer.NewVoice({22050, 8, 1}, memory);
    std::int32_t l, r;
    hako::audio::GainsFor(-600, (v - 8) * 500, &l, &r);
    voice->gainLeft = l;
    voice->gainRight = r;
    mixer.Play(voice, true);
    voices.push_back(voice);
  }
  constexpr int kFrames = 4410;
  std::vector<std::int16_t> out(kFrames * 2);
  std::vector<win::HANDLE> fired;
  for (auto _ : state) {
    mixer.RenderCollect(out.data(), kFrames, &fired);
    benchmark::DoNotOptimize(out.data());
  }
  const double seconds = static_cast<double>(state.iterations()) * kFrames / hako::audio::kDeviceRate;
  // Seconds of sound per second of work.
  state.counters["realtime_ratio"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix16Voices);

BENCHMARK_MAIN();
