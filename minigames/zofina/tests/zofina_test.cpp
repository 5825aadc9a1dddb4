// zofina's scenes and whole runs, headless: wrap, jumps, items, stun, graze, the rising
// invulnerability, return codes, a whole game to its game over and identical traces.
#include "minigames/zofina/zofina.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "minigames/zofina/zofina_tables.h"
#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/core/input.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/ddraw/ddraw.h"
#include "platform/dsound/mixer.h"
#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/feed_input.h"
#include "platform/testing/platform_reset.h"
#include "platform/win/desktop.h"
#include "platform/win/keys.h"
#include "platform/win/program.h"
#include "platform/win/window.h"

namespace {

using namespace zofina;

// Each test starts and ends with a reset platform, so windows, input and screens from one test do
// not reach the next.
class ZofinaTest : public hako::testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    if (HasFatalFailure()) return;
    ResetPlatform();
  }
  void TearDown() override {
    // The scenes are released before the screen they are attached to.
    play_.reset();
    title_.reset();
    screen_.reset();
    ResetPlatform();
    CoreTest::TearDown();
  }
  static void ResetPlatform() { hako::testing::ResetPlatform(); }
  static win::LRESULT Proc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
    return win::DefWindowProc(w, m, wp, lp);
  }
  // The screen with both pictures and the two scenes, as WinMain sets them up; the random
  // generator starts afresh.
  void OpenScenes() {
    win::WNDCLASS wc;
    wc.lpfnWndProc = &ZofinaTest::Proc;
    wc.lpszClassName = "ZofinaTest";
    win::RegisterClass(&wc);
    win::HWND window = win::CreateWindow("ZofinaTest", "test", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 640,
                                         480, nullptr, nullptr, nullptr, nullptr);
    screen_ = std::make_unique<QormDD>(ZofinaScreenOptions());
    ASSERT_EQ(screen_->Init(window, QORMDD_640x480_FULLSCREEN, 0), 1);
    ASSERT_EQ(screen_->LoadSlotResource(BITMAP_SHEET, 0, 1, 1), 1);
    ASSERT_EQ(screen_->LoadSlotResource(BITMAP_GROUND, 1, 1, 1), 1);
    screen_->SetFillColor(FILL_SKY);
    // Restarted before the scenes exist, so every test sees the same sequence of draws.
    ZofinaRandom() = CGameRandom{};
    title_ = std::make_unique<CZofinaTitleScene>();
    title_->Reset();
    title_->Attach(screen_.get());
    play_ = std::make_unique<CZofinaPlayScene>(nullptr);
    play_->Attach(screen_.get());
    play_->Init();
  }
  // No item and no flyer comes unless a test places it.
  void Quiet() {
    // The item timer never exceeds 2^30, and the flyer timer starts far below any threshold. A
    // hit's SpawnBurst sets a new 30 to 39 interval, so items can come again after a hit.
    play_->itemSpawnInterval = 1 << 30;
    play_->flyerSpawnTimer = -(1 << 30);
  }
  static void Key(int vk, bool down) { hako::testing::FeedKey(vk, down); }
  // The bullet stands still at the pixel (x, y). Its x and y fields stay 0 until UpdateBullets
  // derives them from the fine position.
  void Bullet(int n, int x, int y, int kind) {
    ::Bullet& b = play_->bullets[n];
    b = {};
    b.kind = kind;
    b.fineX = x * 4096;
    b.fineY = y * 4096;
  }

  std::unique_ptr<QormDD> screen_;
  std::unique_ptr<CZofinaTitleScene> title_;
  std::unique_ptr<CZofinaPlayScene> play_;
};

// Each case presses the key for four frames: 8 pixels a step, wrapping at -32 and 624.
TEST_F(ZofinaTest, WalkingWrapsAtBothEdges) {
  OpenScenes();
  Quiet();
  struct Case {
    int vk;
    int start;
    std::vector<int> xs;
  };
  const Case cases[] = {
      {win::VK_RIGHT, 608, {616, 624, -32, -24}},
      {win::VK_LEFT, -16, {-24, -32, 624, 616}},
  };
  for (const Case& c : cases) {
    play_->player.x = c.start;
    Key(c.vk, true);
    for (int expected : c.xs) {
      play_->Frame();
      EXPECT_EQ(play_->player.x, expected);
    }
    Key(c.vk, false);
  }
}

