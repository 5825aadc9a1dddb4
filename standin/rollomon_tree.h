// Stand-in data of rollomon: its two resource pictures, its WAVE resources and the level
// pictures rolno*.xxx (some left absent and one damaged, so the fallback runs).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "standin/bmp_writer.h"

namespace hako::standin {

// BITMAP 103, the 640x480 sheet: every cell of the game drawn as a numbered shape, the digit
// cells 900..909 as large readable digits and the belt as stripes repeating every 80 pixels.
Picture8 RollomonSheet();
// BITMAP 102 (level 0) or level picture n (1..11): a 320x480 field with its number.
Picture8 RollomonField(int level);
// WAVE resource 101, 104, 105, 106, 109, 111 or 112.
std::vector<std::uint8_t> RollomonWaveResource(unsigned id);
// Writes rolno1.xxx..rolno11.xxx into dir, except 2, 7 and 9 (absent) and 4 (damaged).
bool WriteRollomonTree(const std::string& dir);
// Writes the program's resources as bitmap_<id>.bmp and wave_<id>.wav into dir.
bool WriteRollomonResources(const std::string& dir);

}  // namespace hako::standin
