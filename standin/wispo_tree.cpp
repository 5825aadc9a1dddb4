// Stand-in data of wispo: wspr.bmp, drawn from the shape layout the game uses.
#include "standin/wispo_tree.h"

#include "minigames/wispo/ghost_shapes.h"
#include "standin/glyphs.h"
#include "standin/palette.h"

namespace hako::standin {
namespace {}  // namespace

Picture8 MakeWispoSheet() {
  Picture8 p(640, 480);
  for (const GhostShape& s : kGhostShapes)
    PaintCell(p, Game::Wispo, s.left, s.top, s.width, s.height, static_cast<unsigned>(s.number));
  // Font cells of the characters the game writes (blank, digits, capitals, punctuation), drawn
  // twice their size with a dark outline so that they read on any background.
  for (int ch = 0x21; ch < 0x60; ++ch) {
    const int x = kGhostFontX + (ch & 15) * kGhostFontCell + 3,
              y = kGhostFontY + (ch >> 4) * kGhostFontCell + 1;
    for (int d = 0; d < 4; ++d)
      DrawGlyph(p, x + (d & 1 ? 1 : -1), y + (d & 2 ? 1 : -1), static_cast<char>(ch), 1, 2);
    DrawGlyph(p, x, y, static_cast<char>(ch), kWhite, 2);
  }
  return p;
}

bool WriteWispoTree(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return WriteBmp8((dir / "wspr.bmp").string(), MakeWispoSheet(), MasterPalette(Game::Wispo));
}

}  // namespace hako::standin
