// Stand-in data of zelkou: its picture sheet, the tune bgm.wav and the program's WAVE resources.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "standin/bmp_writer.h"

namespace hako::standin {

// The 640x480 sheet zelkou_default.bmp: the font cells (8x8, top-left 128x128), every shape
// region as a numbered shape, the title picture at (320, 0) and the play background at (0, 240).
Picture8 ZelkouPicture();
// WAVE resource 101, 103..107 of the program: short distinct tones.
std::vector<std::uint8_t> ZelkouWaveResource(unsigned id);
// Writes zelkou_default.bmp and bgm.wav into dir (zelkou.ini is left for the first run to write).
bool WriteZelkouTree(const std::string& dir);
// Writes the program's resources as wave_<id>.wav into dir.
bool WriteZelkouResources(const std::string& dir);

}  // namespace hako::standin
