// Tests of the stage backgrounds of stages 1 to 3 on a scene without a screen: start layouts,
// phase lengths, reactions to the script's object changes, the random draws they make and the
// objects they create.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "vntr2/tests/background_fixture.h"
#include "vntr2/tests/game_fixture.h"
#include "vntr2/tests/lcg.h"

namespace {

constexpr int kPixel = 1024;

using vntr2_test::Lcg;
using BackgroundTest = vntr2_test::BackgroundSceneTest;

// ---- stage 1 ----

TEST_F(BackgroundTest, Stage1StartsWithTheSameLayoutWhateverCameBefore) {
  struct Expected {
    int x, y;
  };
  constexpr Expected kLayout[8] = {{651, 491}, {22, 452},  {248, -82},  {106, 19},
                                   {813, 142}, {658, 607}, {129, -145}, {212, 132}};
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 37 * round; ++i) Rand();
    Load(0);
    for (int n = 0; n < 8; ++n) {
      SCOPED_TRACE(n);
      EXPECT_EQ(O(n).X, kLayout[n].x * kPixel);
      EXPECT_EQ(O(n).Y, kLayout[n].y * kPixel);
      EXPECT_EQ(O(n).VX, 1024 * n - 24000);
      EXPECT_EQ(O(n).VY, 768 * n - 20480);
    }
    EXPECT_EQ(O(8).X, 320 * kPixel);
    EXPECT_EQ(O(8).Y, 840 * kPixel);
    EXPECT_EQ(O(9).Y, 860 * kPixel);
    EXPECT_EQ(O(9).VX, -14384);
    // Exactly sixteen draws after the seeding with 560.
    EXPECT_EQ(RandState(), 1698963648u);
    EXPECT_EQ(s.BgPhase, 0);
    EXPECT_EQ(s.BgCounter, 0);
  }
}

TEST_F(BackgroundTest, Stage1PhasesLastTheirFrameCountsAndStopDuringThePause) {
  Load(0);
  s.BackgroundRutine();
  // The pause and the continue countdown draw but neither count nor move.
  const BgObject before = O(3);
  for (int phase : {PLAY_PAUSE, PLAY_CONTINUE, PLAY_SELECT}) {
    s.PlayPhase = phase;
    for (int i = 0; i < 25; ++i) s.BackgroundRutine();
  }
  EXPECT_EQ(s.BgCounter, 1);
  EXPECT_EQ(O(3).X, before.X);
  EXPECT_EQ(O(3).Y, before.Y);
  s.PlayPhase = PLAY_MAIN;
  // Phase 0: 121 moving frames, the change in the frame after.
  EXPECT_EQ(FramesUntilPhaseLeaves(0, 1000), 121);
  EXPECT_EQ(s.BgCounter, 1);  // reset, then counted by the frame's movement
  EXPECT_EQ(O(8).Y, 480 * kPixel - 384);
  EXPECT_EQ(O(9).Y, 660 * kPixel - 520);
  EXPECT_EQ(O(8).VX, -9216);
  EXPECT_EQ(O(9).VX, -12288);
  // Phase 1 until the upper band is above 284 pixels: (480 - 284) x 1024 / 384, rounded up.
  EXPECT_EQ(FramesUntilPhaseLeaves(1, 2000), 523);
  EXPECT_EQ(s.BgPhase, 2);
  EXPECT_EQ(O(8).VY, 0);
  EXPECT_EQ(O(9).VY, 0);
  // Phase 2 slows the bands to -2048 in 160 frames and holds them there.
  for (int i = 0; i < 159; ++i) s.BackgroundRutine();
  EXPECT_EQ(O(9).VX, -2048 - 64);
  s.BackgroundRutine();
  EXPECT_EQ(O(9).VX, -2048);
  EXPECT_EQ(O(8).VX, -9216 + 160 * 48);
  for (int i = 0; i < 10; ++i) s.BackgroundRutine();
  EXPECT_EQ(O(9).VX, -2048);
  EXPECT_EQ(s.BgPhase, 2);
  // The script's phase 3 speeds the bands up and sinks them until -16384.
  s.BgPhase = 3;
  for (int i = 0; i < 224; ++i) s.BackgroundRutine();
  EXPECT_EQ(O(9).VX, -2048 - 224 * 64);
  EXPECT_EQ(O(9).VY, 224 * 16);
  EXPECT_EQ(O(8).VY, 224 * 12);
  s.BackgroundRutine();
  EXPECT_EQ(O(9).VX, -16384);
  EXPECT_EQ(O(8).VX, -1536 - 224 * 48);
  EXPECT_EQ(s.BgPhase, 3);
}

