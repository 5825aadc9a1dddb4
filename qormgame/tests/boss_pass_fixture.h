// Test fixture of the first bosses: a stage's kind table at a fixed rank, the ship parked at a
// scripted place, and frames stepped one object pass at a time with the bullets each pass fired.
#pragma once
#include <vector>

#include "qormgame/tests/play_fixture.h"

namespace qormgame_test {

class BossPassTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    if (HasFatalFailure()) return;
    StartRoundOne(80, 200);
  }

  // Runs passes while the object in slot s keeps its kind and phase word (p2), at most limit; the
  // result is the number of passes run.
  int RunPhase(int s, int limit = 5000) {
    const GameObject& o = play->objects[s];
    const int kind = o.kind;
    const int phase = o.p2;
    int n = 0;
    while (o.kind == kind && o.p2 == phase && n < limit) {
      PassBullets();
      ++n;
    }
    return n;
  }

  // The phases (p2) the object in slot s goes through in the next frames passes, each listed once
  // when it begins.
  std::vector<int> Phases(int s, int frames) {
    std::vector<int> seen{play->objects[s].p2};
    for (int i = 0; i < frames; ++i) {
      PassBullets();
      if (play->objects[s].p2 != seen.back()) seen.push_back(play->objects[s].p2);
    }
    return seen;
  }
};

}  // namespace qormgame_test
