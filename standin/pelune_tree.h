// Stand-in data of pelune: the picture archive graphic.qda, the sound archives vse.qda and
// vse2.qda, and the force-feedback effect machineGun.ffx.
#pragma once
#include <string>
#include <vector>

#include "standin/bmp_writer.h"
#include "standin/qda_writer.h"

namespace hako::standin {

// The four 640x480 sheets and the three backgrounds, by member name ("title.bmp", "option.bmp",
// "ranking.bmp", "main.bmp", "bg001.bmp", "bg002.bmp", "bg102.bmp"); all on main.bmp's palette.
Picture8 PeluneSheet(const std::string& member);
// Members of each archive, in the order they are written.
std::vector<QdaMember> PeluneGraphicMembers();
std::vector<QdaMember> PeluneVseMembers();   // title, coin, opening, main, miss, gameover
std::vector<QdaMember> PeluneVse2Members();  // the second coin sound and the options music
// Writes the archives and the effect file into dir (pelune.ini and pelune.sco are left to the game).
bool WritePeluneTree(const std::string& dir);

}  // namespace hako::standin
