// Test fixture of the bosses: the kind table of a stage start, a fixed rank and ship position,
// shots placed on an object, and counts of what one pass of the object loop placed.
#pragma once
#include <map>

#include "qormgame/tests/play_fixture.h"

namespace qormgame_test {

class BossTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    if (HasFatalFailure()) return;
    StartRoundOne(40, 400);
  }

  // Draws n values so that a run starts from another point of the generator.
  static void SkipRandom(int n) {
    for (int i = 0; i < n; ++i) Rand();
  }

  // One pass of the object loop.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) play->UpdateObjects();
  }

  // A shot of the given damage placed on the hit centre of object slot i.
  void ShotOn(int i, int damage, int shotSlot = 0) {
    const GameObject& o = play->objects[i];
    const KindInfo& row = play->kinds[o.kind];
    PlayerShot& s = play->shots[shotSlot];
    s = PlayerShot{};
    s.kind = 1;
    s.x = o.x / 4096 + row.hitX;
    s.y = o.y / 4096 + row.hitY;
    s.hitHalfW = 4;
    s.hitHalfH = 4;
    s.damage = damage;
    s.slot = shotSlot;
  }

  // Live objects by kind.
  std::map<int, int> Census() const {
    std::map<int, int> m;
    for (const GameObject& o : play->objects) {
      if (o.kind != 0) m[o.kind] += 1;
    }
    return m;
  }
};

}  // namespace qormgame_test
