// The winmm services in one include: RIFF files, PlaySound, joysticks, timers and MCI.
#pragma once
#include "platform/mm/joystick.h"
#include "platform/mm/mci.h"
#include "platform/mm/mmio.h"
#include "platform/mm/mmtimer.h"
#include "platform/mm/playsound.h"
