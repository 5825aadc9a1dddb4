// Stand-in data of qormgame: picture sheets with every rectangle the program cuts from them drawn
// as a numbered cell, distinct tones for the effect resources and short looping stream tunes.
#include "standin/qormgame_tree.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <span>

#include "qormgame/pattern_tables.h"
#include "qormgame/ranking_tables.h"
#include "qormgame/title_tables.h"
#include "standin/bytes.h"
#include "standin/glyphs.h"
#include "standin/mds_writer.h"
#include "standin/palette.h"
#include "standin/version_resource.h"
#include "standin/wave_writer.h"

namespace hako::standin {

namespace {

constexpr Game kGame = Game::Qormgame;
constexpr std::uint8_t kText = kWhite;

// Paints every pattern of the runs that lies on the sheet as a numbered cell, in pattern order, so
// that where two patterns cut the same rectangle the higher number shows. Views are left out.
void PaintPatterns(Picture8& p, int sheet, std::initializer_list<std::span<const PatternRun>> tables) {
  std::vector<QormgameCell> cells;
  for (std::span<const PatternRun> runs : tables)
    for (const QormgameCell& c : QormgameCells(runs))
      if (c.sheet == sheet && !IsQormgameView(c.pattern)) cells.push_back(c);
  std::stable_sort(cells.begin(), cells.end(),
                   [](const QormgameCell& a, const QormgameCell& b) { return a.pattern < b.pattern; });
  for (const QormgameCell& c : cells)
    PaintCell(p, kGame, c.x, c.y, c.width, c.height, static_cast<unsigned>(c.pattern));
}

// The opening logo of one variant: 64 one-row strips that together read as a picture.
void PaintLogo(Picture8& p, int top, int variant) {
  for (int row = 0; row < kLogoStrips; ++row)
    FillRect(p, 0, top + row, kLogoWidth, 1,
             CubeIndex(kGame, variant ? 5 : 1, row * 5 / 63, variant ? 1 : 5));
  DrawText(p, 6, top + 12, "VANTOR", kText, 5);
  DrawText(p, 60, top + 50, variant ? "LOGO 1" : "LOGO 0", kBlack, 1);
}

Picture8 TitleSprites() {
  Picture8 p(640, 360);
  PaintLogo(p, 0, 0);
  PaintLogo(p, 64, 1);
  for (const PatternDef& d : kTitlePatterns)
    if (d.sheet == 1)
      PaintCell(p, kGame, d.sourceX, d.sourceY, d.width, d.height, static_cast<unsigned>(d.pattern));
  DrawText(p, 30, 128 + 70, "VANTOR STAR", kText, 3);
  return p;
}

Picture8 TitleDefault() {
  Picture8 p(512, 512);
  // The title picture: the two player characters, character 0 on the left.
  FillRect(p, 0, 0, 512, 432, CubeIndex(kGame, 0, 1, 2));
  FrameRect(p, 0, 0, 512, 432, kText);
  DrawDigits(p, 4, 4, 140, kText);
  PaintCell(p, kGame, 96, 140, 128, 96, 0);
  PaintCell(p, kGame, 288, 140, 128, 96, 1);
  DrawText(p, 120, 250, "SHIP 0", kText, 2);
  DrawText(p, 312, 250, "SHIP 1", kText, 2);
  // The drifting cloud.
  PaintCell(p, 0, 432, 240, 80, 141, CubeIndex(kGame, 4, 4, 5), kText, kGreyFirst);
  return p;
}

// The play scene's default sheet: its own patterns, the letter glyphs, the fade tiles.
Picture8 PlayDefault() {
  Picture8 p(640, 480);
  PaintPatterns(p, 0, {kPlayPatterns, kObjectPatterns, kStatusPatterns});
  // The ranking's letter glyphs, one per letter code.
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ,.- 0123456789";
  for (int c = 0; c < kLetterCodes; ++c) {
    const int x = c < kLetterTen ? kGlyphSize * (c % 10) : kGlyphSpecialX;
    const int y =
        c < kLetterTen ? kGlyphTop + kGlyphSize * (c / 10) : kGlyphSpecialY + kGlyphSize * (c - kLetterTen);
    FillRect(p, x + 1, y + 1, kGlyphSize - 2, kGlyphSize - 2, CubeIndex(kGame, 0, 0, 1));
    if (c < kLetterTen) {
      DrawGlyph(p, x + 6, y + 2, kLetters[c], kText, 4);
    } else {
      DrawText(p, x + 4, y + 9, c == kLetterTen ? "10" : c == kLetterBack ? "BK" : "ED", kText, 2);
    }
  }
  // Fade tile k covers (k + 1) of every 8 pixels with a dark colour; the rest stay transparent.
  for (int k = 0; k < 8; ++k)
    for (int y = 0; y < kFadeTileSize; ++y)
      for (int x = 0; x < kFadeTileSize; ++x)
        if ((x + 3 * y) % 8 <= k)
          p.At(kFadeTileX + kFadeTileSize * k + x, kFadeTileY + y) = CubeIndex(kGame, 0, 0, 0);
  return p;
}

Picture8 StageSprites(int stage) {
  Picture8 p(640, 480);
  if (stage == 3) {
    // The two 320-wide ground strips drawn from the sprite sheet.
    for (int x = 0; x < 320; x += 40) {
      FillRect(p, x, 384 + 48 - 16 - (x / 40) % 3 * 8, 24, 16 + (x / 40) % 3 * 8, CubeIndex(kGame, 1, 3, 1));
      FillRect(p, x + 12, 432 + 32 - 12, 20, 12, CubeIndex(kGame, 2, 4, 1));
    }
  }
  PaintPatterns(p, 1, {kObjectPatterns, kStageSpritePatterns[stage - 1]});
  DrawText(p, 500, 460, "STAGE " + std::to_string(stage), kText, 2);
  return p;
}

// A background sheet: layered bands with a tick every 32 columns so that scrolling shows; the
// rows of keyed layers keep colour 0 above their ridge line.
Picture8 StageBackground(int stage) {
  Picture8 p(640, 480);
  for (int y = 0; y < 480; ++y) {
    const int band = y / 32;
    for (int x = 0; x < 640; ++x) {
      const int ridge = 8 + (x * (stage + 2) / 40 + band * 7) % 24;
      if (y % 32 < ridge - 8 && (band % 2) == 1) continue;  // transparent above the ridge
      p.At(x, y) = CubeIndex(kGame, (band + stage) % 3, 1 + (band % 4), (stage * 2 + band) % 5);
    }
    for (int x = 0; x < 640; x += 32) p.At(x, y) = CubeIndex(kGame, 5, 5, 4);
  }
  for (int x = 0; x < 640; x += 128) DrawDigits(p, x + 4, 4, static_cast<unsigned>(x), kText);
  DrawText(p, 260, 40, "BG " + std::to_string(stage), kText, 3);
  return p;
}

// An ending picture (512x336): 28 strips of 12 rows in two tones and the picture's number.
Picture8 EndingPicture(int index) {
  Picture8 p(512, 336);
  for (int strip = 0; strip < 28; ++strip)
    FillRect(p, 0, 12 * strip, 512, 12,
             CubeIndex(kGame, (index + strip / 7) % 6, 1 + index % 4, strip % 2 ? 3 : 4));
  FrameRect(p, 0, 0, 512, 336, kText);
  DrawText(p, 140, 120, "END " + std::to_string(index), kText, 6);
  return p;
}

constexpr int kStageSprite[5] = {228, 171, 178, 231, 232};
constexpr int kStageBackground[5] = {189, 170, 176, 236, 237};
constexpr int kEnding[12] = {251, 257, 252, 250, 249, 253, 258, 256, 255, 260, 259, 254};

}  // namespace

std::vector<QormgameCell> QormgameCells(std::span<const PatternRun> runs) {
  std::vector<QormgameCell> cells;
  for (const PatternRun& run : runs)
    for (int i = 0; i < run.count; ++i)
      cells.push_back({run.first + i, run.sourceX + run.stepX * i, run.sourceY + run.stepY * i, run.width,
                       run.height, run.sheet});
  return cells;
}

bool IsQormgameView(int pattern) { return pattern == 988 || (pattern >= 500 && pattern <= 627); }

const std::vector<int>& QormgameBitmapIds() {
  static const std::vector<int> ids = {134, 136, 142, 140, 228, 189, 171, 170, 178, 176, 231, 236, 232,
                                       237, 251, 257, 252, 250, 249, 253, 258, 256, 255, 260, 259, 254};
  return ids;
}

const std::vector<int>& QormgameWaveIds() {
  static const std::vector<int> ids = {145, 146, 147, 148, 149, 150, 151, 152, 153, 155, 158, 167,
                                       169, 173, 179, 180, 181, 185, 186, 188, 238, 239, 240, 241,
                                       242, 243, 244, 245, 261, 262, 263, 264, 265, 266, 267, 268};
  return ids;
}

Picture8 QormgameBitmap(int id) {
  if (id == 134) return TitleSprites();
  if (id == 136) return Picture8(1, 1);
  if (id == 142) return TitleDefault();
  if (id == 140) return PlayDefault();
  for (int s = 0; s < 5; ++s) {
    if (id == kStageSprite[s]) return StageSprites(s + 1);
    if (id == kStageBackground[s]) return StageBackground(s + 1);
  }
  for (int i = 0; i < 12; ++i)
    if (id == kEnding[i]) return EndingPicture(i);
  return {};
}

std::vector<std::uint8_t> QormgameWave(int id) {
  const WaveSpec spec{22050, 8, 1};
  // Each resource its own pitch and length: a rising series over the ids in order.
  const auto& ids = QormgameWaveIds();
  int n = 0;
  while (n < static_cast<int>(ids.size()) && ids[n] != id) ++n;
  const double hertz = 220.0 * std::pow(2.0, n / 12.0);
  return MakeWave(spec, MakeTone(spec, hertz, 60 + (n % 5) * 40, 14000));
}

bool WriteQormgameResources(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const Palette palette = MasterPalette(kGame);
  for (int id : QormgameBitmapIds())
    if (!WriteBmp8(dir + "/bitmap_" + std::to_string(id) + ".bmp", QormgameBitmap(id), palette)) return false;
  for (int id : QormgameWaveIds())
    if (!WriteBytes(dir + "/wave_" + std::to_string(id) + ".wav", QormgameWave(id))) return false;
  return true;
}

Bytes QormgameFirstRunSettings() {
  return CrLfText(
      "[VANTORSTAR]\nDIPSWITCH=OFF\n\n[DIFFICULTY]\nLEVEL=1\n\n"
      "[PLAYERDATA]\nREST=2\n\n[DISPLAY]\nBGMODE=0\n");
}

std::vector<NamedFile> QormgameProgramFiles() {
  static constexpr const char* kTunes[] = {"vq-op1", "stage1", "stage2",   "stage3", "stage4",
                                           "stage5", "boss",   "lastboss", "name",   "ending"};
  std::vector<NamedFile> files;
  int number = 0;
  for (const char* tune : kTunes) {
    files.emplace_back(std::string(tune) + ".mds", MakeStandinMds(number, 4 + number % 3));
    ++number;
  }
  std::vector<NamedFile> pictures = OptionPictures();
  files.insert(files.end(), pictures.begin(), pictures.end());
  std::sort(files.begin(), files.end());
  return files;
}

bool WriteQormgameTree(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const auto& [name, bytes] : QormgameProgramFiles())
    if (!WriteBytes(dir + "/" + name, bytes)) return false;
  // The settings the user keeps there since are never written over.
  const std::string settings = dir + "/vantor.ini";
  return std::filesystem::exists(settings, ec) || WriteBytes(settings, QormgameFirstRunSettings());
}

Bytes QormgameProgram(std::uint32_t versionMS, std::uint32_t versionLS, const char* description) {
  VersionResourceSpec spec;
  spec.FileVersionMS = versionMS;
  spec.FileVersionLS = versionLS;
  spec.Strings = {{"FileDescription", description}, {"CompanyName", "Vantor Soft"}};
  return BuildPeWithVersion(spec);
}

}  // namespace hako::standin
