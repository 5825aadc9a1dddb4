// option's program entry: hands the command line to WinMain in the option library.
#include "option/option.h"
#include "platform/win/program.h"

int main(int argc, char** argv) { return hako::RunProgram(argc, argv, &WinMain); }
