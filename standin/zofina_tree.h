// Stand-in data of zofina: its two resource pictures and its WAVE resources (the program reads
// no files, so its folder stays empty).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "standin/bmp_writer.h"

namespace hako::standin {

// BITMAP 103: the 640x480 sheet with every play and title cell as a numbered shape, readable
// digits in cells 900-909 and the two score labels.
Picture8 ZofinaSheet();
// BITMAP 102: the 640x240 ground.
Picture8 ZofinaGround();
// WAVE resource 104 (music), 106 (hit) or 108 (title chime); empty for another id.
std::vector<std::uint8_t> ZofinaWaveResource(unsigned id);
// Makes the program's (empty) folder.
bool WriteZofinaTree(const std::string& dir);
// Writes bitmap_<id>.bmp and wave_<id>.wav of the program's resources into dir.
bool WriteZofinaResources(const std::string& dir);

}  // namespace hako::standin
