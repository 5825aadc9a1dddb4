// Layout of vntr2's front-end and shared pictures: loading screen, title, ranking frames, the
// shared game picture and banner font, and the ending pictures. The cells are the ones the title,
// game scene and ending define; this file adds how each is drawn and the regions cut through the
// scratch cell.
#include <vector>

#include "standin/vntr2_picture_tables.h"
#include "vntr2/ending_tables.h"
#include "vntr2/game_scene_tables.h"
#include "vntr2/title_tables.h"

namespace hako::standin::vntr2 {

namespace {

// Picture slots of the cells the game scene and the ending define.
constexpr int kSceneSlot = 0;    // default.bmp
constexpr int kEndFontSlot = 3;  // endfont.bmp
constexpr int kNoContSlot = 5;   // nocont.bmp

std::vector<GameCell> TitleCells() {
  std::vector<GameCell> cells;
  auto add = [&cells](const TitleCellRun& r) {
    for (int n = 0; n < r.count; ++n)
      cells.push_back(
          {r.first + n, r.slot, r.x + r.dx * n, r.y + r.dy * n, r.width + r.dwidth * n, r.height});
  };
  add(kLogoRowCells);
  for (const TitleCellRun& r : kTitleCells) add(r);
  return cells;
}

std::vector<GameCell> SceneCells() {
  std::vector<GameCell> cells;
  for (auto table :
       {std::span<const SceneCellRun>(kSceneCellsEarly), std::span<const SceneCellRun>(kSceneCellsLate)})
    for (const SceneCellRun& r : table)
      for (int n = 0; n < r.Count; ++n)
        cells.push_back({r.First + n, kSceneSlot, r.X + r.DX * n, r.Y + r.DY * n, r.Width, r.Height});
  return cells;
}

std::vector<GameCell> EndingCells() {
  std::vector<GameCell> cells;
  for (const EndingCell& c : kEndingCells) cells.push_back({c.Cell, c.Slot, c.X, c.Y, c.Width, c.Height});
  return cells;
}

// The title's picture of labels: logo rows, menu and option labels, values, stars, icons.
constexpr CellNote kTitleDefNotes[] = {
    Label(99, "VOLUME"), Label(128, "OPTIONS"),  Label(129, "RANKING"), Label(130, "DIFFICULTY"),
    Label(131, "LIVES"), Label(132, "JOYSTICK"), Label(133, "MUSIC"),   Label(134, "EFFECT"),
    Label(140, "EXIT"),  Label(141, "EASY"),     Label(142, "NORMAL"),  Label(143, "HARD"),
    Label(144, "EXTRA"), Label(150, "SAGE"),     Label(151, "PAPRIKA"), Label(152, "ALTHE"),
    Label(153, "STRAP"), Label(154, "TOTAL"),    Label(157, "2P"),      Label(158, "1P"),
};
// The menu label strip that cell 100 scrolls through (item n at 48 n, the first again at 192).
constexpr Region kTitleDefRegions[] = {
    {480, 0, 160, 48, "START"}, {480, 144, 160, 48, "EXIT"}, {480, 192, 160, 48, "START"}};

// The title picture, the bottom strip, the ranking footer and the difficulty badges.
constexpr CellNote kTitle2ndNotes[] = {Label(162, "PRESS LEFT OR RIGHT"), Strips(640, 643)};
constexpr Region kTitle2ndRegions[] = {
    {kTitlePicture.x, kTitlePicture.y, kTitlePicture.width, kTitlePicture.height, "VANTOR STAR 2"},
    {0, 400, 496, 16, ""},
    {kBottomStrip.x, kBottomStrip.y, kBottomStrip.width, kBottomStrip.height, "PUSH BUTTON"}};

// Name-entry panels and frames, place labels and cursors.
constexpr CellNote kRankFramNotes[] = {
    Label(201, "SCORE  NAME"), Label(210, "1ST"),   Label(211, "2ND"),   Label(212, "3RD"),
    Label(213, "4TH"),         Label(214, "5TH"),   Label(215, "6TH"),   Label(216, "7TH"),
    Label(217, "8TH"),         Label(218, "9TH"),   Label(219, "10TH"),  Label(220, "ALL 1"),
    Label(221, "ALL 2"),       Label(222, "ALL 3"), Label(223, "ALL 4"), Label(224, "ALL 5"),
    Label(225, "ALL 6"),       Label(226, "ALL 7"), Label(227, "ALL 8"), Label(228, "ALL 9"),
};

// The shared picture: font, digits, ranking marks, bullets, effects, HUD parts.
constexpr CellNote kDefaultNotes[] = {
    // The ranking marks of type 1 and of type 0: a ranking row puts the character icon over the
    // mark's right third, so the label keeps to the left 64 pixels.
    Label(180, "TYPE B", 64), Label(181, "TYPE A", 64), Glyphs(848, 895, 800),  // "0" to "_"
    Glyphs(960, 969, 912),                                                      // game digits
};
// The title's digits 960.. are the font's "0" to "9"; the game scene's 970.. lie on its 960...
constexpr Pick kTitleDigits[] = {{960, 969}};
constexpr Pick kSceneFontAndDigits[] = {{848, 895}, {970, 979}};
// HUD parts and labels the game scene cuts through its scratch cell.
constexpr Region kDefaultRegions[] = {
    {256, 0, 32, 24, "S"},           {256, 24, 32, 24, "P"},         {256, 48, 32, 24, "A"},
    {256, 72, 32, 24, "T"},          {0, 80, 32, 16, "1P"},          {32, 80, 32, 16, "2P"},
    {448, 456, 192, 24, "GAUGE"},    {512, 432, 128, 8, ""},         {512, 440, 128, 8, ""},
    {592, 416, 48, 16, "B"},         {448, 416, 48, 16, "SPD"},      {496, 416, 48, 16, "1"},
    {544, 416, 48, 16, "2"},         {0, 32, 177, 16, "BOSS"},       {48, 48, 128, 6, ""},
    {128, 64, 128, 16, "GAME OVER"}, {0, 96, 160, 16, "PUSH START"}, {160, 96, 176, 16, "CHARACTER"},
    {288, 0, 112, 16, "SAGE"},       {288, 16, 112, 16, "PAPRIKA"},  {288, 32, 112, 16, "ALTHE"},
    {288, 48, 112, 16, "STRAP"},     {160, 112, 192, 16, "TYPE"},    {448, 320, 192, 16, "FREE PLAY"},
    {128, 80, 96, 16, "CREDIT"},
};

// Banners of the game scene: warning, stage lines, pause, game over, continue, demo, bonuses.
constexpr Region kGameFontRegions[] = {
    {0, 0, 368, 64, "WARNING"},
    {0, 64, 352, 32, "WARNING  WARNING"},
    {368, 0, 272, 24, "BOSS APPROACHING"},
    {368, 24, 272, 24, "GET READY"},
    {0, 96, 304, 24, "STAGE 1"},
    {0, 128, 304, 24, "STAGE 2"},
    {0, 160, 304, 24, "STAGE 3"},
    {0, 192, 304, 24, "STAGE 4"},
    {0, 224, 304, 24, "STAGE 5"},
    {0, 256, 304, 24, "STAGE 6"},
    {368, 48, 192, 80, "PAUSE"},
    {0, 288, 288, 64, "GAME OVER"},
    {0, 352, 400, 64, "CONTINUE"},
    {352, 320, 288, 32, "PUSH START"},
    {352, 288, 288, 32, "DEMONSTRATION"},
    {480, 128, 160, 112, "DEMO"},
    {448, 400, 192, 16, "BONUS 1"},
    {448, 384, 192, 16, "BONUS 2"},
    {448, 368, 192, 16, "BONUS 3"},
    {0, 416, 64, 64, "9"},
    {64, 416, 64, 64, "8"},
    {128, 416, 64, 64, "7"},
    {192, 416, 64, 64, "6"},
    {256, 416, 64, 64, "5"},
    {320, 416, 64, 64, "4"},
    {384, 416, 64, 64, "3"},
    {448, 416, 64, 64, "2"},
    {512, 416, 64, 64, "1"},
    {576, 416, 64, 64, "0"},
};

// The loading picture and its bar.
constexpr Region kCatchRegions[] = {{0, 0, 320, 400, "VANTOR STAR 2"}, {160, 400, 320, 16, "LOADING"}};

// Labels and digits of the extra ending (970.. lie on 960..).
constexpr CellNote kNoContNotes[] = {
    Label(400, "CONGRATULATIONS"),
    Label(401, "NO CONTINUE CLEAR"),
    Label(402, "CLEAR"),
    Label(403, "MISS"),
    Label(404, "ITEMS"),
    Label(405, "LARGE"),
    Label(406, "SMALL"),
    Label(408, "SCORE"),
    Label(409, "SCORE"),
    Label(410, "1P"),
    Label(411, "2P"),
    Label(420, "EASY"),
    Label(421, "NORMAL"),
    Label(422, "HARD"),
    Label(423, "EXTRA"),
    Glyphs(960, 969, 912),
    Glyphs(970, 979, 922),
};
// The unlock line of each difficulty.
constexpr Region kNoContRegions[] = {{0, 144, 640, 24, "EASY CLEARED"},
                                     {0, 168, 640, 24, "NORMAL CLEARED"},
                                     {0, 192, 640, 24, "EXTRA MODE UNLOCKED"},
                                     {0, 216, 640, 24, "EXTRA MODE UNLOCKED"}};

// The tall staff-roll picture: lines 0..479 from the left column, 480..959 from the right.
constexpr Region kEnding1Regions[] = {{0, 20, 320, 460, "ENDING 1A"}, {320, 0, 320, 480, "ENDING 1B"}};
constexpr Region kEnding2Regions[] = {{0, 0, 320, 480, "ENDING 2A"}, {320, 0, 320, 480, "ENDING 2B"}};
constexpr Region kEnding3Regions[] = {{0, 0, 320, 480, "ENDING 3A"}, {320, 0, 320, 480, "ENDING 3B"}};
constexpr Region kEndingX1Regions[] = {{0, 0, 640, 480, "THE END"}};

}  // namespace

std::span<const PictureSpec> FrontPictures() {
  static const std::vector<GameCell> title = TitleCells(), scene = SceneCells(), ending = EndingCells();
  static const std::vector<CellRun> titleDef = Cut(title, TITLE_SLOT_PARTS, kTitleDefNotes);
  static const std::vector<CellRun> title2nd = Cut(title, TITLE_SLOT_PICTURE, kTitle2ndNotes);
  static const std::vector<CellRun> rankFram = Cut(title, TITLE_SLOT_FRAMES, kRankFramNotes);
  static const std::vector<CellRun> shared = [] {
    std::vector<CellRun> cells = Cut(title, TITLE_SLOT_FONT, kDefaultNotes, kTitleDigits);
    const std::vector<CellRun> more = Cut(scene, kSceneSlot, kDefaultNotes, kSceneFontAndDigits);
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
  }();
  static const std::vector<CellRun> endFont = Cut(ending, kEndFontSlot, {});
  static const std::vector<CellRun> noCont = Cut(ending, kNoContSlot, kNoContNotes);
  static const PictureSpec pictures[] = {
      {"vn2catch.bmp", 10, 245, Backdrop::None, {}, false, kCatchRegions, {}, {}},
      {"titledef.bmp", 128, 245, Backdrop::None, titleDef, false, kTitleDefRegions, {}, kTitleDefNotes},
      {"title2nd.bmp", 128, 245, Backdrop::None, title2nd, false, kTitle2ndRegions, {}, kTitle2ndNotes},
      {"rankfram.bmp", 128, 245, Backdrop::None, rankFram, false, {}, {}, kRankFramNotes},
      {"default.bmp", 10, 127, Backdrop::None, shared, true, kDefaultRegions, {}, kDefaultNotes},
      {"gamefont.bmp", 10, 127, Backdrop::None, {}, false, kGameFontRegions, {}, {}},
      {"endfont.bmp", 128, 223, Backdrop::None, endFont, false, {}, {}, {}},
      {"nocont.bmp", 10, 245, Backdrop::None, noCont, false, kNoContRegions, {}, kNoContNotes},
      {"ending1.bmp", 10, 245, Backdrop::Scenery, {}, false, kEnding1Regions, {}, {}},
      {"ending2.bmp", 10, 245, Backdrop::Scenery, {}, false, kEnding2Regions, {}, {}},
      {"ending3.bmp", 10, 245, Backdrop::Scenery, {}, false, kEnding3Regions, {}, {}},
      {"endingx1.bmp", 10, 245, Backdrop::Scenery, {}, false, kEndingX1Regions, {}, {}},
  };
  return pictures;
}

}  // namespace hako::standin::vntr2
