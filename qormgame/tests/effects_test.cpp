// Effects and projectile objects: lifetimes and pictures, the beam emitter's bullets, the bomb's
// single harmful frame, the boss wreck with its shock ring, trail sparks and homing missiles.
#include <algorithm>
#include <vector>

#include "qormgame/tests/play_fixture.h"

namespace qormgame_test {
namespace {

// Each test starts round one with the ship at (-500, -500), so the effects spawned near (300, 200)
// never reach it unless a test moves it with ShipAt.
class EffectsTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // A fatal failure in the base SetUp stops here, so round one is not started on a broken
    // fixture.
    if (HasFatalFailure()) return;
    StartRoundOne(-500, -500);
  }
};

// Each case gives the pass in which the kind frees itself and the first and last pictures seen
// while it lives. For example, kind 14 with param 0 lives 20 passes showing 401 to 405, while
// param 5 lives 25 passes showing only 405.
TEST_F(EffectsTest, LifetimesAndPictures) {
  struct Case {
    int kind, param;
    int passes;  // the pass in which it frees itself
    int firstPattern, lastPattern;
  };
  const Case cases[] = {
      {1, 0, 10, 101, 101},  {2, 0, 10, 102, 102},  {3, 0, 8, 103, 103},   {4, 0, 8, 104, 104},
      {14, 0, 20, 401, 405}, {14, 5, 25, 405, 405}, {41, 0, 8, 25, 28},    {65, 0, 15, 323, 323},
      {161, 8, 41, 77, 77},  {161, 3, 41, 72, 72},  {50, 0, 16, 270, 277}, {292, 0, 13, 335, 336},
  };
  for (const Case& c : cases) {
    play->InitKindTable();
    const int s = Still(c.kind, 300, 200, c.param);
    const GameObject& o = play->objects[s];
    int pass = 0;
    int first = -1;
    int last = -1;
    // The 200-pass cap stops a kind that never frees itself from looping forever. Such a case ends
    // at pass 200 and fails the count check.
    while (o.kind == c.kind && pass < 200) {
      play->UpdateObjects();
      ++pass;
      // Pictures are read only while the slot still holds the kind, because the freeing pass
      // leaves kind 0 and x 10000000.
      if (o.kind == c.kind) {
        if (first < 0) first = o.pattern;
        last = o.pattern;
      }
    }
    EXPECT_EQ(pass, c.passes) << "kind " << c.kind << " param " << c.param;
    EXPECT_EQ(first, c.firstPattern) << "kind " << c.kind << " param " << c.param;
    EXPECT_EQ(last, c.lastPattern) << "kind " << c.kind << " param " << c.param;
    EXPECT_EQ(o.x, 10000000) << "kind " << c.kind;
  }
  // The portal has left one fireball behind.
  EXPECT_EQ(LiveObjects(49), 0);
  // The table's last case began with InitKindTable, so no fireball is left. Kind 50 is run again
  // by itself for its 16-pass lifetime to count the one kind-49 object it leaves.
  play->InitKindTable();
  Still(50, 300, 200);
  for (int i = 0; i < 16; ++i) play->UpdateObjects();
  EXPECT_EQ(LiveObjects(50), 0);
  EXPECT_EQ(LiveObjects(49), 1);
}

TEST_F(EffectsTest, BeamEmitterFiresSixteenAlternatingBullets) {
  const int s = Still(45, 300, 200, 0);
  // The emitter adds one bullet a pass and frees itself in the 16th. The extra pass below adds
  // none.
  for (int pass = 1; pass <= 16; ++pass) {
    play->UpdateObjects();
    EXPECT_EQ(LiveBullets(), pass);
    EXPECT_EQ(play->objects[s].kind == 0, pass == 16) << pass;
  }
  for (int i = 0; i < 16; ++i) {
    // Bullet i is checked against pass i + 1, so the kinds alternate 17, 16, 17 and so on.
    EXPECT_EQ(play->bullets[i].kind, i % 2 == 0 ? 17 : 16) << i;
    EXPECT_GT(play->bullets[i].dx, 0);  // angle 0: to the right
  }
  play->UpdateObjects();
  EXPECT_EQ(LiveBullets(), 16);
}

