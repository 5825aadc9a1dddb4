// Layout of vntr2's play pictures: the four characters (their cells as the players define them),
// the character-select picture and the stage backgrounds.
#include <algorithm>
#include <array>
#include <vector>

#include "standin/vntr2_picture_tables.h"
#include "vntr2/game_scene_tables.h"
#include "vntr2/player_tables.h"
#include "vntr2/stage_tables.h"

namespace hako::standin::vntr2 {

namespace {

// The body, shield and weapon cells the game cuts from character c's picture, in its order.
std::vector<CellRun> CharacterCells(int c) {
  std::vector<GameCell> cells;
  auto add = [&cells](const PlayerCellRun& r) {
    for (int k = 0; k < r.Count; ++k) {
      const GameCell cell = {r.First + k, 0, r.X + r.DX * k, r.Y + r.DY * k, r.Width, r.Height};
      auto same = std::find_if(cells.begin(), cells.end(),
                               [&](const GameCell& o) { return o.number == cell.number; });
      if (same != cells.end())
        *same = cell;  // defined again: the later rectangle holds
      else
        cells.push_back(cell);
    }
  };
  for (const PlayerCellRun& r : kCommonPlayerCells) add(r);
  if (c == 1) add(kBodyCell3Tall);
  const PlayerCellTable& weapons = kWeaponCells[c];
  for (int i = 0; i < weapons.Count; ++i) add(weapons.Runs[i]);
  return Cut(cells, 0, {});
}

// Character select: names, portraits, the two type cards (as the select screen defines them) and
// the cards' 2-pixel columns (as the stage loader defines them).
std::vector<GameCell> CharaSelCells() {
  std::vector<GameCell> cells;
  for (auto table :
       {std::span<const SelectCell>(kSelectNameCells), std::span<const SelectCell>(kSelectPortraitCells),
        std::span<const SelectCell>(kSelectTypeCells)})
    for (const SelectCell& c : table) cells.push_back({c.Cell, kSelectSlot, c.X, c.Y, c.Width, c.Height});
  for (const StageCellRun& r : kSelectCells)
    for (int n = 0; n < r.Count; ++n)
      cells.push_back(
          {r.First + r.CellStep * n, r.Slot, r.X + r.DX * n, r.Y + r.DY * n, r.Width, r.Height + r.DH * n});
  return cells;
}
constexpr CellNote kCharaSelNotes[] = {
    Label(1006, "SAGE"),
    Label(1007, "PAPRIKA"),
    Label(1008, "ALTHE"),
    Label(1009, "STRAP"),
    Label(1010, "SAGE"),
    Label(1011, "PAPRIKA"),
    Label(1012, "ALTHE"),
    Label(1013, "STRAP"),
    Label(1016, "TYPE A"),
    Label(1017, "TYPE B"),
    {1024, 1183, Kind::Slice, 0, nullptr, 0},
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

}  // namespace

std::span<const PictureSpec> PlayPictures() {
  static const std::vector<CellRun> sage = CharacterCells(0), paprika = CharacterCells(1),
                                    althe = CharacterCells(2), strap = CharacterCells(3);
  static const std::vector<CellRun> charaSel = Cut(CharaSelCells(), kSelectSlot, kCharaSelNotes);
  static const PictureSpec pictures[] = {
      {"sage.bmp", 10, 127, Backdrop::None, sage, false, {}, {}, {}},
      {"paprika.bmp", 10, 127, Backdrop::None, paprika, false, {}, {}, {}},
      {"althe.bmp", 10, 127, Backdrop::None, althe, false, {}, {}, {}},
      {"strap.bmp", 10, 127, Backdrop::None, strap, false, {}, {}, {}},
      {"charasel.bmp", 128, 223, Backdrop::None, charaSel, false, kCharaSelRegions, {}, kCharaSelNotes},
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
  return pictures;
}

}  // namespace hako::standin::vntr2
