// Where the device mixer's sound goes: an output pulls mixed frames from it at its own pace.
#pragma once
#include <cstdint>
#include <string>

namespace hako::audio {

// Fills `frames` frames of 16-bit stereo at kDeviceRate; a null buffer means the output has nowhere
// to send them (the frames still pass).
using Pull = void (*)(std::int16_t* stereo, int frames);

struct Output {
  const char* name;
  // Starts pulling; false (with the reason in *why) when the output cannot start.
  bool (*open)(Pull pull, std::string* why);
  void (*close)();
};

// The sound card, through the backend's audio.
const Output& SdlOutput();
// No sound card (headless, or none opens): 10 ms of frames pulled at a time on the run's clock
// (virtual when headless, real otherwise), sent nowhere.
const Output& HeadlessOutput();

}  // namespace hako::audio