// From the ground, y goes to 384 after one frame and vy to -15, with gravity already applied.
TEST_F(ZofinaTest, SecondJumpRestartsTheRiseAndAThirdDoesNothing) {
  OpenScenes();
  Quiet();
  Key('Z', true);
  play_->Frame();
  EXPECT_EQ(play_->player.y, 384);
  EXPECT_EQ(play_->player.vy, -15);
  EXPECT_EQ(play_->player.jumps, 1);
  play_->Frame();  // held: no new jump
  EXPECT_EQ(play_->player.vy, -14);
  Key('Z', false);
  play_->Frame();
  Key('Z', true);
  play_->Frame();  // second jump in the air
  EXPECT_EQ(play_->player.vy, -15);
  EXPECT_EQ(play_->player.jumps, 2);
  Key('Z', false);
  play_->Frame();
  Key('Z', true);
  const int vy = play_->player.vy;
  play_->Frame();  // third press: only gravity
  EXPECT_EQ(play_->player.vy, vy + 1);
  EXPECT_EQ(play_->player.jumps, 2);
  Key('Z', false);
  // The character must land within 80 frames, which resets the jumps and vy.
  for (int i = 0; i < 80 && play_->player.jumps != 0; ++i) play_->Frame();
  EXPECT_EQ(play_->player.y, GROUND_Y);
  EXPECT_EQ(play_->player.jumps, 0);
  EXPECT_EQ(play_->player.vy, 0);
}

// Picture 0 with no jumps gives 1 × 1 × 5000. Picture 3 with two gives 3 × 4 × 5000. Picture 2
// with one gives 2 × 3 × 5000. Picture 5 gives 30 and a 16-frame stun.
TEST_F(ZofinaTest, CatchingItemsScoresByPictureAndJumpsAndBadOnesStun) {
  struct Case {
    int picture;
    int jumps;
    int score;
    int stun;
  };
  const Case cases[] = {
      {0, 0, 5000, 0},
      {3, 2, 60000, 0},
      {2, 1, 30000, 0},
      {5, 0, 30, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture * 10 + c.jumps);
    // Each case rebuilds the platform, screen and scenes, so the score and the draws start over.
    ResetPlatform();
    play_.reset();
    title_.reset();
    screen_.reset();
    OpenScenes();
    Quiet();
    play_->player.y = 200;  // in the air, no velocity: falls to 200 + 0 this frame
    play_->player.jumps = c.jumps;
    Item& item = play_->items[0];
    // The fields are x, y, counter, parameter, motion and picture. Motion 0 falls 5, from 195 to
    // 200, which is level with the player.
    item = {play_->player.x, 195, 0, 0, 0, c.picture};
    play_->Frame();
    EXPECT_EQ(play_->score, c.score);
    EXPECT_EQ(item.motion, ITEM_CAUGHT);
    EXPECT_EQ(play_->player.stun, c.stun);
  }
}

TEST_F(ZofinaTest, StunFreezesTheCharacterInMidAirForSixteenFrames) {
  OpenScenes();
  Quiet();
  play_->player.y = 200;
  // Picture 6 is a bad item: it stuns for 16 and scores 30.
  play_->items[0] = {play_->player.x, 195, 0, 0, 0, 6};
  play_->Frame();
  ASSERT_EQ(play_->player.stun, 16);
  Key(win::VK_RIGHT, true);
  const int x = play_->player.x, y = play_->player.y, vy = play_->player.vy;
  for (int i = 0; i < 16; ++i) {
    play_->Frame();
    EXPECT_EQ(play_->player.y, y);
    EXPECT_EQ(play_->player.x, x);
    EXPECT_EQ(play_->player.vy, vy);
    EXPECT_EQ(play_->GetSprite(ENTRY_STUN).visible, 1);
  }
  // The 17th frame moves again: 8 pixels right and vy down, with the stun sprite hidden.
  play_->Frame();
  EXPECT_EQ(play_->player.x, x + 8);
  EXPECT_EQ(play_->player.y, y + vy);
  EXPECT_EQ(play_->GetSprite(ENTRY_STUN).visible, 0);
}

