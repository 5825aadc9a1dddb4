// qormgame's program entry: hands the command line to WinMain in the qormgame library.
#include "platform/win/program.h"
#include "qormgame/qormgame.h"

int main(int argc, char** argv) { return hako::RunProgram(argc, argv, &WinMain); }
