// Fuzz target: pictures of any bytes loaded into a Rime256 layer by either edition's InitDIB
// change only the layer and the palette, or are refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "minigames/rime256/rime16.h"
#include "platform/testing/fuzz_folder.h"

namespace {

// A screen with its layer buffers and no display, as the loader needs no more.
class Layers : public CRime16 {
 public:
  explicit Layers(Rime256Edition edition) : CRime16(edition) {
    if (!AllocLayers()) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = hako::testing::Fuzz();
  static Layers current(Rime256Edition::Current);
  static Layers older(Rime256Edition::Older);
  if (size < 1) return 0;
  folder.Write("pic.bmp", data + 1, size - 1);
  // The first byte picks the layer and the palette range or base.
  const int layer = 1 + data[0] % 8;
  const int choice = data[0] >> 3;
  current.InitDIB("pic.bmp", layer, choice * 9 - 16, 256 - choice * 7);
  older.InitDIB("pic.bmp", layer, choice * 9);
  return 0;
}
