// zlmx's program entry: hands the command line to WinMain in the zlmx library.
#include "minigames/zlmx/zlmx.h"
#include "platform/win/program.h"

int main(int argc, char** argv) { return hako::RunProgram(argc, argv, &WinMain); }
