// zofina's program entry: hands the command line to WinMain in the zofina library.
#include "minigames/zofina/zofina.h"
#include "platform/win/program.h"

int main(int argc, char** argv) { return hako::RunProgram(argc, argv, &WinMain); }
