// zelkou's program entry: hands the command line to WinMain in the zelkou library.
#include "minigames/zelkou/zelkou.h"
#include "platform/win/program.h"

int main(int argc, char** argv) { return hako::RunProgram(argc, argv, &WinMain); }
