// Stand-in pictures of qormgame's settings tool: one numbered picture per level, a life icon and
// the window icon, written into qormgame's folder where the tool runs.
#include <string>

#include "option/option_files.h"
#include "standin/bytes.h"
#include "standin/palette.h"
#include "standin/qormgame_tree.h"

namespace hako::standin {

std::vector<NamedFile> OptionPictures() {
  constexpr Game kGame = Game::Qormgame;
  const Palette palette = MasterPalette(kGame);
  std::vector<NamedFile> files;
  for (int level = 0; level < 4; ++level) {
    Picture8 p(option::kLevelWidth, option::kLevelHeight);
    PaintCell(p, kGame, 0, 0, p.width, p.height, static_cast<unsigned>(level));
    files.emplace_back(option::kLevelPicture + std::to_string(level) + ".bmp", EncodeBmp8(p, palette));
  }
  // A life: a small ship, a nose on a wider body.
  Picture8 life(option::kLifeWidth, option::kLifeHeight);
  const std::uint8_t body = CubeIndex(kGame, 1, 3, 5), nose = CubeIndex(kGame, 5, 5, 1);
  FillRect(life, 8, 2, 4, 10, nose);
  FillRect(life, 4, 12, 12, 18, body);
  FillRect(life, 0, 22, 20, 8, body);
  FillRect(life, 6, 30, 8, 4, nose);
  files.emplace_back(option::kLifePicture, EncodeBmp8(life, palette));
  Picture8 icon(option::kIconSize, option::kIconSize);
  PaintCell(icon, 0, 0, icon.width, icon.height, 101, body, kWhite, kWhite);
  files.emplace_back(option::kIconPicture, EncodeBmp8(icon, palette));
  return files;
}

bool WriteOptionPictures(const std::string& dir) {
  bool ok = true;
  for (const auto& [name, bytes] : OptionPictures()) ok = WriteBytes(dir + "/" + name, bytes) && ok;
  return ok;
}

}  // namespace hako::standin
