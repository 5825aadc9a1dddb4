// The stage scripts of the six stages: timed commands that the stage script walker runs. Each
// ends with its end mark, a wait that play never reaches.
#pragma once
#include "vntr2/game_scene.h"

constexpr int STAGE_SCRIPT_COUNT = 6;
constexpr int STAGE_SCRIPT_LENGTH = 256;

// Every stage opens with its title two frames in; the placements follow with the stage data.
inline constexpr StageScriptEntry kStageScripts[STAGE_SCRIPT_COUNT][STAGE_SCRIPT_LENGTH] = {
    {{2, 1400000, 0, 0, 0}, {90000, 90000, 40, 240, 0}}, {{2, 1400000, 0, 0, 0}, {90000, 90000, 40, 240, 0}},
    {{2, 1400000, 0, 0, 0}, {90000, 90000, 40, 240, 0}}, {{2, 1400000, 0, 0, 0}, {90000, 90000, 40, 240, 0}},
    {{2, 1400000, 0, 0, 0}, {90000, 90000, 40, 240, 0}}, {{2, 1400000, 0, 0, 0}, {90000, 90000, 40, 240, 0}},
};
