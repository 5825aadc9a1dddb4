// Fixed data of the stage loader: the extra cells, the voice and effect sound files and the music of
// the character-select backdrop (1010) and of each stage 0..5.
#pragma once
#include <iterator>

// A run of cells: cell First + CellStep n (n = 0..Count-1) is (X + DX n, Y + DY n),
// Width x (Height + DH n), on picture slot Slot.
struct StageCellRun {
  // Cell numbers are First, First + CellStep, and so on. The stage-1 run {268, -1, 5, ...} defines
  // cells 268 down to 264.
  int First, CellStep, Count;
  // Positions lie within the picture slot and move by DX and DY for each cell.
  int X, DX, Y, DY;
  // DH changes the height per cell: the stage-1 run {282, 1, 6, 208, 64, 256, 4, 64, 64, -8, 3}
  // ends with cell 287 at (528, 276), 64 wide and 24 high.
  int Width, Height, DH;
  // Slot 3 is where LoadStage loads the select picture or the stage's enemy picture.
  int Slot;
};

// Two rows of 80 strips, each 2 pixels wide and 112 high, at x 480..638: cells 1024..1103 at y 96
// and cells 1104..1183 at y 208.
inline constexpr StageCellRun kSelectCells[] = {
    {1024, 1, 80, 480, 2, 96, 0, 2, 112, 0, 3},
    {1104, 1, 80, 480, 2, 208, 0, 2, 112, 0, 3},
};

// Stage 0 adds single cells only: 272..274 and 248..251.
inline constexpr StageCellRun kStage0Cells[] = {
    {272, 1, 1, 352, 0, 256, 0, 128, 128, 0, 3}, {273, 1, 1, 112, 0, 0, 0, 144, 304, 0, 3},
    {274, 1, 1, 48, 0, 336, 0, 16, 16, 0, 3},    {248, 1, 1, 352, 0, 352, 0, 64, 64, 0, 3},
    {249, 1, 1, 352, 0, 416, 0, 64, 64, 0, 3},   {250, 1, 1, 416, 0, 352, 0, 64, 64, 0, 3},
    {251, 1, 1, 416, 0, 416, 0, 64, 64, 0, 3},
};

// The third run counts down: cells 275..269 are 80 x 1 lines on slot 4 at y 400, 402, up to 412.
inline constexpr StageCellRun kStage1Cells[] = {
    {248, 1, 3, 576, 16, 176, 0, 16, 16, 0, 3}, {268, -1, 5, 432, 0, 176, 2, 16, 1, 0, 3},
    {275, -1, 7, 480, 0, 400, 2, 80, 1, 0, 4},  {282, 1, 6, 208, 64, 256, 4, 64, 64, -8, 3},
    {289, 1, 1, 512, 0, 176, 0, 32, 16, 0, 3},  {290, 1, 1, 544, 0, 176, 0, 32, 16, 0, 3},
};

inline constexpr StageCellRun kStage2Cells[] = {
    {272, 1, 1, 544, 0, 176, 0, 32, 16, 0, 3},
    {273, 1, 1, 448, 0, 128, 0, 192, 224, 0, 3},
};

inline constexpr StageCellRun kStage3Cells[] = {
    {248, 1, 1, 272, 0, 0, 0, 288, 96, 0, 3},
    {249, 1, 1, 272, 0, 96, 0, 288, 96, 0, 3},
};

// The first four runs step by 4 and interleave. Cells 232..235 are the top-left, top-right,
// bottom-left and bottom-right 80 x 48 quarters of the 160 x 96 block at x 0. Cells 236..239 are
// those of the block at x 160, and so on up to 244..247 at x 480.
inline constexpr StageCellRun kStage4Cells[] = {
    {232, 4, 4, 0, 160, 0, 0, 80, 48, 0, 3},   {233, 4, 4, 80, 160, 0, 0, 80, 48, 0, 3},
    {234, 4, 4, 0, 160, 48, 0, 80, 48, 0, 3},  {235, 4, 4, 80, 160, 48, 0, 80, 48, 0, 3},
    {248, 1, 1, 176, 0, 192, 0, 64, 64, 0, 3}, {249, 1, 1, 96, 0, 192, 0, 80, 80, 0, 3},
    {250, 1, 1, 0, 0, 192, 0, 96, 96, 0, 3},   {251, 1, 3, 0, 96, 96, 0, 96, 96, 0, 3},
    {254, 1, 1, 480, 0, 96, 0, 32, 64, 0, 3},  {255, 1, 1, 512, 0, 96, 0, 64, 48, 0, 3},
    {256, 1, 1, 576, 0, 96, 0, 64, 32, 0, 3},  {257, 1, 1, 576, 0, 128, 0, 64, 48, 0, 3},
    {258, 1, 1, 128, 0, 192, 0, 80, 64, 0, 3}, {259, 1, 1, 128, 0, 256, 0, 80, 64, 0, 3},
};

