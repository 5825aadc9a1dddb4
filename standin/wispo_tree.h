// Stand-in data of wispo: the picture sheet wspr.bmp with every shape the game cuts from it and
// its 16x16 font cells.
#pragma once
#include <filesystem>

#include "standin/bmp_writer.h"

namespace hako::standin {

// The 640x480 sheet: numbered shapes and readable glyphs for the characters 0x20..0x5F.
Picture8 MakeWispoSheet();
// Writes <dir>/wspr.bmp; false on failure.
bool WriteWispoTree(const std::filesystem::path& dir);

}  // namespace hako::standin
