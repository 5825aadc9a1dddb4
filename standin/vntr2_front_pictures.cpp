// Layout of vntr2's front-end and shared pictures: loading screen, title, ranking frames, the
// shared game picture and banner font, and the ending pictures.
#include "standin/vntr2_picture_tables.h"

namespace hako::standin::vntr2 {

namespace {

// The title's picture of labels: logo rows, menu and option labels, values, stars, icons.
constexpr CellRun kTitleDef[] = {
    Run(0, 63, 0, 0, 0, 1, 192, 1, Kind::Strip),  // logo rows
    {90, 9, 1, 352, 0, 320, 0, 0, 16, 32, 0},     // volume bars, level n is 16 n wide
    One(99, 240, 96, 160, 48, "VOLUME"),
    One(128, 480, 48, 160, 48, "OPTIONS"),
    One(129, 480, 96, 160, 48, "RANKING"),
    One(130, 192, 0, 240, 48, "DIFFICULTY"),
    One(131, 0, 96, 400, 48, "LIVES"),
    One(132, 0, 144, 240, 48, "JOYSTICK"),
    One(133, 0, 192, 240, 48, "MUSIC"),
    One(134, 0, 240, 240, 48, "EFFECT"),
    One(140, 192, 48, 240, 48, "EXIT"),
    One(141, 480, 240, 160, 48, "EASY"),
    One(142, 480, 288, 160, 48, "NORMAL"),
    One(143, 480, 336, 160, 48, "HARD"),
    One(144, 480, 384, 160, 48, "EXTRA"),
    One(150, 0, 320, 288, 32, "SAGE"),
    One(151, 0, 352, 288, 32, "PAPRIKA"),
    One(152, 0, 384, 288, 32, "ALTHE"),
    One(153, 0, 416, 288, 32, "STRAP"),
    One(154, 0, 448, 288, 32, "TOTAL"),
    One(157, 240, 144, 160, 48, "2P"),
    One(158, 240, 192, 160, 48, "1P"),
    One(159, 64, 64, 32, 32),
    One(160, 320, 448, 160, 32),
    One(161, 320, 320, 160, 32),
    One(170, 320, 352, 160, 48),
    One(171, 320, 400, 160, 48),
    Run(172, 179, 464, 0, 0, 16, 16, 16),  // stars of size n
    Run(190, 193, 0, 64, 288, 0, 64, 32),  // character icons
    One(560, 0, 64, 64, 32),
};
// The menu label strip that cell 100 scrolls through (item n at 48 n, the first again at 192).
constexpr Region kTitleDefRegions[] = {
    {480, 0, 160, 48, "START"}, {480, 144, 160, 48, "EXIT"}, {480, 192, 160, 48, "START"}};

// The title picture, the bottom strip, the ranking footer and the difficulty badges.
constexpr CellRun kTitle2nd[] = {
    One(162, 0, 416, 432, 32, "PRESS LEFT OR RIGHT"),
    Run(640, 643, 320, 0, 448, 8, 64, 8, Kind::Strip),
};
constexpr Region kTitle2ndRegions[] = {
    {0, 0, 496, 400, "VANTOR STAR 2"}, {0, 400, 496, 16, ""}, {0, 448, 320, 32, "PUSH BUTTON"}};

// Name-entry panels and frames, place labels and cursors.
constexpr CellRun kRankFram[] = {
    One(200, 0, 0, 96, 96),
    One(201, 96, 0, 416, 96, "SCORE  NAME"),
    One(202, 0, 96, 384, 32),
    One(203, 0, 128, 384, 32),
    One(204, 0, 160, 384, 16),
    One(210, 512, 0, 64, 48, "1ST"),
    One(211, 512, 48, 64, 48, "2ND"),
    One(212, 512, 96, 64, 48, "3RD"),
    One(213, 512, 144, 64, 48, "4TH"),
    One(214, 512, 192, 64, 48, "5TH"),
    One(215, 576, 0, 64, 48, "6TH"),
    One(216, 576, 48, 64, 48, "7TH"),
    One(217, 576, 96, 64, 48, "8TH"),
    One(218, 576, 144, 64, 48, "9TH"),
    One(219, 576, 192, 64, 48, "10TH"),
    One(220, 416, 96, 64, 10, "ALL 1"),
    One(221, 416, 107, 64, 10, "ALL 2"),
    One(222, 416, 118, 64, 10, "ALL 3"),
    One(223, 416, 129, 64, 10, "ALL 4"),
    One(224, 416, 140, 64, 10, "ALL 5"),
    One(225, 416, 151, 64, 10, "ALL 6"),
    One(226, 416, 162, 64, 10, "ALL 7"),
    One(227, 416, 173, 64, 10, "ALL 8"),
    One(228, 416, 184, 64, 10, "ALL 9"),
    Run(230, 233, 320, 32, 208, 0, 24, 32),  // letter cursor frames
    One(234, 448, 208, 24, 32),
    One(235, 480, 208, 24, 24),
    One(236, 480, 208, 24, 32),
    One(237, 480, 208, 24, 24),
    One(239, 0, 176, 208, 64),
};

// The shared picture: font, digits, ranking marks, bullets, effects, HUD parts.
constexpr CellRun kDefault[] = {
    // The ranking marks of type 1 and of type 0: a ranking row puts the character icon over the
    // mark's right third, so the label keeps to the left 64 pixels.
    One(180, 288, 64, 96, 16, "TYPE B", 64),
    One(181, 288, 80, 96, 16, "TYPE A", 64),
    Glyphs(848, 863, 0, 24, 128, 24, 32, 800),  // "0" to "?"
    Glyphs(864, 879, 0, 24, 160, 24, 32, 800),  // "@" to "O"
    Glyphs(880, 895, 0, 24, 192, 24, 32, 800),  // "P" to "_"
    Glyphs(960, 969, 0, 16, 112, 16, 16, 912),  // game digits (the title's 960.. are the font's)
    One(1001, 0, 0, 4, 1),
    One(896, 544, 208, 80, 16),
    One(897, 544, 192, 80, 16),
    One(898, 464, 192, 80, 64),
    One(899, 384, 192, 80, 64),
    Run(128, 129, 0, 16, 0, 0, 16, 16),
    Run(132, 133, 32, 16, 0, 0, 16, 16),
    One(130, 72, 56, 24, 24),
    One(131, 96, 56, 24, 24),
    One(134, 24, 56, 24, 24),
    One(136, 48, 56, 24, 24),
    One(155, 0, 56, 24, 24),
    One(135, 192, 32, 32, 32),
    One(137, 224, 32, 32, 32),
    Run(138, 145, 0, 32, 224, 0, 32, 32),
    Run(146, 149, 0, 16, 16, 0, 16, 16),
    One(150, 0, 256, 16, 16),
    One(151, 0, 272, 24, 8),
    One(152, 32, 272, 32, 8),
    Run(156, 163, 448, 24, 256, 0, 24, 24),
    One(164, 232, 256, 24, 24),
    One(200, 384, 256, 32, 32),
    One(201, 384, 288, 32, 32),
    One(202, 416, 256, 32, 32),
    One(203, 416, 288, 32, 32),
    Run(204, 207, 624, 0, 192, 16, 16, 16),
    Run(208, 211, 368, 16, 320, 0, 16, 16),
    One(212, 544, 224, 24, 24),
    One(213, 568, 224, 24, 24),
    Run(214, 217, 608, 0, 100, 20, 20, 20),
    One(218, 64, 16, 16, 16),
    Run(219, 221, 128, 20, 0, 0, 20, 20),
    One(222, 368, 96, 20, 20),
    One(224, 592, 224, 32, 32),
    Run(225, 230, 448, 32, 288, 0, 32, 32),  // fade tiles, levels 1 to 6
    One(231, 432, 336, 16, 16),
    One(232, 432, 336, 16, 16),
};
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

// Staff-roll text strips (32 high, 261 48 high) and small marks.
constexpr CellRun kEndFont[] = {
    One(200, 32, 0, 224, 32),
    One(201, 0, 32, 288, 32),
    One(202, 96, 64, 96, 32),
    One(203, 16, 96, 256, 32),
    One(204, 0, 128, 160, 32),
    One(205, 160, 128, 64, 32),
    One(206, 224, 128, 80, 32),
    One(207, 0, 160, 144, 32),
    One(208, 144, 160, 64, 32),
    One(209, 208, 160, 64, 32),
    One(210, 0, 192, 96, 32),
    One(211, 96, 192, 64, 32),
    One(212, 160, 192, 144, 32),
    One(213, 0, 224, 96, 32),
    One(214, 96, 224, 64, 32),
    One(215, 0, 256, 192, 32),
    One(216, 304, 256, 224, 32),
    One(217, 192, 256, 64, 32),
    One(218, 192, 352, 158, 32),
    One(220, 304, 0, 144, 32),
    One(221, 448, 0, 64, 32),
    One(222, 512, 0, 112, 32),
    One(223, 304, 32, 128, 32),
    One(224, 432, 32, 176, 32),
    One(225, 304, 64, 288, 32),
    One(226, 304, 96, 64, 32),
    One(227, 432, 96, 64, 32),
    One(228, 304, 128, 112, 32),
    One(229, 432, 128, 64, 32),
    One(230, 304, 160, 112, 32),
    One(231, 432, 160, 144, 32),
    One(232, 304, 192, 96, 32),
    One(233, 400, 192, 128, 32),
    One(234, 304, 224, 256, 32),
    One(235, 496, 96, 80, 32),
    One(236, 192, 288, 96, 32),
    One(237, 288, 288, 80, 32),
    One(238, 368, 288, 224, 32),
    One(239, 192, 320, 192, 32),
    One(240, 384, 320, 80, 32),
    One(241, 464, 320, 96, 32),
    One(242, 384, 356, 174, 32),
    One(243, 0, 384, 160, 32),
    One(244, 160, 384, 64, 32),
    One(245, 0, 416, 288, 32),
    One(260, 0, 288, 192, 32),
    One(261, 0, 320, 192, 48),
    Run(300, 307, 522, 16, 464, 0, 16, 16),
    Run(308, 311, 576, 16, 448, 0, 16, 16),
};

// Labels and digits of the extra ending.
constexpr CellRun kNoCont[] = {
    One(400, 0, 0, 288, 48, "CONGRATULATIONS"), One(401, 0, 48, 560, 48, "NO CONTINUE CLEAR"),
    One(402, 0, 96, 160, 24, "CLEAR"),          One(403, 176, 96, 256, 24, "MISS"),
    One(404, 0, 120, 144, 24, "ITEMS"),         One(405, 448, 96, 144, 24, "LARGE"),
    One(406, 144, 120, 144, 24, "SMALL"),       One(407, 204, 24, 256, 24),
    One(408, 400, 120, 224, 24, "SCORE"),       One(409, 400, 120, 224, 24, "SCORE"),
    One(410, 304, 120, 48, 24, "1P"),           One(411, 352, 120, 48, 24, "2P"),
    One(420, 560, 0, 80, 24, "EASY"),           One(421, 560, 24, 80, 24, "NORMAL"),
    One(422, 560, 48, 80, 24, "HARD"),          One(423, 560, 72, 80, 24, "EXTRA"),
    Glyphs(960, 969, 304, 24, 0, 24, 24, 912),  Glyphs(970, 979, 304, 24, 0, 24, 24, 922),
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

constexpr PictureSpec kPictures[] = {
    {"vn2catch.bmp", 10, 245, Backdrop::None, {}, false, kCatchRegions, {}},
    {"titledef.bmp", 128, 245, Backdrop::None, kTitleDef, false, kTitleDefRegions, {}},
    {"title2nd.bmp", 128, 245, Backdrop::None, kTitle2nd, false, kTitle2ndRegions, {}},
    {"rankfram.bmp", 128, 245, Backdrop::None, kRankFram, false, {}, {}},
    {"default.bmp", 10, 127, Backdrop::None, kDefault, true, kDefaultRegions, {}},
    {"gamefont.bmp", 10, 127, Backdrop::None, {}, false, kGameFontRegions, {}},
    {"endfont.bmp", 128, 223, Backdrop::None, kEndFont, false, {}, {}},
    {"nocont.bmp", 10, 245, Backdrop::None, kNoCont, false, kNoContRegions, {}},
    {"ending1.bmp", 10, 245, Backdrop::Scenery, {}, false, kEnding1Regions, {}},
    {"ending2.bmp", 10, 245, Backdrop::Scenery, {}, false, kEnding2Regions, {}},
    {"ending3.bmp", 10, 245, Backdrop::Scenery, {}, false, kEnding3Regions, {}},
    {"endingx1.bmp", 10, 245, Backdrop::Scenery, {}, false, kEndingX1Regions, {}},
};

}  // namespace

std::span<const PictureSpec> FrontPictures() { return kPictures; }

}  // namespace hako::standin::vntr2
