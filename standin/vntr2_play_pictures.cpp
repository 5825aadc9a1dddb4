// Layout of vntr2's play pictures: the four characters, the character-select picture and the
// stage backgrounds.
#include <array>

#include "standin/vntr2_picture_tables.h"

namespace hako::standin::vntr2 {

namespace {

// Body and shield cells every character has (numbers relative to the player's first cell).
#define VNTR2_BODY_CELLS(cell3Height)                                                                  \
  One(0, 0, 0, 80, 48), One(1, 80, 0, 80, 48), One(2, 0, 48, 80, 48), One(3, 80, 48, 80, cell3Height), \
      One(4, 0, 96, 80, 64), One(5, 80, 0, 80, 48), One(10, 496, 192, 80, 48), One(11, 576, 176, 64, 64)

constexpr CellRun kSage[] = {
    VNTR2_BODY_CELLS(48),
    One(16, 160, 0, 32, 16),
    One(17, 160, 16, 32, 16),
    One(18, 160, 32, 32, 16),
    One(22, 160, 48, 32, 32),
    One(23, 160, 80, 32, 32),
    Run(24, 29, 0, 48, 192, 0, 48, 48),
    Run(30, 33, 192, 96, 0, 0, 96, 96),
    Run(34, 37, 192, 96, 96, 0, 96, 96),
};

constexpr CellRun kPaprika[] = {
    VNTR2_BODY_CELLS(80),      One(16, 160, 0, 48, 48),   One(17, 208, 16, 64, 32),
    One(18, 272, 16, 16, 32),  One(22, 208, 0, 16, 16),   Run(24, 27, 304, 32, 160, 0, 32, 32),
    One(28, 160, 48, 80, 96),  One(29, 160, 144, 80, 64), One(30, 304, 0, 80, 48),
    One(31, 304, 48, 80, 32),  One(32, 304, 80, 80, 24),  One(33, 304, 112, 80, 16),
    One(34, 304, 128, 80, 8),  One(35, 304, 136, 80, 4),  One(36, 240, 48, 64, 96),
    One(37, 240, 144, 64, 64), One(38, 384, 0, 64, 48),   One(39, 384, 48, 64, 32),
    One(40, 384, 80, 64, 24),  One(41, 384, 112, 64, 16), One(42, 384, 128, 64, 8),
    One(43, 384, 136, 64, 4),  One(44, 432, 144, 32, 96), One(45, 464, 128, 32, 128),
    One(46, 448, 0, 48, 128),  One(47, 496, 0, 48, 144),  One(48, 544, 0, 48, 160),
    One(49, 592, 0, 48, 176),
};

constexpr CellRun kAlthe[] = {
    VNTR2_BODY_CELLS(48),
    One(16, 160, 64, 48, 8),
    One(17, 160, 16, 32, 16),
    One(18, 160, 32, 32, 16),
    Run(20, 23, 160, 0, 0, 16, 48, 16),
    One(24, 208, 0, 16, 16),
    One(25, 224, 0, 32, 16),
    One(26, 256, 0, 32, 16),
    One(27, 288, 0, 48, 16),
    One(28, 208, 16, 16, 16),
    One(29, 224, 16, 32, 16),
    One(30, 256, 16, 32, 16),
    One(31, 288, 16, 48, 16),
    One(32, 336, 0, 32, 16),
    One(33, 544, 32, 96, 96),
    One(34, 448, 32, 72, 72),
    Run(35, 39, 208, 48, 32, 0, 48, 48),
    Run(40, 47, 384, 32, 0, 0, 32, 32),
    One(48, 160, 112, 32, 48),
    One(49, 192, 112, 32, 32),
    One(50, 224, 112, 48, 32),
    One(51, 192, 144, 80, 16),
    One(52, 192, 160, 80, 16),
    One(53, 160, 80, 32, 32),
    One(54, 192, 80, 48, 32),
    One(55, 240, 80, 64, 16),
    One(56, 304, 80, 96, 16),
    One(57, 544, 128, 48, 48),
    One(58, 592, 128, 48, 48),
    Run(59, 59, 0, 0, 0, 0, 1, 1, Kind::Strip),
};

constexpr CellRun kStrap[] = {
    VNTR2_BODY_CELLS(48),
    One(16, 160, 0, 48, 48),
    One(17, 208, 0, 48, 48),
    Run(18, 21, 256, 32, 0, 0, 32, 32),
    Run(22, 26, 576, -64, 64, 0, 64, 64),
    One(27, 160, 112, 64, 64),
    One(28, 160, 112, 64, 64),
    One(29, 224, 176, 64, 64),
    One(30, 224, 176, 64, 64),
    One(31, 608, 32, 16, 16),
    Run(32, 39, 384, 32, 0, 0, 32, 32),
    One(40, 288, 32, 64, 16),
    One(41, 288, 48, 64, 16),
    Run(42, 45, 384, 32, 32, 0, 32, 32),
    Run(46, 49, 160, 32, 48, 0, 32, 32),
    Run(50, 54, 320, 32, 128, 0, 32, 32),
    Run(59, 59, 0, 0, 0, 0, 1, 1, Kind::Strip),
};
#undef VNTR2_BODY_CELLS

// Character select: names, portraits, the two type cards and their 2-pixel columns.
constexpr CellRun kCharaSel[] = {
    One(1006, 432, 384, 208, 24, "SAGE"),
    One(1007, 432, 408, 208, 24, "PAPRIKA"),
    One(1008, 432, 432, 208, 24, "ALTHE"),
    One(1009, 432, 456, 208, 24, "STRAP"),
    One(1010, 0, 0, 240, 192, "SAGE"),
    One(1011, 240, 0, 240, 192, "PAPRIKA"),
    One(1012, 0, 192, 240, 192, "ALTHE"),
    One(1013, 240, 192, 240, 192, "STRAP"),
    One(1016, 480, 96, 160, 112, "TYPE A"),
    One(1017, 480, 208, 160, 112, "TYPE B"),
    Run(1024, 1103, 480, 2, 96, 0, 2, 112, Kind::Slice),
    Run(1104, 1183, 480, 2, 208, 0, 2, 112, Kind::Slice),
};
constexpr Region kCharaSelRegions[] = {{480, 0, 160, 96, "*"},           {0, 432, 320, 48, "SELECT"},
                                       {480, 336, 160, 24, "PLAYER"},    {480, 360, 160, 24, "SELECT"},
                                       {0, 384, 240, 48, "PUSH BUTTON"}, {240, 384, 192, 48, "READY"}};

// Stage 1: three bands, six drifting parts, the bands of the later scenery.
constexpr CellRun kBgSt1[] = {
    One(1016, 256, 384, 224, 96), One(1017, 480, 384, 160, 96), One(1018, 0, 0, 640, 176),
    One(1019, 0, 176, 640, 96),   One(1020, 0, 272, 640, 208),
};
constexpr CellRun kBgSt1B[] = {
    One(1010, 0, 0, 256, 112),  One(1011, 256, 0, 256, 112),  One(1012, 512, 0, 128, 112),
    One(1013, 0, 112, 256, 96), One(1014, 256, 112, 224, 96), One(1015, 480, 112, 160, 96),
};
constexpr CellRun kBgSt1A[] = {One(1018, 0, 0, 640, 176), One(1019, 0, 176, 640, 96)};
constexpr Region kBgSt1ARegions[] = {{0, 272, 640, 208, "LATER BANDS"}};

// Stage 2: the floor rows (two cells a row), the unused top rows, the column, and the parts the
// scenery draws through the scratch cell.
constexpr CellRun kBgSt2[] = {
    {1072, 64, 2, 0, 0, 416, 1, 640, 0, 1, 0, Kind::Strip},
    {1073, 64, 2, 0, 0, 416, 1, 640, 0, 1, 0, Kind::Strip},
    Run(1024, 1059, 0, 0, 0, 2, 640, 2, Kind::Strip),
    One(1021, 480, 48, 160, 304),
    {275, 7, -1, 480, 0, 400, 2, 80, 0, 1, 0, Kind::Strip},  // stage loader's rows
};
constexpr Region kBgSt2Regions[] = {{0, 0, 640, 48, "CLOSING BAND"}, {288, 48, 352, 48, "PART"},
                                    {0, 48, 288, 112, "PART"},       {0, 160, 288, 192, "FRONT"},
                                    {288, 160, 96, 192, "FRONT"},    {400, 256, 128, 96, "FRONT"}};
constexpr CellRun kBgSt2B[] = {One(1020, 0, 0, 640, 240, "SKY")};
constexpr CellRun kBgSt2A[] = {
    One(1022, 176, 0, 464, 144),   One(1016, 176, 320, 464, 80), One(1019, 176, 144, 96, 176),
    One(1017, 272, 144, 368, 176), One(1018, 0, 0, 176, 400),    One(1021, 0, 400, 640, 80),
};

// Stage 3: the near layer with its waving rows, the far layers.
constexpr CellRun kBgSt3[] = {
    One(1017, 0, 0, 320, 336),
    One(1018, 0, 336, 320, 144),
    Run(1024, 1095, 0, 0, 336, 2, 320, 2, Kind::Strip),
};
constexpr CellRun kBgSt3B[] = {
    One(1014, 0, 160, 320, 64),
    One(1015, 320, 0, 320, 112),
    One(1016, 320, 112, 320, 96),
    One(1019, 0, 0, 320, 160),
};

// Stage 4: the tall structure's parts and the far and near layers.
constexpr CellRun kBgSt4[] = {One(1017, 0, 0, 480, 320), One(1018, 496, 0, 144, 128)};
constexpr Region kBgSt4Regions[] = {{0, 0, 640, 288, "STRUCTURE"}, {32, 0, 240, 208, ""},
                                    {368, 0, 240, 208, ""},        {0, 288, 192, 192, "BASE"},
                                    {192, 288, 448, 192, ""},      {192, 288, 192, 160, "TOP"},
                                    {448, 288, 192, 160, "TOP"}};
constexpr CellRun kBgSt4B[] = {One(1016, 320, 0, 320, 240), One(1019, 0, 0, 320, 120),
                               One(1020, 0, 120, 320, 120)};
constexpr Region kBgSt4BRegions[] = {{336, 0, 160, 240, "SPIRE"}, {480, 0, 144, 240, "SPIRE"}};

// Stage 5: bands, two large parts and the small drifting objects.
constexpr CellRun kBgSt5[] = {
    Run(1010, 1017, 512, 16, 464, 0, 16, 16),
    One(1018, 0, 128, 640, 128),
    One(1019, 0, 0, 640, 128),
    One(1020, 0, 256, 240, 224),
    One(1021, 240, 256, 400, 192),
};

// Stage 6: decorations and bands before and after the scenery change, the perspective rows.
constexpr CellRun kBgSt6B[] = {
    One(1010, 0, 128, 320, 112),   One(1011, 0, 240, 320, 128), One(1012, 320, 128, 320, 112),
    One(1013, 320, 240, 320, 128), One(1018, 0, 0, 640, 128),   One(1019, 0, 368, 640, 112),
};
constexpr CellRun kBgSt6[] = {
    One(1010, 0, 128, 320, 112),   One(1011, 0, 240, 320, 128), One(1012, 320, 128, 320, 112),
    One(1013, 320, 240, 320, 128), One(1018, 0, 288, 640, 128), One(1019, 0, 416, 640, 64),
};
// Row k of the ceiling and floor picture is 640 - 416 k / 96 wide.
constexpr std::array<CellRun, 96> MakeBgSt6ARows() {
  std::array<CellRun, 96> rows{};
  for (int k = 0; k < 96; ++k)
    rows[k] = Run(1072 + k, 1072 + k, 0, 0, 2 * k, 0, 640 - (k * 416) / 96, 2, Kind::Strip);
  return rows;
}
constexpr std::array<CellRun, 96> kBgSt6A = MakeBgSt6ARows();

constexpr PictureSpec kPictures[] = {
    {"sage.bmp", 10, 127, Backdrop::None, kSage, false, {}, {}, {}},
    {"paprika.bmp", 10, 127, Backdrop::None, kPaprika, false, {}, {}, {}},
    {"althe.bmp", 10, 127, Backdrop::None, kAlthe, false, {}, {}, {}},
    {"strap.bmp", 10, 127, Backdrop::None, kStrap, false, {}, {}, {}},
    {"charasel.bmp", 128, 223, Backdrop::None, kCharaSel, false, kCharaSelRegions, {}, {}},
    {"bg_st1.bmp", 128, 223, Backdrop::Scenery, kBgSt1, false, {}, {}, {}},
    {"bg_st1_b.bmp", 128, 223, Backdrop::None, kBgSt1B, false, {}, {}, {}},
    {"bg_st1_a.bmp", 128, 223, Backdrop::Scenery, kBgSt1A, false, kBgSt1ARegions, {}, {}},
    {"bg_st2.bmp", 128, 223, Backdrop::Scenery, kBgSt2, false, kBgSt2Regions, {}, {}},
    {"bg_st2_b.bmp", 128, 223, Backdrop::Scenery, kBgSt2B, false, {}, {}, {}},
    {"bg_st2_a.bmp", 128, 223, Backdrop::Scenery, kBgSt2A, false, {}, {}, {}},
    {"bg_st3.bmp", 128, 223, Backdrop::Scenery, kBgSt3, false, {}, {}, {}},
    {"bg_st3_b.bmp", 128, 223, Backdrop::None, kBgSt3B, false, {}, {}, {}},
    {"bg_st4.bmp", 128, 223, Backdrop::None, kBgSt4, false, kBgSt4Regions, {}, {}},
    {"bg_st4_b.bmp", 128, 223, Backdrop::None, kBgSt4B, false, kBgSt4BRegions, {}, {}},
    {"bg_st5.bmp", 128, 223, Backdrop::None, kBgSt5, false, {}, {}, {}},
    {"bg_st6.bmp", 128, 223, Backdrop::Scenery, kBgSt6, false, {}, {}, {}},
    {"bg_st6_a.bmp", 128, 223, Backdrop::None, kBgSt6A, false, {}, {}, {}},
    {"bg_st6_b.bmp", 128, 223, Backdrop::Scenery, kBgSt6B, false, {}, {}, {}},
};

}  // namespace

std::span<const PictureSpec> PlayPictures() { return kPictures; }

}  // namespace hako::standin::vntr2
