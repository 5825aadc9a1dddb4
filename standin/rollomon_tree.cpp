// Stand-in data of rollomon: the sheet drawn from the game's own cell table, the field
// pictures, the level pictures and the sound effects and tunes.
#include "standin/rollomon_tree.h"

#include <filesystem>

#include "minigames/rollomon/rollomon_tables.h"
#include "standin/bytes.h"
#include "standin/glyphs.h"
#include "standin/palette.h"
#include "standin/wave_writer.h"

namespace hako::standin {

namespace {

constexpr Game kGame = Game::Rollomon;
constexpr std::uint8_t kText = kWhite;

std::vector<std::uint8_t> Notes(const WaveSpec& spec, std::initializer_list<double> hertz, int ms,
                                int amplitude) {
  std::vector<std::uint8_t> out;
  for (double hz : hertz) {
    auto note = MakeTone(spec, hz, ms, amplitude);
    out.insert(out.end(), note.begin(), note.end());
  }
  return out;
}

}  // namespace

Picture8 RollomonSheet() {
  Picture8 p(640, 480);
  // The side panels with their labels; the number and face areas stay plain.
  for (int x : {0, 480}) {
    FillRect(p, x, 0, 160, 480, CubeIndex(kGame, 0, 1, 2));
    FrameRect(p, x, 0, 160, 480, kText);
  }
  DrawText(p, 8, 20, "SCORE", kText);
  DrawText(p, 8, 68, "HI", kText);
  DrawText(p, 8, 116, "LEVEL", kText);
  DrawText(p, 8, 148, "CAUGHT", kText);
  DrawDigits(p, 4, 470, 1000, kText);
  DrawDigits(p, 484, 470, 1001, kText);
  FillRect(p, 528, 224, 48, 240, CubeIndex(kGame, 0, 0, 1));
  // Belt surface and edge: stripes with a period of 80 pixels, so the sliding source stays seamless.
  FillRect(p, 160, 240, 160, 32, CubeIndex(kGame, 2, 2, 2));
  FillRect(p, 160, 304, 160, 8, CubeIndex(kGame, 1, 1, 1));
  for (int x = 160; x < 320; x += 80) {
    FillRect(p, x, 240, 20, 32, CubeIndex(kGame, 4, 4, 1));
    FillRect(p, x, 304, 20, 8, CubeIndex(kGame, 4, 4, 1));
  }
  // The two roller frames.
  PaintCell(p, kGame, 160, 272, 32, 32, 1007);
  FillRect(p, 192, 272, 32, 32, CubeIndex(kGame, 3, 3, 3));
  FillRect(p, 200, 272, 16, 32, CubeIndex(kGame, 1, 1, 1));
  for (const rollomon::CellDef& c : rollomon::kCells) {
    if (c.slot != 0 || c.cell == rollomon::CELL_LEFT_PANEL || c.cell == rollomon::CELL_RIGHT_PANEL) continue;
    if (c.cell >= 1007 && c.cell <= 1009) continue;
    if (c.cell >= 900 && c.cell <= 909) {
      // Opaque digits: a number drawn keyed over an older one covers it.
      FillRect(p, c.x, c.y, c.width, c.height, CubeIndex(kGame, 0, 1, 2));
      DrawGlyph(p, c.x + 1, c.y + 1, static_cast<char>('0' + c.cell - 900), kText, 2);
      continue;
    }
    if (c.cell == rollomon::CELL_PIECE_BASE) continue;  // the empty slot stays transparent
    PaintCell(p, kGame, c.x, c.y, c.width, c.height, static_cast<unsigned>(c.cell));
  }
  DrawText(p, 160 + 88, 320 + 30, "ROLLOMON", kText, 3);
  DrawText(p, 224 + 40, 272 + 12, "PRESS Z", kText, 2);
  DrawText(p, 320 + 20, 96 + 10, "GAME OVER", kText, 2);
  DrawText(p, 240 + 44, 432 + 18, "PAUSE", kText, 2);
  return p;
}

Picture8 RollomonField(int level) {
  Picture8 p(320, 480);
  FillRect(p, 0, 0, 320, 480, CubeIndex(kGame, level % 3, (level / 3) % 3, 1 + level % 2));
  for (int y = 0; y < 480; y += 40) FillRect(p, 0, y, 320, 2, CubeIndex(kGame, 2, 2, 3));
  FrameRect(p, 0, 0, 320, 480, kText);
  if (level == 0)
    DrawText(p, 100, 160, "FIELD 102", kText, 2);
  else
    DrawText(p, 100, 160, "LEVEL " + std::to_string(level), kText, 2);
  return p;
}

std::vector<std::uint8_t> RollomonWaveResource(unsigned id) {
  const WaveSpec spec{11025, 8, 1};
  switch (id) {
    case 101:  // play music
      return MakeWave(spec, Notes(spec, {262, 330, 392, 330, 294, 349, 440, 349}, 200, 7000));
    case 104:  // a piece caught
      return MakeWave(spec, MakeTone(spec, 988, 70, 14000));
    case 105:  // junk grabbed
      return MakeWave(spec, MakeTone(spec, 147, 250, 18000));
    case 106:  // title music
      return MakeWave(spec, Notes(spec, {392, 523, 659, 523}, 300, 7000));
    case 109:  // game over
      return MakeWave(spec, Notes(spec, {392, 330, 262, 196}, 200, 14000));
    case 111:  // level up
      return MakeWave(spec, Notes(spec, {523, 659, 784, 1047}, 80, 12000));
    case 112:  // bonus
      return MakeWave(spec, Notes(spec, {784, 988, 784, 988}, 60, 12000));
    default:
      return {};
  }
}

bool WriteRollomonTree(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const Palette palette = MasterPalette(kGame);
  for (int n = 1; n <= 11; ++n) {
    const std::string path = dir + "/rolno" + std::to_string(n) + ".xxx";
    if (n == 2 || n == 7 || n == 9) continue;
    if (n == 4) {
      // Damaged: a picture file cut off inside its colour table.
      Bytes bytes = EncodeBmp8(RollomonField(n), palette);
      bytes.resize(200);
      if (!WriteBytes(path, bytes)) return false;
      continue;
    }
    if (!WriteBmp8(path, RollomonField(n), palette)) return false;
  }
  return true;
}

bool WriteRollomonResources(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const Palette palette = MasterPalette(kGame);
  if (!WriteBmp8(dir + "/bitmap_103.bmp", RollomonSheet(), palette)) return false;
  if (!WriteBmp8(dir + "/bitmap_102.bmp", RollomonField(0), palette)) return false;
  for (int id : rollomon::kWaveResources) {
    const auto wave = RollomonWaveResource(static_cast<unsigned>(id));
    if (!WriteBytes(dir + "/wave_" + std::to_string(id) + ".wav", wave)) return false;
  }
  return true;
}

}  // namespace hako::standin
