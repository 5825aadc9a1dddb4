// The play frame: stage start and fly-in, the first timeline event, fire control and the gauge in
// each control mode, the hit, fall and game over, extends, rank, pause, the status display, the
// stage-clear exit with its bonus and round change, and the ranking at the end.
#include <vector>

#include "qormgame/midi_stream_player.h"
#include "qormgame/tests/play_fixture.h"

namespace qormgame_test {
namespace {

class PlayFrameTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    if (HasFatalFailure()) return;
    g_Qorm.currentStage = 1;
    play->lives = 2;
    play->round = 1;
    play->InitStage();
    g_Render.fadeCounter = 0;  // the fade-in as the renderer finishes it
  }
  // Runs frames until the ship is under control; the number of frames it took.
  int FlyIn() {
    int n = 0;
    while (play->playerState != SHIP_PLAY && n < 100) {
      play->Frame();
      ++n;
    }
    return n;
  }
  // Under control and hittable at once, on the field's left side.
  void InPlay() {
    FlyIn();
    play->playerTimer = 0;
  }
  // A frame with a key pressed for that frame only.
  int Tap(int vk) {
    Key(vk, true);
    const int code = play->Frame();
    Key(vk, false);
    return code;
  }
  // A kind-1 bullet sitting on the ship's centre after its move.
  void BulletOnShip() {
    BulletSlot& b = play->bullets[255];
    b = BulletSlot{1, 0, 0, 0, 0, (play->playerX + 36 - 8) * 4096, (play->playerY + 24 - 8) * 4096};
  }
};

TEST_F(PlayFrameTest, ControlBitsAndHomeRecentresTheStick) {
  struct Case {
    std::vector<int> keys;
    int bits;
  };
  const Case cases[] = {{{win::VK_LEFT}, 1},
                        {{win::VK_RIGHT}, 2},
                        {{win::VK_UP}, 4},
                        {{win::VK_DOWN}, 8},
                        {{'Z'}, 16},
                        {{'X'}, 32},
                        {{win::VK_LEFT, 'X'}, 1 + 32},
                        {{}, 0}};
  for (const Case& c : cases) {
    for (int vk : c.keys) Key(vk, true);
    EXPECT_EQ(play->ReadControls(), c.bits);
    for (int vk : c.keys) Key(vk, false);
  }
  using Kind = hako::input::Event::Kind;
  auto joy = [](Kind kind, int value = 0) {
    hako::input::Event e;
    e.kind = kind;
    e.joystick = 0;
    e.axis = 0;
    e.value = value;
    hako::input::Feed(e);
  };
  joy(Kind::JoyPlug);
  play = std::make_unique<CPlayScene>();  // the stick answers from the start: its rest is the centre
  joy(Kind::JoyAxis, 30000);
  EXPECT_EQ(play->ReadControls(), 2);
  Key(win::VK_HOME, true);
  EXPECT_EQ(play->ReadControls(), 2);  // polled first, then re-centred
  EXPECT_EQ(play->ReadControls(), 0);
  joy(Kind::JoyAxis, -30000);
  EXPECT_EQ(play->ReadControls(), 1);
  EXPECT_EQ(play->ReadControls(), 0);  // re-centred on every frame Home is held
  Key(win::VK_HOME, false);
  joy(Kind::JoyAxis, 30000);
  EXPECT_EQ(play->ReadControls(), 2);
}

TEST_F(PlayFrameTest, StageStartFliesTheShipIn) {
  EXPECT_EQ(play->playerState, SHIP_STAGESTART);
  EXPECT_EQ(play->playerX, 0);
  EXPECT_EQ(play->playerY, 450);
  EXPECT_EQ(LiveShots(), 0);
  EXPECT_EQ(LiveBullets(), 0);
  play->chargeGauge = 3;
  play->Frame();
  EXPECT_EQ(play->playerState, SHIP_ENTER);
  EXPECT_EQ(play->chargeGauge, 481);  // set to 480 by the fly-in, then the frame's fill
  EXPECT_EQ(FlyIn() + 1, 27);
  EXPECT_EQ(play->playerX, 189);
  EXPECT_EQ(play->playerY, 234);
  EXPECT_EQ(play->playerTimer, 80);
  // The ship flashes while immune: odd counts show the flashing picture.
  play->Frame();
  EXPECT_EQ(play->playerTimer, 79);
  EXPECT_EQ(g_Slots[400].pattern, 16);
  play->Frame();
  EXPECT_EQ(g_Slots[400].pattern, 0);
}

