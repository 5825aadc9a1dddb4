// A whole game played by a script: every stage of round 1, every stage of round 2 up to the last
// boss in both its forms, then the name entry, the ranking and the ending.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "qormgame/ending_show.h"
#include "qormgame/ranking_table.h"
#include "qormgame/scenes.h"
#include "qormgame/tests/play_fixture.h"

namespace qormgame_test {
namespace {

// What the run saw of each stage it played.
struct StageSeen {
  int round = 0;
  int stage = 0;
  int frames = 0;
  std::vector<int> bosses;  // kinds seen in slot 310, in order of first sight
  bool firstFormIn311 = false;
};

// One whole game: the stages seen, the last frame's scene code and a hash of the objects, bullets
// and score taken every 32nd frame.
struct GameRun {
  std::vector<StageSeen> stages;
  int result = 0;
  bool ranked = false;
  std::uint64_t hash = kFnvBasis;
};

class WholeGameTest : public PlayTest {
 protected:
  // Plays from stage 1 of round 1 with the ship weaving and firing until the ending is due.
  GameRun PlayGame() {
    std::filesystem::remove("vantor.sco");
    NewScene();
    play->shipType = 0;
    play->controlMode = 0;
    StartGame(1, 20000, 9);

    GameRun run;
    run.stages.resize(1);
    run.stages.back().round = 1;
    run.stages.back().stage = 1;
    run.result = SCENE_PLAY;
    int nameFrames = 0;
    Key('Z', true);
    for (int f = 1; f <= 400000 && run.result != SCENE_ENDING; ++f) {
      // The ship never runs out of lives.
      if (play->playerState <= SHIP_FALL || play->playerState >= SHIP_STAGESTART) {
        if (play->lives < 5) play->lives = 5;
        WeaveKeys(f);
      } else if (play->playerState == SHIP_NAMEENTRY) {
        // Up offers the end mark, button 1 takes it.
        const int k = nameFrames++ % 6;
        Key(win::VK_UP, k == 0);
        Key(win::VK_DOWN, false);
        Key('Z', k == 3);
      } else if (play->playerState == SHIP_RANKING) {
        run.ranked = true;
        Key('Z', f % 2 == 0);
      }
      run.result = play->Frame();
      StepFade();
      if (f % 32 == 0) run.hash = HashPlay(run.hash);
      StageSeen& seen = run.stages.back();
      seen.frames += 1;
      const int k310 = play->objects[310].kind;
      const bool boss =
          k310 == 153 || k310 == 200 || k310 == 231 || k310 == 270 || k310 == 290 || k310 == 291;
      if (boss && (seen.bosses.empty() || seen.bosses.back() != k310)) seen.bosses.push_back(k310);
      if (play->objects[311].kind == 290) seen.firstFormIn311 = true;
      if (run.result == SCENE_LOADSTAGE) {
        StageSeen next;
        next.round = play->round;
        next.stage = g_Qorm.currentStage;
        run.stages.push_back(next);
        play->InitStage();
      }
    }
    for (int vk : {int('Z'), win::VK_UP, win::VK_DOWN}) Key(vk, false);
    return run;
  }
};

TEST_F(WholeGameTest, BothRoundsToTheEndingAndTheRanking) {
  const GameRun run = PlayGame();
  const std::vector<StageSeen>& stages = run.stages;
  const int result = run.result;
  const bool ranked = run.ranked;
  std::string summary;
  for (const StageSeen& s : stages) {
    summary += "round " + std::to_string(s.round) + " stage " + std::to_string(s.stage) + ": " +
               std::to_string(s.frames) + " frames, bosses";
    for (int b : s.bosses) summary += " " + std::to_string(b);
    summary += "\n";
  }
  SCOPED_TRACE(summary);
  ASSERT_EQ(result, SCENE_ENDING);
  ASSERT_EQ(stages.size(), 10u);
  // Each stage in turn, each with its boss in slot 310 (stage 1's second form; the first lies in 312).
  const int kBoss[5] = {153, 200, 231, 270, 290};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stages[i].round, i / 5 + 1);
    EXPECT_EQ(stages[i].stage, i % 5 + 1);
    if (i % 5 != 4) {
      EXPECT_EQ(stages[i].bosses, std::vector<int>{kBoss[i % 5]});
    }
  }
  // The last boss: in round 1 its first form holds slot 310 and the second form never fights;
  // in round 2 the first form holds slot 311 and the second form comes in slot 310.
  EXPECT_FALSE(stages[4].firstFormIn311);
  EXPECT_EQ(stages[4].bosses, (std::vector<int>{290}));
  EXPECT_TRUE(stages[9].firstFormIn311);
  EXPECT_EQ(stages[9].bosses, (std::vector<int>{291}));
  EXPECT_EQ(play->round, 9999);
  EXPECT_TRUE(ranked);
  EXPECT_GT(play->score, 0);
  EXPECT_TRUE(std::filesystem::exists("vantor.sco"));
  bool listed = false;
  for (const ScoreEntry& row : play->ranking.rows) listed = listed || row.score == play->score;
  EXPECT_TRUE(listed);

  // The ending runs its pictures and returns to the title.
  CEndingShow ending;
  ending.Start();
  int code = SCENE_ENDING;
  for (int f = 0; f < 20000 && code == SCENE_ENDING; ++f) code = ending.Frame();
  EXPECT_EQ(code, SCENE_TITLE);

  // The same script plays the same game again.
  const std::int32_t score = play->score;
  const GameRun again = PlayGame();
  EXPECT_EQ(again.hash, run.hash);
  EXPECT_EQ(play->score, score);
  ASSERT_EQ(again.stages.size(), stages.size());
  for (std::size_t i = 0; i < stages.size(); ++i) EXPECT_EQ(again.stages[i].frames, stages[i].frames);
}

}  // namespace
}  // namespace qormgame_test
