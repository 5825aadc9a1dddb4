// Tests of the final boss: its pieces, the three forms and their changes, the state sequences under
// held hit points, the time-stop window, the death sequence, and its projectiles and effects.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "vntr2/tests/enemy_scene_fixture.h"
#include "vntr2/tests/game_fixture.h"

namespace {

using vntr2_test::EnemySceneTest;

constexpr int kBody = 321;  // the script searches from slot 321

class FinalBossTest : public EnemySceneTest {
 protected:
  Enemy& Body() { return s.Enemies[kBody]; }
  int SpawnBody() { return Spawn(254, 480, 240, 0, 0, kBody - 1); }
  // Empties a piece through its time-out drain (no score), as a pod or the shell left alone does.
  void Drain(int slot) {
    s.Enemies[slot].Age = 999999;
    s.Enemies[slot].MaxHp = 0;
  }
  // Runs until the body's state differs from the one it has; the frames that took.
  int RunState(int hp, int limit = 2000) {
    const int state = Body().Work2;
    for (int i = 1; i <= limit; ++i) {
      Body().Hp = hp;
      ClearBullets();
      Frames(1);
      if (Body().Work2 != state) return i;
    }
    return -1;
  }
  // Brings the body to its second form with its shell in place.
  int ToSecondForm() {
    SpawnBody();
    Drain(SlotsOf(228)[0]);
    Drain(SlotsOf(229)[0]);
    Frames(2);
    EXPECT_EQ(Body().Work2, 28);
    Frames(32);
    EXPECT_EQ(Body().Work2, 20);
    const std::vector<int> shell = SlotsOf(257);
    EXPECT_EQ(shell.size(), 1u);
    return shell.empty() ? -1 : shell[0];
  }
  void ToThirdForm() {
    const int shell = ToSecondForm();
    Drain(shell);
    Frames(2);
    ASSERT_EQ(Body().Work2, 30);
  }
  // Fills every free slot with a long-lived harmless flash, so nothing more can be created.
  void FillPool() {
    for (Enemy& e : s.Enemies) {
      if (e.Type != 0) continue;
      e = Enemy{};
      e.Type = 255;
      e.Flags = EF_NOTARGET | EF_NOCONTACT;
      e.Timer = -1000000;
      e.Event = -1;
    }
  }
};

TEST_F(FinalBossTest, BodyPlacesItsNinePiecesAboveItsSlot) {
  ASSERT_EQ(SpawnBody(), kBody);
  const std::vector<std::pair<int, int>> pieces = {{228, -1}, {258, 4}, {227, -1}, {258, 0}, {258, 1},
                                                   {258, 2},  {258, 3}, {258, 5},  {229, -1}};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Enemy& p = s.Enemies[kBody + 1 + i];
    EXPECT_EQ(p.Type, pieces[i].first) << i;
    EXPECT_EQ(p.Parent, kBody) << i;
    if (pieces[i].second >= 0) {
      EXPECT_EQ(p.Work3, pieces[i].second) << i;
    }
  }
  EXPECT_EQ(s.Enemies[kBody + 3].Cell, 803);  // the picture carrier
  EXPECT_EQ(s.BossGaugeOn, 1);
  EXPECT_EQ(s.BossMaxHp, 82015);
  EXPECT_EQ(s.Enemies[kBody + 1].Work5, 804);
  EXPECT_EQ(s.Enemies[kBody + 9].Work5, 805);

  // The pods blink while their orbit grows over 64 frames, on opposite sides of the body.
  Frames(1);
  const Enemy& up = s.Enemies[kBody + 1];
  const Enemy& low = s.Enemies[kBody + 9];
  EXPECT_EQ(up.Cell, 1001);
  Frames(1);
  EXPECT_EQ(up.Cell, 804);
  Frames(70);
  EXPECT_EQ(up.Work2, 64);
  EXPECT_EQ(low.Cell, 805);
  EXPECT_EQ(up.X - Body().X, -(low.X - Body().X));
  EXPECT_LE(std::abs(up.X - Body().X), 96 * 1024 + 1024);
  // Hatches stay closed and invisible in the first form; they sit at their offsets.
  EXPECT_EQ(s.Enemies[kBody + 2].Cell, 1001);
  EXPECT_EQ(s.Enemies[kBody + 2].X, Body().X + 48 * 1024);
  EXPECT_EQ(s.Enemies[kBody + 2].Y, Body().Y - 40 * 1024);
}

