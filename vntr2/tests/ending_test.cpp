// Tests of the ending: the staff roll's speed and end, the extra ending's bonuses, its score and
// unlock, its timings, and the half of the screen each player's tally uses.
#include <cstdint>

#include "vntr2/ending_scene.h"
#include "vntr2/tests/game_fixture.h"

namespace vntr2_test {
namespace {

class EndingTest : public GameFrames {
 protected:
  void SetUp() override {
    GameFrames::SetUp();
    ending_ = g_pEndingScene;
    g_ExtraUnlock = 0;
    game_->Difficulty = 1;
    for (Player& p : game_->Players) p = Player{};
  }
  // Frames of the ending until it hands back to the title; the frame count.
  int RunEnding(int limit = 20000) {
    int n = 0;
    while (n < limit && ending_->Frame() == STATE_ENDING) ++n;
    return n;
  }
  // Frames of the staff roll until it leaves its phase.
  int RollFrames() {
    int n = 0;
    while (ending_->Phase == ENDING_STAFFROLL && n < 20000) {
      ending_->Frame();
      ++n;
    }
    return n;
  }
  void Flag(int p, int misses, int large, int small, int score) {
    Player& player = game_->Players[p];
    player.NoContinueClear = 1;
    player.Misses = misses;
    player.LargeItems = large;
    player.SmallItems = small;
    player.Score = score;
  }
  // Runs the extra ending to the given phase-1 counter.
  void TallyTo(int counter) {
    while (!(ending_->ExtraPhase == 1 && ending_->ExtraCounter >= counter) && ending_->Phase == ENDING_EXTRA)
      ending_->Frame();
  }
  std::uint64_t BackHalfHash(int half) {
    dd::IDirectDrawSurface3* back = g_pScreen->GetBackBuffer();
    dd::DDSURFACEDESC desc;
    EXPECT_EQ(back->Lock(nullptr, &desc, dd::DDLOCK_WAIT, nullptr), dd::DD_OK);
    std::uint64_t h = 1469598103934665603ull;
    const auto* rows = static_cast<const std::uint8_t*>(desc.lpSurface);
    for (unsigned y = 100; y < 440; ++y)
      for (unsigned x = 320u * half; x < 320u * half + 320; ++x)
        h = (h ^ rows[y * desc.lPitch + x]) * 1099511628211ull;
    back->Unlock(nullptr);
    return h;
  }
  CEndingScene* ending_ = nullptr;
};

TEST_F(EndingTest, TheRollRunsEightTimesFasterWithAButtonAndEndsWithoutATally) {
  ending_->StartEnding(game_);
  EXPECT_EQ(ending_->Phase, ENDING_STAFFROLL);
  const int slow = RollFrames();
  EXPECT_EQ(ending_->Phase, ENDING_DONE);
  EXPECT_EQ(ending_->TableIndex, 158);
  EXPECT_EQ(ending_->ScrollLine, 2879);  // the picture scroll stopped at its last line
  EXPECT_EQ(ending_->Frame(), STATE_TITLE);

  ending_->StartEnding(game_);
  Key('Z', true);
  const int fast = RollFrames();
  Key('Z', false);
  // The roll and the fade after the end mark both go eight times faster.
  EXPECT_LT(fast * 7, slow);
  EXPECT_GT(fast * 9, slow);
  EXPECT_EQ(ending_->Phase, ENDING_DONE);
}

TEST_F(EndingTest, BonusesByMissesAndItemsAreAddedAtCounter200) {
  struct Case {
    int misses, missBonus;
  };
  for (const Case& c :
       {Case{0, 1000000}, Case{1, 900000}, Case{3, 400000}, Case{4, 0}, Case{5, 0}, Case{2000000000, 0}}) {
    SCOPED_TRACE(c.misses);
    for (Player& p : game_->Players) p = Player{};
    Flag(0, c.misses, 3, 40, 120000);
    ending_->StartEnding(game_);
    RollFrames();
    ASSERT_EQ(ending_->Phase, ENDING_EXTRA);
    TallyTo(40);
    EXPECT_EQ(ending_->ClearBonus[0], 1600000);
    EXPECT_EQ(ending_->MissBonus[0], c.missBonus);
    EXPECT_EQ(ending_->LargeItemBonus[0], 15000);
    EXPECT_EQ(ending_->SmallItemBonus[0], 20000);
    TallyTo(199);
    EXPECT_EQ(game_->Players[0].Score, 120000);
    TallyTo(200);
    EXPECT_EQ(game_->Players[0].Score, 120000 + 1600000 + c.missBonus + 15000 + 20000);
    EXPECT_EQ(game_->Players[1].Score, 0);
  }
}

TEST_F(EndingTest, OnlyDifficulty2AndAboveUnlockTheExtraDifficulty) {
  for (int difficulty : {1, 2, 3}) {
    SCOPED_TRACE(difficulty);
    g_ExtraUnlock = 0;
    game_->Difficulty = difficulty;
    Flag(1, 0, 0, 0, 0);
    ending_->StartEnding(game_);
    RollFrames();
    TallyTo(160);
    EXPECT_EQ(g_ExtraUnlock, 0);
    TallyTo(161);
    EXPECT_EQ(g_ExtraUnlock, difficulty > 1 ? 1 : 0);
    EXPECT_EQ(ending_->ClearBonus[1], difficulty * 200000 + 1400000);
  }
}

TEST_F(EndingTest, TheTallyStaysUntilItsCounterPasses640ThenFadesOut) {
  Flag(0, 0, 0, 0, 0);
  ending_->StartEnding(game_);
  RollFrames();
  int frames = 0;
  while (ending_->ExtraPhase != 100 && frames < 5000) {
    ending_->Frame();
    ++frames;
  }
  // 81 frames of the heading, 280 at one step, one that passes 280, then 180 at two.
  EXPECT_EQ(frames, 81 + 280 + 1 + 180);
  frames = RunEnding();
  EXPECT_EQ(frames, 129);  // 128 fade steps, the frame that ends it, then the title
}

TEST_F(EndingTest, AButtonCutsTheTallyShort) {
  Flag(0, 0, 0, 0, 0);
  ending_->StartEnding(game_);
  RollFrames();
  TallyTo(10);
  Key('Z', true);
  ending_->Frame();
  ending_->Frame();
  Key('Z', false);
  EXPECT_EQ(ending_->ExtraPhase, 100);
  EXPECT_EQ(game_->Players[0].Score, 0);  // cut before the bonuses were added
}

TEST_F(EndingTest, EachPlayersTallyShowsInItsOwnHalf) {
  // Only player 1 cleared without a continue: the left half stays as in the heading frames.
  Flag(1, 0, 2, 2, 5000);
  ending_->StartEnding(game_);
  RollFrames();
  TallyTo(1);
  const std::uint64_t left = BackHalfHash(0), right = BackHalfHash(1);
  TallyTo(100);
  EXPECT_EQ(BackHalfHash(0), left);
  EXPECT_NE(BackHalfHash(1), right);
}

}  // namespace
}  // namespace vntr2_test