TEST_F(BackgroundTest, Stage1BandsWrapAndPhase4StopsTheLowerBandAt274Pixels) {
  Load(0);
  s.BgPhase = 1;
  O(8).X = -1;
  O(9).X = -5 * kPixel;
  s.BackgroundRutine();
  // Phases 1 to 3 put a band that left back at 640 pixels.
  EXPECT_EQ(O(8).X, 640 * kPixel + O(8).VX);
  EXPECT_EQ(O(9).X, 640 * kPixel + O(9).VX);
  // Phase 4 adds a screen width instead; the lower band rises until 274 pixels.
  s.BgPhase = 4;
  O(9).X = -5 * kPixel;
  O(9).VX = -3200;
  O(9).Y = 276 * kPixel;
  O(9).VY = -1024;
  O(8).VY = -288;
  s.BackgroundRutine();
  EXPECT_EQ(O(9).X, 635 * kPixel - 3200);
  EXPECT_EQ(O(9).VY, -1024);
  s.BackgroundRutine();
  EXPECT_EQ(O(9).VY, -1024);
  s.BackgroundRutine();  // at 274 pixels
  EXPECT_EQ(O(9).VY, 0);
  EXPECT_EQ(O(8).VY, 0);
  EXPECT_EQ(O(9).Y, 274 * kPixel);
}

TEST_F(BackgroundTest, Stage1DriftingPartsComeRoundByPhase) {
  struct Case {
    int phase;
    int simple;
    int x;        // part 0's x after the frame, pixels, before its movement
    int draws;    // draws of the generator in the frame
    bool newRow;  // a new random row and the phase's fixed speed
  };
  constexpr Case kCases[] = {
      {0, 0, 1024, 0, false}, {0, 1, 1024, 0, false}, {1, 0, 640, 0, false},  {2, 0, 640, 1, true},
      {3, 0, 640, 1, true},   {4, 0, 640, 1, true},   {2, 1, -300, 0, false}, {4, 1, -300, 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << " simple " << c.simple);
    Load(0);
    g_SimpleBG = c.simple;
    s.BgPhase = c.phase;
    for (int n = 1; n < 6; ++n) O(n).X = O(n).Y = 100 * kPixel;
    O(0) = BgObject{-300 * kPixel, 50 * kPixel, -11000, -13000, 0, 0};
    const std::uint32_t before = RandState();
    Lcg lcg{before};
    const int draw = lcg.Next();
    s.BackgroundRutine();
    int vx = -11000, vy = -13000;
    if (c.phase == 1) {
      vx = -10000;  // -11000 / 1.1
      vy = -10000;  // -13000 / 1.3
    } else if (c.newRow) {
      vx = -2048;
      vy = 0;
    }
    EXPECT_EQ(O(0).VX, vx);
    EXPECT_EQ(O(0).VY, vy);
    EXPECT_EQ(O(0).X, c.x * kPixel + vx);
    EXPECT_EQ(O(0).Y, (c.newRow ? (draw % 420) * kPixel : 50 * kPixel) + vy);
    EXPECT_EQ(RandState(), c.draws ? lcg.state : before);
    g_SimpleBG = 0;
  }
}

// ---- stage 2 ----

TEST_F(BackgroundTest, Stage2LoadsItsObjectsAndItsSceneryUnlessSimple) {
  g_SimpleBG = 1;
  const std::uint32_t before = RandState();
  Load(1);
  EXPECT_EQ(RandState(), before);
  EXPECT_EQ(Count(132), 0);
  EXPECT_EQ(O(8).X, 90000000);
  EXPECT_EQ(O(8).Y, 352 * kPixel);
  EXPECT_EQ(O(9).X, 900000000);
  EXPECT_EQ(O(9).VX, -8192);
  EXPECT_EQ(O(10).VX, 3);
  EXPECT_EQ(O(12).X, -900000);
  EXPECT_EQ(O(7).VX, 16);
  EXPECT_EQ(O(7).VY, 24);
  EXPECT_EQ(s.BgFillColor, 100);

  // 36 pairs and 32 single objects, each x drawn before the object's own start draws, all above
  // the slots 240 and 272 their parent numbers start the search from.
  g_SimpleBG = 0;
  Lcg lcg{RandState()};
  Load(1);
  EXPECT_EQ(Count(132), 104);
  EXPECT_EQ(Count(132, 241), 104);
  const Enemy& first = s.Enemies[241];
  EXPECT_EQ(first.X, (lcg.Next() % 640) * kPixel);
  EXPECT_EQ(first.Parent, 240);
  EXPECT_EQ(first.Timer, 12);  // depth k / 2 for k = 24
  int last = -1;
  for (int i = 0; i < ENEMY_COUNT; ++i)
    if (s.Enemies[i].Type == 132) last = i;
  EXPECT_EQ(s.Enemies[last].Parent, 272);
  EXPECT_EQ(s.Enemies[last].Timer, 126);
}

