// Stand-in data of zlmx: the background, the sheet painted from the game's own cell table, and
// the seven sounds.
#include "standin/zlmx_tree.h"

#include <filesystem>

#include "minigames/zlmx/zlmx_tables.h"
#include "standin/bytes.h"
#include "standin/glyphs.h"
#include "standin/palette.h"
#include "standin/wave_writer.h"

namespace hako::standin {

namespace {

constexpr Game kGame = Game::Zlmx;

// Fills the cell, frames it in white and writes the text 6 px in. The text is centred vertically
// on glyphs taken as 7 * scale rows high, so a 30-row cell at scale 2 puts the text at y + 8.
void Label(Picture8& p, const zlmx::CellDef& c, const char* text, std::uint8_t back, int scale) {
  FillRect(p, c.x, c.y, c.width, c.height, back);
  FrameRect(p, c.x, c.y, c.width, c.height, kWhite);
  DrawText(p, c.x + 6, c.y + (c.height - 7 * scale) / 2, text, kWhite, scale);
}

}  // namespace

Picture8 ZlmxBackground() {
  Picture8 p(640, 480);
  // A base colour over the whole picture, then a 16 px checkerboard in which each odd 32 px band
  // of rows shifts its squares right by 16 px.
  FillRect(p, 0, 0, 640, 480, CubeIndex(kGame, 1, 1, 2));
  for (int y = 0; y < 480; y += 32)
    for (int x = (y / 32) % 2 * 16; x < 640; x += 32) FillRect(p, x, y, 16, 16, CubeIndex(kGame, 1, 1, 3));
  // A 340x420 frame around the play field; the 320x400 field inside it is blacked out at the
  // table's field origin.
  FrameRect(p, 150, 30, 340, 420, kWhite);
  FillRect(p, zlmx::kFieldLeft, zlmx::kFieldTop, 320, 400, kBlack);
  DrawText(p, 20, 60, "ZLMX", kWhite, 4);
  // Prints 108, the number under which WriteZlmxResources writes this picture.
  DrawDigits(p, 20, 440, 108, kWhite);
  return p;
}

Picture8 ZlmxSheet() {
  using namespace zlmx;
  Picture8 p(640, 320);
  for (const CellDef& c : kCellTable) {
    // Only cells of slot 1 are drawn, and cells of every other slot are skipped.
    if (c.slot != 1) continue;
    switch (c.cell) {
      case CELL_SCORE_LABEL:
        Label(p, c, "SCORE", CubeIndex(kGame, 0, 0, 2), 2);
        break;
      case CELL_HISCORE_LABEL:
        Label(p, c, "HI-SCORE", CubeIndex(kGame, 0, 0, 2), 2);
        break;
      case CELL_TITLE:
        Label(p, c, "ZLMX  PRESS Z", CubeIndex(kGame, 1, 0, 3), 3);
        break;
      case CELL_READY:
        Label(p, c, "READY", CubeIndex(kGame, 0, 3, 0), 3);
        break;
      case CELL_STAGE_CLEAR:
        Label(p, c, "CLEAR", CubeIndex(kGame, 0, 2, 3), 3);
        break;
      case CELL_GAME_OVER:
        Label(p, c, "GAME OVER", CubeIndex(kGame, 4, 0, 0), 2);
        break;
      case CELL_ALL_CLEAR:
        Label(p, c, "ALL CLEAR!", CubeIndex(kGame, 4, 3, 0), 3);
        break;
      case CELL_STAR:
        // A star takes one pixel at the cell's origin, whatever its size.
        FillRect(p, c.x, c.y, 1, 1, kWhite);
        break;
      case CELL_CITY:
        FillRect(p, c.x, c.y, c.width, c.height, kBlack);
        for (int x = 0; x < c.width; x += 20) {
          // Building heights step with x: 30, 50, 70, 30 for x = 0, 20, 40, 60. Each building is
          // 16 px wide with a 4 px gap and stands on the cell's bottom edge.
          const int h = 30 + (x * 7) % 60;
          FillRect(p, c.x + x, c.y + c.height - h, 16, h, CubeIndex(kGame, 2, 2, 2));
        }
        DrawDigits(p, c.x + 4, c.y + 4, 800, kWhite);
        break;
      default:
        // Every other cell becomes a numbered shape; cells under 8 px wide are left blank.
        if (c.width >= 8) PaintCell(p, kGame, c.x, c.y, c.width, c.height, static_cast<unsigned>(c.cell));
        break;
    }
  }
  // The star pixel sits inside cell 7's corner; keep it white after the bullets are painted.
  FillRect(p, 8, 80, 1, 1, kWhite);
  // The digits are drawn after the table, so they overwrite any cell that shares their rectangle.
  // Each digit is cleared to black and gets the glyph '0' + d at double size.
  for (int d = 0; d < 10; ++d) {
    const CellDef c = DigitCell(d);
    FillRect(p, c.x, c.y, c.width, c.height, kBlack);
    DrawGlyph(p, c.x + 3, c.y + 6, static_cast<char>('0' + d), kWhite, 2);
  }
  return p;
}

// Every id here is a single tone at 11025 Hz, 8-bit mono; any other id gives an empty vector.
std::vector<std::uint8_t> ZlmxWaveResource(unsigned id) {
  const WaveSpec spec{11025, 8, 1};
  switch (id) {
    case 101:
      return MakeWave(spec, MakeTone(spec, 523, 300, 14000));  // start
    case 102:
      return MakeWave(spec, MakeTone(spec, 1047, 400, 14000));  // extra life
    case 103:
      return MakeWave(spec, MakeTone(spec, 131, 900, 16000));  // game over
    case 104:
      return MakeWave(spec, MakeTone(spec, 1568, 200, 12000));  // rare kill
    case 105:
      return MakeWave(spec, MakeTone(spec, 98, 500, 20000));  // player hit
    case 106:
      return MakeWave(spec, MakeTone(spec, 1760, 40, 6000));  // shot
    case 107:
      return MakeWave(spec, MakeTone(spec, 220, 120, 14000));  // kill
    default:
      return {};
  }
}

// Reports only whether making the folder raised an error. A folder that already exists is not an
// error, and nothing is written into it.
bool WriteZlmxTree(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return !ec;
}

bool WriteZlmxResources(const std::string& dir) {
  std::error_code ec;
  // The error code is not checked here, so a missing folder shows up as a failed write below.
  std::filesystem::create_directories(dir, ec);
  const Palette palette = MasterPalette(kGame);
  if (!WriteBmp8(dir + "/bitmap_108.bmp", ZlmxBackground(), palette)) return false;
  if (!WriteBmp8(dir + "/bitmap_109.bmp", ZlmxSheet(), palette)) return false;
  // Ids 101 to 107 inclusive. The first failed write returns false, and files written before it
  // stay in place.
  for (unsigned id = 101; id <= 107; ++id)
    if (!WriteBytes(dir + "/wave_" + std::to_string(id) + ".wav", ZlmxWaveResource(id))) return false;
  return true;
}

}  // namespace hako::standin
