// Joysticks 1 and 2 from the live input state: positions 0..65535 with the centre at 32767.
#pragma once
#include "platform/mm/mmtypes.h"

namespace mm {

constexpr UINT JOYSTICKID1 = 0;
constexpr UINT JOYSTICKID2 = 1;
constexpr MMRESULT JOYERR_NOERROR = 0;
constexpr MMRESULT JOYERR_PARMS = 165;
constexpr MMRESULT JOYERR_UNPLUGGED = 167;

constexpr DWORD JOY_RETURNX = 0x1;
constexpr DWORD JOY_RETURNY = 0x2;
constexpr DWORD JOY_RETURNZ = 0x4;
constexpr DWORD JOY_RETURNR = 0x8;
constexpr DWORD JOY_RETURNU = 0x10;
constexpr DWORD JOY_RETURNV = 0x20;
constexpr DWORD JOY_RETURNPOV = 0x40;
constexpr DWORD JOY_RETURNBUTTONS = 0x80;
constexpr DWORD JOY_RETURNCENTERED = 0x400;
constexpr DWORD JOY_USEDEADZONE = 0x800;
constexpr DWORD JOY_RETURNALL = 0xFF;
constexpr DWORD JOY_BUTTON1 = 0x1;
constexpr DWORD JOY_BUTTON2 = 0x2;
constexpr DWORD JOY_BUTTON3 = 0x4;
constexpr DWORD JOY_BUTTON4 = 0x8;
constexpr DWORD JOY_POVCENTERED = 0xFFFF;

struct JOYINFOEX {
  DWORD dwSize = sizeof(JOYINFOEX);
  DWORD dwFlags = 0;
  DWORD dwXpos = 0, dwYpos = 0, dwZpos = 0, dwRpos = 0, dwUpos = 0, dwVpos = 0;
  DWORD dwButtons = 0;
  DWORD dwButtonNumber = 0;
  DWORD dwPOV = 0;
  DWORD dwReserved1 = 0, dwReserved2 = 0;
};

struct JOYCAPS {
  WORD wMid = 0, wPid = 0;
  char szPname[32] = {};
  UINT wXmin = 0, wXmax = 0, wYmin = 0, wYmax = 0, wZmin = 0, wZmax = 0;
  UINT wNumButtons = 0;
  UINT wPeriodMin = 0, wPeriodMax = 0;
  UINT wRmin = 0, wRmax = 0, wUmin = 0, wUmax = 0, wVmin = 0, wVmax = 0;
  UINT wCaps = 0, wMaxAxes = 0, wNumAxes = 0, wMaxButtons = 0;
  char szRegKey[32] = {};
  char szOEMVxD[260] = {};
};

// Axis values within the dead zone (JOY_USEDEADZONE) read as the centre.
constexpr int kJoyDeadZone = 655;

MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info);
MMRESULT joyGetDevCaps(UINT id, JOYCAPS* caps, UINT size);
UINT joyGetNumDevs();

// An input axis value (-32768..32767, 0 at rest) as a joystick position (0..65535, rest 32767).
DWORD JoystickPosition(int axis);

}  // namespace mm