// Besides the single cells, cells 256..311 are 56 strips 2 pixels wide and 320 high from x 368.
// Cells 332..339 and 340..347 are columns of 32 x 32 cells at x 576 and x 608, y 0..224.
inline constexpr StageCellRun kStage5Cells[] = {
    {235, 1, 1, 160, 0, 256, 0, 64, 64, 0, 3},  {236, 1, 1, 160, 0, 0, 0, 64, 80, 0, 3},
    {237, 1, 1, 160, 0, 80, 0, 64, 64, 0, 3},   {238, 1, 1, 160, 0, 144, 0, 64, 48, 0, 3},
    {239, 1, 1, 160, 0, 192, 0, 64, 32, 0, 3},  {240, 1, 1, 160, 0, 224, 0, 64, 16, 0, 3},
    {241, 1, 1, 160, 0, 240, 0, 64, 16, 0, 3},  {242, 1, 1, 224, 0, 0, 0, 128, 80, 0, 3},
    {243, 1, 1, 224, 0, 80, 0, 128, 64, 0, 3},  {244, 1, 1, 224, 0, 144, 0, 128, 48, 0, 3},
    {245, 1, 1, 224, 0, 192, 0, 128, 32, 0, 3}, {246, 1, 1, 224, 0, 224, 0, 128, 16, 0, 3},
    {247, 1, 1, 224, 0, 240, 0, 128, 16, 0, 3}, {248, 1, 7, 0, 64, 320, 0, 64, 128, 0, 3},
    {256, 1, 56, 368, 2, 0, 0, 2, 320, 0, 3},   {320, 1, 1, 0, 0, 0, 0, 96, 80, 0, 3},
    {321, 1, 1, 0, 0, 160, 0, 48, 32, 0, 3},    {322, 1, 1, 0, 0, 224, 0, 64, 80, 0, 3},
    {323, 1, 1, 480, 0, 0, 0, 64, 128, 0, 3},   {324, 1, 1, 64, 0, 160, 0, 64, 32, 0, 3},
    {325, 1, 1, 480, 0, 256, 0, 48, 112, 0, 3}, {326, 1, 1, 0, 0, 80, 0, 96, 80, 0, 3},
    {327, 1, 1, 0, 0, 192, 0, 48, 32, 0, 3},    {328, 1, 1, 64, 0, 224, 0, 64, 80, 0, 3},
    {329, 1, 1, 480, 0, 128, 0, 64, 128, 0, 3}, {330, 1, 1, 64, 0, 192, 0, 64, 32, 0, 3},
    {331, 1, 1, 480, 0, 368, 0, 48, 112, 0, 3}, {332, 1, 8, 576, 0, 0, 32, 32, 32, 0, 3},
    {340, 1, 8, 608, 0, 0, 32, 32, 32, 0, 3},   {348, 1, 1, 0, 0, 464, 0, 96, 16, 0, 3},
    {349, 1, 1, 0, 0, 448, 0, 144, 16, 0, 3},   {350, 1, 1, 144, 0, 448, 0, 192, 16, 0, 3},
    {351, 1, 1, 96, 0, 464, 0, 192, 16, 0, 3},
};

// One sound file of a stage: the wave object (0..19) it is loaded into.
struct StageSound {
  // This indexes LoadStage's 20 wave objects, and only objects 0..9 and 15..19 reach a sound
  // buffer.
  int Object;
  const char* File;
};