TEST_F(ZofinaTest, GrazeScoresByDistanceEveryFrame) {
  struct Case {
    int dx;
    int dy;
    int points;  // per frame
  };
  // The bands are strict: dx 128 scores nothing and dx 16 only reaches the 30 band. All offsets
  // are 6 or more, so none is a hit.
  const Case cases[] = {{10, 10, 70}, {-15, 8, 70}, {20, 3, 30}, {100, -100, 10}, {128, 0, 0}, {16, 0, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx * 1000 + c.dy);
    ResetPlatform();
    play_.reset();
    title_.reset();
    screen_.reset();
    OpenScenes();
    Quiet();
    // dx = player x - bullet x + 16, dy = player y - bullet y + 8; the bullet stands still.
    Bullet(0, play_->player.x + 16 - c.dx, play_->player.y + 8 - c.dy, 1);
    play_->Frame();
    EXPECT_EQ(play_->score, c.points);
    play_->Frame();
    EXPECT_EQ(play_->score, 2 * c.points);
    EXPECT_EQ(play_->player.dying, 0);
  }
}

TEST_F(ZofinaTest, RisingCharacterCannotBeHit) {
  struct Case {
    int vy;  // before the frame's move
    bool dies;
  };
  // The bullet waits where the character will be after the move (dy 0). vy -16 and -6 are still
  // rising after gravity (-15 and -5); -5 and 0 become -4 and 1, and die.
  const Case cases[] = {{-16, false}, {-6, false}, {-5, true}, {0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vy);
    ResetPlatform();
    play_.reset();
    title_.reset();
    screen_.reset();
    OpenScenes();
    Quiet();
    play_->player.y = 300;
    play_->player.vy = c.vy;
    const int y = 300 + c.vy;
    Bullet(0, play_->player.x + 16, y + 8, 2);
    play_->Frame();
    EXPECT_EQ(play_->player.dying != 0, c.dies);
    if (c.dies) {
      EXPECT_EQ(play_->player.frame, CELL_HIT);
      EXPECT_EQ(play_->GetSprite(ENTRY_PLAYER).cell, CELL_HIT);
    }
    // a hit that counts brings the eight burst particles
    EXPECT_EQ(std::count_if(play_->items.begin(), play_->items.end(),
                            [](const Item& i) { return i.motion == ITEM_BURST; }),
              c.dies ? 8 : 0);
  }
}

TEST_F(ZofinaTest, GameOverReturnsToTitleAfterTheWaitOrAFreshPress) {
  OpenScenes();
  Quiet();
  Bullet(0, play_->player.x + 16, play_->player.y + 8, 1);
  int frames = 1;
  play_->Frame();
  ASSERT_NE(play_->player.dying, 0);
  // Frame 1 is the hit. The loop stops on the frame that sets gameOverCounter.
  while (play_->gameOverCounter == 0 && frames < 100) {
    EXPECT_EQ(play_->Frame(), SCENE_PLAY);
    ++frames;
  }
  EXPECT_EQ(frames, 30);  // the banner shows 29 frames after the hit
  EXPECT_EQ(play_->GetSprite(ENTRY_BANNER).visible, 1);
  int waited = 0;
  while (play_->Frame() == SCENE_PLAY) ++waited;
  EXPECT_EQ(waited, 148);
  EXPECT_EQ(play_->gameOverCounter, 150);

  // A fresh press ends the wait at once; a held button does not.
  play_->Init();
  Quiet();
  play_->gameOverCounter = 1;
  Key('Z', true);
  EXPECT_EQ(play_->Frame(), SCENE_TITLE);
  play_->gameOverCounter = 1;
  // The same key is still held, so button1 is no longer a fresh press and the wait goes on.
  EXPECT_EQ(play_->Frame(), SCENE_PLAY);
  Key('Z', false);
}

