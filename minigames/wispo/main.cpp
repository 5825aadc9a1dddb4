// wispo: the ghost-whacking mini game.
#include "minigames/wispo/wispo_program.h"
#include "platform/win/program.h"

int main(int argc, char** argv) { return hako::RunProgram(argc, argv, &wispo::WinMain); }
