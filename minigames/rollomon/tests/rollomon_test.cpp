// rollomon: scoring, bonuses and the pile, the missed pieces, the button lock and the score cap
// on a game object over a headless screen; the level-picture fallback; whole scripted runs.
#include "minigames/rollomon/rollomon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gamelib/tests/screen_fixture.h"
#include "minigames/rollomon/catch_game.h"
#include "minigames/rollomon/rollomon_tables.h"
#include "platform/core/input.h"
#include "platform/testing/feed_input.h"
#include "platform/testing/program_run.h"
#include "platform/win/keys.h"
#include "standin/palette.h"
#include "standin/rollomon_tree.h"

namespace {

using hako::standin::RollomonField;

// Each test gets its own window, a screen over it and a game object built on that screen. The
// input object is deleted by hand before the game goes, as WinMain does at its end.
class RollomonGame : public gamelib_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // If the base fixture failed, no window or screen is made and the test body does not run.
    if (HasFatalFailure()) return;
    window_ = MakeWindow();
    screen_ = std::make_unique<QormDD>(RollomonScreenOptions());
    // Every test here draws or loads pictures, so a screen that fails to start stops the test
    // before a game is built on it.
    ASSERT_EQ(screen_->Init(window_, QORMDD_640x480_FULLSCREEN, 0), 1);
    game_ = std::make_unique<CCatchGame>(screen_.get());
  }
  void TearDown() override {
    // The input pointer is read through the game, so it must be deleted while the game still
    // exists. The game goes before the screen it was built on.
    if (game_) delete game_->input;
    game_.reset();
    screen_.reset();
    ScreenTest::TearDown();
  }
  // A game in play at a level, the conveyor standing still.
  void StartPlay(int level) {
    // The caught count is set as if ten catches had been made per level, and the base speed
    // follows the level. At level 1, ((0 % 10) + 6) * 1 + 128 = 134; at level 11 it is 6 * 11 +
    // 128 = 194. A speed of 0 keeps every piece where the test puts it.
    game_->state = STATE_PLAY;
    game_->level = level;
    game_->caught = (level - 1) * 10;
    game_->baseSpeed = ((level - 1) % 10 + 6) * level + 128;
    game_->speed = 0;
  }
  // A piece of the kind right under the hand, grabbed.
  void Grab(int kind) {
    // Positions are in 1/1024 pixel. Position 0 puts the hand at 3 * 64 = 192 pixels, and position
    // 4 puts it at 448 pixels (458752). The piece sits in record 3, less than one pixel to the
    // right of the hand, so a single MovePieces settles the grab.
    game_->handX = (game_->handPosition + 3) * 64 * 1024;
    game_->conveyor[3] = {game_->handX + 1000, kind};
    game_->grab = 1;
    game_->MovePieces();
  }
  static void Key(int vk, bool down) { hako::testing::FeedKey(vk, down); }
  // Pixel (5, 5) of the field slot tells which field picture is loaded.
  std::uint8_t FieldPixel() { return PixelAt(screen_->GetSlotSurface(rollomon::SLOT_FIELD), 5, 5); }

  win::HWND window_ = nullptr;
  std::unique_ptr<QormDD> screen_;
  std::unique_ptr<CCatchGame> game_;
};

