// Stand-in data of zlmx: its two resource pictures and its WAVE resources (the program reads no
// files, so its folder stays empty).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "standin/bmp_writer.h"

namespace hako::standin {

// BITMAP 108: the 640x480 background with frame, side panels and the black play field.
Picture8 ZlmxBackground();
// BITMAP 109: the 640x320 sheet with every cell as a numbered shape and readable digits 900-909.
Picture8 ZlmxSheet();
// WAVE resources 101-107; empty for another id.
std::vector<std::uint8_t> ZlmxWaveResource(unsigned id);
// Makes the program's (empty) folder.
bool WriteZlmxTree(const std::string& dir);
// Writes bitmap_<id>.bmp and wave_<id>.wav of the program's resources into dir.
bool WriteZlmxResources(const std::string& dir);

}  // namespace hako::standin