TEST_F(FinalBossTest, FirstFormRunsItsNineStatesAndSpawns) {
  SpawnBody();
  const std::vector<std::pair<int, int>> expected = {{0, 160}, {1, 50},  {2, 1},  {3, 160}, {4, 50},
                                                     {5, 1},   {6, 160}, {7, 50}, {8, 1}};
  for (const auto& [state, length] : expected) {
    ASSERT_EQ(Body().Work2, state);
    const int seekers = Busy(64);
    ClearBullets();
    int frames = 0, shatterFrames = 0;
    while (Body().Work2 == state && frames < 400) {
      Frames(1);
      ++frames;
      shatterFrames += Busy(66);  // each shatter breaks up in the frame after it is made
      if (state == 2 || state == 5 || state == 8) break;
    }
    EXPECT_EQ(frames, length) << "state " << state;
    if (state == 1) {
      EXPECT_EQ(shatterFrames, 40);
    }
    if (state == 2) {
      EXPECT_EQ(Bullets(202), 6 * 8);  // six fans of eight at rank 0
    }
    if (state == 5) {
      EXPECT_EQ(Bullets(106) + Bullets(101), 3 * 11 * 2);
    }
    if (state == 8) {
      EXPECT_EQ(Bullets(107), 3 * 16);
      EXPECT_EQ(Busy(64) - seekers, 16);
    }
  }
  EXPECT_EQ(Body().Work2, 0);
}

TEST_F(FinalBossTest, FirstFormVolleysGrowWithRank) {
  struct Case {
    int rank, star, shower, rings;
  };
  // Star: (rank + 16000) / 26400 + 6 fans of 8; shower: rank / 8192 + 3 sweeps of 22; rings: 3 of
  // rank / 4096 + 16.
  for (const Case& c : {Case{0, 6 * 8, 3 * 22, 3 * 16}, Case{40000, 8 * 8, 7 * 22, 3 * 25},
                        Case{70000, 9 * 8, 11 * 22, 3 * 33}}) {
    SetUp();
    SetRank(c.rank);
    SpawnBody();
    const std::pair<int, int> volleys[] = {{2, c.star}, {5, c.shower}, {8, c.rings}};
    for (const auto& [state, bullets] : volleys) {
      Body().Work2 = state;
      ClearBullets();
      Frames(1);
      int n = 0;
      for (const EnemyBullet& b : s.EnemyBullets) n += b.Type != 0;
      EXPECT_EQ(n, bullets) << c.rank << " state " << state;
    }
  }
}

TEST_F(FinalBossTest, PodsTakeTenEachAndTheSecondStartsTheShell) {
  SpawnBody();
  s.Circles[3].On = 1;
  Drain(SlotsOf(228)[0]);
  Frames(1);
  EXPECT_EQ(Busy(228), 0);
  EXPECT_EQ(Body().Hp, 82005);
  EXPECT_EQ(s.BossHp, 82005);
  Frames(1);
  EXPECT_LT(Body().Work2, 20);  // one pod changes nothing
  Drain(SlotsOf(229)[0]);
  Frames(2);
  EXPECT_EQ(Body().Work2, 28);
  EXPECT_EQ(s.Circles[3].On, 0);
  EXPECT_EQ(Body().Age, 1);  // counted again from the change
  // The body rises while the palette brightens, then the shell comes as its child.
  Frames(31);
  EXPECT_EQ(Body().VY, -1024);
  EXPECT_EQ(Busy(257), 0);
  Frames(1);
  ASSERT_EQ(Busy(257), 1);
  EXPECT_EQ(Body().Work2, 20);
  EXPECT_GT(SlotsOf(257)[0], kBody);
  EXPECT_EQ(s.Enemies[SlotsOf(257)[0]].Parent, kBody);
  Frames(1);
  EXPECT_EQ(s.Enemies[SlotsOf(257)[0]].X, Body().X);
  EXPECT_EQ(s.BossHp, 68000);  // the gauge shows the shell
  EXPECT_EQ(Body().Work5, 12);
}

TEST_F(FinalBossTest, BodyInAFullPoolCountsItsPodsGoneAndRetriesTheShell) {
  FillPool();
  s.Enemies[kBody].Type = 0;
  ASSERT_EQ(SpawnBody(), kBody);
  EXPECT_EQ(Body().Hp, 81995);  // both pods missing count as destroyed
  Frames(40);
  EXPECT_EQ(Body().Work2, 28);  // waiting for a slot for the shell
  const int y = Body().Y;
  Frames(5);
  EXPECT_EQ(Body().Y, y);
  s.Enemies[390].Type = 0;
  Frames(1);
  EXPECT_EQ(Body().Work2, 20);
  EXPECT_EQ(s.Enemies[390].Type, 257);
}

