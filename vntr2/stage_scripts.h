// The stage scripts of the six stages, each in a table of 256 entries: timed commands that the
// stage script walker runs. Each ends with its end mark, a wait that play never reaches.
#pragma once
#include <array>
#include <cstddef>

#include "vntr2/game_scene.h"
#include "vntr2/stage1_script.h"
#include "vntr2/stage2_script.h"
#include "vntr2/stage3_script.h"
#include "vntr2/stage4_script.h"
#include "vntr2/stage5_script.h"
#include "vntr2/stage6_script.h"

constexpr int STAGE_SCRIPT_COUNT = 6;
constexpr int STAGE_SCRIPT_LENGTH = 256;

// The end mark of every script.
inline constexpr StageScriptEntry kScriptEndMark{90000, 90000, 40, 240, 0};

using StageScript = std::array<StageScriptEntry, STAGE_SCRIPT_LENGTH>;

// A script in its 256-entry table; the entries past its end are zero.
template <std::size_t N>
constexpr StageScript MakeStageScript(const StageScriptEntry (&entries)[N]) {
  static_assert(N <= STAGE_SCRIPT_LENGTH, "a stage script holds at most 256 entries");
  StageScript script{};
  for (std::size_t i = 0; i < N; ++i) script[i] = entries[i];
  return script;
}

inline constexpr StageScript kStageScripts[STAGE_SCRIPT_COUNT] = {
    MakeStageScript(kStage1Script), MakeStageScript(kStage2Script), MakeStageScript(kStage3Script),
    MakeStageScript(kStage4Script), MakeStageScript(kStage5Script), MakeStageScript(kStage6Script),
};

// The number of entries a script uses, its end mark included.
inline constexpr int kStageScriptLengths[STAGE_SCRIPT_COUNT] = {
    static_cast<int>(std::size(kStage1Script)), static_cast<int>(std::size(kStage2Script)),
    static_cast<int>(std::size(kStage3Script)), static_cast<int>(std::size(kStage4Script)),
    static_cast<int>(std::size(kStage5Script)), static_cast<int>(std::size(kStage6Script)),
};
