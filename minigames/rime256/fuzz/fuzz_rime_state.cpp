// Fuzz target: screen-state files of any bytes load into the older Rime256 screen, whose loaded
// shapes then draw within its layers, or are refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "minigames/rime256/rime256.h"
#include "platform/testing/fuzz_folder.h"

namespace {

// The older screen with its layer buffers and no display: state files and shape blits need no more.
class Screen : public Rime256 {
 public:
  Screen() : Rime256(Rime256Edition::Older) {
    if (!AllocLayers()) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = hako::testing::Fuzz();
  static Screen screen;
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
