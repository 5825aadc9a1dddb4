// Joystick facts and haptic devices, through the backend's haptics (sdl_haptics.cpp: the real sticks'
// force feedback; headless_haptics.cpp: none); headless, joysticks come from the input script and have
// force feedback only when a test says so.
#include <map>
#include <mutex>

#include "platform/core/env.h"
#include "platform/core/input.h"
#include "platform/dinput/internal.h"

namespace hako::dinput {

namespace {
std::mutex g_mutex;
struct TestJoystick {
  std::string name;
  bool forceFeedback = false;
};
std::map<int, TestJoystick> g_testJoysticks;
}  // namespace

void SetJoystickForTests(int slot, const std::string& productName, bool forceFeedback) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_testJoysticks[slot] = {productName, forceFeedback};
}

void ResetForTests() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_testJoysticks.clear();
  }
  ClearEffectEvents();
  detail::HapticResetForTests();
}

namespace detail {

const Haptics& TheHaptics() { return env::Headless() ? HeadlessHaptics() : SdlHaptics(); }

JoystickInfo Joystick(int slot) {
  JoystickInfo info;
  info.present = slot >= 0 && slot < 2 && input::GetJoystick(slot).present;
  if (!info.present) return info;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_testJoysticks.find(slot);
    if (it != g_testJoysticks.end()) {
      info.name = it->second.name;
      info.forceFeedback = it->second.forceFeedback;
      return info;
    }
  }
  if (TheHaptics().describe(slot, &info)) return info;
  info.name = "HAKO Joystick " + std::to_string(slot + 1);
  return info;
}

int HapticUpload(int slot, const EffectEvent& params, int existingId) {
  return TheHaptics().upload(slot, params, existingId);
}
void HapticRun(int slot, int id, di::DWORD iterations, bool solo) {
  TheHaptics().run(slot, id, iterations, solo);
}
void HapticStop(int slot, int id) { TheHaptics().stop(slot, id); }
void HapticDestroy(int slot, int id) { TheHaptics().destroy(slot, id); }
void HapticAutoCenter(int slot, bool on) { TheHaptics().autoCenter(slot, on); }
// What a run with real sticks opened is closed whatever the backend is now (tests switch it).
void HapticResetForTests() { SdlHaptics().reset(); }

}  // namespace detail
}  // namespace hako::dinput