TEST_F(PlayFrameTest, FirstEventFiresOnTheHundredAndTwentiethFrame) {
  for (int f = 1; f < 120; ++f) play->Frame();
  EXPECT_EQ(LiveObjects(5), 0);
  play->Frame();
  EXPECT_EQ(LiveObjects(5), 5);
}

TEST_F(PlayFrameTest, StreamAndChargedShotsPerControlMode) {
  struct Case {
    int controlMode;
    int shipType;
    int chargedAt;  // frame of the stream on which the charged shot appears
  };
  // In modes 1 and 2 the first frame of holding is a fresh press with a full gauge.
  const Case cases[] = {{0, 0, 15}, {0, 1, 15}, {1, 0, 1}, {2, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.controlMode << " ship " << c.shipType);
    g_Qorm.currentStage = 1;
    play->InitStage();
    play->controlMode = c.controlMode;
    play->shipType = c.shipType;
    InPlay();
    play->ReadControls();  // a poll with the button up: the hold counters start afresh
    Key('Z', true);
    int charged = 0;
    int streamShots = 0;
    for (int f = 1; f <= 30; ++f) {
      play->Frame();
      const int kind = c.shipType == 0 ? 9 : 10;
      if (!charged && LiveShots(kind) > 0) charged = f;
      streamShots += play->heldShotCount;
    }
    Key('Z', false);
    EXPECT_EQ(charged, c.chargedAt);
    // Ship 0 fires kind 1 every third frame, pairs every 4th and 5th; ship 1 kind 6 every second
    // frame and a pair every fifth.
    EXPECT_EQ(streamShots, c.shipType == 0 ? 10 + 2 * 7 + 2 * 6 : 15 + 2 * 6);
  }
}

TEST_F(PlayFrameTest, ChargedShotByPressCostsGauge) {
  play->controlMode = 1;
  InPlay();
  play->chargeGauge = 100;
  Tap('Z');
  EXPECT_EQ(LiveShots(9), 1);
  EXPECT_EQ(play->chargeGauge, 100 - 32);  // the stream runs: no fill, gauge held
  EXPECT_EQ(play->gaugeHoldOff, 7);
  // A fresh press with the gauge at 32 or less does not fire.
  for (PlayerShot& s : play->shots) s.kind = 0;
  play->chargeGauge = 32;
  play->gaugeHoldOff = 0;
  for (int f = 0; f < 8; ++f) play->Frame();  // the stream winds down
  play->chargeGauge = 20;
  Tap('Z');
  EXPECT_EQ(LiveShots(9), 0);
  // Mode 2: above 16, costs 16 and holds the gauge 10 frames.
  play->controlMode = 2;
  for (int f = 0; f < 8; ++f) play->Frame();
  play->chargeGauge = 20;
  Tap('Z');
  EXPECT_EQ(LiveShots(9), 1);
  EXPECT_EQ(play->chargeGauge, 4);
  EXPECT_EQ(play->gaugeHoldOff, 9);
}

TEST_F(PlayFrameTest, GaugeFillsByStateAndClamps) {
  InPlay();
  play->chargeGauge = 100;
  play->Frame();
  EXPECT_EQ(play->chargeGauge, 102);  // idle in play: 2 a frame
  Key('Z', true);
  play->Frame();
  EXPECT_EQ(play->chargeGauge, 103);  // the stream runs: 1
  Key('Z', false);
  for (int f = 0; f < 7; ++f) play->Frame();
  EXPECT_EQ(play->chargeGauge, 110);  // seven frames after the release the stream still runs
  play->Frame();
  EXPECT_EQ(play->chargeGauge, 112);
  play->chargeGauge = 600;
  play->Frame();
  EXPECT_EQ(play->chargeGauge, 512);
  play->chargeGauge = -500;
  play->Frame();
  EXPECT_EQ(play->chargeGauge, 0);
  EXPECT_EQ(g_Patterns[921].width, 0);
  play->chargeGauge = 300;
  play->Frame();
  EXPECT_EQ(g_Patterns[921].width, 151);  // the bar is half the gauge
}

TEST_F(PlayFrameTest, RingBurstByButtonTwo) {
  struct Case {
    int controlMode, gauge;
    bool fires;
    int gaugeAfter;
  };
  // The idle frame's fill comes before the burst's test; a burst holds the gauge after it.
  const Case cases[] = {
      {0, 512, true, 2}, {0, 510, false, 512}, {1, 320, true, 2}, {1, 318, false, 320}, {2, 512, false, 512}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.controlMode << " " << c.gauge);
    for (PlayerShot& s : play->shots) s.kind = 0;
    play->controlMode = c.controlMode;
    InPlay();
    play->gaugeHoldOff = 0;
    play->chargeGauge = c.gauge;
    play->ReadControls();  // the previous press released
    Tap('X');
    EXPECT_EQ(LiveShots(100) == 32, c.fires);
    EXPECT_EQ(play->chargeGauge, c.gaugeAfter);
    if (c.fires) {
      EXPECT_EQ(play->gaugeHoldOff, 47);
      EXPECT_EQ(play->playerTimer, 15);
    }
  }
}

