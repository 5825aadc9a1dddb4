// The joystick family's headless side: no stick of its own (headless sticks come from the input
// script), and haptic calls that do nothing, uploads succeeding.
#include "platform/dinput/internal.h"

namespace hako::dinput::detail {
namespace {

bool NoStick(int, JoystickInfo*) { return false; }
int Accept(int, const EffectEvent&, int existingId) { return existingId >= 0 ? existingId : 0; }
void NoRun(int, int, di::DWORD, bool) {}
void NoEffect(int, int) {}
void NoAutoCenter(int, bool) {}
void Nothing() {}

}  // namespace

const Haptics& HeadlessHaptics() {
  static const Haptics haptics{&NoStick, &Accept, &NoRun, &NoEffect, &NoEffect, &NoAutoCenter, &Nothing};
  return haptics;
}

}  // namespace hako::dinput::detail
