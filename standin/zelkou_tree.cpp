// Stand-in data of zelkou: the picture sheet drawn from the game's own shape table, its tune and
// its sound effects.
#include "standin/zelkou_tree.h"

#include <filesystem>

#include "minigames/zelkou/zelkou_tables.h"
#include "standin/bytes.h"
#include "standin/glyphs.h"
#include "standin/palette.h"
#include "standin/wave_writer.h"

namespace hako::standin {

namespace {

constexpr std::uint8_t kText = kGreyFirst + 19;  // the program loads entries 0..254 only

void PaintRow(Picture8& p, const ShapeRow& row) {
  for (int i = 0; i < row.count; ++i)
    PaintCell(p, Game::Zelkou, row.left + row.step * i, row.top, row.width, row.height + row.heightStep * i,
              static_cast<unsigned>(row.first + i));
}

}  // namespace

Picture8 ZelkouPicture() {
  Picture8 p(640, 480);
  // Font: glyph c in column c & 15, row c >> 4 of 8x8 cells; only the printable ASCII rows, the
  // cells below them are shared with the item pictures.
  for (int c = 0x21; c < 0x7F; ++c) DrawGlyph(p, (c & 15) * 8 + 1, (c >> 4) * 8, static_cast<char>(c), kText);
  // Title picture and play background first: the object pictures beside them stay on top.
  FillRect(p, 320, 0, 320, 240, CubeIndex(Game::Zelkou, 0, 0, 2));
  FrameRect(p, 320, 0, 320, 240, kText);
  DrawText(p, 320 + 52, 60, "ZELKOU", CubeIndex(Game::Zelkou, 5, 5, 1), 6);
  DrawText(p, 320 + 106, 150, "PRESS Z", kText, 2);
  DrawDigits(p, 320 + 4, 4, SHAPE_TITLE, kText);
  FillRect(p, 0, 240, 320, 240, CubeIndex(Game::Zelkou, 0, 1, 1));
  FillRect(p, 0, 240 + 212, 320, 28, CubeIndex(Game::Zelkou, 1, 3, 0));
  for (int x = 0; x < 320; x += 32) FillRect(p, x, 240 + 212, 16, 4, CubeIndex(Game::Zelkou, 2, 4, 1));
  FrameRect(p, 0, 240, 320, 240, kText);
  DrawDigits(p, 4, 240 + 24, SHAPE_BACKGROUND, kText);
  PaintRow(p, kPlayerShapes);
  for (const ShapeRow& row : kShapeRows)
    if (row.width < 320) PaintRow(p, row);
  return p;
}

std::vector<std::uint8_t> ZelkouWaveResource(unsigned id) {
  const WaveSpec spec{11025, 8, 1};
  switch (id) {
    case 101:  // game over: a falling pair
    {
      auto a = MakeTone(spec, 392, 300, 16000);
      auto b = MakeTone(spec, 262, 500, 16000);
      a.insert(a.end(), b.begin(), b.end());
      return MakeWave(spec, a);
    }
    case 103:
      return MakeWave(spec, MakeTone(spec, 880, 80, 14000));  // jump
    case 104:                                                 // title
    {
      auto a = MakeTone(spec, 523, 150, 14000);
      auto b = MakeTone(spec, 659, 150, 14000);
      auto c = MakeTone(spec, 784, 300, 14000);
      a.insert(a.end(), b.begin(), b.end());
      a.insert(a.end(), c.begin(), c.end());
      return MakeWave(spec, a);
    }
    case 105:
      return MakeWave(spec, MakeTone(spec, 110, 400, 20000));  // hit
    case 106:
      return MakeWave(spec, MakeTone(spec, 330, 150, 12000));  // enemy type 3
    case 107:
      return MakeWave(spec, MakeTone(spec, 440, 150, 12000));  // enemy type 2
    default:
      return {};
  }
}

bool WriteZelkouTree(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!WriteBmp8(dir + "/zelkou_default.bmp", ZelkouPicture(), MasterPalette(Game::Zelkou))) return false;
  // A four-bar loop of quarter notes.
  const WaveSpec spec{11025, 8, 1};
  const double notes[] = {262, 330, 392, 330, 294, 349, 440, 349, 262, 330, 392, 523, 392, 330, 294, 247};
  std::vector<std::uint8_t> tune;
  for (double hz : notes) {
    auto note = MakeTone(spec, hz, 250, 8000);
    tune.insert(tune.end(), note.begin(), note.end());
  }
  return WriteBytes(dir + "/bgm.wav", MakeWave(spec, tune));
}

bool WriteZelkouResources(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (unsigned id : {101u, 103u, 104u, 105u, 106u, 107u})
    if (!WriteBytes(dir + "/wave_" + std::to_string(id) + ".wav", ZelkouWaveResource(id))) return false;
  return true;
}

}  // namespace hako::standin
