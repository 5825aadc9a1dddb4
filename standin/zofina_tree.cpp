// Stand-in data of zofina: the sheet painted from the game's own cell tables, the ground, and
// the music, hit and chime sounds.
#include "standin/zofina_tree.h"

#include <filesystem>

#include "minigames/zofina/zofina_tables.h"
#include "standin/bytes.h"
#include "standin/glyphs.h"
#include "standin/palette.h"
#include "standin/wave_writer.h"

namespace hako::standin {

namespace {

constexpr Game kGame = Game::Zofina;

}  // namespace

Picture8 ZofinaSheet() {
  using namespace zofina;
  Picture8 p(640, 480);
  const std::uint8_t text = kWhite;
  // Title: logo, picture and credit line.
  FillRect(p, 0, 0, 512, 160, CubeIndex(kGame, 1, 0, 3));
  FrameRect(p, 0, 0, 512, 160, text);
  DrawText(p, 76, 40, "ZOFINA", CubeIndex(kGame, 5, 5, 1), 10);
  FillRect(p, 0, 160, 256, 320, CubeIndex(kGame, 0, 2, 1));
  FrameRect(p, 0, 160, 256, 320, text);
  // Uses the PaintCell form that takes explicit colours, for the picture inside the lower-left
  // title panel.
  PaintCell(p, 16, 200, 224, 240, 1, CubeIndex(kGame, 4, 2, 0), text, text);
  FillRect(p, 320, 320, 128, 32, CubeIndex(kGame, 0, 0, 2));
  DrawText(p, 326, 332, "PRESS Z", text, 2);
  // Play cells on the sheet; digits and labels as readable text.
  for (const CellDef& c : kPlayCells) {
    // Only slot 0 cells are drawn. They come after the title, so wherever a cell overlaps the
    // title the cell shows.
    if (c.slot != 0) continue;
    // The ten digit cells show their own digit; cell CELL_DIGIT + 3, for example, gets '3' at
    // double size.
    if (c.cell >= CELL_DIGIT && c.cell <= CELL_DIGIT + 9) {
      FillRect(p, c.x, c.y, c.width, c.height, CubeIndex(kGame, 0, 0, 1));
      DrawGlyph(p, c.x + 3, c.y + 1, static_cast<char>('0' + c.cell - CELL_DIGIT), text, 2);
    } else if (c.cell == CELL_SCORE_LABEL || c.cell == CELL_HISCORE_LABEL) {
      FillRect(p, c.x, c.y, c.width, c.height, CubeIndex(kGame, 0, 0, 1));
      DrawText(p, c.x + 4, c.y + 4, c.cell == CELL_SCORE_LABEL ? "SCORE" : "HI-SCORE", text);
    } else if (c.cell == CELL_BANNER) {
      FillRect(p, c.x, c.y, c.width, c.height, CubeIndex(kGame, 4, 0, 0));
      DrawText(p, c.x + 26, c.y + 9, "GAME OVER", text, 2);
    } else {
      // Any other cell becomes a numbered shape in its own rectangle.
      PaintCell(p, kGame, c.x, c.y, c.width, c.height, static_cast<unsigned>(c.cell));
    }
  }
  return p;
}

Picture8 ZofinaGround() {
  Picture8 p(640, 240);
  FillRect(p, 0, 0, 640, 240, CubeIndex(kGame, 1, 3, 0));
  // A 12 px band across the top, then 20x8 blocks every 40 px at y = 40.
  FillRect(p, 0, 0, 640, 12, CubeIndex(kGame, 2, 5, 1));
  for (int x = 0; x < 640; x += 40) FillRect(p, x, 40, 20, 8, CubeIndex(kGame, 2, 2, 0));
  DrawDigits(p, 4, 20, 400, kWhite);
  return p;
}

std::vector<std::uint8_t> ZofinaWaveResource(unsigned id) {
  const WaveSpec spec{11025, 8, 1};
  switch (id) {
    // Sixteen 200 ms notes of 2205 frames each at 11025 Hz make 35280 sample bytes, an even count,
    // so PutData adds no pad byte.
    case 104: {  // music: a looping phrase
      const double notes[] = {392, 440, 494, 523, 494, 440, 392, 330, 349, 392, 440, 392, 349, 330, 294, 262};
      std::vector<std::uint8_t> tune;
      for (double hz : notes) {
        auto note = MakeTone(spec, hz, 200, 8000);
        tune.insert(tune.end(), note.begin(), note.end());
      }
      return MakeWave(spec, tune);
    }
    case 106:
      return MakeWave(spec, MakeTone(spec, 98, 500, 20000));  // hit
    // 150 ms then 400 ms gives 1653 + 4410 = 6063 frames, an odd count, so the data chunk gets one
    // pad byte.
    case 108: {                                               // chime
      auto a = MakeTone(spec, 784, 150, 14000);
      auto b = MakeTone(spec, 1047, 400, 14000);
      a.insert(a.end(), b.begin(), b.end());
      return MakeWave(spec, a);
    }
    default:
      // Any id other than 104, 106 and 108 gives an empty vector.
      return {};
  }
}

bool WriteZofinaTree(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // True unless making the folder raised an error; nothing is written into the folder.
  return !ec;
}

bool WriteZofinaResources(const std::string& dir) {
  std::error_code ec;
  // The error code is not checked, so a folder that cannot be made surfaces as a failed write
  // below.
  std::filesystem::create_directories(dir, ec);
  const Palette palette = MasterPalette(kGame);
  // Picture 103 is written before 102, and either failure returns false at once.
  if (!WriteBmp8(dir + "/bitmap_103.bmp", ZofinaSheet(), palette)) return false;
  if (!WriteBmp8(dir + "/bitmap_102.bmp", ZofinaGround(), palette)) return false;
  // Only the three ids that ZofinaWaveResource fills; the first failed write stops the loop.
  for (unsigned id : {104u, 106u, 108u})
    if (!WriteBytes(dir + "/wave_" + std::to_string(id) + ".wav", ZofinaWaveResource(id))) return false;
  return true;
}

}  // namespace hako::standin
