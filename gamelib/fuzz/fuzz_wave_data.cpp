// Fuzz target: WAVE files of any bytes are read through CWaveData, the multimedia-file reader and
// the sound player's parse without a read outside the image; the data read never exceeds it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gamelib/mmio_file.h"
#include "gamelib/wave_data.h"
#include "platform/mm/mmio.h"
#include "platform/mm/playsound.h"
#include "platform/testing/fuzz_folder.h"

namespace {

// Every chunk of the first form, walked through the reader's own descend and ascend.
void WalkChunks(CMmioFile& file) {
  if (!file.Handle()) return;
  mm::MMCKINFO form{};
  if (file.Descend(&form, 0) != 0) return;
  char buffer[64];
  for (int i = 0; i < 64; ++i) {
    mm::MMCKINFO chunk{};
    if (file.Descend(&chunk, &form, 0) != 0) break;
    file.Read(buffer, sizeof buffer);
    if (file.Ascend(&chunk, 0) != 0) break;
  }
  file.Ascend(&form, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = hako::testing::Fuzz();
  // The sound player's own parse: the samples lie inside the image.
  mm::WAVEFORMATEX parsedFormat;
  const unsigned char* samples = nullptr;
  mm::DWORD sampleBytes = 0;
  if (mm::ParseWaveImage(data, size, &parsedFormat, &samples, &sampleBytes) &&
      (samples < data || sampleBytes > static_cast<std::size_t>(data + size - samples)))
    std::abort();
  std::vector<std::uint8_t> image(data, data + size);
  CMemoryMmioInfo info(image.data(), static_cast<win::LONG>(image.size()), 0);
  CMmioFile memory(&info);
  WalkChunks(memory);
  folder.Write("sound.wav", data, size);
  CMmioFile file;
  file.Open("sound.wav", mm::MMIO_READ);
  WalkChunks(file);
  file.Close();
  CWaveData wave;
  if (!wave.LoadFile("sound.wav")) return 0;
  ds::WAVEFORMATEX format;
  wave.GetFormat(&format);
  const win::DWORD dataSize = wave.GetDataSize();
  if (dataSize > wave.Size()) std::abort();
  win::BYTE* buffer = nullptr;
  const win::DWORD read = wave.ReadData(&buffer, 0);
  if (read > dataSize) std::abort();
  CWaveData::FreeBuffer(buffer);
  win::BYTE small[16];
  win::BYTE* into = small;
  if (wave.ReadData(&into, sizeof small) > sizeof small) std::abort();
  CWaveData shared(wave);
  shared.GetDataSize();
  return 0;
}
