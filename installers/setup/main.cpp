// setup's program entry: hands the command line to the installer's entry in the setup library.
#include "installers/setup/setup_app.h"
#include "platform/win/program.h"

int main(int argc, char** argv) { return hako::RunProgram(argc, argv, &setup::SetupMain); }
