// wispo: swing timing, combo scoring, the catch zone, misses and the fall back to the title, and
// whole headless runs of the program with scripted input.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "gamelib/tests/gamelib_reset.h"
#include "minigames/wispo/ghost_game.h"
#include "minigames/wispo/wispo_program.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/testing/program_run.h"
#include "platform/win/window.h"
#include "standin/wispo_tree.h"

namespace {

class WispoTest : public hako::testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    if (HasFatalFailure()) return;
    Reset();
    ASSERT_TRUE(hako::standin::WriteWispoTree(work_));
  }
  void TearDown() override {
    game_.reset();
    Reset();
    CoreTest::TearDown();
  }
  static void Reset() { gamelib_test::ResetGameLibrary(); }
  // One whole run of the program in the working folder with `script` as input; returns its trace.
  std::string RunProgram(const std::string& script, int frames) {
    Reset();
    const hako::testing::ProgramRun run =
        hako::testing::RunInProcess(work_, "wispo", script, frames, &wispo::WinMain);
    EXPECT_EQ(run.result, 0);
    return run.trace;
  }
  static win::LRESULT Proc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
    return win::DefWindowProc(w, m, wp, lp);
  }
  CGhostGame& Game() {
    win::WNDCLASS wc;
    wc.lpfnWndProc = &WispoTest::Proc;
    wc.lpszClassName = "WispoTest";
    win::RegisterClass(&wc);
    win::HWND w = win::CreateWindow("WispoTest", "t", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 330, 240,
                                    nullptr, nullptr, nullptr, nullptr);
    game_ = std::make_unique<CGhostGame>(w, RIME256_OLD_320x240);
    game_->ResetPlay();
    game_->m_State = GHOST_PLAY;
    return *game_;
  }
  // One play frame with the given right and button-1 hold counters.
  int Step(int right = 0, int button = 0) {
    game_->Input().m_Hold[HOLD_RIGHT * 4] = right;
    game_->Input().m_Hold[HOLD_BUTTON1 * 4] = button;
    return game_->StepPlay();
  }

  std::unique_ptr<CGhostGame> game_;
};

TEST_F(WispoTest, SwingRunsEightFramesThenRecoversAndRepressingCostsALongRecovery) {
  CGhostGame& g = Game();
  ASSERT_EQ(g.IsInitialised(), 1);
  Step(1);
  EXPECT_EQ(g.m_Swing, 8);
  EXPECT_EQ(g.m_Pose, POSE_SWING);
  for (int expected = 7; expected >= 1; --expected) {
    Step(2);
    EXPECT_EQ(g.m_Swing, expected);
  }
  Step(0);
  EXPECT_EQ(g.m_Swing, -8);
  EXPECT_EQ(g.m_Pose, POSE_IDLE);
  Step(1);  // pressed while recovering
  EXPECT_EQ(g.m_Swing, -15);
  for (int i = 0; i < 15; ++i) Step(0);
  EXPECT_EQ(g.m_Swing, 0);
  Step(1);
  Step(0);
  Step(1);  // pressed during the swing
  EXPECT_EQ(g.m_Swing, -15);
}

TEST_F(WispoTest, HitsScoreByTheSwingCounterTimesTheCombo) {
  struct Case {
    int framesAfterPress;  // arrival checks after the press frame
    int points;            // for combo 1
  };
  for (const Case& c : {Case{1, 1600}, Case{2, 1500}, Case{8, 900}}) {
    CGhostGame& g = Game();
    Step(1);
    for (int i = 1; i < c.framesAfterPress; ++i) Step(2);
    g.m_Arrival = 1;
    Step(2);
    EXPECT_EQ(g.m_Score, c.points) << c.framesAfterPress;
    EXPECT_EQ(g.m_Combo, 1);
    EXPECT_EQ(g.m_Pose, POSE_HIT);
    EXPECT_EQ(g.m_Swing, 0);  // a hit ends the swing without recovery
    EXPECT_EQ(g.m_PoseTimer, 3);
  }
  // A chain: the second hit counts double, the third triple.
  CGhostGame& g = Game();
  for (int hit = 1; hit <= 3; ++hit) {
    Step(1);
    g.m_Arrival = 1;
    Step(0);
  }
  EXPECT_EQ(g.m_Score, 1600 * (1 + 2 + 3));
  EXPECT_EQ(g.m_HiScore, 9600);
  EXPECT_EQ(g.m_BestCombo, 3);
  // A miss breaks the combo but keeps the best.
  g.m_Arrival = 1;
  Step(0);
  EXPECT_EQ(g.m_Combo, 0);
  EXPECT_EQ(g.m_BestCombo, 3);
  EXPECT_EQ(g.m_Lives, 3);
}

TEST_F(WispoTest, ScoreHoldsAtTheLimit) {
  constexpr int kMax = 2147483647;
  for (int start : {kMax - 1000, kMax}) {
    CGhostGame& g = Game();
    g.m_Score = start;
    g.m_Combo = 4;
    Step(1);
    g.m_Arrival = 1;
    Step(0);
    EXPECT_EQ(g.m_Score, kMax) << start;
    EXPECT_EQ(g.m_HiScore, kMax) << start;
  }
}