TEST_F(PlayFrameTest, HitFallAndAnotherLife) {
  InPlay();
  play->rank = 1000;
  BulletOnShip();
  play->Frame();
  EXPECT_EQ(play->playerState, SHIP_FALL);
  EXPECT_EQ(play->playerSpeed, -8);
  EXPECT_EQ(play->rank, 0);
  EXPECT_EQ(g_Slots[400].pattern, 18);
  EXPECT_GE(LiveObjects(1), 2);  // the explosion at the ship
  int frames = 0;
  while (play->playerState == SHIP_FALL && frames < 100) {
    play->Frame();
    ++frames;
  }
  EXPECT_EQ(play->playerState, SHIP_ENTER);
  EXPECT_EQ(play->lives, 1);
  EXPECT_EQ(play->noMiss, 0);
  EXPECT_EQ(play->playerX, 0);
  EXPECT_EQ(FlyIn(), 27);
}

TEST_F(PlayFrameTest, ImmuneShipIsNotHurt) {
  InPlay();
  play->playerTimer = 2;  // 1 after this frame's count-down, before the hit test
  BulletOnShip();
  play->Frame();
  EXPECT_EQ(play->bulletHit, 1);  // the touch is reported
  EXPECT_EQ(play->playerState, SHIP_PLAY);
}

TEST_F(PlayFrameTest, LastLifeEndsInGameOverAndNameEntry) {
  InPlay();
  play->lives = 0;
  play->score = 1234;
  for (ScoreEntry& row : play->ranking.rows) row.score = 1000;
  play->PlayTune("stage1.mds");
  ASSERT_NE(play->stageMusic, nullptr);
  BulletOnShip();
  play->Frame();
  while (play->playerState == SHIP_FALL) play->Frame();
  EXPECT_EQ(play->playerState, SHIP_GAMEOVER);
  EXPECT_EQ(play->stageMusic, nullptr);  // the stage tune stopped when the fall ended
  EXPECT_EQ(play->playerTimer, 250);
  EXPECT_EQ(play->playerY, 500);
  std::vector<int> letterY;
  int frames = 0;
  int x84 = 0;
  while (play->playerState == SHIP_GAMEOVER) {
    play->Frame();
    letterY.push_back(g_Slots[80].y);
    if (frames == 100) x84 = g_Slots[84].x;
    ++frames;
  }
  EXPECT_EQ(frames, 251);
  EXPECT_EQ(letterY.front(), -50);
  EXPECT_EQ(letterY[124], 198);
  EXPECT_EQ(letterY[125], 200);
  EXPECT_EQ(letterY[249], 200);
  EXPECT_EQ(x84, 196 + 32 * 4);
  EXPECT_EQ(play->playerState, SHIP_NAMEENTRY);
  EXPECT_NE(play->stageMusic, nullptr);  // the name-entry tune
}

