// Stand-in data of vntr2: its pictures (bm), sounds (waveres), stream tunes (bgm), MIDI tunes
// (midi), the attract-demo capture and the program's WAVE resource 101.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "standin/bmp_writer.h"

namespace hako::standin {

// One cell rectangle of a picture as the game cuts it (number as the game's cell table gives it;
// 0 for a rectangle the game cuts through its scratch cell).
struct Vntr2Cell {
  int number = 0;
  int x = 0, y = 0, w = 0, h = 0;
};

// The picture files of bm, as named in the game ("default.bmp", ...), in a fixed order.
std::vector<std::string> Vntr2PictureNames();
// Every cell rectangle the game cuts from a picture (empty for an unknown name).
std::vector<Vntr2Cell> Vntr2PictureCells(std::string_view name);
// The 640x480 picture with every cell drawn; an empty picture for an unknown name.
Picture8 MakeVntr2Picture(std::string_view name);

// The sound files of waveres (77 names), in the order the game first names them.
std::vector<std::string> Vntr2SoundNames();
// The file image of a sound of waveres (a short tone distinct for each name).
std::vector<std::uint8_t> MakeVntr2Sound(std::string_view name);
// Stream tune n (0..31) of bgm, samples at byte 58, and the stream format file bgm\format.wav.
std::vector<std::uint8_t> MakeVntr2StreamTune(int n);
std::vector<std::uint8_t> MakeVntr2StreamFormat();
// The program's WAVE resource 101: 22050 Hz, 8 bits, one channel, 24,242 sample bytes, 24,394
// bytes in all.
std::vector<std::uint8_t> MakeVntr2WaveResource101();

// Writes the sounds, tunes and capture of the tree into dir; false on failure.
bool WriteVntr2Sounds(const std::string& dir);
// Writes the whole tree into dir (bm, waveres, bgm, midi, vntr2.cap); false on failure.
bool WriteVntr2Tree(const std::string& dir);
// Writes the program's resources into dir as wave_101.wav.
bool WriteVntr2Resources(const std::string& dir);

}  // namespace hako::standin
