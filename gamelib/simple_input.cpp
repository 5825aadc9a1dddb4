// One player's keyboard and first joystick: calibration and the per-frame hold counters.
#include "gamelib/simple_input.h"

#include "platform/win/keys.h"

namespace {

bool KeyHeld(int vk) { return (win::GetAsyncKeyState(vk) & 0x8000) != 0; }

// One input's counter: +1 while held (at most 30000), 0 when released.
void Count(std::int32_t& counter, bool held) {
  if (!held) {
    counter = 0;
  } else if (counter < kHoldCounterMax) {
    counter += 1;
  }
}

// The deflection of an axis: -1, 0 or +1 once it is a 1/divisor of its range from the centre.
int Deflection(mm::DWORD position, std::int32_t centre, mm::UINT minimum, mm::UINT maximum, int divisor) {
  const std::int64_t range = static_cast<std::int64_t>(maximum) - static_cast<std::int64_t>(minimum);
  if (range == 0) return 0;
  const std::int64_t offset = static_cast<std::int64_t>(position) - centre;
  const std::int64_t value = offset * divisor / range;
  return value < 0 ? -1 : value > 0 ? 1 : 0;
}

bool ReadJoystick(mm::JOYINFOEX& info) {
  info.dwFlags = mm::JOY_RETURNALL | mm::JOY_USEDEADZONE;
  return mm::joyGetPosEx(mm::JOYSTICKID1, &info) == mm::JOYERR_NOERROR;
}

}  // namespace

CSimpleInput::CSimpleInput(SimpleInputForm inputForm) : form(inputForm) { joystickPresent = InitJoystick(); }

int CSimpleInput::InitJoystick() {
  if (!Calibrate()) return 0;
  mm::joyGetDevCaps(mm::JOYSTICKID1, &capabilities, sizeof capabilities);
  return 1;
}

int CSimpleInput::Calibrate() {
  mm::JOYINFOEX info;
  if (!ReadJoystick(info)) {
    joystickPresent = 0;
    return 0;
  }
  centreX = static_cast<std::int32_t>(info.dwXpos);
  centreY = static_cast<std::int32_t>(info.dwYpos);
  joystickPresent = 1;
  return 1;
}

int CSimpleInput::Poll() {
  const bool qormgame = form == SimpleInputForm::Qormgame;
  const int divisor = qormgame ? 3 : 20;
  int dx = 0;
  int dy = 0;
  bool joyButton1 = false;
  bool joyButton2 = false;
  if (joystickPresent == 1) {
    mm::JOYINFOEX info;
    if (ReadJoystick(info)) {
      dx = Deflection(info.dwXpos, centreX, capabilities.wXmin, capabilities.wXmax, divisor);
      dy = Deflection(info.dwYpos, centreY, capabilities.wYmin, capabilities.wYmax, divisor);
      if (form == SimpleInputForm::Zlmx || form == SimpleInputForm::Zofina) {
        joyButton1 = joyButton2 = info.dwButtons != 0;
      } else {
        joyButton1 = (info.dwButtons & 1u) != 0;
        joyButton2 = (info.dwButtons & 2u) != 0;
      }
    } else {
      // The stick stopped answering: it counts as absent until calibrated again, and the
      // keyboard alone drives the counters, so no input stays held by itself.
      joystickPresent = 0;
    }
  }
  Count(left, dx < 0 || KeyHeld(win::VK_NUMPAD4) || KeyHeld(win::VK_LEFT));
  Count(right, dx > 0 || KeyHeld(win::VK_NUMPAD6) || KeyHeld(win::VK_RIGHT));
  Count(up, dy < 0 || KeyHeld(win::VK_NUMPAD8) || KeyHeld(win::VK_UP));
  Count(down, dy > 0 || KeyHeld(win::VK_NUMPAD2) || KeyHeld(win::VK_DOWN));
  Count(button1,
        joyButton1 || KeyHeld(win::VK_SPACE) || KeyHeld('Z') || (qormgame && KeyHeld(win::VK_NUMPAD0)));
  Count(button2, joyButton2 || KeyHeld('N') || KeyHeld('X'));
  return 1;
}
