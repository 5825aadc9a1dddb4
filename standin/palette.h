// The master palette of each game's stand-in pictures and helpers that paint numbered cells
// (a visible shape, a border and the cell's number, colour 0 outside) into 8-bit pictures.
#pragma once
#include <cstdint>
#include <string_view>

#include "standin/bmp_writer.h"

namespace hako::standin {

enum class Game { Pelune, Vntr2, Qormgame, Zelkou, Wispo, Zlmx, Zofina, Rollomon };

// Layout shared by every master palette: 0 is black (the transparent key), 0..9 and 246..255
// are the display's static colours, 10..225 a 6x6x6 colour cube of levels 8, 56, .. 248 (channel
// order varies by game, so each game's pictures look its own), 226..245 a grey ramp 10, 22, .. 238.
// No two entries share a colour, so the palette realises as an identity palette.
constexpr int kCubeFirst = 10;
constexpr int kGreyFirst = 226;
constexpr std::uint8_t kWhite = 255;
constexpr std::uint8_t kBlack = 0;

Palette MasterPalette(Game game);
// The palette index of cube colour (r, g, b), each 0..5, in the game's palette.
std::uint8_t CubeIndex(Game game, int r, int g, int b);
// A bright, well separated colour for the n-th cell (never 0, never near black).
std::uint8_t CellColour(Game game, int n);

// Fills a rectangle (clipped to the picture).
void FillRect(Picture8& picture, int x, int y, int w, int h, std::uint8_t colour);
// A one-pixel outline of a rectangle (clipped).
void FrameRect(Picture8& picture, int x, int y, int w, int h, std::uint8_t colour);
// Draws a decimal number with a 3x5 digit font (4 pixels a digit), top-left at x, y (clipped).
void DrawDigits(Picture8& picture, int x, int y, unsigned value, std::uint8_t colour);
// Width in pixels that DrawDigits uses for the value.
int DigitsWidth(unsigned value);

// Paints one cell: a filled ellipse of the shape colour inside a one-pixel border of the border
// colour, and the number centred in the text colour when it fits. Pixels of the cell outside
// the shape stay as they are (colour 0 in a fresh picture, so the cell's corners stay transparent).
void PaintCell(Picture8& picture, int x, int y, int w, int h, unsigned number, std::uint8_t shape,
               std::uint8_t border, std::uint8_t text);
// The same with colours chosen from the game's palette by the cell number.
void PaintCell(Picture8& picture, Game game, int x, int y, int w, int h, unsigned number);

}  // namespace hako::standin
