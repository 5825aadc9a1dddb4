// Writes the stand-in data tree of every program below the folder given as the first argument;
// "--resources PROGRAM DIR" writes a program's built-in resources instead, "--icon PROGRAM DIR" its
// icon (both used by the build).
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "standin/icon_writer.h"
#include "standin/klopin_medium.h"
#include "standin/pelune_tree.h"
#include "standin/qormgame_tree.h"
#include "standin/rollomon_tree.h"
#include "standin/setup_medium.h"
#include "standin/vntr2_tree.h"
#include "standin/wispo_tree.h"
#include "standin/zelkou_tree.h"
#include "standin/zlmx_tree.h"
#include "standin/zofina_tree.h"

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--resources") == 0) {
    if (std::strcmp(argv[2], "zelkou") == 0) return hako::standin::WriteZelkouResources(argv[3]) ? 0 : 1;
    if (std::strcmp(argv[2], "vntr2") == 0) return hako::standin::WriteVntr2Resources(argv[3]) ? 0 : 1;
    if (std::strcmp(argv[2], "qormgame") == 0) return hako::standin::WriteQormgameResources(argv[3]) ? 0 : 1;
    if (std::strcmp(argv[2], "rollomon") == 0) return hako::standin::WriteRollomonResources(argv[3]) ? 0 : 1;
    if (std::strcmp(argv[2], "zofina") == 0) return hako::standin::WriteZofinaResources(argv[3]) ? 0 : 1;
    if (std::strcmp(argv[2], "zlmx") == 0) return hako::standin::WriteZlmxResources(argv[3]) ? 0 : 1;
    std::fprintf(stderr, "standin: no resources for '%s'\n", argv[2]);
    return 2;
  }
  if (argc == 4 && std::strcmp(argv[1], "--icon") == 0)
    return hako::standin::WriteProgramIcon(argv[2], argv[3]) ? 0 : 1;
  if (argc < 2) {
    std::fprintf(
        stderr, "usage: standin OUTPUT_DIR | standin --resources PROGRAM DIR | standin --icon PROGRAM DIR\n");
    return 2;
  }
  const std::string root = argv[1];
  std::filesystem::create_directories(root);
  bool ok = true;
  ok = hako::standin::WriteZelkouTree(root + "/zelkou") && ok;
  ok = hako::standin::WriteWispoTree(root + "/wispo") && ok;
  ok = hako::standin::WriteVntr2Tree(root + "/vntr2") && ok;
  ok = hako::standin::WritePeluneTree(root + "/pelune") && ok;
  ok = hako::standin::WriteQormgameMedium(root + "/setup") && ok;
  ok = hako::standin::WriteKlopinMedium(root + "/klopin32") && ok;
  ok = hako::standin::WriteQormgameTree(root + "/qormgame") && ok;
  ok = hako::standin::WriteRollomonTree(root + "/rollomon") && ok;
  ok = hako::standin::WriteZofinaTree(root + "/zofina") && ok;
  ok = hako::standin::WriteZlmxTree(root + "/zlmx") && ok;
  return ok ? 0 : 1;
}
