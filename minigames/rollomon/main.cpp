// rollomon's program entry: hands the command line to WinMain in the rollomon library.
#include "minigames/rollomon/rollomon.h"
#include "platform/win/program.h"

int main(int argc, char** argv) { return hako::RunProgram(argc, argv, &WinMain); }
