// Decoding speed of a 4 MB package stream, beside zlib's inflate of the same data.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "installers/klopin32/lzhuf.h"
#include "standin/lzhuf_encoder.h"

namespace {

// Mixed data: runs of English-like text, a table of little-endian numbers and noisy bytes.
std::vector<std::uint8_t> MakeData() {
  // Fourteen fragments, matching the modulus used to pick one.
  static const char* kWords[] = {"the ",     "stage ",  "boss ",  "score ", "install ", "folder ", "file ",
                                 "palette ", "sprite ", "sound ", "of ",    "and ",     "a ",      "\r\n"};
  std::vector<std::uint8_t> data;
  // A fixed-seed linear congruential generator, so every run builds the same bytes and both
  // benchmarks see identical input.
  std::uint32_t state = 1;
  auto next = [&] {
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFF;
  };
  // 4u << 20 is 4194304 bytes; whole 512-item blocks overshoot that size, and the resize below
  // trims back to exactly 4 MB.
  while (data.size() < 4u << 20) {
    // Each block of 512 items is all text, all table or all noise, which gives the compressors
    // long stretches of one kind of data.
    unsigned kind = next() % 3;
    for (int n = 0; n < 512; ++n) {
      if (kind == 0) {
        for (const char* c = kWords[next() % 14]; *c; ++c) data.push_back(static_cast<std::uint8_t>(*c));
      } else if (kind == 1) {
        // Values rise by 16 per item with four random low bits, stored as four little-endian
        // bytes.
        std::uint32_t v = n * 16 + (next() & 15);
        for (int b = 0; b < 4; ++b) data.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
      } else {
        // Noise bytes are kept in the range 0 to 63.
        data.push_back(static_cast<std::uint8_t>(next() & 0x3F));
      }
    }
  }
  data.resize(4u << 20);
  return data;
}

// Built once on first use and shared, so setup never falls inside a timed loop.
const std::vector<std::uint8_t>& Data() {
  static const std::vector<std::uint8_t> data = MakeData();
  return data;
}

void BM_LzhufDecode(benchmark::State& state) {
  const auto& data = Data();
  // Encoded once and kept static, so only decoding is timed.
  static const std::vector<std::uint8_t> packed = hako::standin::LzhufEncode(data);
  klopin32::LzhufDecoder decoder;
  for (auto _ : state) {
    // A fresh input per iteration restarts decoding from the beginning; the reserve keeps output
    // growth out of the timing.
    klopin32::MemoryLzhufIo io(packed.data(), packed.size());
    io.Output.reserve(data.size());
    // Every iteration's output is checked against the source, so a decoder that returns early
    // cannot report speed.
    if (decoder.LzhufDecode(io) != 0 || io.Output != data) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(io.Output.data());
  }
  // Throughput counts decoded bytes for both benchmarks, which makes the two rates comparable.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(data.size()));
  // The packed size is reported beside the speed so the compression ratios can be compared.
  state.counters["packed_bytes"] = static_cast<double>(packed.size());
}
BENCHMARK(BM_LzhufDecode)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
  const auto& data = Data();
  static const std::vector<std::uint8_t> packed = [&] {
    // compressBound gives the worst-case output size; compress2 overwrites size with the actual
    // length, which the resize then applies.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> out(size);
    compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
  }();
  std::vector<std::uint8_t> out(data.size());
  for (auto _ : state) {
    // size goes in as the buffer's capacity and comes back as the number of bytes produced, so a
    // short result fails the check.
    uLongf size = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        size != data.size()) {
      state.SkipWithError("inflate failed");
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(data.size()));
  state.counters["packed_bytes"] = static_cast<double>(packed.size());
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs both registered benchmarks.
BENCHMARK_MAIN();
