// joyGetPosEx and joyGetDevCaps over the two joysticks of the input state.
#include "platform/mm/joystick.h"

#include <cstdio>
#include <cstring>

#include "platform/core/input.h"
#include "platform/win/desktop.h"

namespace mm {
namespace {

// The sticks present at start answer from the first call, before any message pass.
hako::input::Joystick Stick(UINT id) {
  hako::desktop::OpenJoysticks();
  return hako::input::GetJoystick(static_cast<int>(id));
}

}  // namespace

DWORD JoystickPosition(int axis) {
  // Positive values are stretched by 32768/32767 and negative ones squeezed by 32767/32768, so
  // 32767 maps to 65535, -32768 to 0, and 0 to the rest position 32767.
  if (axis >= 0) return static_cast<DWORD>(32767 + static_cast<long>(axis) * 32768 / 32767);
  return static_cast<DWORD>(32767 + static_cast<long>(axis) * 32767 / 32768);
}

MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info) {
  // Ids beyond JOYSTICKID2 and a null record are refused before the input state is read.
  if (id > JOYSTICKID2 || !info) return JOYERR_PARMS;
  const hako::input::Joystick stick = Stick(id);
  if (!stick.present) return JOYERR_UNPLUGGED;
  const bool dead = (info->dwFlags & JOY_USEDEADZONE) != 0;
  DWORD pos[6];
  for (int a = 0; a < 6; ++a) {
    int v = stick.axes[a];
    // With JOY_USEDEADZONE, values strictly between -kJoyDeadZone and kJoyDeadZone read as 0, so
    // they report the centre 32767.
    if (dead && v > -kJoyDeadZone && v < kJoyDeadZone) v = 0;
    pos[a] = JoystickPosition(v);
  }
  // Only the fields whose JOY_RETURN flags are set are written; the rest of the record keeps what
  // the caller left there.
  const DWORD flags = info->dwFlags;
  if (flags & JOY_RETURNX) info->dwXpos = pos[0];
  if (flags & JOY_RETURNY) info->dwYpos = pos[1];
  if (flags & JOY_RETURNZ) info->dwZpos = pos[2];
  if (flags & JOY_RETURNR) info->dwRpos = pos[3];
  if (flags & JOY_RETURNU) info->dwUpos = pos[4];
  if (flags & JOY_RETURNV) info->dwVpos = pos[5];
  // No hat switch is read, so the point of view always reports centred.
  if (flags & JOY_RETURNPOV) info->dwPOV = JOY_POVCENTERED;
  if (flags & JOY_RETURNBUTTONS) {
    info->dwButtons = stick.buttons;
    DWORD count = 0;
    // Each pass clears the lowest set bit, so the loop counts the pressed buttons: 0b1011 gives 3.
    for (std::uint32_t b = stick.buttons; b; b &= b - 1) ++count;
    info->dwButtonNumber = count;
  }
  return JOYERR_NOERROR;
}

MMRESULT joyGetDevCaps(UINT id, JOYCAPS* caps, UINT size) {
  if (id > JOYSTICKID2 || !caps || size < sizeof(JOYCAPS)) return JOYERR_PARMS;
  if (!Stick(id).present) return JOYERR_UNPLUGGED;
  *caps = JOYCAPS{};
  // Id 0 is named "Joystick 1".
  std::snprintf(caps->szPname, sizeof(caps->szPname), "Joystick %u", id + 1);
  caps->wXmax = caps->wYmax = caps->wZmax = caps->wRmax = caps->wUmax = caps->wVmax = 65535;
  caps->wNumButtons = 32;
  caps->wMaxButtons = 32;
  caps->wPeriodMin = 10;
  caps->wPeriodMax = 1000;
  caps->wMaxAxes = caps->wNumAxes = 6;
  return JOYERR_NOERROR;
}

// Always 2, matching ids 0 and 1, whether or not a stick is plugged in.
UINT joyGetNumDevs() { return 2; }

}  // namespace mm
