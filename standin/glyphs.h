// A 5x7 bitmap font for the stand-in font sheets: digits, capitals and common punctuation (small
// letters draw as capitals, anything else as a hollow box).
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "standin/bmp_writer.h"

namespace hako::standin {

// A glyph of the font: seven rows of five bits, the top row first, bit 4 the left column.
struct Glyph {
  char c;
  std::array<std::uint8_t, 7> rows;
};

// Draws a glyph's rows with their top-left at (x, y), each font pixel as scale x scale (clipped).
void DrawGlyphRows(Picture8& picture, int x, int y, const std::array<std::uint8_t, 7>& rows,
                   std::uint8_t colour, int scale = 1);
// Draws character c with its top-left at (x, y), each font pixel as scale x scale (clipped).
void DrawGlyph(Picture8& picture, int x, int y, char c, std::uint8_t colour, int scale = 1);
// Draws a line of text, 6 x scale pixels a character.
void DrawText(Picture8& picture, int x, int y, std::string_view text, std::uint8_t colour, int scale = 1);

}  // namespace hako::standin