TEST_F(WispoTest, CatchZoneReachesFurtherDuringASwing) {
  struct Case {
    int xPixels;
    int swing;
    int arrives;
  };
  for (const Case& c : {Case{63, 0, 0}, Case{55, 0, 1}, Case{63, 5, 1}, Case{65, 5, 0}, Case{55, -4, 1}}) {
    CGhostGame& g = Game();
    g.m_Swing = c.swing;
    ASSERT_EQ(g.SpawnEffect(EFFECT_GHOST, c.xPixels * 1024, 100 * 1024, -10, 0, 0, 20), 1);
    g.StepEffects();
    EXPECT_EQ(g.m_Arrival, c.arrives) << c.xPixels << " " << c.swing;
    if (c.arrives) {
      EXPECT_EQ(g.EffectAt(0)->x, 65536 + 10);  // bounced back
      EXPECT_EQ(g.EffectAt(0)->vx, 10);
    }
  }
  // Two ghosts in one frame are one arrival: one miss.
  CGhostGame& g = Game();
  g.SpawnEffect(EFFECT_GHOST, 50 * 1024, 0, -10, 0, 0, 20);
  g.SpawnEffect(EFFECT_GHOST, 51 * 1024, 0, -10, 0, 0, 21);
  g.StepEffects();
  Step(0);
  EXPECT_EQ(g.m_Lives, 3);
}

TEST_F(WispoTest, FourthMissFallsAndTheTitleReturnsAfter181Frames) {
  CGhostGame& g = Game();
  for (int miss = 1; miss <= 4; ++miss) {
    g.m_Arrival = 1;
    EXPECT_EQ(Step(0), GHOST_PLAY);
    EXPECT_EQ(g.m_Lives, 4 - miss);
    EXPECT_EQ(g.m_Pose, POSE_MISS);
  }
  int frames = 0;
  while (Step(0) == GHOST_PLAY) ASSERT_LT(++frames, 1000);
  EXPECT_EQ(frames + 1, 181);
  EXPECT_EQ(g.m_FallTimer, 181);
  // A fresh button press during the fall returns at once; the hi-score stays.
  g.m_Score = 500;
  g.m_HiScore = 700;
  g.ResetPlay();
  for (int miss = 0; miss < 4; ++miss) {
    g.m_Arrival = 1;
    Step(0);
  }
  EXPECT_EQ(Step(0, 1), GHOST_TITLE);
  EXPECT_EQ(g.m_HiScore, 700);
  EXPECT_EQ(g.m_Score, 0);
}

TEST_F(WispoTest, MissFlashShowsItsFourPicturesAndFullTablesDropEffects) {
  CGhostGame& g = Game();
  g.m_Arrival = 1;
  Step(0);
  ASSERT_NE(g.EffectAt(0), nullptr);
  EXPECT_EQ(g.EffectAt(0)->kind, EFFECT_MISS);
  EXPECT_EQ(g.EffectAt(0)->shape, 51);
  for (int i = 0; i < 3; ++i) Step(0);
  EXPECT_EQ(g.EffectAt(0)->shape, 54);
  EXPECT_EQ(g.EffectAt(0)->kind, EFFECT_MISS);
  Step(0);
  EXPECT_EQ(g.EffectAt(0)->kind, EFFECT_REMOVE);
  Step(0);
  EXPECT_EQ(g.EffectAt(0), nullptr);
  for (int i = 0; i < CGhostGame::kEffectSlots; ++i)
    ASSERT_EQ(g.SpawnEffect(EFFECT_HIT, 0, 0, 0, 0, 0, 40), 1);
  EXPECT_EQ(g.SpawnEffect(EFFECT_HIT, 0, 0, 0, 0, 0, 40), 0);
}

TEST_F(WispoTest, ThrowsFollowTheWaveAndDifficultyStopsAt160) {
  CGhostGame& g = Game();
  int throws = 0, firstThrow = 0;
  for (int frame = 1; frame <= 400; ++frame) {
    Step(0);
    if (g.m_ThrowerCounter == 12) {
      if (!throws++) firstThrow = frame;
    }
    g.m_Arrival = 0;  // no misses: keep playing
  }
  EXPECT_EQ(firstThrow, 63);  // 34 + 32 cos(63 x 0.00714) = 62.8 is first below the timer
  EXPECT_EQ(g.m_Difficulty, throws);
  g.m_Difficulty = 160;
  g.m_ThrowTimer = 1000;
  Step(0);
  EXPECT_EQ(g.m_Difficulty, 160);
}

// --- Whole program --------------------------------------------------------------------------

TEST_F(WispoTest, TwoScriptedRunsGiveIdenticalTraces) {
  const std::string script =
      "10 key down SPACE\n12 key up SPACE\n"
      "70 key down RIGHT\n71 key up RIGHT\n"
      "110 key down RIGHT\n111 key up RIGHT\n";
  const std::string first = RunProgram(script, 300);
  const std::string second = RunProgram(script, 300);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  // The title frames look alike; play changes the picture.
  std::istringstream lines(first);
  std::string line, firstHash, lastHash;
  int count = 0;
  while (std::getline(lines, line)) {
    const std::string hash = line.substr(line.rfind(' ') + 1);
    if (count++ == 5) firstHash = hash;
    lastHash = hash;
  }
  EXPECT_GE(count, 300);
  EXPECT_NE(firstHash, lastHash);
}

}  // namespace
