// Layout of vntr2's enemy pictures: the game's enemy cells of the shared picture and of the stage
// pictures, and which of them each stage's enemy and boss picture carries.
#include <vector>

#include "standin/vntr2_picture_tables.h"
#include "vntr2/enemies/enemy_types.h"

namespace hako::standin::vntr2 {

namespace {

// The game's enemy cells, on the shared picture (slot 0) or the stage's picture (slot 3).
std::vector<CellRun> GameEnemyCells(int slot) {
  std::vector<GameCell> cells;
  for (const EnemyCellRange& r : kEnemyCells)
    for (int i = 0; i <= r.last - r.first; ++i)
      cells.push_back({r.first + i, r.slot, r.x + r.stepX * i, r.y + r.stepY * i, r.width, r.height});
  return Cut(cells, slot, {});
}

// Cells the stage loading and the backgrounds define on the stage's enemy or boss picture.
constexpr CellRun kChrSt2[] = {
    Run(248, 250, 576, 16, 176, 0, 16, 16),
    {268, 5, -1, 432, 0, 176, 2, 16, 0, 1, 0, Kind::Strip},
    One(289, 512, 176, 32, 16),
    One(290, 544, 176, 32, 16),
};
constexpr CellRun kChrSt3[] = {
    One(272, 544, 176, 32, 16),   One(273, 448, 128, 192, 224), One(1007, 256, 0, 192, 112),
    One(1008, 352, 256, 96, 224), One(1009, 192, 416, 160, 64),
};
constexpr CellRun kChrSt4[] = {
    One(248, 272, 0, 288, 96),
    One(249, 272, 96, 288, 96),
    One(1014, 448, 0, 192, 64),
    One(1015, 464, 64, 176, 64),
    Run(1024, 1183, 320, 2, 320, 0, 4, 160, Kind::Slice),  // columns of the waving strip
};
constexpr Region kChrSt4Regions[] = {{320, 320, 320, 160, "STRIP"}, {128, 416, 16, 16, ""}};
constexpr CellRun kChrSt5[] = {One(258, 128, 192, 80, 64), One(259, 128, 256, 80, 64)};
constexpr CellRun kChrSt6[] = {
    One(236, 160, 0, 64, 80),
    One(237, 160, 80, 64, 64),
    One(238, 160, 144, 64, 48),
    One(239, 160, 192, 64, 32),
    One(240, 160, 224, 64, 16),
    One(241, 160, 240, 64, 16),
    One(242, 224, 0, 128, 80),
    One(243, 224, 80, 128, 64),
    One(244, 224, 144, 128, 48),
    One(245, 224, 192, 128, 32),
    One(246, 224, 224, 128, 16),
    One(247, 224, 240, 128, 16),
    Run(248, 254, 0, 64, 320, 0, 64, 128),
    One(320, 0, 0, 96, 80),
    One(321, 0, 160, 48, 32),
    One(322, 0, 224, 64, 80),
    One(323, 480, 0, 64, 128),
    One(324, 64, 160, 64, 32),
    One(325, 480, 256, 48, 112),
    One(326, 0, 80, 96, 80),
    One(327, 0, 192, 48, 32),
    One(328, 64, 224, 64, 80),
    One(329, 480, 128, 64, 128),
    One(330, 64, 192, 64, 32),
    One(331, 480, 368, 48, 112),
    Run(332, 339, 576, 0, 0, 32, 32, 32),
    Run(340, 347, 608, 0, 0, 32, 32, 32),
    One(348, 0, 464, 96, 16),
    One(349, 0, 448, 144, 16),
    One(350, 144, 448, 192, 16),
    One(351, 96, 464, 192, 16),
};
constexpr Region kChrSt6Regions[] = {{0, 464, 640, 16, ""}};

constexpr CellRun kBossSt1[] = {
    One(272, 352, 256, 128, 128), One(273, 112, 0, 144, 304), One(274, 48, 336, 16, 16),
    One(248, 352, 352, 64, 64),   One(249, 352, 416, 64, 64), One(250, 416, 352, 64, 64),
    One(251, 416, 416, 64, 64),
};
// The stage-3 boss's body, which its start case cuts as one cell.
constexpr CellRun kBossSt3[] = {One(272, 0, 0, 240, 336)};
constexpr CellRun kBossSt2[] = {{282, 6, 1, 208, 64, 256, 4, 64, 0, 64, -8, Kind::Shape}};
// The stage-5 boss in the four characters' forms, four cells each, and its parts.
constexpr CellRun kBossSt5[] = {
    {232, 4, 4, 0, 160, 0, 0, 80, 0, 48, 0, Kind::Shape},
    {233, 4, 4, 80, 160, 0, 0, 80, 0, 48, 0, Kind::Shape},
    {234, 4, 4, 0, 160, 48, 0, 80, 0, 48, 0, Kind::Shape},
    {235, 4, 4, 80, 160, 48, 0, 80, 0, 48, 0, Kind::Shape},
    One(248, 176, 192, 64, 64),
    One(249, 96, 192, 80, 80),
    One(250, 0, 192, 96, 96),
    Run(251, 253, 0, 96, 96, 0, 96, 96),
    One(254, 480, 96, 32, 64),
    One(255, 512, 96, 64, 48),
    One(256, 576, 96, 64, 32),
    One(257, 576, 128, 64, 48),
};
// The final boss picture, cut into the 2-pixel strips of its entrance.
constexpr CellRun kBossSt6[] = {Run(256, 311, 368, 2, 0, 0, 2, 320, Kind::Slice)};

constexpr Pick kChr1Picks[] = {{528, 537}, {540, 564}, {573, 587}};
constexpr Pick kChr2Picks[] = {{588, 617}, {622, 623}};
constexpr Pick kChr3Picks[] = {{624, 640}, {659, 659}, {729, 738}};
constexpr Pick kChr4Picks[] = {{641, 641}, {660, 668}, {672, 689}};
constexpr Pick kChr5Picks[] = {{720, 728}, {739, 742}, {744, 745}, {789, 789}};
constexpr Pick kChr6Picks[] = {{235, 235}, {548, 548}, {759, 788}, {790, 802}};
constexpr Pick kBoss1Picks[] = {{538, 539}, {565, 572}};
constexpr Pick kBoss2Picks[] = {{642, 649}, {669, 671}};
constexpr Pick kBoss3Picks[] = {{650, 658}};
constexpr Pick kBoss4Picks[] = {{618, 621}, {690, 719}};
constexpr Pick kBoss5Picks[] = {{743, 743}, {746, 758}};
constexpr Pick kBoss6Picks[] = {{803, 824}};

// Enemy pictures draw with the game's shared colours; boss pictures with the boss range that
// the boss's fades act on.
constexpr PictureSpec kPictures[] = {
    {"chr_st1.bmp", 10, 127, Backdrop::None, {}, false, {}, kChr1Picks, {}},
    {"chr_st2.bmp", 10, 127, Backdrop::None, kChrSt2, false, {}, kChr2Picks, {}},
    {"chr_st3.bmp", 10, 127, Backdrop::None, kChrSt3, false, {}, kChr3Picks, {}},
    {"chr_st4.bmp", 10, 127, Backdrop::None, kChrSt4, false, kChrSt4Regions, kChr4Picks, {}},
    {"chr_st5.bmp", 10, 127, Backdrop::None, kChrSt5, false, {}, kChr5Picks, {}},
    {"chr_st6.bmp", 10, 127, Backdrop::None, kChrSt6, false, kChrSt6Regions, kChr6Picks, {}},
    {"boss_st1.bmp", 224, 239, Backdrop::None, kBossSt1, false, {}, kBoss1Picks, {}},
    {"boss_st2.bmp", 224, 239, Backdrop::None, kBossSt2, false, {}, kBoss2Picks, {}},
    {"boss_st3.bmp", 224, 239, Backdrop::None, kBossSt3, false, {}, kBoss3Picks, {}},
    {"boss_st4.bmp", 224, 239, Backdrop::None, {}, false, {}, kBoss4Picks, {}},
    {"boss_st5.bmp", 224, 239, Backdrop::None, kBossSt5, false, {}, kBoss5Picks, {}},
    {"boss_st6.bmp", 224, 239, Backdrop::None, kBossSt6, false, {}, kBoss6Picks, {}},
};

}  // namespace

std::span<const PictureSpec> EnemyPictures() { return kPictures; }
std::span<const CellRun> EnemyCells() {
  static const std::vector<CellRun> cells = GameEnemyCells(3);
  return cells;
}
std::span<const CellRun> SharedEnemyCells() {
  static const std::vector<CellRun> cells = GameEnemyCells(0);
  return cells;
}

}  // namespace hako::standin::vntr2
