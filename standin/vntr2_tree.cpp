// Writes vntr2's stand-in data tree: the pictures of bm in the 0xAB10 layout with the master
// palette, and the sounds, tunes and demo capture.
#include "standin/vntr2_tree.h"

#include <filesystem>

#include "standin/palette.h"

namespace hako::standin {

bool WriteVntr2Tree(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir + "/bm", ec);
  const Palette palette = MasterPalette(Game::Vntr2);
  BmpOptions options;
  options.typeWord = kBmpTypeAB10;
  for (const std::string& name : Vntr2PictureNames())
    if (!WriteBmp8(dir + "/bm/" + name, MakeVntr2Picture(name), palette, options)) return false;
  return WriteVntr2Sounds(dir);
}

}  // namespace hako::standin