TEST_F(FinalBossTest, SecondFormCyclesAndTurnsLateBelowForty) {
  ToSecondForm();
  // Sweep, cross, mines, spiral, edges and round again, each with its hatch mask.
  const std::vector<std::pair<int, int>> expected = {{20, 361}, {21, 321}, {22, 321}, {23, 361}, {24, 361}};
  const int masks[] = {12, 21, 41, 42, 45};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(Body().Work2, expected[i].first);
    Body().Hp = 82000;
    Frames(1);
    EXPECT_EQ(Body().Work5, masks[i]);
    EXPECT_EQ(RunState(82000) + 1, expected[i].second) << expected[i].first;
  }
  EXPECT_EQ(Body().Work2, 20);
  // The mine state drops two mines every 15 frames from its 41st on: one from the top, one from the right.
  Body().Work2 = 22;
  Body().Timer = 0;
  Body().Work3 = 0;
  Frames(54);
  EXPECT_EQ(Busy(263), 0);
  Frames(1);
  const std::vector<int> mines = SlotsOf(263);
  ASSERT_EQ(mines.size(), 2u);
  EXPECT_EQ(s.Enemies[mines[0]].Y, -32);
  EXPECT_EQ(s.Enemies[mines[1]].X, 672 * 1024);
  // Drained below 40000 some other way, the body leaves the edges state for the flares.
  Body().Work2 = 24;
  Body().Timer = 360;
  Body().Hp = 30000;
  Frames(1);
  EXPECT_EQ(Body().Work2, 31);
}

TEST_F(FinalBossTest, ShellGoneAwakensTheBody) {
  ToSecondForm();
  Drain(SlotsOf(257)[0]);
  Frames(2);
  EXPECT_EQ(Body().Work2, 30);
  EXPECT_EQ(Body().Flags & (EF_NOTARGET | EF_NOCONTACT), 0);
  EXPECT_EQ(s.BossMaxHp, 72000);
  EXPECT_EQ(Body().Timer, -30);
  EXPECT_EQ(Body().Hp, 3000);
  Frames(1);
  EXPECT_EQ(Body().Hp, 3400);
  EXPECT_EQ(s.BossHp, 3400);
  // The hatches open one by one from hatch 0; all six are open by the end of the approach.
  Frames(4);
  EXPECT_EQ(Body().Work5 & 63, 1);
  Frames(40);
  EXPECT_EQ(Body().Work5 & 63, 63);
  Frames(10);
  for (const int slot : SlotsOf(258)) EXPECT_EQ(s.Enemies[slot].Cell, 320 + s.Enemies[slot].Work3);
  Frames(200);
  EXPECT_EQ(Body().Hp, 72000);
  // The flares start at Timer 186 (every fifth frame), each with ten beam segments and a flash.
  Body().Work2 = 31;
  Body().Timer = 185;
  for (Enemy& e : s.Enemies)
    if (e.Type == 261 || e.Type == 262 || e.Type == 255) e.Type = 0;
  Frames(1);
  EXPECT_EQ(Busy(262), 1);
  EXPECT_EQ(Busy(261), 10);
}

TEST_F(FinalBossTest, ThirdFormCyclesAndStopsTimeForAHundredFrames) {
  ToThirdForm();
  EXPECT_EQ(RunState(50000), 391);  // the awakening with the first flares
  ASSERT_EQ(Body().Work2, 32);
  EXPECT_EQ(RunState(50000), 661);
  ASSERT_EQ(Body().Work2, 33);
  std::vector<int> stopped;
  int placed = 0;
  for (int i = 1; Body().Work2 == 33 && i < 400; ++i) {
    Body().Hp = 50000;
    ClearBullets();
    Frames(1);
    if (s.TimeStop == 1) stopped.push_back(Body().Timer);
    placed += Bullets(320);  // placed away from the player, they stand still
  }
  ASSERT_EQ(stopped.size(), 100u);
  EXPECT_EQ(stopped.front(), 101);
  EXPECT_EQ(stopped.back(), 200);
  EXPECT_EQ(s.TimeStop, 0);
  EXPECT_EQ(placed, 2 * 4 + 4);  // pairs at 102 .. 108, singles at 192 .. 198 (rank 0)
  EXPECT_EQ(Body().Work2, 31);
  EXPECT_EQ(RunState(50000), 361);
  EXPECT_EQ(Body().Work2, 32);
  // Below 24000 the fan turns to the last stand, which throws darts.
  EXPECT_EQ(RunState(20000), 1);
  EXPECT_EQ(Body().Work2, 40);
  Body().Work1 = 0;
  for (int i = 0; i < 200 && Busy(260) == 0; ++i) {
    Body().Hp = 20000;
    Frames(1);
  }
  EXPECT_EQ(Busy(260), 4);  // one dart per band of the screen's height at rank 0
}

