// The headless screen: pictures are recorded by the display and shown nowhere.
#include "platform/gdi/screen.h"

namespace hako::display {
namespace {

bool ShowNothing(const Shown&) { return true; }
bool MapNothing(int, int, win::POINT*) { return false; }
bool MapNowhere(win::POINT, win::POINT*) { return false; }
bool ReadNothing(std::vector<std::uint32_t>*, int*, int*) { return false; }
void CloseNothing() {}

}  // namespace

const Screen& HeadlessScreen() {
  static const Screen screen{false, &ShowNothing, &MapNothing, &MapNowhere, &ReadNothing, &CloseNothing};
  return screen;
}

}  // namespace hako::display