// Each listed file replaces the default sound in its wave object; the other objects keep the
// default.
inline constexpr StageSound kStage0Sounds[] = {{0, "waveres\\ran_yara.wav"}, {1, "waveres\\ran_bero.wav"}};
inline constexpr StageSound kStage1Sounds[] = {{0, "waveres\\onabeam.wav"}, {1, "waveres\\cdmaone.wav"}};
inline constexpr StageSound kStage2Sounds[] = {{0, "waveres\\sumofun.wav"},
                                               {1, "waveres\\dosukoi.wav"},
                                               {2, "waveres\\fundoshi.wav"},
                                               {3, "waveres\\sumoyara.wav"}};
inline constexpr StageSound kStage3Sounds[] = {{0, "waveres\\komsword.wav"},
                                               {1, "waveres\\kom_kado.wav"},
                                               {2, "waveres\\kom_kuzu.wav"},
                                               {3, "waveres\\kom_yara.wav"},
                                               {4, "waveres\\treekiru.wav"}};
// Stage 5 fills objects 0..9 and 15..19, exactly the objects LoadStage hands to buffers.
inline constexpr StageSound kStage5Sounds[] = {
    {0, "waveres\\mobhand.wav"},  {1, "waveres\\enmshot.wav"},   {2, "waveres\\tokyo.wav"},
    {3, "waveres\\mob_batu.wav"}, {4, "waveres\\mob_tate.wav"},  {5, "waveres\\mob_spel.wav"},
    {6, "waveres\\mob_sine.wav"}, {7, "waveres\\mob_end1.wav"},  {8, "waveres\\mob_end2.wav"},
    {9, "waveres\\mob_end3.wav"}, {15, "waveres\\pan_boku.wav"}, {16, "waveres\\pan_cute.wav"},
    {17, "waveres\\pan_ne.wav"},  {18, "waveres\\ham_kyu.wav"},  {19, "waveres\\ham_yara.wav"},
};

// Everything a stage 0..5 loads.
struct StageLoad {
  const char* EnemyPicture;  // into slot 3
  int EnemyPaletteSet;       // 1: the picture's colours become the screen's
  const char* BossPicture;   // into slot 10, palette entries 224..239
  // CellRuns must equal the length of Cells; the table takes it from std::size.
  const StageCellRun* Cells;
  int CellRuns;
  // This is null only together with SoundCount 0, as for stage 4, so LoadStage's load loop does
  // not run.
  const StageSound* Sounds;
  int SoundCount;
  int StreamTune, StreamFollower;  // music from the PCM stream (-1: none following)
  // LoadStage plays Tune with follower -1.
  int Tune;                        // music in the other modes
};

// The table is indexed by stage 0..5, and LoadStage checks the range first.
inline constexpr StageLoad kStageLoads[6] = {
    {"bm\\chr_st1.bmp", 0, "bm\\boss_st1.bmp", kStage0Cells, static_cast<int>(std::size(kStage0Cells)),
     kStage0Sounds, static_cast<int>(std::size(kStage0Sounds)), 13, 3, 3},
    {"bm\\chr_st2.bmp", 0, "bm\\boss_st2.bmp", kStage1Cells, static_cast<int>(std::size(kStage1Cells)),
     kStage1Sounds, static_cast<int>(std::size(kStage1Sounds)), 14, 4, 5},
    {"bm\\chr_st3.bmp", 0, "bm\\boss_st3.bmp", kStage2Cells, static_cast<int>(std::size(kStage2Cells)),
     kStage2Sounds, static_cast<int>(std::size(kStage2Sounds)), 15, 5, 6},
    {"bm\\chr_st4.bmp", 1, "bm\\boss_st4.bmp", kStage3Cells, static_cast<int>(std::size(kStage3Cells)),
     kStage3Sounds, static_cast<int>(std::size(kStage3Sounds)), 6, -1, 7},
    {"bm\\chr_st5.bmp", 1, "bm\\boss_st5.bmp", kStage4Cells, static_cast<int>(std::size(kStage4Cells)),
     nullptr, 0, 17, 7, 8},
    {"bm\\chr_st6.bmp", 1, "bm\\boss_st6.bmp", kStage5Cells, static_cast<int>(std::size(kStage5Cells)),
     kStage5Sounds, static_cast<int>(std::size(kStage5Sounds)), 16, -1, 9},
};