TEST_F(PlayFrameTest, ExtendsAndRank) {
  struct Case {
    int given, score;
    int wantGiven;
  };
  const Case cases[] = {{0, 500000, 0},  {0, 500001, 1},  {0, 2000001, 2}, {1, 2000001, 2},
                        {0, 4000001, 3}, {2, 4000000, 2}, {3, 9000000, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    InPlay();
    play->lives = 1;
    play->extendsGiven = c.given;
    play->score = c.score;
    play->Frame();
    EXPECT_EQ(play->extendsGiven, c.wantGiven);
    EXPECT_EQ(play->lives, 1 + c.wantGiven - c.given);
  }
  play->level = 3;
  play->rank = 319998;
  play->Frame();
  EXPECT_EQ(play->rank, 280000);
  play->Frame();
  EXPECT_EQ(play->rank, 280003);
}

TEST_F(PlayFrameTest, PauseFreezesAndDeleteEndsTheGame) {
  InPlay();
  const int x = play->playerX;
  const int index = play->timelineIndex;
  const int wait = play->timelineWait;
  EXPECT_EQ(Tap(win::VK_F1), SCENE_PLAY);
  EXPECT_EQ(play->paused, 1);
  Key(win::VK_RIGHT, true);
  for (int f = 0; f < 5; ++f) play->Frame();
  Key(win::VK_RIGHT, false);
  EXPECT_EQ(play->playerX, x);
  EXPECT_EQ(play->timelineWait, wait);
  EXPECT_EQ(play->timelineIndex, index);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(g_Slots[95 + i].visible, 1);
    EXPECT_EQ(g_Slots[95 + i].pattern, 995 + i);
  }
  // Holding F1 does not toggle again; a fresh press resumes.
  Key(win::VK_F1, true);
  play->Frame();
  play->Frame();
  EXPECT_EQ(play->paused, 0);
  Key(win::VK_F1, false);
  play->Frame();
  EXPECT_EQ(play->timelineWait, wait + 3);

  // Paused, Delete drops the last life: the fall runs only while Delete is held.
  Tap(win::VK_F1);
  const int lives = play->lives;
  ASSERT_GT(lives, 0);
  Tap(win::VK_DELETE);
  EXPECT_EQ(play->lives, 0);
  EXPECT_EQ(play->playerState, SHIP_FALL);
  const int y = play->playerY;
  play->Frame();
  EXPECT_EQ(play->playerY, y);  // frozen
  Key(win::VK_DELETE, true);
  for (int f = 0; f < 80 && play->playerState == SHIP_FALL; ++f) play->Frame();
  Key(win::VK_DELETE, false);
  EXPECT_EQ(play->playerState, SHIP_GAMEOVER);
}

TEST_F(PlayFrameTest, AStageStartedPausedShowsPause) {
  play->paused = 1;
  g_Qorm.currentStage = 2;
  play->InitStage();
  play->Frame();  // the stage-start frame reads no pause
  EXPECT_EQ(play->playerState, SHIP_ENTER);
  const int y = play->playerY;
  EXPECT_EQ(play->Frame(), SCENE_PLAY);
  EXPECT_EQ(play->playerY, y);
  EXPECT_EQ(g_Slots[95].visible, 1);
  Tap(win::VK_F1);
  EXPECT_EQ(play->paused, 0);
  EXPECT_EQ(play->playerY, y - 8);
}

TEST_F(PlayFrameTest, DrawNumberShowsEveryDigit) {
  struct Case {
    int value;
    std::vector<int> digits;  // units first
  };
  const Case cases[] = {{0, {0}},
                        {7, {7}},
                        {1050, {0, 5, 0, 1}},
                        {999999999, {9, 9, 9, 9, 9, 9, 9, 9, 9}},
                        {2147483647, {7, 4, 6, 3, 8, 4, 7, 4, 1, 2}},
                        {-5, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    for (int i = 0; i < 10; ++i) play->SetSprite(30 + i, 1, 1, 1, 1);
    play->DrawNumber(c.value, 300, 40, 3, 16);
    for (int i = 0; i < 10; ++i) {
      const SpriteSlot& s = g_Slots[30 + i];
      if (i < static_cast<int>(c.digits.size())) {
        EXPECT_EQ(s.visible, 1);
        EXPECT_EQ(s.pattern, 900 + c.digits[i]);
        EXPECT_EQ(s.x, 300 - 16 * i);
        EXPECT_EQ(s.y, 40);
      } else {
        EXPECT_EQ(s.visible, 0);
      }
    }
  }
}

TEST_F(PlayFrameTest, StatusDisplayAndLifeIcons) {
  InPlay();
  play->score = 4321;
  play->lives = 7;
  play->Frame();
  EXPECT_EQ(g_Slots[0].pattern, 901);
  EXPECT_EQ(g_Slots[3].pattern, 904);
  EXPECT_EQ(g_Slots[3].x, 160 - 48);
  EXPECT_EQ(g_Slots[91].pattern, 911);
  EXPECT_EQ(g_Slots[92].pattern, 912);
  EXPECT_EQ(play->hiScore, play->ranking.rows[0].score);
  // Four icons at most: slot 100 belongs to bullet 0.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g_Slots[96 + i].visible, 1);
    EXPECT_EQ(g_Slots[96 + i].x, 16 * i);
    EXPECT_EQ(g_Slots[96 + i].pattern, 20);
  }
  EXPECT_EQ(g_Slots[100].visible, 0);
  play->lives = 1;
  play->score = 99999999;
  play->Frame();
  EXPECT_EQ(g_Slots[96].visible, 1);
  EXPECT_EQ(g_Slots[97].visible, 0);
  EXPECT_EQ(play->hiScore, 99999999);
  EXPECT_EQ(g_Slots[17].pattern, 909);
}

