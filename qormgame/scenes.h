// The program-wide scene objects, built before WinMain runs and destroyed at program exit.
#pragma once
#include "qormgame/ending_show.h"
#include "qormgame/play_scene.h"
#include "qormgame/title_menu.h"

extern CTitleMenu g_Title;
extern CPlayScene g_Play;
extern CEndingShow g_Ending;
