// zlmx headless: the movement table, fire cadence, shot pool limits, hits and extra lives, stage
// clear and the loop, and whole runs in-process to game over with identical traces.
#include "minigames/zlmx/zlmx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "gamelib/tests/gamelib_reset.h"
#include "platform/core/input.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/ddraw/ddraw.h"
#include "platform/testing/feed_input.h"
#include "platform/testing/program_run.h"
#include "platform/win/keys.h"
#include "platform/win/window.h"
#include "standin/zlmx_tree.h"

namespace {

using namespace zlmx;

// Fixture for the headless tests: the game library is reset before and after each test, so no
// sprite, sound or random state carries from one test to the next.
class ZlmxTest : public hako::testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // A failed base set-up stops here, before the library reset runs.
    if (HasFatalFailure()) return;
    gamelib_test::ResetGameLibrary();
  }
  void TearDown() override {
    // The game is destroyed before the screen because it was built on screen_.get() and points at
    // it for its whole life.
    game_.reset();
    screen_.reset();
    gamelib_test::ResetGameLibrary();
    CoreTest::TearDown();
  }
  // The test window only forwards to DefWindowProc; none of the program's WndProc handling is
  // wanted here.
  static win::LRESULT Proc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
    return win::DefWindowProc(w, m, wp, lp);
  }
  // The screen and the game as WinMain sets them up (without a sound device), random afresh.
  void OpenGame() {
    win::WNDCLASS wc;
    wc.lpfnWndProc = &ZlmxTest::Proc;
    wc.lpszClassName = "ZlmxTest";
    win::RegisterClass(&wc);
    win::HWND window = win::CreateWindow("ZlmxTest", "test", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 640, 480,
                                         nullptr, nullptr, nullptr, nullptr);
    screen_ = std::make_unique<QormDD>(MiniGameScreenOptions("Can't Create DIB\n"));
    ASSERT_EQ(screen_->Init(window, QORMDD_640x480_FULLSCREEN, 0), 1);
    // Resetting the generator before the game is built gives every test the same draws, as
    // ReleasePreviousRun does for each program run.
    Random() = CGameRandom{};
    game_ = std::make_unique<CDefenceGame>(screen_.get());
    ASSERT_NE(game_->GetCell(1000).width, 0);  // both pictures loaded
    ASSERT_EQ(game_->GetCell(909).width, 16);
  }
  // Feeds the platform's key state, for tests that drive whole frames; tests that call MovePlayer
  // alone write the input fields directly.
  static void Key(int vk, bool down) { hako::testing::FeedKey(vk, down); }
  // Counting over the whole pool and comparing before and after a frame shows whether that frame
  // fired.
  int ActiveShots() const {
    return static_cast<int>(std::count_if(std::begin(game_->shots), std::end(game_->shots),
                                          [](const Shot& s) { return s.active != 0; }));
  }
  int LiveObjects() const {
    return static_cast<int>(std::count_if(std::begin(game_->objects), std::end(game_->objects),
                                          [](const Object& o) { return o.kind != 0; }));
  }
  // Starts play in the given state as the title's fresh press does.
  void StartPlay(int state) {
    game_->score = 0;
    game_->ResetPlay();
    game_->state = state;
  }
  // Overwrites the whole slot: the pixel position is scaled by kFixed, velocity, animation and
  // fire timer are zero, and the reference lets the caller set a velocity.
  Object& Place(int slot, int kind, int cls, int x, int y) {
    Object& o = game_->objects[slot];
    o = Object{kind, x * kFixed, y * kFixed, 0, 0, 0, 0, cls};
    return o;
  }

  std::unique_ptr<QormDD> screen_;
  std::unique_ptr<CDefenceGame> game_;
};

