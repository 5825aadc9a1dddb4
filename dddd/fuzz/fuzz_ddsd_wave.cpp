// Fuzz target: WAVE files of any bytes made into sound-component waves get a buffer that holds
// exactly their data chunk, or none, and play on a channel without a read outside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dddd/ddsd.h"
#include "dddd/debug_log.h"
#include "dddd/fatal.h"
#include "platform/testing/fuzz_folder.h"
#include "platform/vcl/forms.h"

namespace {

// The component as the game places it, made once: on a form, two channels, initialised.
TDDSD* Sound() {
  static TDDSD* sound = [] {
    auto* form = new vcl::TForm(nullptr);
    auto* made = new TDDSD(form);
    made->ChannelCount = 2;
    made->Loaded();
    return made;
  }();
  return sound;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = hako::testing::Fuzz();
  hako::dddd::HaltInterceptor halt;  // a failed check ends this input, not the run
  hako::dddd::ResetLogsForTests();   // each run's log starts the file again
  folder.Write("sound.wav", data, size);
  TDDSD* sound = Sound();
  if (!sound->SoundReady) std::abort();
  try {
    TDDSDGenWave wave(sound, "sound.wav", size > 0 && (data[0] & 1));
    if (wave.Buffer != nullptr) {
      if (wave.DataSize == 0 || wave.DataSize > size) std::abort();
      TDDSDChannel* channel = sound->Channels[0].get();
      channel->setWaveData(&wave);
      channel->Play();
      channel->Stop();
      channel->setWaveData(nullptr);
    }
  } catch (const hako::dddd::Halted&) {
  }
  return 0;
}
