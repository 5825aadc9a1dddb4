// klopin32: installs one packaged application from the directory and data files beside it.
#include "installers/klopin32/klopin_app.h"
#include "platform/win/program.h"

int main(int argc, char** argv) { return hako::RunProgram(argc, argv, &klopin32::WinMain); }