TEST_F(FinalBossTest, DeathDuringTimeStopFreesThePlayersAndTheRemainsEndTheStage) {
  ToThirdForm();
  Body().Work2 = 33;
  Body().Timer = 150;
  Frames(1);
  ASSERT_EQ(s.TimeStop, 1);
  s.ScriptWait = 1;
  Shot(0, Body().X + 16 * 1024, Body().Y, 100000);
  Frames(1);
  EXPECT_EQ(Body().Type, 48);  // the falling wreck
  EXPECT_EQ(s.TimeStop, 0);
  EXPECT_EQ(s.ScriptWait, 0);
  ASSERT_EQ(Busy(259), 1);
  s.ScriptWait = 1;  // the script waits again for the remains
  Frames(1);
  EXPECT_EQ(Busy(228) + Busy(229) + Busy(257), 0);
  EXPECT_EQ(Busy(227), 1);  // the picture carrier stays with the wreck
  EXPECT_EQ(Busy(258), 6);  // the hatches follow the wreck
  int frames = 1;
  int particles = 0, flashes = 0;
  while (Busy(259) == 1 && frames < 600) {
    const int before50 = Busy(50), before52 = Busy(52);
    Frames(1);
    ++frames;
    particles = std::max(particles, Busy(50) - before50);
    flashes = std::max(flashes, Busy(52) - before52);
    if (frames < 350) {
      EXPECT_EQ(s.ScriptWait, 1);
    }
  }
  EXPECT_EQ(frames, 385);  // it ran in the frame of the death too: 33 + 321 + 32 frames
  EXPECT_EQ(s.ScriptWait, 0);
  EXPECT_EQ(particles, 180);
  EXPECT_EQ(flashes, 1);
}

TEST_F(FinalBossTest, WholeFightLeavesNothingBehind) {
  ToThirdForm();
  s.ScriptWait = 1;
  for (int i = 0; i < 3000 && Body().Type == 254; ++i) {
    if (i == 1500) Shot(0, Body().X + 16 * 1024, Body().Y, 100000);
    Frames(1);
  }
  ASSERT_NE(Body().Type, 254);
  Frames(1500);
  EXPECT_EQ(s.ScriptWait, 0);
  EXPECT_EQ(s.TimeStop, 0);
  for (const int type : {254, 228, 229, 257, 258, 259, 227, 48, 255, 261, 262, 260, 263})
    EXPECT_EQ(Busy(type), 0) << type;
}

// ---- projectiles and effects ----

using FinalBossEffectTest = EnemySceneTest;

TEST_F(FinalBossEffectTest, StripsSpringIntoPlaceAndLeaveTogether) {
  for (int i = 0; i < 56; ++i) Spawn(256, 200 + 2 * i, -320, i, std::abs(i - 28));
  ASSERT_EQ(Busy(256), 56);
  EXPECT_EQ(s.Enemies[0].Cell, 256);
  EXPECT_EQ(s.Enemies[0].VY, -512 * 28);
  EXPECT_EQ(s.Enemies[55].Cell, 311);
  EXPECT_EQ(Spawn(256, 0, 0, 56, 0), -1);  // no such slice
  const int still = Spawn(256, 300, 240, 28, 0);
  Frames(1);
  EXPECT_EQ(s.Enemies[still].Y, 240 * 1024);  // exactly at rest: neither pushed nor pulled
  EXPECT_EQ(s.Enemies[still].VY, 0);
  EXPECT_EQ(s.Enemies[0].VY, -512 * 28 + 477);
  EXPECT_EQ(s.Enemies[0].Y, -320 * 1024 + 2471 - 512 * 28 + 477);
  Frames(400);
  EXPECT_EQ(Busy(256), 57);
  Frames(1);
  EXPECT_EQ(Busy(256), 0);
}