// Opposite keys cancel, so three keys with one cancelling pair give a straight move of 8192 and
// four keys or one pair alone give no move; only one key on each axis gives 5600 on both.
TEST_F(ZlmxTest, MovementTableGivesDiagonalsOnlyForExactlyTwoDirections) {
  OpenGame();
  struct Case {
    bool l, r, u, d;
    int vx, vy;
  } cases[] = {
      {1, 0, 1, 0, -5600, -5600}, {0, 1, 1, 0, 5600, -5600}, {1, 0, 0, 1, -5600, 5600},
      {0, 1, 0, 1, 5600, 5600},   {1, 1, 1, 0, 0, -8192},    {1, 0, 1, 1, -8192, 0},
      {1, 0, 0, 0, -8192, 0},     {0, 0, 0, 1, 0, 8192},     {1, 1, 0, 0, 0, 0},
      {0, 0, 1, 1, 0, 0},         {1, 1, 1, 1, 0, 0},        {0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The position is reset for each case, so every row checks a single step from 320,300.
    game_->playerX = 320 * kFixed;
    game_->playerY = 300 * kFixed;
    game_->input->left = c.l;
    game_->input->right = c.r;
    game_->input->up = c.u;
    game_->input->down = c.d;
    game_->MovePlayer();
    EXPECT_EQ(game_->playerVX, c.vx) << c.l << c.r << c.u << c.d;
    EXPECT_EQ(game_->playerVY, c.vy) << c.l << c.r << c.u << c.d;
    EXPECT_EQ(game_->playerX, 320 * kFixed + c.vx);
    EXPECT_EQ(game_->GetSprite(ENTRY_PLAYER).x, (320 * kFixed + c.vx) / kFixed - 24);  // centred
  }
  // The ship stays inside 176..464 x 72..424.
  game_->input->right = game_->input->up = 1;
  game_->input->left = game_->input->down = 0;
  // A hundred up-right steps are far more than the distance to the corner, so only the clamp
  // decides where the ship ends.
  for (int i = 0; i < 100; ++i) game_->MovePlayer();
  EXPECT_EQ(game_->playerX, 464 * kFixed);
  EXPECT_EQ(game_->playerY, 72 * kFixed);
}

TEST_F(ZlmxTest, HeldButtonFiresOnThePressAndEveryThirdFrame) {
  OpenGame();
  StartPlay(STATE_STAGE_START);  // the spread fires outside play too
  Key('Z', true);
  std::string fired;
  for (int frame = 1; frame <= 10; ++frame) {
    const int before = ActiveShots();
    game_->Frame();
    fired += ActiveShots() > before ? 'F' : '.';
  }
  // Fires on frames 1, 4, 7 and 10: on the press, then every third frame while Z stays held.
  EXPECT_EQ(fired, "F..F..F..F");
  // A spread is three shots: left, middle and right of the ship.
  Key('Z', false);
  game_->Frame();
  StartPlay(STATE_STAGE_START);
  game_->input->button1 = 1;
  game_->MovePlayer();
  ASSERT_EQ(ActiveShots(), 3);
  // The left shot starts 16 pixels left of the ship and drifts left at 1000; the middle one rises
  // at 16384; the right one drifts right at 1000.
  EXPECT_EQ(game_->shots[0].x, game_->playerX - 16 * kFixed);
  EXPECT_EQ(game_->shots[0].vx, -1000);
  EXPECT_EQ(game_->shots[1].vy, -16384);
  EXPECT_EQ(game_->shots[2].vx, 1000);
}

TEST_F(ZlmxTest, ShotPoolDropsWhatDoesNotFit) {
  OpenGame();
  for (auto& s : game_->shots) s.active = 1;
  // FireShots gives 0 when the spread did not fit whole and 1 when all three shots found records.
  EXPECT_EQ(game_->FireShots(), 0);
  game_->shots[40].active = 0;  // one free record: only the left shot
  EXPECT_EQ(game_->FireShots(), 0);
  EXPECT_EQ(game_->shots[40].x, game_->playerX - 16 * kFixed);
  EXPECT_EQ(game_->shots[40].vx, -1000);
  // The three free records take left, middle and right in ascending index order, so the pool is
  // searched from the front.
  game_->shots[3].active = game_->shots[90].active = game_->shots[95].active = 0;
  EXPECT_EQ(game_->FireShots(), 1);
  EXPECT_EQ(game_->shots[3].vx, -1000);
  EXPECT_EQ(game_->shots[90].vy, -16384);
  EXPECT_EQ(game_->shots[95].vx, 1000);
  // A shot leaving the top is freed and its entry hidden.
  game_->shots[3].y = 100;
  game_->MoveShots();
  EXPECT_EQ(game_->shots[3].active, 0);
  // Each shot record owns the sprite entry ENTRY_SHOT plus its index, so freeing shot 3 hides only
  // that entry.
  EXPECT_EQ(game_->GetSprite(ENTRY_SHOT + 3).visible, 0);
  EXPECT_EQ(game_->GetSprite(ENTRY_SHOT + 90).visible, 1);
}

TEST_F(ZlmxTest, KillsScoreAndExtraLivesShowAtOnce) {
  OpenGame();
  StartPlay(STATE_PLAY);
  game_->score = 495;
  game_->loop = 1;
  Place(5, KIND_BRAKER, CLASS_ENEMY, 300, 200).vy = 1141;  // braking cancels its speed
  // The shot is 10 px right and 20 px below the enemy, inside the 24 px reach on both axes.
  game_->shots[0] = Shot{1, 310 * kFixed, 220 * kFixed, 0, 0};
  game_->UpdateObjects();
  // 495 plus one kill on loop 1 gives 500, the first threshold: lives go from 2 to 3 and the next
  // threshold moves to 1500.
  EXPECT_EQ(game_->score, 500);
  EXPECT_EQ(game_->lives, 3);
  EXPECT_EQ(game_->nextExtraLife, 1500);
  EXPECT_EQ(game_->kills, 1);
  EXPECT_EQ(game_->shots[0].active, 0);
  EXPECT_EQ(game_->GetSprite(ENTRY_LIFE + 2).visible, 1);
  // The third life icon stands at x 192.
  EXPECT_EQ(game_->GetSprite(ENTRY_LIFE + 2).x, 160 + 32);
  EXPECT_EQ(game_->objects[5].kind, 0);
  EXPECT_EQ(game_->objects[0].kind, KIND_EXPLOSION);  // the explosion takes the first free slot
  // Explosion frames 9..12, four frames each, then the slot is free.
  for (int i = 0; i < 16; ++i) game_->UpdateObjects();
  EXPECT_EQ(game_->objects[0].kind, 0);
  // Out of reach (24 px on an axis) nothing is hit.
  Place(5, KIND_DIVER, CLASS_ENEMY, 300, 200);
  // 24 px below the enemy on y is already out of reach.
  game_->shots[0] = Shot{1, 300 * kFixed, 224 * kFixed, 0, 0};
  game_->objects[5].vy = 0;
  game_->UpdateObjects();
  EXPECT_EQ(game_->objects[5].kind, KIND_DIVER);
  // The score saturates, and the extra lives stop instead of coming with every kill.
  game_->score = std::numeric_limits<std::int32_t>::max() - 2;
  game_->nextExtraLife = std::numeric_limits<std::int32_t>::max();
  const int lives = game_->lives;
  for (int k = 0; k < 3; ++k) {
    Place(5, KIND_DIVER, CLASS_ENEMY, 300, 200).vy = 0;
    game_->shots[0] = Shot{1, 300 * kFixed, 200 * kFixed, 0, 0};
    game_->UpdateObjects();
  }
  EXPECT_EQ(game_->score, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(game_->lives, lives + 1);
}

TEST_F(ZlmxTest, BulletsHitOnlyInPlayAndLeaveAtTheFieldEdges) {
  OpenGame();
  struct Case {
    int state, dx, dy;
    bool hit;
  } cases[] = {{STATE_PLAY, 3, 4, true},         {STATE_PLAY, 4, 0, false},
               {STATE_PLAY, 0, 5, false},        {STATE_STAGE_START, 0, 0, false},
               {STATE_STAGE_CLEAR, 0, 0, false}, {STATE_ALL_CLEAR, 0, 0, false}};
  for (const Case& c : cases) {
    StartPlay(c.state);
    game_->playerX = 320 * kFixed;
    game_->playerY = 400 * kFixed;
    Place(7, KIND_FALLING_BULLET, CLASS_BULLET, 320 + c.dx, 400 + c.dy);
    game_->UpdateObjects();
    EXPECT_EQ(game_->state, c.hit ? STATE_HIT : c.state) << c.state << " " << c.dx << " " << c.dy;
    // The hit takes a life at once: 2 become 1 in the same update that enters STATE_HIT.
    EXPECT_EQ(game_->lives, c.hit ? 1 : 2);
  }
  // Leaving x 160..480 or y 0..480 frees an object; an enemy bounces outside 168..472.
  StartPlay(STATE_TITLE);
  Place(1, KIND_SPRAY_BULLET, CLASS_BULLET, 159, 100);
  Place(2, KIND_SPRAY_BULLET, CLASS_BULLET, 300, 481);
  // The diver is just left of 168 moving left; its velocity is reversed and then applied in the
  // same update, so it ends right of where it started.
  Place(3, KIND_DIVER, CLASS_ENEMY, 167, 100).vx = -2048;
  game_->UpdateObjects();
  EXPECT_EQ(game_->objects[1].kind, 0);
  EXPECT_EQ(game_->objects[2].kind, 0);
  EXPECT_EQ(game_->objects[3].vx, 2048);
  EXPECT_EQ(game_->objects[3].x, 169 * kFixed);
}

TEST_F(ZlmxTest, StageClearsAfterTheQuotaWithAnEmptyFieldAndLoopsAfterTheTenth) {
  OpenGame();
  StartPlay(STATE_PLAY);
  // Timer 100 is set so this frame spawns, showing spawning still runs at 48 kills.
  game_->kills = 48;  // the quota reached but not passed: spawning goes on
  game_->timer = 100;
  game_->Frame();
  EXPECT_EQ(game_->state, STATE_PLAY);
  EXPECT_GT(LiveObjects(), 0);
  game_->kills = 49;
  game_->Frame();  // the field still holds the enemy
  EXPECT_EQ(game_->state, STATE_PLAY);
  for (auto& o : game_->objects) o = Object{};
  // Two frames are needed after emptying the field because the stage-clear check reads the live
  // count from the previous update.
  game_->Frame();  // the count of the last update
  game_->Frame();
  EXPECT_EQ(game_->state, STATE_STAGE_CLEAR);
  while (game_->state == STATE_STAGE_CLEAR) game_->Frame();
  EXPECT_EQ(game_->state, STATE_PLAY);
  EXPECT_EQ(game_->stage, 1);
  EXPECT_EQ(game_->kills, 0);
  // After stage 9: the message for 181 frames, then stage 0 with the next loop, without READY.
  for (int loop : {1, 9}) {
    game_->stage = 9;
    game_->loop = loop;
    game_->state = STATE_STAGE_CLEAR;
    // Timer 64 on stage 9 ends the clear display in one frame and enters STATE_ALL_CLEAR instead
    // of the next stage.
    game_->timer = 64;
    game_->Frame();
    ASSERT_EQ(game_->state, STATE_ALL_CLEAR);
    EXPECT_EQ(game_->stage, 9);
    int frames = 0;
    while (game_->state == STATE_ALL_CLEAR) {
      game_->Frame();
      ++frames;
    }
    EXPECT_EQ(frames, 181);
    EXPECT_EQ(game_->state, STATE_PLAY);
    EXPECT_EQ(game_->stage, 0);
    // The loop is capped at 9, so loop 9 stays 9.
    EXPECT_EQ(game_->loop, std::min(loop + 1, 9));
    EXPECT_EQ(game_->GetSprite(ENTRY_BANNER).visible, 0);
  }
  // With loop 2 a drifter fires two spray bullets per volley and a kill scores one more.
  StartPlay(STATE_TITLE);
  game_->loop = 2;
  Object& o = Place(0, KIND_DRIFTER, CLASS_ENEMY, 300, 100);
  // Fire timer 42 makes this update fire a volley: the drifter plus two bullets gives three live
  // objects.
  o.fireTimer = 42;
  game_->UpdateObjects();
  EXPECT_EQ(LiveObjects(), 3);
}

TEST_F(ZlmxTest, DeathAfterTheQuotaCostsSixteenKillsAndTheThirdEndsTheGame) {
  OpenGame();
  StartPlay(STATE_PLAY);
  game_->kills = 60;
  game_->state = STATE_HIT;
  game_->lives = 1;
  game_->timer = 0;
  while (game_->state == STATE_HIT) game_->Frame();
  // Dying with 60 kills leaves 44, the 16 the test name speaks of, and the ship is recentred at
  // 320.
  EXPECT_EQ(game_->kills, 44);
  EXPECT_EQ(game_->state, STATE_STAGE_START);
  EXPECT_EQ(game_->playerX, 320 * kFixed);
  game_->lives = -1;
  game_->state = STATE_HIT;
  game_->timer = 0;
  while (game_->state == STATE_HIT) game_->Frame();
  EXPECT_EQ(game_->state, STATE_GAME_OVER);
  // The banner is hidden on entering game over and shows CELL_GAME_OVER only from the next frame.
  EXPECT_EQ(game_->GetSprite(ENTRY_BANNER).visible, 0);
  game_->Frame();
  EXPECT_EQ(game_->GetSprite(ENTRY_BANNER).cell, CELL_GAME_OVER);
  while (game_->state == STATE_GAME_OVER) game_->Frame();
  EXPECT_EQ(game_->state, STATE_TITLE);
  EXPECT_EQ(game_->GetSprite(ENTRY_PLAYER).visible, 0);
}

TEST_F(ZlmxTest, BackgroundStaysInBothBuffersOfTheFlipChain) {
  OpenGame();
  // Reads one byte at x,y from the locked back buffer, one byte per pixel at the surface pitch; a
  // failed lock gives -1.
  auto pixel = [&](int x, int y) {
    dd::DDSURFACEDESC desc;
    dd::IDirectDrawSurface3* s = screen_->GetBackBuffer();
    if (win::FAILED(s->Lock(nullptr, &desc, dd::DDLOCK_WAIT, nullptr))) return -1;
    const int v = static_cast<const std::uint8_t*>(desc.lpSurface)[y * desc.lPitch + x];
    s->Unlock(desc.lpSurface);
    return v;
  };
  DrawBackgroundIntoFlipChain(*game_);
  // The back buffer after each flip is the frame shown before it: both keep the side panels.
  for (int frame = 0; frame < 4; ++frame) {
    game_->Frame();
    // Both points lie outside the play clip rect checked below, in the side panels that Frame
    // never redraws.
    EXPECT_NE(pixel(20, 200), 0) << frame;
    EXPECT_NE(pixel(630, 470), 0) << frame;
  }
  EXPECT_EQ(game_->GetClipRect().left, 160);
  EXPECT_EQ(game_->GetClipRect().bottom, 440);
}

TEST_F(ZlmxTest, LifeIconsStopAtTheirTenEntries) {
  OpenGame();
  StartPlay(STATE_PLAY);
  // 40 lives and a kill from 499 give 41, far more than the icon entries can show.
  game_->lives = 40;
  game_->score = 499;
  Place(5, KIND_DIVER, CLASS_ENEMY, 300, 200);
  game_->shots[0] = Shot{1, 300 * kFixed, 200 * kFixed, 0, 0};
  game_->UpdateObjects();
  ASSERT_EQ(game_->lives, 41);
  for (int i = 0; i < kLifeIcons; ++i) EXPECT_EQ(game_->GetSprite(ENTRY_LIFE + i).cell, CELL_LIFE);
  EXPECT_EQ(game_->GetSprite(ENTRY_LIFE + kLifeIcons).visible, 0);
  // The entry after the last icon and the first object entry keep their own contents, so the extra
  // lives do not spill over them.
  EXPECT_NE(game_->GetSprite(ENTRY_OBJECT).cell, CELL_LIFE);
}

class ZlmxProgramTest : public ZlmxTest {
 protected:
  // Each run resets the library, writes the program's files into work_ and runs WinMain in process
  // for the given frames, returning its result code and trace.
  std::string Run(const std::string& script, int frames, int* code) {
    gamelib_test::ResetGameLibrary();
    EXPECT_TRUE(hako::standin::WriteZlmxTree(work_));
    const hako::testing::ProgramRun run =
        hako::testing::RunInProcess(work_, "zlmx", script, frames, &WinMain);
    *code = run.result;
    return run.trace;
  }
};

// Start from the title and stand still firing: the aimed bullets end the game.
const char* const kGameScript = "20 key down Z\n22 key up Z\n80 key down Z\n";

TEST_F(ZlmxProgramTest, WholeGameToGameOverGivesIdenticalTraces) {
  int code1 = -1, code2 = -1;
  // ZlmxGame still holds the finished game, since WinMain never destroys it.
  const std::string a = Run(kGameScript, 4000, &code1);
  ASSERT_NE(ZlmxGame(), nullptr);
  const CDefenceGame& game = *ZlmxGame();
  EXPECT_EQ(game.state, STATE_TITLE);
  EXPECT_LT(game.lives, 0);
  EXPECT_GT(game.hiScore, 0);
  // Game over returns to the title with negative lives, and the run's only score is the high
  // score.
  EXPECT_EQ(game.score, game.hiScore);
  const std::string b = Run(kGameScript, 4000, &code2);
  EXPECT_EQ(code1, 0);
  EXPECT_EQ(code2, 0);
  // Identical traces depend on each run starting from a fresh random generator and fresh program
  // values.
  EXPECT_EQ(a, b);
}

TEST_F(ZlmxProgramTest, EscapeQuitsAtOnce) {
  int code = -1;
  const std::string trace = Run("30 key down ESCAPE\n", 1000, &code);
  EXPECT_EQ(code, 0);
  // Escape at frame 30 ends the run with result 0 long before the 1000 frames, so the trace stays
  // short.
  EXPECT_LT(std::count(trace.begin(), trace.end(), '\n'), 100);
}

}  // namespace
