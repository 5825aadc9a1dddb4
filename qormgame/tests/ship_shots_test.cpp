// The ship's movement and shots: eight-way moves and clamps, stream cadence per ship, the motion
// and lifetime of every shot kind, homing targets, the charged shots and the ring burst.
#include <cmath>
#include <set>
#include <vector>

#include "qormgame/tests/play_fixture.h"

namespace qormgame_test {
namespace {

using ShipShotsTest = PlayTest;

TEST_F(ShipShotsTest, MovesEightWaysAndStaysInItsBox) {
  struct Case {
    int bits;
    int x, y;  // start
    int wantX, wantY;
  };
  const Case cases[] = {
      {1, 100, 100, 92, 100},   {2, 100, 100, 108, 100},
      {4, 100, 100, 100, 92},   {8, 100, 100, 100, 108},
      {5, 100, 100, 94, 94},    {6, 100, 100, 106, 94},
      {9, 100, 100, 94, 106},   {10, 100, 100, 106, 106},
      {3, 100, 100, 100, 100},  // left+right cancel
      {12, 100, 100, 100, 100}, {7, 100, 100, 100, 92},
      {11, 100, 100, 100, 108},                                     // three bits: 8 on one axis
      {15, 100, 100, 100, 100}, {16 + 32 + 2, 100, 100, 108, 100},  // buttons ignored
      {1, 3, 100, 0, 100},      {2, 570, 100, 575, 100},
      {4, 100, 12, 100, 8},     {8, 100, 445, 100, 447},
      {10, 575, 447, 575, 447},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    play->playerX = c.x;
    play->playerY = c.y;
    play->MovePlayer(c.bits);
    EXPECT_EQ(play->playerX, c.wantX);
    EXPECT_EQ(play->playerY, c.wantY);
  }
}

// The kinds the stream places on its t-th frame, in record order.
std::vector<int> StreamKinds(CPlayScene& p, int shipType, int t) {
  for (PlayerShot& s : p.shots) s.kind = 0;
  p.shipType = shipType;
  p.fireHoldFrames = t;
  p.FireStream();
  std::vector<int> kinds;
  for (const PlayerShot& s : p.shots)
    if (s.kind != 0) kinds.push_back(s.kind);
  return kinds;
}

TEST_F(ShipShotsTest, StreamCadencePerShip) {
  ShipAt(100, 200);
  struct Case {
    int shipType, t;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {0, 1, {}},         {0, 3, {1}},        {0, 4, {2, 3}},           {0, 5, {4, 5}},
      {0, 12, {1, 2, 3}}, {0, 15, {1, 4, 5}}, {0, 60, {1, 2, 3, 4, 5}}, {1, 1, {}},
      {1, 2, {6}},        {1, 5, {7, 8}},     {1, 10, {6, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ship " << c.shipType << " t " << c.t);
    EXPECT_EQ(StreamKinds(*play, c.shipType, c.t), c.kinds);
    EXPECT_EQ(play->heldShotCount, static_cast<int>(c.kinds.size()));
  }
  // Start places: kinds 1..5 from the hit centre less 8, kind 6 less 16, kinds 7 and 8 40 ahead.
  StreamKinds(*play, 0, 60);
  EXPECT_EQ(play->shots[0].x, 136);
  EXPECT_EQ(play->shots[0].y, 216);
  EXPECT_EQ(play->shots[0].slot, 0);
  StreamKinds(*play, 1, 10);
  EXPECT_EQ(play->shots[0].y, 208);
  EXPECT_EQ(play->shots[1].x, 176);
  EXPECT_EQ(play->shots[2].damage, 14);
}

TEST_F(ShipShotsTest, StreamPlacesOnlyWhatFits) {
  ShipAt(100, 200);
  play->shipType = 0;
  for (PlayerShot& s : play->shots) s.kind = 1;
  play->shots[40].kind = 0;
  play->shots[7].kind = 0;
  play->fireHoldFrames = 60;  // wants kinds 1, 2, 3, 4, 5
  play->FireStream();
  EXPECT_EQ(play->heldShotCount, 2);
  EXPECT_EQ(play->shots[7].kind, 1);
  EXPECT_EQ(play->shots[40].kind, 2);
  EXPECT_EQ(LiveShots(), 100);
}

// Runs UpdateShots n times and returns the x of record 0 after each.
std::vector<int> Track(CPlayScene& p, int n, std::vector<int>* ys = nullptr) {
  std::vector<int> xs;
  for (int i = 0; i < n; ++i) {
    p.UpdateShots();
    xs.push_back(p.shots[0].kind != 0 ? p.shots[0].x : -9999);
    if (ys) ys->push_back(p.shots[0].y);
  }
  return xs;
}

TEST_F(ShipShotsTest, ShotKindsMoveAndLiveAsLong) {
  ShipAt(100, 200);
  // Stream kinds: one step each, then drawn at display slot 500 + slot.
  struct Step {
    int kind, dx, dy;
  };
  for (const Step& s :
       {Step{1, 24, 0}, Step{2, 23, -5}, Step{3, 23, 5}, Step{4, 21, -10}, Step{5, 21, 10}, Step{6, 32, 0}}) {
    SCOPED_TRACE(s.kind);
    for (PlayerShot& r : play->shots) r.kind = 0;
    play->fireHoldFrames = s.kind == 6 ? 2 : (s.kind == 1 ? 3 : (s.kind <= 3 ? 4 : 5));
    play->shipType = s.kind == 6 ? 1 : 0;
    play->FireStream();
    int i = 0;
    while (play->shots[i].kind != s.kind) ++i;
    const int x = play->shots[i].x, y = play->shots[i].y;
    play->UpdateShots();
    EXPECT_EQ(play->shots[i].x, x + s.dx);
    EXPECT_EQ(play->shots[i].y, y + s.dy);
    EXPECT_EQ(g_Slots[500 + i].visible, 1);
    EXPECT_EQ(g_Slots[500 + i].x, x + s.dx);
  }

  // Kind 7 is gone in its ninth frame, on the field.
  for (PlayerShot& r : play->shots) r.kind = 0;
  play->shipType = 1;
  play->fireHoldFrames = 5;
  play->FireStream();
  ASSERT_EQ(play->shots[0].kind, 7);
  const std::vector<int> xs = Track(*play, 9);
  EXPECT_EQ(xs[7], 176 + 8 * 5);
  EXPECT_EQ(xs[8], -9999);
  EXPECT_EQ(play->shots[1].kind, 0);  // kind 8 with it
  EXPECT_EQ(g_Slots[500].visible, 0);

  // The slow shot creeps: still for seven frames, then a quarter pixel more each frame.
  for (PlayerShot& r : play->shots) r.kind = 0;
  play->shipType = 0;
  play->FireShot();
  ASSERT_EQ(play->shots[0].kind, 9);
  EXPECT_EQ(play->shots[0].x, 136);
  EXPECT_EQ(play->shots[0].pattern, 7);
  const std::vector<int> slow = Track(*play, 12);
  EXPECT_EQ(slow, (std::vector<int>{136, 136, 136, 136, 136, 136, 136, 137, 138, 139, 140, 142}));

  // A blast: patterns 9..12, damage 52, 40, 28, 16, drifting at half the slow shot's speed, gone in
  // its fifth frame.
  play->shots[0].kind = 11;
  play->shots[0].counter = 0;
  play->shots[0].dx = 8;
  std::vector<int> patterns, damage;
  for (int f = 0; f < 5; ++f) {
    play->UpdateShots();
    patterns.push_back(play->shots[0].pattern);
    damage.push_back(play->shots[0].damage);
  }
  EXPECT_EQ(patterns, (std::vector<int>{9, 10, 11, 12, 13}));
  EXPECT_EQ(damage, (std::vector<int>{52, 40, 28, 16, 4}));
  EXPECT_EQ(play->shots[0].kind, 0);
}

TEST_F(ShipShotsTest, ShotsLeavingTheFieldAreFreedAtOnce) {
  struct Case {
    int x, y;
    bool lives;
  };
  // One step of kind 1 (x + 24) from each start.
  const Case cases[] = {{616, 100, true}, {617, 100, false}, {-88, 100, true}, {-89, 100, false},
                        {100, -32, true}, {100, -33, false}, {100, 480, true}, {100, 481, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    play->shots[0] = PlayerShot{1, c.x, c.y, 24, 0, 16, 8, 16, 8, 0, 0, 2, 16};
    play->UpdateShots();
    EXPECT_EQ(play->shots[0].kind != 0, c.lives);
    EXPECT_EQ(g_Slots[500].visible, c.lives ? 1 : 0);
  }
}

TEST_F(ShipShotsTest, HomingShotsFindTheirTargets) {
  ShipAt(100, 200);
  play->shipType = 1;
  play->FireShot();
  ASSERT_EQ(LiveShots(10), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(play->shots[i].dx, -i);
    EXPECT_EQ(play->shots[i].counter, -1);
    EXPECT_GE(play->shots[i].dy, -8);
    EXPECT_LE(play->shots[i].dy, 7);
  }
  // Without a target: dx grows by 1, dy kept, full steps.
  const PlayerShot before = play->shots[0];
  play->UpdateShots();
  EXPECT_EQ(play->shots[0].dx, 1);
  EXPECT_EQ(play->shots[0].dy, before.dy);
  EXPECT_EQ(play->shots[0].x, before.x + 2 * (1 / 2));
  EXPECT_EQ(play->shots[0].y, before.y + 2 * (before.dy / 2));

  // Targets: not free, no flag 2, at most 65536 hit points, x at most 640 pixels.
  ObjectAt(3, 5, 700, 100);
  ObjectAt(4, 6, 300, 100, 70000);
  ObjectAt(5, 7, 300, 100);
  play->kinds[7].flags = 2;
  ObjectAt(6, 8, 640, 100);
  ObjectAt(9, 9, 500, 300);
  EXPECT_EQ(play->FindTarget(0), 6);
  EXPECT_EQ(play->FindTarget(7), 9);
  EXPECT_EQ(play->FindTarget(10), -1);

  // The shot takes the first valid object and steers toward its hit centre.
  play->UpdateShots();
  EXPECT_EQ(play->shots[0].counter, 6);
  const int dy = play->shots[0].dy;
  play->UpdateShots();
  EXPECT_EQ(play->shots[0].dx, 3);       // still left of the target: + 1
  EXPECT_EQ(play->shots[0].dy, dy - 1);  // below the target's centre at y 124: - 1
}

TEST_F(ShipShotsTest, HomingShotSlowsNearItsTarget) {
  ObjectAt(0, 5, 300, 100);  // hit centre (324, 124)
  play->shots[0] = PlayerShot{10, 310, 100, 10, 4, 16, 16, 16, 16, 0, 0, 8, 16};
  play->UpdateShots();
  // Within 32 of the target point: half steps only; x + 16 >= tx >= x gives dx + 16.
  EXPECT_EQ(play->shots[0].dx, 26);
  EXPECT_EQ(play->shots[0].x, 323);
  EXPECT_EQ(play->shots[0].dy, 5);
  EXPECT_EQ(play->shots[0].y, 102);
  play->shots[0] = PlayerShot{10, 100, 100, 10, 4, 16, 16, 16, 16, 0, 0, 8, 16};
  play->UpdateShots();
  EXPECT_EQ(play->shots[0].x, 100 + 5 + 5);  // far away: the second half step too
  EXPECT_EQ(play->shots[0].y, 100 + 2);      // near on y: one half step
}

TEST_F(ShipShotsTest, ChargedShotsNeedFreeRecords) {
  ShipAt(100, 200);
  for (PlayerShot& s : play->shots) s.kind = 1;
  play->shipType = 0;
  play->FireShot();
  EXPECT_EQ(LiveShots(9), 0);
  play->shots[98].kind = 0;
  play->shots[20].kind = 0;
  play->shipType = 1;
  play->FireShot();  // room for two of the four
  EXPECT_EQ(play->shots[20].kind, 10);
  EXPECT_EQ(play->shots[98].kind, 10);
  EXPECT_EQ(play->shots[98].dx, -1);
}

TEST_F(ShipShotsTest, RingBurstFiresThirtyTwoAndPushesBullets) {
  ShipAt(200, 200);  // centre (236, 224)
  play->playerTimer = 5;
  // Bullets whose centres lie 100, 250, 0 and 300 pixels right of the ship's centre.
  const int offsets[] = {100, 250, 0, 300};
  for (int i = 0; i < 4; ++i) {
    BulletSlot& b = play->bullets[i];
    b = BulletSlot{1, 236 + offsets[i] - 16, 224 - 16, 7, 9, 0, 0};
  }
  play->FireRingBurst();
  EXPECT_EQ(play->playerTimer, 21);
  ASSERT_EQ(LiveShots(100), 32);
  std::set<std::pair<int, int>> speeds;
  for (int i = 0; i < 32; ++i) {
    const PlayerShot& s = play->shots[i];
    EXPECT_EQ(s.counter, 12);
    EXPECT_EQ(s.pattern, 28);
    EXPECT_EQ(s.x, 236);
    EXPECT_EQ(s.y, 216);
    EXPECT_LE(s.dx * s.dx + s.dy * s.dy, 32 * 32);
    speeds.insert({s.dx, s.dy});
  }
  EXPECT_EQ(play->shots[0].dx, 32);
  EXPECT_EQ(play->shots[8].dy, 32);  // a quarter turn is downward
  EXPECT_EQ(speeds.size(), 32u);
  // f = (768 / d) * (290 - d): at 100 pixels 7 * 190 per pixel of offset, about 32 pixels a frame.
  EXPECT_EQ(play->bullets[0].dx, 100 * 7 * 190);
  EXPECT_EQ(play->bullets[0].dy, 0);
  EXPECT_EQ(play->bullets[1].dx, 250 * 3 * 40);
  EXPECT_EQ(play->bullets[2].dx, 7);  // at the centre: no direction, speed kept
  EXPECT_EQ(play->bullets[3].dx, 7);  // 256 or more away: untouched

  // The ring shots fly 32 pixels a frame, shrink 28 -> 25 and are gone in their twelfth frame.
  std::vector<int> patterns;
  for (int f = 0; f < 12; ++f) {
    play->UpdateShots();
    patterns.push_back(play->shots[0].kind ? play->shots[0].pattern : 0);
  }
  EXPECT_EQ(patterns, (std::vector<int>{28, 27, 27, 27, 27, 26, 26, 26, 26, 25, 25, 0}));
  EXPECT_EQ(LiveShots(), 0);
}

TEST_F(ShipShotsTest, RingBurstShortOfRecordsPushesNothing) {
  ShipAt(200, 200);
  for (PlayerShot& s : play->shots) s.kind = 1;
  for (int i = 0; i < 10; ++i) play->shots[90 + i].kind = 0;
  play->bullets[0] = BulletSlot{1, 300, 208, 7, 9, 0, 0};
  play->FireRingBurst();
  EXPECT_EQ(LiveShots(100), 10);
  EXPECT_EQ(play->bullets[0].dx, 7);
  EXPECT_EQ(play->bullets[0].dy, 9);
}

}  // namespace
}  // namespace qormgame_test
