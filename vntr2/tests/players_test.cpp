// Tests of the players: the entry flight and its companions, extends, movement and clamps, the
// shot button's hold, hits, the fall and the end of the last life, and the sprites.
#include "vntr2/tests/play_fixture.h"

namespace vntr2_test {
namespace {

using PlayerTest = PlayTest;

TEST_F(PlayerTest, EntryTakes47FramesFromBothEdgesAndCreatesTheCompanions) {
  struct Case {
    int character, type;
    int companionA, companionB;
  };
  for (const Case c : {Case{0, 0, 0, 0}, Case{2, 1, 96, 97}, Case{3, 0, 94, 95}, Case{3, 1, 98, 99}}) {
    SetUp();
    for (int n = 0; n < 2; ++n) {
      s.Players[n].Type = c.type;
      s.InitPlayer(n, c.character, 0);
      EXPECT_EQ(s.Players[n].State, PLAYER_ENTER);
      EXPECT_EQ(s.Players[n].Invulnerable, 128);
      EXPECT_EQ(s.Players[n].Gauge, 1024);
      EXPECT_EQ(s.Players[n].AuxGauge, c.character == 3 ? 0 : 1024);
    }
    for (int frame = 1; frame <= 47; ++frame) {
      for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(s.Players[n].State, PLAYER_ENTER) << frame;
        s.PlayerRutine(n);
      }
    }
    for (int n = 0; n < 2; ++n) {
      const Player& p = s.Players[n];
      EXPECT_EQ(p.State, PLAYER_ACTIVE) << c.character;
      EXPECT_EQ(p.Invulnerable, 128) << "the counter runs only in control";
      if (c.companionA) {
        EXPECT_EQ(CountKind(n, c.companionA), 1);
        EXPECT_EQ(CountKind(n, c.companionB), 1);
      } else {
        EXPECT_EQ(CountKind(n, 94) + CountKind(n, 96) + CountKind(n, 98), 0);
      }
    }
    // Player 0 climbs from the bottom, player 1 descends from the top (held at 32 pixels first).
    EXPECT_EQ(s.Players[0].Y, 491520 - 47 * 8192);
    // Positions are in 1024ths of a pixel and the flight moves 8192 (8 pixels) a frame: player 0
    // goes from 480 to 480 - 47 * 8 = 104 pixels, while player 1 takes one step fewer and ends at
    // 32 + 46 * 8 = 400.
    EXPECT_EQ(s.Players[1].Y, 32768 + 46 * 8192);
    TearDown();
  }
}

// Each case counts the extends passed between LastScore and Score in one frame. 0 to 500000 gives
// one, so the mark counts when reached exactly. 500000 to 2499999 gives none. Five is the most,
// even from 0 to 9000000, and an unchanged score gives none.
TEST_F(PlayerTest, ExtendsAtEachMarkPassedAndNoneBeyondTheFifth) {
  struct Case {
    int last, score, lives;
  };
  for (const Case c :
       {Case{0, 499999, 0}, Case{0, 500000, 1}, Case{500000, 2499999, 0}, Case{400000, 2600000, 2},
        Case{0, 9000000, 5}, Case{8500000, 99999999, 0}, Case{2500000, 2500000, 0}}) {
    Player& p = Active(0, 0, 0);
    p.Lives = 0;
    p.LastScore = c.last;
    p.Score = c.score;
    s.PlayerRutine(0);
    EXPECT_EQ(p.Lives, c.lives) << c.last << " -> " << c.score;
    EXPECT_EQ(p.LastScore, c.score);
  }
}

// Index 36 is player 0's horizontal average and 40 its vertical one. With Speed 1 a full 1024
// moves 10 pixels, so -768 moves 7.5 pixels up. With Speed 0 the same 1024 gives a velocity of 7
// pixels.
TEST_F(PlayerTest, MovementIsTheSnapshotAverageTimesTheSpeedAndHeldInThePlayfield) {
  Player& p = Active(0, 1, 0, 300, 240);
  s.InputSnapshot[36] = 1024;  // horizontal average of player 0
  s.InputSnapshot[40] = -768;  // vertical average
  p.Speed = 1;
  s.PlayerRutine(0);
  EXPECT_EQ(p.X, 300 * 1024 + 10 * 1024);
  EXPECT_EQ(p.Y, 240 * 1024 - 10 * 768);
  EXPECT_EQ(p.AnimCell, 2);
  p.Speed = 0;
  s.PlayerRutine(0);
  EXPECT_EQ(p.VX, 7 * 1024);

  // Clamps: 40..600 pixels across, 32..456 down.
  s.InputSnapshot[36] = 100000;
  s.InputSnapshot[40] = 100000;
  s.PlayerRutine(0);
  // Huge averages push past the playfield. The clamps land on 600 * 1024 and 456 * 1024 here, and
  // on 40 * 1024 and 32 * 1024 below. The cell is 3 for the downward push where it was 2 for the
  // upward one.
  EXPECT_EQ(p.X, 614400);
  EXPECT_EQ(p.Y, 466944);
  EXPECT_EQ(p.AnimCell, 3);
  s.InputSnapshot[36] = -100000;
  s.InputSnapshot[40] = -100000;
  s.PlayerRutine(0);
  EXPECT_EQ(p.X, 40960);
  EXPECT_EQ(p.Y, 32768);
}

// In the demo the averages are not read; held counters decide the velocity. A diagonal uses 6144
// on each axis, three quarters of the straight 8192. Left and right together cancel to zero.
TEST_F(PlayerTest, DemoMovementComesFromTheHeldDirections) {
  g_GameState = STATE_DEMO;
  struct Case {
    bool left, right, up, down;
    int vx, vy;  // in units of q = 8192 (fast) or d = 6144
  };
  const int q = 8192, d = 6144;
  for (const Case c : {Case{true, false, true, false, -d, -d}, Case{false, true, true, false, d, -d},
                       Case{true, false, false, true, -d, d}, Case{false, true, false, true, d, d},
                       Case{true, false, false, false, -q, 0}, Case{true, true, false, false, 0, 0},
                       Case{false, false, false, true, 0, q}}) {
    Player& p = Active(0, 0, 0, 300, 240);
    ReleaseAll();
    Hold(HOLD_LEFT, 0, c.left);
    Hold(HOLD_RIGHT, 0, c.right);
    Hold(HOLD_UP, 0, c.up);
    Hold(HOLD_DOWN, 0, c.down);
    s.PlayerRutine(0);
    EXPECT_EQ(p.VX, c.vx);
    EXPECT_EQ(p.VY, c.vy);
  }
}

// A press sets ShotHold to 8 and ShotFrame counts frames of firing. After release, seven more
// frames still fire, and the eighth clears both to 0.
TEST_F(PlayerTest, FiringStopsEightFramesAfterTheButtonIsReleased) {
  Player& p = Active(0, 0, 0);
  Hold(HOLD_BUTTON1, 0, 1);
  s.PlayerRutine(0);
  EXPECT_EQ(p.ShotHold, 8);
  EXPECT_EQ(p.ShotFrame, 1);
  Hold(HOLD_BUTTON1, 0, 0);
  for (int frame = 1; frame <= 7; ++frame) {
    s.PlayerRutine(0);
    EXPECT_EQ(p.ShotFrame, 1 + frame);
  }
  s.PlayerRutine(0);
  EXPECT_EQ(p.ShotHold, 0);
  EXPECT_EQ(p.ShotFrame, 0);
}

// A held counter of 1 is a fresh press and toggles Speed, with 29 set in SpeedShow. A counter of 2
// is a held button and changes nothing.
TEST_F(PlayerTest, ButtonThreeTogglesTheSpeedOnAFreshPressOnly) {
  Player& p = Active(0, 0, 0);
  EXPECT_EQ(p.Speed, 1);
  Hold(HOLD_BUTTON3, 0, 1);
  s.PlayerRutine(0);
  EXPECT_EQ(p.Speed, 0);
  EXPECT_EQ(p.SpeedShow, 29);
  Hold(HOLD_BUTTON3, 0, 2);
  s.PlayerRutine(0);
  EXPECT_EQ(p.Speed, 0);
}

// KillPlayer returns 1 only when the hit is taken. A taken hit starts the fall upward at -8192,
// takes one from StageBonus (2 to 1) and is refused once dying.
TEST_F(PlayerTest, AHitIsRefusedWhileEnteringOrInvulnerable) {
  Player& p = s.Players[0];
  s.InitPlayer(0, 0, 0);
  EXPECT_EQ(s.KillPlayer(0), 0) << "entering";
  Active(0, 0, 0);
  p.Invulnerable = 1;
  EXPECT_EQ(s.KillPlayer(0), 0);
  EXPECT_EQ(p.State, PLAYER_ACTIVE);
  p.Invulnerable = 0;
  p.StageBonus = 2;
  EXPECT_EQ(s.KillPlayer(0), 1);
  EXPECT_EQ(p.State, PLAYER_DYING);
  EXPECT_EQ(p.VY, -8192);
  EXPECT_EQ(p.StageBonus, 1);
  EXPECT_EQ(s.KillPlayer(0), 0) << "already dying";
}

// SetUp is not rerun between the two passes, so Misses carries over and reaches 2 on the second.
// With no life left the count goes to -1, and the player stays out with AnimCounter at 640.
TEST_F(PlayerTest, TheFallTakesALifeAndTheLastLifeLeavesThePlayerOut) {
  for (const int lives : {1, 0}) {
    Player& p = Active(0, 0, 0, 300, 400);
    p.Lives = lives;
    p.Gauge = 300;
    ASSERT_EQ(s.KillPlayer(0), 1);
    int frames = 0;
    while (p.State == PLAYER_DYING && frames < 200) {
      s.PlayerRutine(0);
      if (p.State == PLAYER_DYING) {
        EXPECT_EQ(p.AnimCell, 4);
      }
      ++frames;
    }
    EXPECT_EQ(p.Lives, lives - 1);
    EXPECT_EQ(p.Misses, lives == 1 ? 1 : 2);
    if (lives == 1) {
      EXPECT_EQ(p.State, PLAYER_ENTER);
      EXPECT_EQ(p.Gauge, 1024) << "every life starts with a full gauge";
    } else {
      EXPECT_EQ(p.State, PLAYER_OUT);
      EXPECT_EQ(p.AnimCounter, 640);
    }
  }
}

// While AllInvulnerable is set the counter is held at 1, which hides the shield sprite 681 and
// still refuses hits.
TEST_F(PlayerTest, AllInvulnerableHoldsTheCounterAtOneWithoutAShield) {
  Player& p = Active(0, 0, 0);
  p.Invulnerable = 100;
  s.AllInvulnerable = 1;
  for (int i = 0; i < 3; ++i) s.PlayerRutine(0);
  EXPECT_EQ(p.Invulnerable, 1);
  EXPECT_EQ(s.GetSprite(681).visible, 0);
  EXPECT_EQ(s.KillPlayer(0), 0);

  // Odd counts of 3 or more show the shield.
  s.AllInvulnerable = 0;
  // Counting down from 8 leaves 7, an odd count of at least 3, so the shield shows with cell 11.
  p.Invulnerable = 8;
  s.PlayerRutine(0);
  EXPECT_EQ(p.Invulnerable, 7);
  EXPECT_EQ(s.GetSprite(681).visible, 1);
  EXPECT_EQ(s.GetSprite(681).cell, 10 + 1);
}

// Out of control the velocity rises by 180 each frame, from -6400 to 11600 after 100 frames. The
// position is left past its start with no clamp.
TEST_F(PlayerTest, StageClearBacksOffAndLeavesToTheRight) {
  Player& p = Active(1, 0, 0, 300, 200);
  p.State = PLAYER_STAGE_CLEAR;
  p.VX = -6400;
  for (int i = 0; i < 100; ++i) s.PlayerRutine(1);
  EXPECT_EQ(p.VX, -6400 + 100 * 180);
  EXPECT_GT(p.X, 300 * 1024) << "no clamp out of control";
  EXPECT_EQ(p.VY, 0);
}

// Player numbers 2, -1 and 5 each return 0. Only the PlayerRutine and InitPlayer messages are
// counted in the debug log that SetUp clears.
TEST_F(PlayerTest, ABadPlayerNumberIsReportedAndChangesNothing) {
  EXPECT_EQ(s.PlayerRutine(2), 0);
  EXPECT_EQ(s.InitPlayer(-1, 0, 0), 0);
  EXPECT_EQ(s.KillPlayer(5), 0);
  EXPECT_EQ(CountText("VN2ERROR:PlayerRutine-playerno err!\n"), 1);
  EXPECT_EQ(CountText("VN2ERROR:InitPlayer-playerno err!\n"), 1);
}

}  // namespace
}  // namespace vntr2_test
