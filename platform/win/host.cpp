// The window family's host, chosen from HAKO_BACKEND: the real window's events and joysticks
// (sdl_backend.cpp), or, when headless, none (headless_host.cpp).
#include <atomic>

#include "platform/core/env.h"
#include "platform/win/desktop.h"
#include "platform/win/internal.h"

namespace hako::winimpl {

namespace {
std::atomic<void (*)()> g_toolkitWake{nullptr};
}  // namespace

const Host& TheHost() { return hako::env::Headless() ? HeadlessHost() : SdlHost(); }

void PumpHost() { TheHost().pump(); }
void WaitHost(std::uint32_t ms) { TheHost().wait(ms); }
void SetToolkitWake(void (*wake)()) { g_toolkitWake = wake; }
void WakeToolkit() {
  if (auto wake = g_toolkitWake.load()) wake();
}
void WakeLoop() {
  TheHost().wake();
  WakeToolkit();
}
void ApplyCursorVisibility(int count) { TheHost().cursor(count); }
void ApplyScreenSaver(bool active) { TheHost().screenSaver(active); }
// What a run with the real host opened is closed whatever the backend is now (tests switch it).
void ResetHost() { SdlHost().reset(); }

}  // namespace hako::winimpl

namespace hako::desktop {

void OpenJoysticks() { hako::winimpl::TheHost().openJoysticks(); }

}  // namespace hako::desktop