TEST_F(EffectsTest, BombHurtsOnlyInTheFrameOfItsBlastPicture) {
  const int s = Still(44, 300, 200);
  // With p0 at 3 the bomb lives 8 passes. Only the seventh, showing picture 244, reports a touch;
  // the third shows 240.
  play->objects[s].p0 = 3;  // three frames of flight left
  // The ship's hit centre, its position plus (36, 24), lands at (348, 248), 48 pixels right of and
  // below the bomb.
  ShipAt(348 - 36, 248 - 24);
  std::vector<int> touched;
  std::vector<int> pictures;
  while (play->objects[s].kind == 44) {
    touched.push_back(play->UpdateObjects());
    pictures.push_back(play->objects[s].pattern);
  }
  EXPECT_EQ(touched, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(pictures[6], 244);
  EXPECT_EQ(pictures[2], 240);
}

TEST_F(EffectsTest, BossWreckSilencesShieldsAndEndsInAShockRing) {
  // playerTimer is reset before every pass, so each pass's 2 comes from the param-150 wreck alone.
  // The 51st pass frees it, places 256 kind-181 objects and draws one circle at its position plus
  // (96, 128).
  play->playerTimer = 0;
  const int s = Still(180, 200, 100, 150);
  EXPECT_EQ(play->objects[s].pattern, 150);
  for (int pass = 1; pass <= 50; ++pass) {
    play->playerTimer = 0;
    play->UpdateObjects();
    EXPECT_EQ(play->playerTimer, 2) << pass;
  }
  EXPECT_GT(LiveObjects(14), 0);
  EXPECT_EQ(g_Render.circleStep, 0);
  play->UpdateObjects();
  EXPECT_EQ(LiveObjects(180), 0);
  EXPECT_EQ(LiveObjects(181), 256);
  EXPECT_EQ(g_Render.circleStep, 1);
  EXPECT_EQ(g_Render.circleX, 200 + 96);
  EXPECT_EQ(g_Render.circleY, 100 + 128);

  // The fortress's wreck burns without shielding the ship and without a ring.
  play->InitKindTable();
  ResetRenderer();
  // The param-298 wreck also ends after 51 passes, but it leaves playerTimer at 0 and places no
  // ring.
  Still(180, 200, 100, 298);
  play->playerTimer = 0;
  for (int pass = 0; pass < 51; ++pass) play->UpdateObjects();
  EXPECT_EQ(play->playerTimer, 0);
  EXPECT_EQ(LiveObjects(180), 0);
  EXPECT_EQ(LiveObjects(181), 0);
  EXPECT_EQ(g_Render.circleStep, 0);
}

TEST_F(EffectsTest, TrailSparkWithAParamNeverFreesItself) {
  // The param-0 spark frees itself in pass 33. The param-5 spark's flags turn from 2 to 3 at pass
  // 25, and it is still there after 100 passes.
  const int a = Still(48, 300, 200, 0);
  const int b = Still(48, 300, 200, 5);
  for (int pass = 1; pass <= 100; ++pass) {
    play->UpdateObjects();
    EXPECT_EQ(play->objects[a].kind == 0, pass >= 33) << pass;
    if (pass == 24) {
      EXPECT_EQ(play->objects[b].flags, 2);
    }
    if (pass == 25) {
      EXPECT_EQ(play->objects[b].flags, 3);
    }
  }
  EXPECT_EQ(play->objects[b].kind, 48);
}

TEST_F(EffectsTest, HomingMissileSwingsAtTheShipForFourHundredFrames) {
  ShipAt(300, 200);
  // The missile starts at (160, 216), 8 pixels above the ship's hit-centre row 224. The largest
  // |dx| over its 400 passes is recorded.
  const int s = Still(60, 160, 224 - 8);
  int fastest = 0;
  int pass = 0;
  while (play->objects[s].kind == 60 && pass < 500) {
    play->UpdateObjects();
    ++pass;
    const int dx = play->objects[s].dx;
    fastest = std::max(fastest, dx < 0 ? -dx : dx);
  }
  EXPECT_EQ(pass, 400);
  EXPECT_GT(fastest, 30 * 765);   // its speed is not limited
  EXPECT_GT(LiveObjects(61), 0);  // its trail
}

}  // namespace
}  // namespace qormgame_test