TEST_F(BackgroundTest, Stage2ClosingBandStepsEvery16FramesAndChangesTheSceneryOnce) {
  g_SimpleBG = 1;
  Load(1);
  int firstStep = 0, lastStep = 0;
  for (int n = 1; n <= 2000 && !lastStep; ++n) {
    const int steps = O(10).Y;
    s.BackgroundRutine();
    if (O(10).Y != steps && !firstStep) firstStep = n;
    if (O(10).Y == 48) lastStep = n;
  }
  // The first step after 1161 moving frames, then 47 more steps 16 frames apart.
  EXPECT_EQ(firstStep, 1162);
  EXPECT_EQ(lastStep, 1162 + 47 * 16);
  EXPECT_EQ(O(13).X, 999999999 - 2400);
  EXPECT_EQ(O(13).Y, 244 * kPixel);
  EXPECT_EQ(O(14).VX, -2048);
  EXPECT_EQ(O(15).Y, 692 * kPixel);
  for (int i = 0; i < 15; ++i) s.BackgroundRutine();
  EXPECT_EQ(O(10).Y, 48);
  EXPECT_EQ(O(13).X, 999999999 - 2400 * 16);  // moved on, not laid out again
  EXPECT_EQ(s.BgPhase, 0);
}

TEST_F(BackgroundTest, Stage2FloorRisesToPhase1AndTheSceneryStartsRising) {
  g_SimpleBG = 1;
  Load(1);
  // As the script's 290003 does.
  O(8).VY = -2048;
  O(9).VY = -4096;
  O(13).VY = O(14).VY = O(15).VY = 0;
  // The edges are 128 pixels apart and close by 2 pixels a frame.
  for (int i = 0; i < 4; ++i) s.BackgroundRutine();
  EXPECT_EQ(O(13).VY, 0);
  s.BackgroundRutine();  // 120 pixels apart
  EXPECT_EQ(O(13).VY, -1920);
  EXPECT_EQ(O(14).VY, -1920);
  EXPECT_EQ(O(15).VY, -2560);
  EXPECT_EQ(FramesUntilPhaseLeaves(0, 100), 60);
  EXPECT_EQ(s.BgPhase, 1);
  EXPECT_EQ(s.BgFillColor, 182);
  // In phase 1 everything stops once the near edge is at the top.
  O(9).Y = 0;
  s.BackgroundRutine();
  EXPECT_EQ(O(8).VY, 0);
  EXPECT_EQ(O(9).VY, 0);
  EXPECT_EQ(O(15).VY, 0);
}

TEST_F(BackgroundTest, Stage2PlayerJustAboveTheNearEdgeGetsAType123EveryFrame) {
  g_SimpleBG = 1;
  Load(1);
  O(9).VX = O(9).VY = O(8).VY = 0;
  O(10).VX = 0;
  O(10).Y = 49;  // after the scenery change
  struct Case {
    int above;  // pixels above the near edge
    int perFrame;
  };
  for (const Case& c : {Case{16, 1}, Case{1, 1}, Case{31, 1}, Case{0, 0}, Case{32, 0}, Case{40, 0}}) {
    SCOPED_TRACE(c.above);
    for (Enemy& e : s.Enemies) e = Enemy{};
    Player& p = s.Players[0];
    p.State = PLAYER_OUT;  // the state is not looked at
    p.X = 200 * kPixel;
    p.Y = O(9).Y - c.above * kPixel;
    s.BackgroundRutine();
    s.BackgroundRutine();
    EXPECT_EQ(Count(123), 2 * c.perFrame);
    if (c.perFrame) {
      EXPECT_EQ(s.Enemies[0].X, 200 * kPixel - 16384);
      EXPECT_EQ(s.Enemies[0].Y, p.Y + 8192);
    }
  }
  // Not before the scenery change, nor outside the main play phase.
  for (Enemy& e : s.Enemies) e = Enemy{};
  s.PlayPhase = PLAY_PAUSE;
  s.BackgroundRutine();
  s.PlayPhase = PLAY_MAIN;
  O(10).Y = 48;
  s.BackgroundRutine();
  EXPECT_EQ(Count(123), 0);
}