TEST_F(ZofinaTest, TitleRunsItsPhasesAndLeavesOnButtonOne) {
  OpenScenes();
  int frames = 0;
  while (title_->phase == 0) {
    EXPECT_EQ(title_->Frame(), SCENE_TITLE);
    ++frames;
  }
  EXPECT_EQ(frames, 128);  // 2 pixels a frame past 255
  while (title_->phase == 1) title_->Frame();
  EXPECT_EQ(title_->slidePosition, 32);
  for (int i = 0; i < 40; ++i) title_->Frame();
  EXPECT_EQ(title_->fadeLevel, 0);
  EXPECT_EQ(title_->GetSprite(ENTRY_TITLE_CREDIT).visible, 1);
  Key(win::VK_SPACE, true);
  EXPECT_EQ(title_->Frame(), SCENE_PLAY);
  // Unlike the game-over wait, the title accepts a held SPACE on consecutive frames.
  EXPECT_EQ(title_->Frame(), SCENE_PLAY);  // held counts too
  Key(win::VK_SPACE, false);
  title_->Reset();
  EXPECT_EQ(title_->phase, 0);
  EXPECT_EQ(title_->GetSprite(ENTRY_TITLE_LOGO).visible, 0);
}

TEST_F(ZofinaTest, GameStartedDuringTheFlashShowsTheStoredColours) {
  OpenScenes();
  // The sum of the three channels of a palette entry of the primary surface.
  auto primarySum = [this](int index) {
    dd::IDirectDrawPalette* palette = nullptr;
    EXPECT_EQ(screen_->GetPrimary()->GetPalette(&palette), dd::DD_OK);
    win::PALETTEENTRY entry{};
    if (palette) {
      palette->GetEntries(0, static_cast<win::DWORD>(index), 1, &entry);
      palette->Release();
    }
    return entry.peRed + entry.peGreen + entry.peBlue;
  };
  while (title_->phase != 2) title_->Frame();
  const int index = FILL_SKY;
  const win::PALETTEENTRY& copy = screen_->GetPaletteCopy()[index];
  const int stored = copy.peRed + copy.peGreen + copy.peBlue;
  // Keeps the stored sum below 600, so a brighter flashing entry up to 765 can still be detected.
  ASSERT_LT(stored, 600);
  EXPECT_GT(primarySum(index), stored);  // still flashing
  // Init sets the palette fade back, so the primary entry matches the stored copy again.
  play_->Init();
  EXPECT_EQ(primarySum(index), stored);
}

TEST_F(ZofinaTest, ScoreSaturatesAndTheDisplayShowsTenDigits) {
  OpenScenes();
  Quiet();
  play_->score = kScoreCap - 10;
  // The offset of 10 by 10 grazes 70 a frame, pushing kScoreCap - 10 to the cap.
  Bullet(0, play_->player.x + 16 - 10, play_->player.y + 8 - 10, 1);
  play_->Frame();
  EXPECT_EQ(play_->score, kScoreCap);
  EXPECT_EQ(play_->hiScore, kScoreCap);
  EXPECT_EQ(play_->GetSprite(59).cell, CELL_DIGIT + 2);  // 2147483647
  EXPECT_EQ(play_->GetSprite(50).cell, CELL_DIGIT + 7);
  play_->Init();
  EXPECT_EQ(play_->hiScore, kScoreCap);  // a new game keeps the hi-score
  Quiet();
  play_->Frame();
  // Score 0 draws one digit in entry 50 and hides entries 51 to 59.
  EXPECT_EQ(play_->GetSprite(50).cell, CELL_DIGIT);
  EXPECT_EQ(play_->GetSprite(51).visible, 0);
}

TEST_F(ZofinaTest, StandingStillEndsInGameOver) {
  OpenScenes();
  int frames = 0;
  int code = SCENE_PLAY;
  bool died = false;
  // No Quiet here, so the normal spawns run until a bullet kills the character. 200000 frames
  // bounds the loop.
  while (code == SCENE_PLAY && frames < 200000) {
    code = play_->Frame();
    died = died || play_->player.dying != 0;
    ++frames;
  }
  EXPECT_EQ(code, SCENE_TITLE);
  EXPECT_TRUE(died);
  EXPECT_GE(play_->gameOverCounter, 1);
}

