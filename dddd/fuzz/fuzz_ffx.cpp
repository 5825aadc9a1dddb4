// Fuzz target: force-feedback effect files of any bytes load into an effect that is created on a
// force-feedback joystick, started and stopped, or refused by the device, never a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dddd/ddidex.h"
#include "dddd/ddidffx.h"
#include "dddd/debug_log.h"
#include "dddd/fatal.h"
#include "platform/core/input.h"
#include "platform/dinput/dinput.h"
#include "platform/testing/fuzz_folder.h"
#include "platform/vcl/forms.h"

namespace {

// The input component with two joysticks, the second with force feedback, made once.
TDDIDEX* Input() {
  static TDDIDEX* input = [] {
    for (int slot = 0; slot < 2; ++slot) {
      hako::input::Event plug;
      plug.kind = hako::input::Event::Kind::JoyPlug;
      plug.joystick = slot;
      hako::input::Feed(plug);
    }
    hako::dinput::SetJoystickForTests(1, "Force Pad", true);
    auto* form = new vcl::TForm(nullptr);
    auto* made = new TDDIDEX(form);
    made->BackGround = true;
    made->Loaded();
    return made;
  }();
  return input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = hako::testing::Fuzz();
  hako::dddd::HaltInterceptor halt;  // a failed check ends this input, not the run
  hako::dddd::ResetLogsForTests();
  TDDIDEX* input = Input();
  folder.Write("effect.ffx", data, size);
  try {
    TDDIDFFX effect(input);
    effect.LoadFromFile("effect.ffx");
    effect.Apply(2);
    effect.SetDirection(win::POINT{1, 0});
    effect.Start(1, false);
    effect.Stop();
  } catch (const hako::dddd::Halted&) {
  }
  hako::dinput::ClearEffectEvents();
  return 0;
}