TEST_F(FinalBossEffectTest, DartIsHarmlessForSevenFramesThenFliesAtItsSpeed) {
  const int slot = Spawn(260, 600, 200, 9000);
  Enemy& d = s.Enemies[slot];
  for (int i = 0; i < 7; ++i) {
    Frames(1);
    EXPECT_EQ(d.Flags, EF_NOTARGET | EF_NOCONTACT | EF_OFFSCREEN) << i;
    EXPECT_EQ(d.VX, -4096);
  }
  Frames(1);
  EXPECT_EQ(d.Flags, EF_NOTARGET);
  EXPECT_EQ(d.VX, -9000);
  EXPECT_EQ(d.Cell, 348);
}

TEST_F(FinalBossEffectTest, FlareBringsItsBeamAndFlashAndAllEndOnTime) {
  const int flare = Spawn(262, 400, 100);
  const std::vector<int> beam = SlotsOf(261);
  ASSERT_EQ(beam.size(), 10u);
  for (std::size_t i = 0; i < beam.size(); ++i) {
    EXPECT_EQ(s.Enemies[beam[i]].X, (400 - 96 - 64 * static_cast<int>(i)) * 1024);
    EXPECT_GT(beam[i], flare);
  }
  ASSERT_EQ(Busy(255), 1);
  EXPECT_EQ(s.Enemies[SlotsOf(255)[0]].X, 464 * 1024);
  Frames(8);
  EXPECT_EQ(Busy(255), 0);
  EXPECT_EQ(Busy(262), 1);
  EXPECT_EQ(s.Enemies[flare].Cell, 242 + 3);
  Frames(5);
  EXPECT_EQ(Busy(262) + Busy(261), 0);
}

TEST_F(FinalBossEffectTest, MineFiresUpwardOnItsCarriedOverCadence) {
  const int slot = Spawn(263, 300, 0, 1234, 5678);
  EXPECT_EQ(s.Enemies[slot].VX, -4096);
  EXPECT_EQ(s.Enemies[slot].VY, 8192);
  std::vector<int> fired;
  for (int frame = 1; frame <= 60; ++frame) {
    ClearBullets();
    Frames(1);
    if (Bullets(103) == 1) {
      fired.push_back(frame);
      for (const EnemyBullet& b : s.EnemyBullets)
        if (b.Type == 103) {
          EXPECT_LT(b.VY, 0);
        }
    }
  }
  ASSERT_GE(fired.size(), 5u);
  EXPECT_EQ(fired[0], 11);
  for (std::size_t i = 1; i < fired.size(); ++i) {
    const int gap = fired[i] - fired[i - 1];
    EXPECT_TRUE(gap == 10 || gap == 11) << gap;
  }
}

TEST_F(FinalBossEffectTest, SeekerTrailCellStaysInItsRangeForAnyHeading) {
  for (const int heading : {-250, -64, -1, 0, 63, 200, 255, 300}) {
    const int slot = Spawn(65, 100, 100, heading, 0);
    const int cell = s.Enemies[slot].Work3;
    EXPECT_GE(cell, 214) << heading;
    EXPECT_LE(cell, 217) << heading;
    EXPECT_EQ(cell, s.Enemies[Spawn(65, 100, 100, ((heading % 256) + 256) % 256, 0)].Work3) << heading;
  }
}

// ---- the death sequence on a real screen ----

class FinalBossScreenTest : public vntr2_test::GameFrames {
 protected:
  // Pixel (x, y) of picture slot 3, written when value >= 0; the value read otherwise.
  int SlotPixel(int x, int y, int value = -1) {
    dd::IDirectDrawSurface3* slot = g_pScreen->GetSlotSurface(3);
    dd::DDSURFACEDESC desc;
    EXPECT_EQ(slot->Lock(nullptr, &desc, dd::DDLOCK_WAIT, nullptr), dd::DD_OK);
    auto* p = static_cast<std::uint8_t*>(desc.lpSurface) + y * desc.lPitch + x;
    if (value >= 0) *p = static_cast<std::uint8_t>(value);
    const int v = *p;
    slot->Unlock(nullptr);
    return v;
  }
  // Entry i of the palette the primary surface shows.
  static win::PALETTEENTRY Entry(int i) {
    dd::IDirectDrawPalette* pal = nullptr;
    win::PALETTEENTRY e{};
    if (g_pScreen->GetPrimary()->GetPalette(&pal) == dd::DD_OK && pal) {
      pal->GetEntries(0, static_cast<win::DWORD>(i), 1, &e);
      pal->Release();
    }
    return e;
  }
  // A colour value blended toward target by level / 256, as the screen's fade does.
  static std::uint8_t Blend(int c, int target, int level) {
    return static_cast<std::uint8_t>(c - (c - target) * level / 256);
  }
};