TEST_F(ZofinaTest, NewGameShowsNoItemOfTheLastOne) {
  OpenScenes();
  Quiet();
  // Items falling and a burst flying when the last game ended.
  play_->items[0] = {100, 120, 0, 0, 0, 2};
  play_->items[5] = {400, 60, 13, 0, 2, 6};
  play_->items[63] = {200, 200, 0, 3, ITEM_BURST, 9};
  play_->Frame();
  ASSERT_EQ(play_->GetSprite(ENTRY_ITEM).visible, 1);
  ASSERT_EQ(play_->GetSprite(ENTRY_ITEM + 63).visible, 1);
  play_->Init();
  Quiet();
  // Init hid the leftover items, and UpdateItems skips free slots, so none reappears.
  play_->Frame();
  for (int n = 0; n < CZofinaPlayScene::kItems; ++n)
    EXPECT_EQ(play_->GetSprite(ENTRY_ITEM + n).visible, 0) << n;
}

TEST_F(ZofinaTest, FlyersFireDownAndAfterFrameThousandASecondShot) {
  struct Case {
    int playFrames;
    int bullets;
  };
  const Case cases[] = {{0, 1}, {1000, 1}, {1001, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playFrames);
    ResetPlatform();
    play_.reset();
    title_.reset();
    screen_.reset();
    OpenScenes();
    Quiet();
    play_->playFrames = c.playFrames;
    // The fields are x, y, vx, vy, fireTimer, toggle and state. One update adds playFrames / 50 +
    // 10 to the timer, giving 251 for each case. At 1001 it also takes the second shot.
    play_->flyers[3] = {100, 50, 5, 0, 250 - 10 - c.playFrames / 50 + 1, 0, FLYER_FLYING};
    play_->UpdateFlyers();
    const int fired = static_cast<int>(std::count_if(play_->bullets.begin(), play_->bullets.end(),
                                                     [](const ::Bullet& b) { return b.kind != 0; }));
    EXPECT_EQ(fired, c.bullets);
    const ::Bullet& first = play_->bullets[0];
    // cos(π/2) × speed truncates to 0. fineX follows from the flyer's step to x 105, plus 32,
    // minus 16.
    EXPECT_EQ(first.vx, 0);  // straight down
    EXPECT_GE(first.vy, 16384);
    EXPECT_LT(first.vy, 49152);
    EXPECT_GE(first.kind, 1);
    EXPECT_LE(first.kind, 4);
    EXPECT_EQ(first.fineX, (105 + 32 - 16) * 4096);
    EXPECT_EQ(play_->flyers[3].fireTimer, 0);
    EXPECT_EQ(play_->flyers[3].toggle, 1);
    EXPECT_EQ(play_->GetSprite(ENTRY_FLYER + 3).cell, CELL_FLYER + 1);
  }
}

TEST_F(ZofinaTest, BulletReachingTheGroundSplashesForThreeFrames) {
  OpenScenes();
  Quiet();
  play_->player.x = 0;  // far from the splash
  // 438 plus 4 pixels is 442, past 440. The splash is moved to y 424 and 16 pixels left, to 384.
  Bullet(0, 400, 438, 1);
  play_->bullets[0].vy = 4 * 4096;
  play_->UpdateBullets();
  EXPECT_EQ(play_->GetSprite(ENTRY_BULLET).cell, 55);
  EXPECT_EQ(play_->GetSprite(ENTRY_BULLET).x, 384);
  EXPECT_EQ(play_->GetSprite(ENTRY_BULLET).y, 424);
  play_->UpdateBullets();
  EXPECT_EQ(play_->GetSprite(ENTRY_BULLET).cell, 56);
  play_->UpdateBullets();
  EXPECT_EQ(play_->GetSprite(ENTRY_BULLET).cell, 57);
  EXPECT_EQ(play_->bullets[0].kind, 0);
  // The slot was freed after its third splash frame, so this pass hides the entry.
  play_->UpdateBullets();
  EXPECT_EQ(play_->GetSprite(ENTRY_BULLET).visible, 0);
}

