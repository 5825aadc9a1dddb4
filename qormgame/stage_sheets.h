// The bitmap resource ids of the picture sheets: title, stages 1..5 and the ending pictures.
#pragma once

struct SheetSet {
  int sprite;
  int background;
  int standard;  // the default sheet
};

constexpr SheetSet kTitleSheets = {134, 136, 142};

// Stages 1..5 (index stage - 1).
constexpr SheetSet kStageSheets[5] = {
    {228, 189, 140}, {171, 170, 140}, {178, 176, 140}, {231, 236, 140}, {232, 237, 140},
};

// Ending picture i is loaded as sprite and background sheet, with 140 as the default sheet.
constexpr int kEndingPictures[12] = {251, 257, 252, 250, 249, 253, 258, 256, 255, 260, 259, 254};
constexpr int kEndingDefaultSheet = 140;
