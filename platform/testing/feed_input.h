// Test support: key and joystick events fed to the input queue as the scripted input feeds them.
#pragma once
#include "platform/core/input.h"

namespace hako::testing {

// A press (`down`) or release of virtual key `vk`.
inline void FeedKey(int vk, bool down) {
  hako::input::Event e;
  e.kind = down ? hako::input::Event::Kind::KeyDown : hako::input::Event::Kind::KeyUp;
  e.vk = vk;
  hako::input::Feed(e);
}

// A press or release of `button` on joystick `joystick`.
inline void FeedJoyButton(int button, bool down, int joystick = 0) {
  hako::input::Event e;
  e.kind = down ? hako::input::Event::Kind::JoyButtonDown : hako::input::Event::Kind::JoyButtonUp;
  e.joystick = joystick;
  e.button = button;
  hako::input::Feed(e);
}

// Axis `axis` of joystick `joystick` moved to `value`.
inline void FeedJoyAxis(int axis, int value, int joystick = 0) {
  hako::input::Event e;
  e.kind = hako::input::Event::Kind::JoyAxis;
  e.joystick = joystick;
  e.axis = axis;
  e.value = value;
  hako::input::Feed(e);
}

}  // namespace hako::testing
