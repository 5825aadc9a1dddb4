// Benchmark of the QDA reader: extracting a 1 MB byte-pair-compressed member, in MB/s.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "dddd/qdarc.h"
#include "standin/qda_writer.h"

namespace {

// Picture-like data: rows of runs over a small set of colours, so pairs repeat as in real members.
hako::standin::Bytes Member(std::size_t size) {
  hako::standin::Bytes out(size);
  std::uint32_t s = 1;
  std::uint8_t colour = 0;
  for (std::size_t i = 0; i < size; ++i) {
    s = s * 214013u + 2531011u;
    if (((s >> 16) & 7) == 0) colour = static_cast<std::uint8_t>((s >> 20) % 24);
    out[i] = colour;
  }
  return out;
}

void BM_ExtractCompressedMember(benchmark::State& state) {
  constexpr std::size_t kSize = 1 << 20;
  const auto archive = hako::standin::EncodeQda({{"title.bmp", Member(kSize)}}, true);
  vcl::TMemoryStream file;
  file.WriteBuffer(archive.data(), static_cast<std::int32_t>(archive.size()));
  for (auto _ : state) {
    file.SetPosition(0);
    auto member = QDAExtractStream(file, "TITLE.BMP");
    benchmark::DoNotOptimize(member->Memory());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kSize));
  state.counters["MB/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSize / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExtractCompressedMember)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