TEST_F(BackgroundTest, Stage2RisenSceneSpawnersDrawInTheirOrder) {
  g_SimpleBG = 1;
  Load(1);
  s.BgPhase = 1;
  O(13).X = 100 * kPixel;
  O(9).Y = 300 * kPixel;
  O(7) = BgObject{901, 0, 0, 0, 0, 0};
  Lcg lcg{RandState()};
  lcg.Next();  // vx
  const int dx = lcg.Next() % 256;
  s.BackgroundRutine();
  EXPECT_EQ(RandState(), lcg.state);
  ASSERT_EQ(Count(136, 301), 1);
  EXPECT_EQ(s.Enemies[301].X, (100 + 96 + dx) * kPixel);
  EXPECT_EQ(s.Enemies[301].Y, 400 * kPixel);
  EXPECT_EQ(O(7).X, 0);

  O(7).Y = 1601;
  const int x0 = (lcg.Next() % 640) * kPixel;
  std::vector<int> xs;
  for (int k = 0; k < 4; ++k) xs.push_back(x0 + lcg.Next() % 32768);
  s.BackgroundRutine();
  EXPECT_EQ(RandState(), lcg.state);
  EXPECT_EQ(Count(136, 201), 5);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(s.Enemies[201 + k].X, xs[k]);
  EXPECT_EQ(s.Enemies[201].Y, 480 * kPixel);
  EXPECT_EQ(O(7).Y, 0);
}

// ---- stage 3 and loading in general ----

TEST_F(BackgroundTest, Stage3WaveTableTravelsOneRowPerFrameEvenInThePause) {
  const std::uint32_t before = RandState();
  Load(2);
  constexpr int kWave[36] = {128, 126, 120, 110,  98,   82,   64,   43,   22,   0,    -22, -43,
                             -63, -82, -98, -110, -120, -126, -128, -126, -120, -110, -98, -82,
                             -64, -43, -22, 0,    22,   43,   64,   82,   98,   110,  120, 126};
  for (int k = 0; k < 72; ++k) EXPECT_EQ(s.BgTableA[k], kWave[k % 36]) << k;
  EXPECT_EQ(s.BgFillColor, 231);
  EXPECT_EQ(O(0).VX, -1728);
  EXPECT_EQ(O(2).Y, 368 * kPixel);
  s.PlayPhase = PLAY_PAUSE;
  for (int f = 1; f <= 3; ++f) {
    s.BackgroundRutine();
    for (int k = 0; k < 72; ++k) ASSERT_EQ(s.BgTableA[k], kWave[(k + f) % 36]) << k;
  }
  EXPECT_EQ(O(0).X, 900000000);
  EXPECT_EQ(s.BgTableA[72], 0);
  EXPECT_EQ(RandState(), before);
}

TEST_F(BackgroundTest, ALoadKeepsWhatTheStageDoesNotSetAndOtherValuesOnlyResetThePhase) {
  Load(0);
  s.BgTableB[5] = 77;
  const BgObject o9 = O(9);
  Load(2);
  EXPECT_EQ(O(9).X, o9.X);
  EXPECT_EQ(O(9).VY, o9.VY);
  EXPECT_EQ(s.BgTableB[5], 77);
  EXPECT_EQ(O(8).X, 900000000);

  s.BgPhase = 3;
  s.BgCounter = 99;
  const BgObject o0 = O(0);
  s.LoadBackground(7);
  EXPECT_EQ(s.BgPhase, 0);
  EXPECT_EQ(s.BgCounter, 0);
  EXPECT_EQ(O(0).X, o0.X);
  EXPECT_EQ(s.BgFillColor, 231);
}

// ---- drawing, on the program's headless screen ----

