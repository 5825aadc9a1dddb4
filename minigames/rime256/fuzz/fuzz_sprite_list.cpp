// Fuzz target: sprite scripts and sprite-data files of any bytes load into a sprite list whose
// every image and motion chain draws inside the plane, or are refused. The first byte picks the
// reader; the script's images may name "a.bmp", a small picture beside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "minigames/rime256/sprite_list.h"
#include "platform/testing/fuzz_folder.h"
#include "standin/bmp_writer.h"

namespace {

constexpr int kPlaneWidth = 320;
constexpr int kPlaneHeight = 240;

// The picture a script may name: 5 x 3 pixels, so rows are padded.
void WritePicture(const hako::testing::FuzzFolder& folder) {
  hako::standin::Picture8 picture(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) picture.At(x, y) = static_cast<std::uint8_t>(1 + x + y);
  hako::standin::Palette palette{};
  hako::standin::WriteBmp8(folder.Game() + "/a.bmp", picture, palette);
}

// Every image at the plane's corners and beyond its edges, mirrored and keyed, and each motion
// chain stepped.
void DrawAll(CSpriteList& list) {
  static std::vector<std::uint8_t> plane(kPlaneWidth * kPlaneHeight);
  list.SetPlane(plane.data(), kPlaneWidth, kPlaneHeight);
  const int count = list.ImageCount() < 64 ? list.ImageCount() : 64;
  static constexpr int kPlaces[][2] = {{0, 0}, {-3, -2}, {kPlaneWidth - 2, kPlaneHeight - 1}, {-70000, 5}};
  static constexpr std::uint32_t kFlags[] = {0, SPRITE_KEY_ON | SPRITE_MIRROR_LR, SPRITE_MIRROR_TB,
                                             SPRITE_KEY_ON | SPRITE_MIRROR_LR | SPRITE_MIRROR_TB};
  for (int i = -1; i <= count; ++i)
    for (const auto& at : kPlaces)
      for (std::uint32_t flags : kFlags) list.DrawToPlane(at[0], at[1], i, flags, nullptr, 0, 0);
  for (int motion = 0; motion < 4; ++motion) {
    list.SetFrame(motion, 0);
    for (int step = 0; step < 8; ++step) list.StepAndDraw(10, 10, SPRITE_KEY_ON);
    list.FrameStep(CSpriteList::kMaxFrameStep);
    list.Draw(1, 1, 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    WritePicture(hako::testing::Fuzz());
    return true;
  }();
  (void)ready;
  if (size < 1) return 0;
  // Scripts stay short: each image entry reads a picture file.
  if (!(data[0] & 1) && size > 4096) return 0;
  const auto& folder = hako::testing::Fuzz();
  folder.Write("list.dat", data + 1, size - 1);
  CSpriteList list;
  const int loaded = data[0] & 1 ? list.LoadFromFile("list.dat") : list.LoadFromScript("list.dat");
  if (loaded) {
    if (list.ImageCount() < 0 || list.ImageCount() > CSpriteList::kMaxImages) std::abort();
    DrawAll(list);
  }
  return 0;
}