TEST_F(RollomonGame, CatchScoreByKindPositionAndLevel) {
  struct Case {
    int kind, position, level, points;
  } cases[] = {
      {6, 0, 1, 300}, {6, 4, 1, 60},   {6, 0, 6, 600},   {6, 4, 6, 120},
      {1, 2, 1, 30},  {3, 1, 11, 360}, {5, 0, 50, 2500}, {2, 3, 5, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " position " << c.position << " level "
                                    << c.level);
    StartPlay(c.level);
    game_->score = 1000;
    game_->handPosition = c.position;
    game_->history = {};
    Grab(c.kind);
    EXPECT_EQ(game_->score, 1000 + c.points);
    EXPECT_EQ(game_->grab, 0);
    EXPECT_EQ(game_->conveyor[3].kind, 0);
    EXPECT_EQ(game_->history[0], c.kind);
    EXPECT_EQ(game_->face, FACE_HAPPY);
    EXPECT_EQ(game_->slowDown, 12);
  }
  // Junk: no score, a dizzy face for 19000 / base speed frames.
  StartPlay(1);
  game_->score = 0;
  Grab(9);
  EXPECT_EQ(game_->score, 0);
  EXPECT_EQ(game_->face, FACE_DIZZY);
  // At level 1 the base speed is 134, and 19000 / 134 is 141 frames after integer division.
  EXPECT_EQ(game_->faceTimer, 19000 / 134);
  EXPECT_EQ(game_->slowDown, 6);
}

TEST_F(RollomonGame, TripleBonusMarksThePileAndBanksAfterNinetyFrames) {
  StartPlay(1);
  // The pile holds two 3s and the history two 3s, so catching a third 3 completes the triple. The
  // piece in record 7 shows whether the conveyor moves while the bonus is pending.
  game_->pile = {3, 2, 3, 5, 0, 0};
  game_->pileCount = 4;
  game_->history = {3, 3, 0, 0, 0, 0};
  game_->handPosition = 4;
  game_->conveyor[7] = {200000, 1};
  Grab(3);
  EXPECT_EQ(game_->score, 30);
  // The first part is 1 * 3 * 500 for kind 3 at level 1. Each marked pile 3 then adds an amount
  // that doubles, 1000 and then 2000. Each marked piece gets 100 added to its kind and leaves the
  // pile count, which drops from 4 to 2.
  EXPECT_EQ(game_->bonus, 1 * 3 * 500 + 1000 + 2000);
  EXPECT_EQ(game_->pile, (std::array<int, 6>{103, 2, 103, 5, 0, 0}));
  EXPECT_EQ(game_->pileCount, 2);
  EXPECT_EQ(game_->bonusTimer, 90);
  // The conveyor stands still while the bonus shows; then the pile closes up and the history clears.
  for (int i = 0; i < 89; ++i) game_->Frame();
  EXPECT_EQ(game_->bonusTimer, 1);
  EXPECT_EQ(game_->conveyor[7].x, 200000);
  EXPECT_EQ(game_->score, 30);
  // On the 90th frame the timer reaches 0 and the 4500 is banked. The marked entries are removed
  // and the rest close up to the front of the pile.
  game_->Frame();
  EXPECT_EQ(game_->bonusTimer, 0);
  EXPECT_EQ(game_->score, 30 + 4500);
  EXPECT_EQ(game_->pile, (std::array<int, 6>{2, 5, 0, 0, 0, 0}));
  EXPECT_EQ(game_->pileCount, 2);
  EXPECT_EQ(game_->history, (std::array<int, 6>{}));
  EXPECT_EQ(game_->slowDown, 20);
  EXPECT_EQ(game_->conveyor[7].x, 200000);
}

