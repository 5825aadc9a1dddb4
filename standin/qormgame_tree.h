// Stand-in data of qormgame: its bitmap resources (title, stage and ending sheets), its WAVE
// resources and its MIDI stream tunes.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "qormgame/pattern_tables.h"
#include "standin/bmp_writer.h"

namespace hako::standin {

// One rectangle the program cuts from a sheet: pattern, place, size and sheet (0 default, 1 sprites).
struct QormgameCell {
  int pattern;
  int x;
  int y;
  int width;
  int height;
  int sheet;
};
// The patterns of the runs one by one, in the order they are defined.
std::vector<QormgameCell> QormgameCells(std::span<const PatternRun> runs);
// A view cuts across pictures other patterns show (988 the whole strip of 70..77, 500..627 the
// columns of 396); the sheets do not paint it, so those patterns keep their numbers.
bool IsQormgameView(int pattern);

// The bitmap resource of the given id (an empty picture for an id the program does not have).
Picture8 QormgameBitmap(int id);
// The RIFF WAVE image of the given "WAVE" resource id: a short tone of its own.
std::vector<std::uint8_t> QormgameWave(int id);
// The bitmap and WAVE resource ids of the program.
const std::vector<int>& QormgameBitmapIds();
const std::vector<int>& QormgameWaveIds();
// A file of a stand-in folder: its name there and its bytes.
using NamedFile = std::pair<std::string, std::vector<std::uint8_t>>;
// vantor.ini as the game writes it on its first start in a folder without one.
std::vector<std::uint8_t> QormgameFirstRunSettings();
// What the installed game and settings tool read from their folder, in name order: the tunes
// (vq-op1.mds, stage1..5.mds, boss.mds, lastboss.mds, name.mds, ending.mds) and the tool's pictures.
std::vector<NamedFile> QormgameProgramFiles();
// Writes those files into dir, the folder the game runs in, and vantor.ini of the game's first
// start unless one is there, so that the tool finds the file as it would once the game has run.
bool WriteQormgameTree(const std::string& dir);
// The settings tool's level pictures, life icon and window icon.
std::vector<NamedFile> OptionPictures();
// Writes the settings tool's pictures into dir.
bool WriteOptionPictures(const std::string& dir);
// A program file of the qormgame set as its media carry it: a PE image whose version resource has the
// given file version, `description` and the company's name.
std::vector<std::uint8_t> QormgameProgram(std::uint32_t versionMS, std::uint32_t versionLS,
                                          const char* description);
// Writes bitmap_<id>.bmp and wave_<id>.wav into dir.
bool WriteQormgameResources(const std::string& dir);

}  // namespace hako::standin