class BackgroundScreenTest : public vntr2_test::GameFrames {
 protected:
  // FNV-1a of the back buffer's pixels.
  std::uint64_t BackBufferHash() {
    dd::IDirectDrawSurface3* back = g_pScreen->GetBackBuffer();
    dd::DDSURFACEDESC desc;
    EXPECT_EQ(back->Lock(nullptr, &desc, dd::DDLOCK_WAIT, nullptr), dd::DD_OK);
    std::uint64_t h = 1469598103934665603ull;
    const auto* rows = static_cast<const std::uint8_t*>(desc.lpSurface);
    for (unsigned y = 0; y < desc.dwHeight; ++y)
      for (unsigned x = 0; x < desc.dwWidth; ++x) h = (h ^ rows[y * desc.lPitch + x]) * 1099511628211ull;
    back->Unlock(nullptr);
    return h;
  }
  // Whether the foreground drew anything over the frame's background.
  bool ForegroundDraws() {
    game_->BackgroundRutine();
    const std::uint64_t before = BackBufferHash();
    game_->DrawForeground();
    return BackBufferHash() != before;
  }
};

TEST_F(BackgroundScreenTest, ForegroundBandsShowOnlyInTheFirstPhaseOfStages1And2) {
  StartPlaying();
  g_SimpleBG = 0;
  game_->BgObjects[8].Y = 100 * kPixel;
  game_->BgObjects[8].X = 10 * kPixel;
  EXPECT_TRUE(ForegroundDraws());
  game_->BgPhase = 1;
  EXPECT_FALSE(ForegroundDraws());

  game_->Stage = 1;
  game_->LoadBackground(1);
  game_->BgObjects[12].X = 700 * kPixel;  // waiting right of the screen
  EXPECT_FALSE(ForegroundDraws());
  game_->BgObjects[12].X = 200 * kPixel;  // as the script's 290004 brings it in
  EXPECT_TRUE(ForegroundDraws());
  game_->BgPhase = 1;
  EXPECT_FALSE(ForegroundDraws());

  game_->Stage = 2;
  game_->LoadBackground(2);
  EXPECT_FALSE(ForegroundDraws());

  // Stage 6 draws a part over every type-260 enemy whose timer is 7.
  game_->Stage = 5;
  game_->SetCell(348, 0, 0, 320, 336, 4);  // a part of the loaded picture
  for (Enemy& e : game_->Enemies) e = Enemy{};
  Enemy& walker = game_->Enemies[123];
  walker.Type = 260;
  walker.X = 300 * kPixel;
  walker.Y = 200 * kPixel;
  walker.Timer = 6;
  EXPECT_FALSE(ForegroundDraws());
  walker.Timer = 7;
  EXPECT_TRUE(ForegroundDraws());
  walker.Type = 259;
  EXPECT_FALSE(ForegroundDraws());
}

TEST_F(BackgroundScreenTest, EveryStageDrawsTheSameFramesFromTheSameStart) {
  StartPlaying();
  for (int stage = 0; stage < 3; ++stage) {
    SCOPED_TRACE(stage);
    std::vector<std::uint64_t> runs[2];
    for (auto& run : runs) {
      for (Enemy& e : game_->Enemies) e = Enemy{};
      SRand(1234);
      game_->Stage = stage;
      game_->LoadBackground(stage);
      for (int f = 0; f < 40; ++f) {
        game_->BackgroundRutine();
        run.push_back(BackBufferHash());
      }
    }
    EXPECT_EQ(runs[0], runs[1]);
    // The scenery moves.
    EXPECT_NE(runs[0].front(), runs[0].back());
  }
}

TEST_F(BackgroundScreenTest, SimpleBackgroundsLeaveOutOnlyTheMarkedLayers) {
  StartPlaying();
  struct Case {
    int stage, phase;
    bool differs;
  };
  for (const Case& c : {Case{0, 0, false}, Case{0, 2, true}, Case{0, 4, true}, Case{2, 0, true}}) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " phase " << c.phase);
    std::uint64_t hashes[2];
    for (int simple = 0; simple < 2; ++simple) {
      g_SimpleBG = simple;
      game_->Stage = c.stage;
      game_->LoadBackground(c.stage);
      game_->BgPhase = c.phase;
      game_->PlayPhase = PLAY_PAUSE;  // nothing moves: both frames show the same moment
      game_->BackgroundRutine();
      hashes[simple] = BackBufferHash();
    }
    g_SimpleBG = 0;
    EXPECT_EQ(hashes[0] != hashes[1], c.differs);
  }
}

}  // namespace
