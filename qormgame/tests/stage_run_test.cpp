// Stage 1 played by a script from its start to its boss event: the ship weaves and fires, the
// timeline places every formation, the warning and the boss; two runs give the same trace.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "qormgame/tests/play_fixture.h"

namespace qormgame_test {
namespace {

// What one scripted run of stage 1 saw.
struct StageRun {
  std::vector<std::uint64_t> trace;  // one hash a frame: display list and the scene's state
  int frames = 0;                    // until the end marker was reached
  int warningFrame = 0;              // the warning object first seen
  int bossFrame = 0;                 // the boss first seen in its slot
  std::int32_t score = 0;
  int maxObjects = 0;
};

class StageRunTest : public PlayTest {
 protected:
  // Plays stage 1 with the ship weaving up and down and firing throughout.
  StageRun PlayStageOne(int controlMode, int shipType) {
    NewScene();
    play->shipType = shipType;
    play->controlMode = controlMode;
    StartGame(1, 20000, 99);
    Key('Z', true);
    StageRun run;
    const int endMarker = kStageTimelineEnd[0];
    for (int f = 1; f <= 4600 && play->timelineIndex < endMarker; ++f) {
      WeaveKeys(f);
      if (f % 400 == 200) Key('X', true);
      if (f % 400 == 202) Key('X', false);
      play->Frame();
      run.trace.push_back(HashPlay(Fnv(kFnvBasis, g_Slots, sizeof g_Slots)));
      int live = 0;
      for (const GameObject& o : play->objects) {
        live += o.kind != 0;
        if (o.kind == 160 && !run.warningFrame) run.warningFrame = f;
      }
      run.maxObjects = std::max(run.maxObjects, live);
      if (play->objects[312].kind == 151 && !run.bossFrame) run.bossFrame = f;
      run.frames = f;
    }
    for (int vk : {int('Z'), win::VK_UP, win::VK_DOWN}) Key(vk, false);
    run.score = play->score;
    return run;
  }
};

TEST_F(StageRunTest, StageOneRunsToItsBossTheSameTwice) {
  const StageRun first = PlayStageOne(0, 0);
  // The boss event is the last before the end marker, 4080 frames after the start; the warning
  // comes 320 frames before it.
  EXPECT_EQ(first.frames, 4080);
  EXPECT_EQ(first.bossFrame, 4080);
  EXPECT_EQ(first.warningFrame, 4080 - 320);
  EXPECT_NE(play->stageMusic, nullptr);  // the boss tune
  EXPECT_GT(first.score, 0);             // the formations were shot at
  EXPECT_GT(first.maxObjects, 10);
  EXPECT_GT(play->lives, 0);

  const StageRun second = PlayStageOne(0, 0);
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_EQ(first.score, second.score);

  // Another ship and control mode play the same stage differently but reach the same boss.
  const StageRun other = PlayStageOne(1, 1);
  EXPECT_EQ(other.bossFrame, 4080);
  EXPECT_NE(other.trace, first.trace);
}

}  // namespace
}  // namespace qormgame_test
