// Test fixture of the enemy code: a game scene without a screen, the type table loaded, the
// shared generator seeded, the target player parked out of play at a chosen point.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/debug.h"
#include "vntr2/game_scene.h"
#include "vntr2/vntr2.h"

namespace vntr2_test {

class EnemySceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hako::debug::Clear();
    SRand(560);
    s.InitEnemyTable();
    s.SmallItemType = 1;
    s.LargeItemType = 8;
    s.KillCount = s.DropCount = s.ScriptWait = s.BossFlash = s.BossHp = s.BossGaugeOn = 0;
    s.TwoPlayers = s.TargetPlayer = 0;
    SetRank(0);
    for (auto& records : s.BukiTable)
      for (Buki& b : records) b = Buki{};
    for (StageEvent& ev : s.StageEvents) ev = StageEvent{};
    for (BgObject& o : s.BgObjects) o = BgObject{};
    ClearBullets();
    for (Player& p : s.Players) {
      p = Player{};
      p.X = p.Y = 9999999;
      p.State = PLAYER_OUT;
    }
    Target(320, 240);
  }
  void TearDown() override { hako::debug::Clear(); }

  // Expects the words an enemy starts with: its speed, timer and Work1..Work4.
  static void ExpectStart(const Enemy& e, int vx, int vy, int timer, int w1, int w2, int w3, int w4) {
    EXPECT_EQ(e.VX, vx);
    EXPECT_EQ(e.VY, vy);
    EXPECT_EQ(e.Timer, timer);
    EXPECT_EQ(e.Work1, w1);
    EXPECT_EQ(e.Work2, w2);
    EXPECT_EQ(e.Work3, w3);
    EXPECT_EQ(e.Work4, w4);
  }

  void SetRank(int rank) {
    s.Rank = rank;
    s.RankSpeed = rank / 128 + 3200;
  }
  // The target player parked far off, out of reach of every aim and body contact.
  void ParkTarget() { s.Players[0].X = s.Players[0].Y = 9999999; }
  // The target player (never touched: it is out of play) at pixel (x, y).
  void Target(int x, int y) {
    s.Players[0].X = x * 1024;
    s.Players[0].Y = y * 1024;
  }
  int Spawn(int type, int x, int y, int vx = 0, int vy = 0, int parent = -1) {
    return s.CreateEnemy(x * 1024, y * 1024, type, vx, vy, parent, -1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) s.EnemyRutine();
  }
  int Busy(int type) const {
    int n = 0;
    for (const Enemy& e : s.Enemies) n += e.Type == type;
    return n;
  }
  std::vector<int> SlotsOf(int type) const {
    std::vector<int> slots;
    for (int i = 0; i < ENEMY_COUNT; ++i)
      if (s.Enemies[i].Type == type) slots.push_back(i);
    return slots;
  }
  // Enemies of the type created in the last frame (a slot after the one that created it).
  int Born(int type) const {
    int n = 0;
    for (const Enemy& e : s.Enemies) n += e.Type == type && e.Age == 1;
    return n;
  }
  // Runs frames with the enemy's hit points held at hp and the bullet table emptied before each;
  // (state, frames it lasted) for each state in Work2 that the enemy went through.
  std::vector<std::pair<int, int>> RunHeld(int slot, int hp, int frames) {
    Enemy& e = s.Enemies[slot];
    std::vector<std::pair<int, int>> done;
    int state = e.Work2, length = 0;
    for (int i = 0; i < frames; ++i) {
      e.Hp = hp;
      ClearBullets();
      Frames(1);
      ++length;
      if (e.Work2 != state) {
        done.emplace_back(state, length);
        state = e.Work2;
        length = 0;
      }
    }
    return done;
  }
  void ClearBullets() {
    for (EnemyBullet& b : s.EnemyBullets) b = EnemyBullet{};
  }
  int AllBullets() const {
    int n = 0;
    for (const EnemyBullet& b : s.EnemyBullets) n += b.Type != 0;
    return n;
  }
  int Bullets(int type) const {
    int n = 0;
    for (const EnemyBullet& b : s.EnemyBullets) n += b.Type == type;
    return n;
  }
  // A shot of player 0 at fixed-point (x, y) with a 4-pixel box.
  Buki& Shot(int record, int x, int y, int damage) {
    Buki& b = s.BukiTable[0][record];
    b = Buki{};
    b.X = x;
    b.Y = y;
    b.Kind = 11;
    b.HitW = b.HitH = 4 * 1024;
    b.Damage = damage;
    b.Pierce = 1;
    return b;
  }

  std::unique_ptr<CGameScene> owner = std::make_unique<CGameScene>();
  CGameScene& s = *owner;
};

}  // namespace vntr2_test
