// A 5x7 bitmap font for the stand-in font sheets: digits, capitals and common punctuation (small
// letters draw as capitals, anything else as a hollow box).
#pragma once
#include <cstdint>
#include <string_view>

#include "standin/bmp_writer.h"

namespace hako::standin {

// Draws character c with its top-left at (x, y), each font pixel as scale x scale (clipped).
void DrawGlyph(Picture8& picture, int x, int y, char c, std::uint8_t colour, int scale = 1);
// Draws a line of text, 6 x scale pixels a character.
void DrawText(Picture8& picture, int x, int y, std::string_view text, std::uint8_t colour, int scale = 1);

}  // namespace hako::standin
