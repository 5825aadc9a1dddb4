// Writes the stand-in data tree of every program below the folder given as the first argument.
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: standin OUTPUT_DIR\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  return 0;
}
