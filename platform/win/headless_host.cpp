// The window family's headless host: no events and no joysticks of its own (the input script feeds
// everything), waits by sleeping.
#include <chrono>
#include <thread>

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
  static const Host host{&Nothing, &Sleep,    &Nothing, &NoCursor, &NoScreenSaver,
                         &Nothing, &NoScreen, &Nothing, &Nothing};
  return host;
}

}  // namespace hako::winimpl
