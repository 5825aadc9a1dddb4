// Test fixture of the stage backgrounds: a play scene without a screen with the simple-background
// switch off and the enemy slots emptied, and helpers that load a stage and step its frames.
#pragma once
#include <gtest/gtest.h>

#include "vntr2/tests/play_fixture.h"

namespace vntr2_test {

class BackgroundSceneTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    g_SimpleBG = 0;
    for (Enemy& e : s.Enemies) e = Enemy{};
  }
  void TearDown() override {
    g_SimpleBG = 0;
    PlayTest::TearDown();
  }
  // Loads a stage's background as the stage start does and puts the game in play.
  void Load(int stage) {
    s.Stage = stage;
    s.PlayPhase = PLAY_MAIN;
    s.LoadBackground(stage);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) s.BackgroundRutine();
  }
  // Runs frames until the background phase differs from `from`; returns how many ran (0 when it
  // had not changed after `limit`).
  int FramesUntilPhaseLeaves(int from, int limit) {
    for (int n = 1; n <= limit; ++n) {
      s.BackgroundRutine();
      if (s.BgPhase != from) return n;
    }
    return 0;
  }
  // Enemies of the type in the slots first..end-1.
  int Count(int type, int first = 0, int end = ENEMY_COUNT) const {
    int n = 0;
    for (int i = first; i < end; ++i) n += s.Enemies[i].Type == type;
    return n;
  }
  BgObject& O(int n) { return s.BgObjects[n]; }
};

}  // namespace vntr2_test
