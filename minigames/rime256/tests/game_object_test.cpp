// CGameObject: serial ids, the chain, the three bound modes and the hit-box test as tables.
#include "minigames/rime256/game_object.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(GameObjectTest, SerialIdsSkipZeroAndTheChainLinksAndUnlinks) {
  // Starting two below the wrap shows the counter skipping 0: the ids go 0xFFFFFFFE, 0xFFFFFFFF,
  // then 1, and the counter is left at the next id, 2.
  CGameObject::SetSerialCounter(0xFFFFFFFEu);
  CGameObject a;
  // Constructing with a neighbour links the new object directly after that neighbour. This is why
  // c, made later, sits between a and b.
  CGameObject b(&a);
  CGameObject c(&a);  // between a and b
  EXPECT_EQ(a.m_SerialId, 0xFFFFFFFEu);
  EXPECT_EQ(b.m_SerialId, 0xFFFFFFFFu);
  EXPECT_EQ(c.m_SerialId, 1u);
  EXPECT_EQ(CGameObject::SerialCounter(), 2u);
  EXPECT_EQ(a.m_pNext, &c);
  EXPECT_EQ(c.m_pNext, &b);
  EXPECT_EQ(b.m_pPrev, &c);
  // Kill relinks both neighbours to each other and zeroes the id. After that IsAlive and Move both
  // return 0.
  c.Kill();
  EXPECT_EQ(a.m_pNext, &b);
  EXPECT_EQ(b.m_pPrev, &a);
  EXPECT_EQ(c.m_SerialId, 0u);
  EXPECT_EQ(c.IsAlive(), 0);
  EXPECT_EQ(c.Move(), 0);
  { CGameObject d(&b); }  // its destructor takes it out again
  EXPECT_EQ(b.m_pNext, nullptr);
}

TEST(GameObjectTest, MoveAppliesEachBoundMode) {
  struct Case {
    std::int32_t mode;
    std::int32_t x, vx, y, vy;
    int result;
    std::int32_t afterX, afterVx, afterY, afterVy, alive;
  };
  // Box (0, 0, 0)-(0x50000, 0x3C000, 0).
  const Case cases[] = {
      {BOUND_DIE, 0x4FFFF, 1, 0, 0, 2, 0x50000, 1, 0, 0, 1},  // on the edge: alive
      {BOUND_DIE, 0x50000, 1, 0, 0, 2, 0x50001, 1, 0, 0, 0},  // one unit beyond
      {BOUND_DIE, 10, 0, 0, -1, 2, 10, 0, -1, -1, 0},
      {BOUND_BOUNCE, 0x4FFFF, 5, 10, 0, 0, 0x50004, -5, 10, 0, 1},  // stays outside, turns back
      {BOUND_BOUNCE, 3, -1, 0x3C000, 2, 0, 2, -1, 0x3C002, -2, 1},
      {BOUND_CLAMP, 0x4FFFF, 5, 0x3BFFF, 9, 0, 0x50000, 5, 0x3C000, 9, 1},
      {BOUND_CLAMP, 2, -5, 1, -3, 0, 0, -5, 0, -3, 1},
      {0, -5, -5, 0, 0, 0, -10, -5, 0, 0, 1},
  };
  // result is Move's return value: 2 in each BOUND_DIE row whether or not the object dies, 0 in
  // the other rows. For example 0x4FFFF + 1 lands exactly on the edge and survives, while BOUNCE
  // 0x4FFFF + 5 ends at 0x50004 with vx turned to -5.
  for (const Case& c : cases) {
    CGameObject o;
    o.SetBounds({0, 0, 0, 0x50000, 0x3C000, 0, c.mode});
    // The fourth coordinate, w, is 77 here so the test can check that Move leaves it alone.
    o.SetPosition(c.x, c.y, 0, 77);
    o.SetVelocity(c.vx, c.vy, 0, 5);
    EXPECT_EQ(o.Move(), c.result) << c.mode << " " << c.x;
    GameVector p, v;
    o.GetPosition(&p);
    o.GetVelocity(&v);
    EXPECT_EQ(p.x, c.afterX) << c.mode << " " << c.x;
    EXPECT_EQ(v.x, c.afterVx) << c.mode << " " << c.x;
    EXPECT_EQ(p.y, c.afterY) << c.mode << " " << c.x;
    EXPECT_EQ(v.y, c.afterVy) << c.mode << " " << c.x;
    EXPECT_EQ(p.w, 77);  // w does not move
    EXPECT_EQ(o.IsAlive(), c.alive) << c.mode << " " << c.x;
  }
  CGameObject frozen;
  frozen.SetVelocity(1, 1, 1);
  // With m_Active cleared, Move returns 0 and the velocity is never added.
  frozen.m_Active = 0;
  EXPECT_EQ(frozen.Move(), 0);
  GameVector p;
  frozen.GetPosition(&p);
  EXPECT_EQ(p.x, 0);
  // Wrapping arithmetic at the ends of the range.
  CGameObject edge;
  edge.SetPosition(INT32_MAX, 0, 0);
  edge.SetVelocity(1, 0, 0);
  edge.Move();
  edge.GetPosition(&p);
  // INT32_MAX + 1 wraps to INT32_MIN.
  EXPECT_EQ(p.x, INT32_MIN);
}

