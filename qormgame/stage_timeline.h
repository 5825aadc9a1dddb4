// The stage timeline: the event record, the background sprite record and where each stage's
// events start and end in the one table of events.
#pragma once
#include <cstdint>

// One event of the timeline, fired delay frames after the event before it.
struct TimelineEntry {
  std::int32_t delay;  // frames after the previous event of the stage (0: same frame)
  std::int32_t code;   // event code for CPlayScene::SpawnFormation; TIMELINE_END ends the stage
  std::int32_t param;  // mostly a y in pixels; for some codes an x or a variant
};

// One of the 32 background sprites of a stage.
struct BgSprite {
  std::int32_t x;
  std::int32_t y;
  std::int32_t dx;
};

constexpr int TIMELINE_ENTRIES = 292;
constexpr std::int32_t TIMELINE_END = 99999;
constexpr int BG_SPRITES = 32;

// Index of the first event and of the end marker of stage 1..5 (index stage - 1).
constexpr int kStageTimelineStart[5] = {0, 54, 102, 165, 250};
constexpr int kStageTimelineEnd[5] = {51, 99, 160, 230, 291};

// The table of events (index 0..291).
extern const TimelineEntry g_Timeline[TIMELINE_ENTRIES];
