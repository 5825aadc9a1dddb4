// The winmm services in one include: RIFF files, PlaySound, joysticks, timers, MCI and MIDI streams.
#pragma once
#include "platform/mm/joystick.h"
#include "platform/mm/mci.h"
#include "platform/mm/midi_stream.h"
#include "platform/mm/mmio.h"
#include "platform/mm/mmtimer.h"
#include "platform/mm/playsound.h"
