// The program-wide values of the shell.
#include "qormgame/qormgame.h"

QormGlobals g_Qorm;
