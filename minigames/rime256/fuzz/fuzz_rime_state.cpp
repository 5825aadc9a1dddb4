// Fuzz target: screen-state files of any bytes load into the older Rime256 screen, whose loaded
// shapes then draw within its layers (any coordinates, mirrored and anchored), or are refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "minigames/rime256/rime256.h"
#include "platform/testing/fuzz_folder.h"
#include "platform/win/window.h"

namespace {

win::LRESULT Proc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
  return win::DefWindowProc(w, m, wp, lp);
}

// The older screen on a window of its own, initialised once for the run.
Rime256& Screen() {
  static Rime256* screen = [] {
    win::WNDCLASS wc;
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = "FuzzRime";
    win::RegisterClass(&wc);
    win::HWND window = win::CreateWindow("FuzzRime", "fuzz", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 640, 480,
                                         nullptr, nullptr, nullptr, nullptr);
    auto* made = new Rime256(Rime256Edition::Older, window, RIME256_OLD_640x480);
    if (!made->IsInitialised()) std::abort();
    return made;
  }();
  return *screen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = hako::testing::Fuzz();
  Rime256& screen = Screen();
  folder.Write("state.dat", data, size);
  if (!screen.LoadState("state.dat", 1, 0, 8, Rime256::kShapes)) return 0;
  // The first shapes, drawn at a few places and in every mirror and anchor.
  static constexpr std::uint32_t kFlags[] = {0, BLT_MIRROR_LR, BLT_MIRROR_TB,
                                             BLT_ANCHOR_RIGHT | BLT_ANCHOR_BOTTOM,
                                             BLT_ANCHOR_CENTRE_X | BLT_ANCHOR_CENTRE_Y | BLT_MIRROR_LR};
  for (int shape = 0; shape < 8; ++shape)
    for (std::uint32_t flags : kFlags) {
      screen.RequestDraw(shape, 5, 7, shape, flags);
      screen.RequestDraw(-shape, 630, -20, shape, flags);
    }
  screen.FlushDrawList();
  return 0;
}
