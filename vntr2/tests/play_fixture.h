// Test fixture of vntr2's play objects: a game scene without a screen, the shared generator seeded,
// the input snapshot set by hand, and players placed directly in play.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gamelib/input_device.h"
#include "platform/core/debug.h"
#include "vntr2/game_scene.h"
#include "vntr2/vntr2.h"

namespace vntr2_test {

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hako::debug::Clear();
    SRand(560);
    g_GameState = STATE_PLAY;
    delete[] s.InputSnapshot;
    s.InputSnapshot = nullptr;
    s.Init(nullptr);
    s.StartLives = 2;
    s.Difficulty = 1;
    s.SmallItemType = 1;
    s.LargeItemType = 8;
    s.TimeStop = s.AllInvulnerable = s.TargetPlayer = s.FrameCounter = 0;
    for (Player& p : s.Players) {
      p = Player{};
      p.X = p.Y = 9999999;
      p.State = PLAYER_OUT;
    }
  }
  void TearDown() override {
    delete[] s.InputSnapshot;
    s.InputSnapshot = nullptr;
    g_GameState = 0;
    hako::debug::Clear();
  }

  // Sets the held counter of an input (HoldGroup) of player n.
  void Hold(int group, int n, int frames) { s.InputSnapshot[group * 4 + n] = frames; }
  void ReleaseAll() { std::fill(s.InputSnapshot, s.InputSnapshot + INPUT_SNAPSHOT_COUNT, 0); }

  // Player n of a character and type, in control at pixel (x, y), not invulnerable.
  Player& Active(int n, int character, int type, int x = 200, int y = 240) {
    Player& p = s.Players[n];
    p.Type = type;
    s.InitPlayer(n, character, 0);
    p.State = PLAYER_ACTIVE;
    p.X = x * 1024;
    p.Y = y * 1024;
    p.VX = p.VY = 0;
    p.Invulnerable = 0;
    p.Visible = 1;
    return p;
  }

  int CountKind(int n, int kind) const {
    return static_cast<int>(std::count_if(std::begin(s.BukiTable[n]), std::end(s.BukiTable[n]),
                                          [kind](const Buki& b) { return b.Kind == kind; }));
  }
  const Buki* FindKind(int n, int kind) const {
    for (const Buki& b : s.BukiTable[n])
      if (b.Kind == kind) return &b;
    return nullptr;
  }
  int CountBullets() const {
    return static_cast<int>(std::count_if(std::begin(s.EnemyBullets), std::end(s.EnemyBullets),
                                          [](const EnemyBullet& b) { return b.Type != 0; }));
  }
  static int CountText(const std::string& text) {
    const std::string log = hako::debug::Captured();
    int count = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }
  // An enemy of type 1 (or the given type) with the given flags at pixel (x, y).
  int PlaceEnemy(int slot, int x, int y, int type = 1, int flags = 0, int hp = 10) {
    Enemy& e = s.Enemies[slot];
    e = Enemy{};
    e.Type = type;
    e.X = x * 1024;
    e.Y = y * 1024;
    e.Flags = flags;
    e.Hp = hp;
    e.Event = -1;
    e.Parent = -1;
    return slot;
  }

  CGameScene s;
};

}  // namespace vntr2_test
