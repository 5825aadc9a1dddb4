// pelune's program entry: hands the command line to WinMain in the pelune library.
#include "pelune/pelune.h"
#include "platform/win/program.h"

int main(int argc, char** argv) { return hako::RunProgram(argc, argv, &pelune::WinMain); }
