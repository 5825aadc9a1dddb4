// Fuzz target: picture files and bitmap resources of any bytes load into a CDib whose rows can all
// be copied, or are refused; the parser never places the pixels outside the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gamelib/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/fuzz_folder.h"

namespace {

// The parse of the data as a file of either type word and as a resource.
void Parse(const std::uint8_t* data, std::size_t size) {
  for (int form = 0; form < 3; ++form) {
    hako::dib::ParsedPicture parsed;
    const win::WORD type = form == 1 ? CDib::kTypeWordBM : CDib::kTypeWordAB10;
    if (hako::dib::ParsePicture(data, size, form < 2, type, parsed) != nullptr) continue;
    if (parsed.pixelOffset > size || parsed.pixelBytes > size - parsed.pixelOffset) std::abort();
    if (parsed.stride <= 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = hako::testing::Fuzz();
  Parse(data, size);
  folder.Write("pic.bmp", data, size);
  const win::WORD type = size > 0 && data[0] == 'B' ? CDib::kTypeWordBM : CDib::kTypeWordAB10;
  static const win::HDC desktop = gdi::GetDC(nullptr);
  CDib dib;
  if (dib.LoadFile(desktop, "pic.bmp", 1, type) == 1) {
    const int width = dib.GetWidth();
    const int height = dib.GetHeight();
    if (width <= 0 || height <= 0) std::abort();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    dib.CopyRows(rows.data(), width, 0, 0, width, height);
    win::PALETTEENTRY entries[256];
    dib.GetPaletteEntries(entries);
    dib.GetFirstPixel();
  }
  // The shared palette stays for the run, as in a program: the desktop keeps it selected.
  dib.Free();
  return 0;
}
