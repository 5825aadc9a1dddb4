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
// Whether the mixed sound goes anywhere: to the sound card, to the HAKO_AUDIO_OUT recording, or to
// a test pulling the mixer itself. Where it does not (headless, or no sound card), sources costly to
// set up need not be: the MIDI synthesiser then does not load its sound font.
bool SoundIsHeard();
// Tests and benchmarks that pull the mixer themselves hear it (until ResetForTests).
void HearForTests();
// Tests: make the device missing (every open fails) or present again.
void SetDeviceMissingForTests(bool missing);
// Tests: close the device whatever its users, drop every voice and source, reread the environment.
void ResetForTests();

}  // namespace hako::audio
