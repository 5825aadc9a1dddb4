// The window family's host, chosen from HAKO_BACKEND: the real window's events and joysticks, or, when
// headless, none (the input script feeds everything).
#include <chrono>
#include <thread>

#include "platform/core/env.h"
#include "platform/win/desktop.h"
#include "platform/win/internal.h"

namespace hako::winimpl {
namespace {

void Nothing() {}
void Sleep(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
void NoCursor(int) {}
void NoScreenSaver(bool) {}
bool NoScreen(int*, int*) { return false; }

}  // namespace

const Host& HeadlessHost() {
  static const Host host{&Nothing, &Sleep, &NoCursor, &NoScreenSaver, &Nothing, &NoScreen, &Nothing};
  return host;
}

const Host& TheHost() { return hako::env::Headless() ? HeadlessHost() : SdlHost(); }

void PumpHost() { TheHost().pump(); }
void WaitHost(std::uint32_t ms) { TheHost().wait(ms); }
void ApplyCursorVisibility(int count) { TheHost().cursor(count); }
void ApplyScreenSaver(bool active) { TheHost().screenSaver(active); }
// What a run with the real host opened is closed whatever the backend is now (tests switch it).
void ResetHost() { SdlHost().reset(); }

}  // namespace hako::winimpl

namespace hako::desktop {

void OpenJoysticks() { hako::winimpl::TheHost().openJoysticks(); }

}  // namespace hako::desktop