TEST_F(RollomonGame, TripleAtHigherLevelsDoublesEachStep) {
  StartPlay(11);  // k = 2
  game_->pile = {4, 4, 4, 1, 4, 0};
  game_->pileCount = 5;
  game_->history = {4, 4, 4, 0, 0, 0};
  EXPECT_EQ(game_->CheckCombo(), 1);
  // With k = 2, kind 4 gives 2 * 4 * 500 = 4000. The four 4s in the pile add 2000, 4000, 8000 and
  // 16000, so the first amount is 1000 * k and each later one doubles. The 1 is the only piece
  // left in the pile.
  EXPECT_EQ(game_->bonus, 2 * 4 * 500 + 2000 + 4000 + 8000 + 16000);
  EXPECT_EQ(game_->pileCount, 1);
  game_->BankBonus();
  EXPECT_EQ(game_->pile, (std::array<int, 6>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(game_->pileCount, 1);
}

TEST_F(RollomonGame, AllSixBonus) {
  StartPlay(1);
  game_->pile = {6, 1, 1, 2, 0, 0};
  game_->pileCount = 4;
  game_->history = {4, 2, 6, 1, 5, 3};
  EXPECT_EQ(game_->CheckCombo(), 1);
  // One pile piece of each kind found: the lowest 6, the lowest 1 and the 2.
  EXPECT_EQ(game_->bonus, 3000 + 3 * 500);
  EXPECT_EQ(game_->pile, (std::array<int, 6>{106, 101, 1, 102, 0, 0}));
  EXPECT_EQ(game_->pileCount, 1);
  game_->BankBonus();
  EXPECT_EQ(game_->pile, (std::array<int, 6>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(game_->pileCount, 1);
  // One kind twice, or an empty place, gives nothing.
  game_->bonusTimer = 0;
  // By the kind weights this history sums to 1 + 1 + 7 + 49 + 343 + 2401 = 2802. The next history
  // sums to 2801, which is short of 19608 in both cases.
  game_->history = {1, 1, 2, 3, 4, 5};
  EXPECT_EQ(game_->CheckCombo(), 0);
  game_->history = {1, 2, 3, 4, 5, 0};
  EXPECT_EQ(game_->CheckCombo(), 0);
  EXPECT_EQ(game_->bonusTimer, 0);
}

TEST_F(RollomonGame, MissedPiecesFillThePileAndTheSeventhEndsTheGame) {
  StartPlay(1);
  game_->handPosition = 0;
  game_->handX = 3 * 64 * 1024;
  for (int n = 0; n < 6; ++n) {
    // 524289 is 512 * 1024 + 1, just past 512 pixels. A piece there counts as missed on the next
    // MovePieces, whichever piece it is.
    game_->conveyor[0] = {524289, 1 + n % 3};
    game_->MovePieces();
    EXPECT_EQ(game_->pileCount, n + 1);
    EXPECT_EQ(game_->state, STATE_PLAY);
  }
  EXPECT_EQ(game_->pile, (std::array<int, 6>{1, 2, 3, 1, 2, 3}));
  game_->score = 0;
  // Junk that is missed adds 10 points and never goes onto the pile. That is why the following
  // piece is the one that overflows the full pile.
  game_->conveyor[0] = {524289, 11};  // junk only scores
  game_->MovePieces();
  EXPECT_EQ(game_->score, 10);
  EXPECT_EQ(game_->state, STATE_PLAY);
  game_->conveyor[0] = {524289, 4};
  game_->MovePieces();
  EXPECT_EQ(game_->state, STATE_GAME_OVER);
  // The game-over lock starts at 120 frames, and the pile count stays at 6.
  EXPECT_EQ(game_->slowDown, 120);
  EXPECT_EQ(game_->conveyor[0].kind, 0);
  EXPECT_EQ(game_->pileCount, 6);
}

TEST_F(RollomonGame, ButtonIgnoredForTheFirst120FramesAfterGameOver) {
  game_->state = STATE_GAME_OVER;
  game_->slowDown = 120;
  for (int frame = 0; frame < 119; ++frame) {
    // The key is up on every odd frame, so each even frame brings a fresh press while the lock
    // lasts.
    Key(win::VK_SPACE, frame % 2 == 0);  // a fresh press every other frame
    game_->Frame();
  }
  EXPECT_EQ(game_->state, STATE_GAME_OVER);
  Key(win::VK_SPACE, false);
  // The 120th frame brings the lock to 0, and only the press after that goes back to the title.
  game_->Frame();
  EXPECT_EQ(game_->slowDown, 0);
  Key(win::VK_SPACE, true);
  game_->Frame();
  EXPECT_EQ(game_->state, STATE_TITLE);
  // Waiting longer never takes the counter below 0.
  Key(win::VK_SPACE, false);
  game_->state = STATE_GAME_OVER;
  for (int frame = 0; frame < 1000; ++frame) game_->Frame();
  EXPECT_EQ(game_->slowDown, 0);
}

TEST_F(RollomonGame, HandMovesOnlyWhenNotGrabbingAndTheGrabWaitsForAPiece) {
  StartPlay(1);
  game_->conveyor = {};
  Key(win::VK_RIGHT, true);
  // The conveyor is cleared so that no piece ends the grab below.
  game_->Frame();
  EXPECT_EQ(game_->handPosition, 1);
  game_->Frame();  // held, not fresh
  EXPECT_EQ(game_->handPosition, 1);
  Key(win::VK_RIGHT, false);
  Key(win::VK_SPACE, true);
  // A grab blocks the hand from moving left or right until it ends.
  game_->Frame();
  EXPECT_EQ(game_->grab, 1);
  Key(win::VK_LEFT, true);
  game_->Frame();
  EXPECT_EQ(game_->handPosition, 1);
  EXPECT_EQ(game_->grab, 1);
  Key(win::VK_LEFT, false);
  // Held: the grab stays until something comes within 28 pixels.
  for (int i = 0; i < 5; ++i) game_->Frame();
  EXPECT_EQ(game_->grab, 1);
  // While the button is held and no piece is near, the hand stays lowered at 384 pixels. Letting
  // go raises it back to 352.
  EXPECT_EQ(game_->handY, 384 * 1024);
  Key(win::VK_SPACE, false);
  game_->Frame();
  EXPECT_EQ(game_->grab, 0);
  EXPECT_EQ(game_->handY, 352 * 1024);
}

TEST_F(RollomonGame, ScoreStopsAtTheCap) {
  StartPlay(50);
  game_->score = kScoreCap - 100;
  game_->handPosition = 0;
  // At level 50, kind 6 at position 0 is worth 3000 points, more than the 100 left below the cap.
  Grab(6);
  EXPECT_EQ(game_->score, kScoreCap);
  game_->bonus = 1000000;
  game_->BankBonus();
  EXPECT_EQ(game_->score, kScoreCap);
  // One frame carries the capped score into the high score.
  game_->Frame();
  EXPECT_EQ(game_->hiScore, kScoreCap);
}

TEST_F(RollomonGame, LevelPictureFallsBackToTheResourcePicture) {
  const auto palette = hako::standin::MasterPalette(hako::standin::Game::Rollomon);
  const std::uint8_t resource = RollomonField(0).At(5, 5);
  // Picture 1 and picture 3 are valid files. They serve level 1 (index 1 / 5 = 0) and level 10
  // (index 2).
  ASSERT_TRUE(hako::standin::WriteBmp8(work_ + "/rolno1.xxx", RollomonField(1), palette));
  ASSERT_TRUE(hako::standin::WriteBmp8(work_ + "/rolno3.xxx", RollomonField(3), palette));
  // rolno2 damaged (cut inside its colour table), rolno4 not 8-bit, rolno5 absent.
  auto damaged = hako::standin::EncodeBmp8(RollomonField(2), palette);
  damaged.resize(200);
  ASSERT_TRUE(hako::standin::WriteBytes(work_ + "/rolno2.xxx", damaged));
  auto wide = hako::standin::EncodeBmp8(RollomonField(4), palette);
  // Offset 28 of a BMP file is the bit count in its info header, so this file claims 24 bits per
  // pixel.
  wide[28] = 24;
  ASSERT_TRUE(hako::standin::WriteBytes(work_ + "/rolno4.xxx", wide));
  struct Case {
    int level;
    std::uint8_t expected;
  } cases[] = {
      {1, RollomonField(1).At(5, 5)},
      {5, resource},
      {10, RollomonField(3).At(5, 5)},
      {15, resource},
      {25, resource},
      {50, resource},
  };
  // Level 5 uses the damaged rolno2, level 15 the 24-bit rolno4, and levels 25 and 50 use the
  // absent rolno6 and rolno11. Each of these still returns 1 and falls back to the resource
  // picture.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    game_->level = c.level;
    EXPECT_EQ(game_->LoadLevelPicture(), 1);
    EXPECT_EQ(FieldPixel(), c.expected);
  }
  // These checks make sure the cases above can tell a file picture from the resource picture.
  EXPECT_NE(RollomonField(1).At(5, 5), resource);
  EXPECT_NE(RollomonField(3).At(5, 5), resource);

  // The tenth catch raises the level to 2 and loads the first picture; the 50th (level 6) the second.
  StartPlay(1);
  game_->caught = 9;
  // Loading the resource picture first means the file picture loaded by the catch shows as a
  // change.
  screen_->LoadSlotResource(rollomon::BITMAP_FIELD, rollomon::SLOT_FIELD, 1, 0);
  Grab(1);
  EXPECT_EQ(game_->level, 2);
  EXPECT_EQ(FieldPixel(), RollomonField(1).At(5, 5));
  game_->caught = 49;
  Grab(2);
  EXPECT_EQ(game_->level, 6);
  EXPECT_EQ(FieldPixel(), resource);  // rolno2.xxx is damaged
  // A catch that takes the count from 11 to 12 gives level 2 again but does not reload the
  // picture. The resource picture stays in place.
  game_->caught = 11;
  Grab(2);
  EXPECT_EQ(game_->level, 2);  // no reload between tens
  EXPECT_EQ(FieldPixel(), resource);
}

// Whole runs of the program from the stand-in tree.
class RollomonProgram : public hako::testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The library is reset before the tree is written and before each run, so two runs start from
    // the same state.
    gamelib_test::ResetGameLibrary();
    ASSERT_TRUE(hako::standin::WriteRollomonTree(work_));
  }
  void TearDown() override {
    gamelib_test::ResetGameLibrary();
    CoreTest::TearDown();
  }
  std::string Run(const std::string& script, int frames) {
    gamelib_test::ResetGameLibrary();
    const auto run = hako::testing::RunInProcess(work_, "rollomon", script, frames, &WinMain);
    EXPECT_EQ(run.result, 0);
    return run.trace;
  }
};

TEST_F(RollomonProgram, UntouchedGameEndsAndTwoRunsAreIdentical) {
  // A press of Z at frames 30 to 32 starts the game, and nothing else is pressed after that.
  const std::string script = "30 key down Z\n32 key up Z\n";
  const std::string first = Run(script, 1500);
  EXPECT_EQ(g_Rollomon.finalState, STATE_GAME_OVER);
  EXPECT_EQ(g_Rollomon.finalCaught, 0);
  EXPECT_GT(g_Rollomon.finalScore, 0);  // missed junk scores 10 a piece
  EXPECT_EQ(first, Run(script, 1500));
  // The trace has at least one line per frame.
  EXPECT_GE(std::count(first.begin(), first.end(), '\n'), 1500);
}

TEST_F(RollomonProgram, GrabbingPlayCatchesAndPausesAndComesBackToTheTitle) {
  std::string script = "30 key down Z\n32 key up Z\n";
  // Press the button every 8 frames, moving the hand now and then.
  for (int f = 40; f < 900; f += 8) {
    script += std::to_string(f) + " key down Z\n" + std::to_string(f + 4) + " key up Z\n";
    // From frame 96 on, every 96th frame moves the hand after that frame's release of Z. The move
    // goes left when f % 192 is not 0 (96, 288, ...) and right otherwise (192, 384, ...).
    if (f % 96 == 0)
      script += std::to_string(f + 5) + (f % 192 ? " key down LEFT\n" : " key down RIGHT\n") +
                std::to_string(f + 6) + (f % 192 ? " key up LEFT\n" : " key up RIGHT\n");
  }
  // Escape after the last grab leaves the game paused when the run ends.
  script += "901 key down ESCAPE\n903 key up ESCAPE\n";
  const std::string first = Run(script, 950);
  EXPECT_EQ(g_Rollomon.finalState, STATE_PAUSE);
  EXPECT_GT(g_Rollomon.finalCaught, 0);
  EXPECT_EQ(first, Run(script, 950));
}

}  // namespace
