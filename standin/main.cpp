// Writes the stand-in data tree of every program below the folder given as the first argument;
// "--resources PROGRAM DIR" writes a program's built-in resources instead, "--icon PROGRAM DIR" its
// icon (both used by the build).
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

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

namespace {

using namespace hako::standin;

// One row a program: the folder of its data tree, and the writers of that tree and of its
// built-in resources (none where the program builds in none from here).
struct Program {
  std::string_view name;
  bool (*writeTree)(const std::string& folder);
  bool (*writeResources)(const std::string& folder);
};

constexpr Program kPrograms[] = {
    {"zelkou", WriteZelkouTree, WriteZelkouResources},
    {"wispo", [](const std::string& folder) { return WriteWispoTree(folder); }, nullptr},
    {"vntr2", WriteVntr2Tree, WriteVntr2Resources},
    {"pelune", WritePeluneTree, nullptr},
    {"setup", WriteQormgameMedium, nullptr},
    {"klopin32", WriteKlopinMedium, nullptr},
    {"qormgame", WriteQormgameTree, WriteQormgameResources},
    {"rollomon", WriteRollomonTree, WriteRollomonResources},
    {"zofina", WriteZofinaTree, WriteZofinaResources},
    {"zlmx", WriteZlmxTree, WriteZlmxResources},
};

const Program* FindProgram(std::string_view name) {
  for (const Program& program : kPrograms)
    if (program.name == name) return &program;
  return nullptr;
}

int Usage() {
  std::fprintf(stderr,
               "usage: standin OUTPUT_DIR\n"
               "       standin --resources PROGRAM DIR\n"
               "       standin --icon PROGRAM DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string_view first = argv[1];
  if (first == "--resources" && argc == 4) {
    const Program* program = FindProgram(argv[2]);
    if (!program || !program->writeResources) {
      std::fprintf(stderr, "standin: no resources for '%s'\n", argv[2]);
      return 2;
    }
    return program->writeResources(argv[3]) ? 0 : 1;
  }
  if (first == "--icon" && argc == 4) return WriteProgramIcon(argv[2], argv[3]) ? 0 : 1;
  // Anything else that looks like an option (--help among them) is refused, never taken as a folder.
  if (first.starts_with("-") || argc != 2) return Usage();

  const std::string root = argv[1];
  std::filesystem::create_directories(root);
  bool ok = true;
  for (const Program& program : kPrograms)
    ok = program.writeTree(root + "/" + std::string(program.name)) && ok;
  return ok ? 0 : 1;
}