// The stage-clear exit as the timeline starts it.
class StageExitTest : public PlayFrameTest {
 protected:
  // Runs the exit; the fade is completed when it starts. The code Frame returned last.
  // bannerFrames: the clear banner's count, normally as StartClearBanner sets it.
  int RunExit(int maxFrames = 600, int bannerFrames = -1) {
    g_Render.fadeCounter = 0;
    play->StartClearBanner();
    if (bannerFrames >= 0) play->clearBannerTimer = bannerFrames;
    play->playerState = SHIP_STAGEEXIT;
    play->playerTimer = -64;
    play->exitSpeed = -32;
    int code = SCENE_PLAY;
    for (int f = 0; f < maxFrames && code == SCENE_PLAY && play->playerState == SHIP_STAGEEXIT; ++f) {
      g_Render.fadeCounter = g_Render.fadeCounter > 0 ? 16 : 0;
      code = play->Frame();
    }
    return code;
  }
};

TEST_F(StageExitTest, NextStageWithTheNoMissBonus) {
  struct Case {
    int stage, level, noMiss;
    int wantStage, wantScore, wantRound;
  };
  const Case cases[] = {{1, 2, 1, 2, 200000, 1},
                        {4, 3, 1, 5, 300000, 1},
                        {2, 2, 0, 3, 0, 1},
                        {3, 0, 1, 4, 0, 1},
                        {5, 0, 1, 1, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    g_Qorm.currentStage = c.stage;
    play->InitStage();
    InPlay();
    play->round = 1;
    play->score = 0;
    play->level = c.level;
    play->rank = 1000;
    play->noMiss = c.noMiss;
    EXPECT_EQ(RunExit(), SCENE_LOADSTAGE);
    EXPECT_GT(play->playerX, 640);
    EXPECT_EQ(g_Qorm.currentStage, c.wantStage);
    EXPECT_EQ(play->score, c.wantScore);
    EXPECT_EQ(play->round, c.wantRound);
    if (c.stage == 5) {
      EXPECT_EQ(play->rank, 1000 + 25000);
    }
  }
}

// A banner that has run out before the ship leaves the screen does not hold the exit forever.
TEST_F(StageExitTest, ExitEndsWhenTheBannerRanOutFirst) {
  InPlay();
  EXPECT_EQ(RunExit(600, 5), SCENE_LOADSTAGE);
  EXPECT_EQ(g_Qorm.currentStage, 2);
}

TEST_F(StageExitTest, SecondRoundsLastStageGoesToTheEnding) {
  g_Qorm.currentStage = 5;
  play->InitStage();
  InPlay();
  play->round = 2;
  play->score = 777;
  for (ScoreEntry& row : play->ranking.rows) row.score = 0;
  RunExit();
  EXPECT_EQ(play->playerState, SHIP_NAMEENTRY);
  EXPECT_EQ(play->round, 9999);
  // Name entry: three letters and the end mark, one press each.
  int code = SCENE_PLAY;
  for (int f = 0; f < 40 && play->playerState == SHIP_NAMEENTRY; ++f) code = f % 2 ? play->Frame() : Tap('Z');
  EXPECT_EQ(code, SCENE_PLAY);
  EXPECT_EQ(play->playerState, SHIP_RANKING);
  EXPECT_EQ(play->ranking.rows[0].score, 777);
  // The ranking shows for 200 frames, then fades; the end of the fade goes to the ending.
  int frames = 0;
  while (code == SCENE_PLAY && frames < 400) {
    if (g_Render.fadeCounter > 0) g_Render.fadeCounter = 16;
    code = play->Frame();
    ++frames;
  }
  EXPECT_EQ(code, SCENE_ENDING);
  EXPECT_EQ(frames, 201);
  EXPECT_EQ(play->stageMusic, nullptr);
}

TEST_F(PlayFrameTest, AttractDemoShowsTheRankingAndEndsOnButtonOne) {
  if (play->stageMusic) play->stageMusic->Stop();
  play->playerState = SHIP_RANKING;
  play->playerTimer = 400;
  play->playerY = 999;
  for (int f = 0; f < 10; ++f) EXPECT_EQ(play->Frame(), SCENE_PLAY);
  EXPECT_EQ(g_Slots[20].visible, 1);  // the ranking rows
  EXPECT_EQ(g_Slots[0].visible, 0);   // the score is hidden
  EXPECT_EQ(play->timelineWait, 0);   // the timeline stands still
  Tap('Z');
  EXPECT_EQ(g_Render.fadeCounter, 1);
  g_Render.fadeCounter = 16;
  EXPECT_EQ(play->Frame(), SCENE_TITLE);
}

}  // namespace
}  // namespace qormgame_test