TEST_F(ZofinaTest, ItemMotionsFallSwayAndHop) {
  OpenScenes();
  Quiet();
  play_->player.dying = 2;  // nothing is caught
  play_->player.frame = 0;
  play_->items[0] = {100, 0, 13, 0, 2, 0};               // sway
  // Only 40 pixels above the player, so once the first accelerating fall has added 0, it hops with
  // counter -48.
  play_->items[1] = {play_->player.x, 360, 0, 0, 3, 4};  // hops when close
  play_->items[2] = {500, 0, 0, 0, 1, 1};                // accelerates
  play_->UpdateItems();
  EXPECT_EQ(play_->items[0].x, 113);
  EXPECT_EQ(play_->items[0].y, 3);
  for (int i = 0; i < 2; ++i) play_->UpdateItems();
  EXPECT_EQ(play_->items[0].parameter, -1);  // turned at once above 12
  EXPECT_EQ(play_->items[0].counter, 11);
  EXPECT_EQ(play_->items[0].x, 100 + 13 + 13 + 12);
  EXPECT_EQ(play_->items[1].parameter, 1);
  EXPECT_LT(play_->items[1].counter, 0);
  // Counters 1 to 3 divided by 4 add 0 each; counter 4 adds the first pixel.
  EXPECT_EQ(play_->items[2].y, 0 + 0 + 0 + 0);  // counters 1..3 give y + 0 each
  play_->UpdateItems();
  EXPECT_EQ(play_->items[2].y, 1);  // counter 4
}

// Whole runs of the program in-process.
class ZofinaProgramTest : public ZofinaTest {
 protected:
  // Writes the input script and points the input, frame-count and trace variables at it, then runs
  // WinMain as the program would and returns the trace text. The optional prepare runs after the
  // platform reset, so a planted failure or registration lasts into the run.
  std::string Run(const std::string& script, int frames, int* code, void (*prepare)() = nullptr) {
    ResetPlatform();
    if (prepare) prepare();
    { std::ofstream(work_ + "/input.txt") << script; }
    ::setenv("HAKO_INPUT", (work_ + "/input.txt").c_str(), 1);
    ::setenv("HAKO_FRAMES", std::to_string(frames).c_str(), 1);
    ::setenv("HAKO_TRACE", (work_ + "/trace.txt").c_str(), 1);
    std::filesystem::remove(work_ + "/trace.txt");
    hako::env::ResetForTests();
    char name[] = "zofina";
    char* argv[] = {name, nullptr};
    *code = hako::RunProgram(1, argv, &WinMain);
    for (const char* v : {"HAKO_INPUT", "HAKO_FRAMES", "HAKO_TRACE"}) ::unsetenv(v);
    hako::env::ResetForTests();
    std::ifstream in(work_ + "/trace.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// Each line is a frame number, then key down or key up, then a key name.
constexpr const char* kGameScript =
    "20 key down Z\n22 key up Z\n40 key down RIGHT\n60 key down Z\n61 key up Z\n64 key down Z\n65 key up Z\n"
    "120 key up RIGHT\n130 key down LEFT\n200 key up LEFT\n";

TEST_F(ZofinaProgramTest, TwoRunsGiveIdenticalTraces) {
  int code1 = -1, code2 = -1;
  const std::string a = Run(kGameScript, 1500, &code1);
  const std::string b = Run(kGameScript, 1500, &code2);
  // WinMain resets its globals and the generator, so two runs in one process match exactly.
  EXPECT_EQ(code1, 0);
  EXPECT_EQ(code2, 0);
  EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 1501);  // and the present of the deactivation at the close
  EXPECT_EQ(a, b);
}

TEST_F(ZofinaProgramTest, ReturnCodes) {
  int code = -1;
  Run("30 key down ESCAPE\n", 1000, &code);
  EXPECT_EQ(code, 0);
  // A failed display-mode switch makes screen Init fail, so WinMain ends with -11.
  Run("", 10, &code, [] { hako::ddraw_test::FailNext("SetDisplayMode"); });
  EXPECT_EQ(code, -11);
  // ZFClass is registered in advance, so WinMain's own registration fails and the run ends with
  // code 1.
  Run("", 10, &code, [] {
    win::WNDCLASS wc;
    wc.lpfnWndProc = &ZofinaTest::Proc;
    wc.lpszClassName = "ZFClass";
    win::RegisterClass(&wc);
  });
  EXPECT_EQ(code, 1);
}

}  // namespace
