// vntr2's program entry: hands the command line to WinMain in the vntr2 library.
#include "platform/win/program.h"
#include "vntr2/vntr2.h"

int main(int argc, char** argv) { return hako::RunProgram(argc, argv, &WinMain); }
