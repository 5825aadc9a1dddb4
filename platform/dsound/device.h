// The program's one sound output: the mixer every sound goes through and the device pulling from it.
#pragma once
#include "platform/dsound/mixer.h"

namespace hako::audio {

// The program's one output device and its mixer. Open counts users (DirectSound objects, PlaySound,
// MCI devices); the first opens the sound card or the headless clock task, the last closes it and
// finishes the HAKO_AUDIO_OUT file.
Mixer& DeviceMixer();
bool OpenDevice();
void CloseDevice();
bool DeviceOpen();
// Writes what was mixed so far to HAKO_AUDIO_OUT with a correct header (also done at exit).
void FlushOutput();
// Tests: make the device missing (every open fails) or present again.
void SetDeviceMissingForTests(bool missing);
// Tests: close the device whatever its users, drop every voice and source, reread the environment.
void ResetForTests();

}  // namespace hako::audio
