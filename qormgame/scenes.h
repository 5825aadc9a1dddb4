// The program-wide scene objects. The originals were built before the entry ran; these are built
// at the start of each WinMain and destroyed at its end, so runs inside one process start alike.
#pragma once
#include <optional>

#include "qormgame/ending_show.h"
#include "qormgame/play_scene.h"
#include "qormgame/title_menu.h"

extern std::optional<CTitleMenu> g_Title;
extern std::optional<CPlayScene> g_Play;
extern std::optional<CEndingShow> g_Ending;