TEST_F(FinalBossScreenTest, RemainsWipeTheBossPictureFromTheBottomUp) {
  StartPlaying();
  ASSERT_NE(g_pScreen->GetSlotSurface(3), nullptr);
  // The boss picture (x 352..479) in colour 9 under a blank top row pair (colour 0).
  for (int y = 0; y < 330; ++y) {
    for (int x = 352; x < 480; x += 9) SlotPixel(x, y, y < 2 ? 0 : 9);
  }
  for (int x = 0; x < 4; ++x) {
    SlotPixel(x, 0, 0);
    SlotPixel(x, 1, 0);
  }
  const int slot = game_->CreateEnemy(500 * 1024, 240 * 1024, 259, 0, 0, -1, -1);
  ASSERT_GE(slot, 0);
  game_->Enemies[slot].Work2 = 1;  // past the white flash
  for (int i = 0; i < 100; ++i) game_->EnemyRutine();
  // Rows 224 .. 323 are wiped; the rows above the ragged edge keep the picture.
  for (int x = 352; x < 480; x += 9) {
    EXPECT_EQ(SlotPixel(x, 323), 0) << x;
    EXPECT_EQ(SlotPixel(x, 230), 0) << x;
    EXPECT_EQ(SlotPixel(x, 200), 9) << x;
  }
}

TEST_F(FinalBossScreenTest, AwakeningLightsTheBossColoursAndRestoresThePalette) {
  StartPlaying();
  const int slot = game_->CreateEnemy(480 * 1024, 240 * 1024, 254, 0, 0, 320, -1);
  ASSERT_GE(slot, 0);
  Enemy& body = game_->Enemies[slot];
  body.Work2 = 30;  // as the shell's end leaves it
  body.Timer = -30;
  body.Hp = 3000;
  const win::PALETTEENTRY base = g_pScreen->GetPaletteCopy()[230];
  for (int t = -30; t <= 180; ++t) {
    ASSERT_EQ(body.Timer, t);
    g_pScreen->ApplyPalette();
    game_->BossFlash = 0;
    game_->EnemyRutine();
    if (t < 0) {
      EXPECT_EQ(g_pScreen->GetPalettePending(), 0) << t;  // untouched while Timer is negative
      continue;
    }
    ASSERT_EQ(g_pScreen->GetPalettePending(), 1) << t;
    g_pScreen->ApplyPalette();
    const int level = t == 180 ? 0 : t < 64 ? 4 * t : t <= 116 ? 255 : (180 - t) * 4;
    const win::PALETTEENTRY e = Entry(230);
    EXPECT_EQ(e.peRed, Blend(base.peRed, 192, level)) << t;
    EXPECT_EQ(e.peBlue, Blend(base.peBlue, 256, level)) << t;
  }
}

TEST_F(FinalBossScreenTest, RemainsFlashWhiteThenFadeTheBossColoursAndFlashAgain) {
  StartPlaying();
  const int slot = game_->CreateEnemy(480 * 1024, 240 * 1024, 259, 0, 0, -1, -1);
  ASSERT_GE(slot, 0);
  Enemy& r = game_->Enemies[slot];
  const win::PALETTEENTRY low = g_pScreen->GetPaletteCopy()[10];
  const win::PALETTEENTRY boss = g_pScreen->GetPaletteCopy()[230];
  // (frame, entry, expected level toward white): the flash from 247 down, normal at frame 33, the
  // boss colours whitening with the wipe while the rest stays normal.
  struct Step {
    int frame, entry, level;
  };
  const Step steps[] = {{1, 10, 247}, {16, 10, 127}, {33, 10, 0}, {33 + 100, 230, 100}, {33 + 100, 10, 0}};
  int frame = 0;
  for (const Step& st : steps) {
    while (frame < st.frame) {
      g_pScreen->ApplyPalette();
      game_->BossFlash = 0;
      game_->EnemyRutine();
      ++frame;
    }
    g_pScreen->ApplyPalette();
    const win::PALETTEENTRY base = st.entry == 10 ? low : boss;
    EXPECT_EQ(Entry(st.entry).peGreen, Blend(base.peGreen, 255, st.level)) << st.frame;
  }
  EXPECT_EQ(r.Work2, 1);
}

}  // namespace