TEST(GameObjectTest, HitTestTellsTouchGrazeAndHitApart) {
  struct Case {
    std::int32_t ownType, ownWidth, otherType, otherWidth, dx, dy;
    int result;
  };
  // A pair overlaps when the centre distance on both axes is below half the sum of the widths.
  // With widths 16 and 8 the limit is 12, so dx 11 overlaps and dx 12 does not. The bits are 1 for
  // touch against touch, 2 for own graze against other hit and 4 for own hit against other graze.
  const Case cases[] = {
      {HITBOX_TOUCH, 16, HITBOX_TOUCH, 8, 11, 0, 1},  // half-sum 12
      {HITBOX_TOUCH, 16, HITBOX_TOUCH, 8, 12, 0, 0},  // exactly 12: apart
      {HITBOX_TOUCH, 16, HITBOX_TOUCH, 8, 0, -11, 1}, {HITBOX_TOUCH, 16, HITBOX_TOUCH, 8, 0, 12, 0},
      {HITBOX_GRAZE, 16, HITBOX_HIT, 24, 19, 19, 2},  {HITBOX_HIT, 2, HITBOX_GRAZE, 4, 2, 0, 4},
      {HITBOX_HIT, 2, HITBOX_GRAZE, 4, 3, 0, 0},      {HITBOX_GRAZE, 16, HITBOX_GRAZE, 16, 0, 0, 0},
      {HITBOX_HIT, 16, HITBOX_HIT, 16, 0, 0, 0},      {HITBOX_NONE, 16, HITBOX_TOUCH, 16, 0, 0, 0},
      {HITBOX_TOUCH, 16, HITBOX_NONE, 16, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CGameObject own, other;
    // Placement of the extents around 0 does not matter, only their widths.
    own.m_HitExtent[3] = {0, c.ownWidth, -c.ownWidth, 0};
    // Own uses slot 3 and the target slot 1, so boxes in different slots are compared with each
    // other.
    own.m_HitType[3] = c.ownType;
    other.m_HitExtent[1] = {-c.otherWidth / 2, c.otherWidth / 2, -c.otherWidth / 2, c.otherWidth / 2};
    other.m_HitType[1] = c.otherType;
    own.SetPosition(100 + c.dx, 50 + c.dy, 0);
    other.SetPosition(100, 50, 0);
    own.SetTarget(&other);
    EXPECT_EQ(own.HitTest(), c.result) << c.ownType << "/" << c.otherType << " " << c.dx << "," << c.dy;
  }
  // Both bits in one test, points at the midpoints of the centres, offsets move the centres.
  CGameObject shot, player;
  shot.m_HitExtent[0] = {-8, 8, -8, 8};
  shot.m_HitType[0] = HITBOX_GRAZE;
  shot.m_HitExtent[1] = {-1, 1, -1, 1};
  shot.m_HitType[1] = HITBOX_HIT;
  player.m_HitExtent[0] = {-2, 2, -3, 3};
  player.m_HitType[0] = HITBOX_GRAZE;
  player.m_HitExtent[1] = {-12, 12, -12, 12};
  player.m_HitType[1] = HITBOX_HIT;
  player.m_HitOffset[0] = {4, 0, 0, 0};
  shot.SetPosition(10, 20, 0);
  player.SetPosition(8, 20, 0);
  // Graze: widths 16 and 24 give a limit of 20 against a distance of 2. Hit: the player's graze
  // box, offset to x 12, against the shot at 10 is 2 apart, under (2 + 4) / 2 = 3. Both bits are
  // set.
  EXPECT_EQ(shot.HitTest(&player), 2 | 4);
  // The midpoint of the shot at 10 and the player's hit box centre at 8.
  EXPECT_EQ(shot.m_GrazePoint.x, 9);
  EXPECT_EQ(shot.m_HitPoint.x, 11);     // (10 + 12) / 2
  EXPECT_EQ(shot.HitTest(nullptr), 0);  // no target
}

}  // namespace
