// Tests of the stage backgrounds of stages 4 to 6: their start layouts and tables, phase rules,
// stage 5's spawner and its object cap, stage 6's bar and time-stop flash, and stage 4's direct
// blits, which the display refuses when they would leave the back buffer.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/ddraw/ddraw.h"
#include "vntr2/background_stages.h"
#include "vntr2/tests/background_fixture.h"
#include "vntr2/tests/game_fixture.h"
#include "vntr2/tests/lcg.h"

namespace {

constexpr int kPixel = 1024;

using vntr2_test::Lcg;
using LateBackgroundTest = vntr2_test::BackgroundSceneTest;

// ---- stage 4 ----

TEST_F(LateBackgroundTest, Stage4LoadsItsWaveTablesAndEightyRandomPoints) {
  SRand(77);
  Load(3);
  // cos(k/8 pi) x 3 and sin(k/40 pi) x 32, truncated, repeating every 80 columns.
  struct Row {
    int k, a, b;
  };
  for (const Row& r :
       {Row{0, 3, 0}, Row{4, 0, 9}, Row{8, -3, 18}, Row{20, 0, 32}, Row{60, 0, -32}, Row{84, 0, 9}})
    EXPECT_EQ(std::make_pair(s.BgTableA[r.k], s.BgTableB[r.k]), std::make_pair(r.a, r.b)) << r.k;
  Lcg lcg{77};
  for (int k = 160; k < 240; ++k) {
    const int a = lcg.Next() % 640;
    const int b = lcg.Next() % 480;
    ASSERT_EQ(s.BgTableA[k], a) << k;
    ASSERT_EQ(s.BgTableB[k], b) << k;
  }
  EXPECT_EQ(O(2).X, 102031360);  // the structure waits far to the right
  EXPECT_EQ(O(1).VX, -20000);
}

TEST_F(LateBackgroundTest, Stage4StructureComesInDescendsBreaksAndFades) {
  Load(3);
  Frames(400);
  EXPECT_EQ(O(1).VX, -2016);  // phase 0 slows the near layer in steps of 64 until -2048 is passed
  // The script's 400001.
  O(2).X = 640 * kPixel;
  O(2).VX = -2000;
  s.BgPhase = 1;
  s.BackgroundRutine();
  EXPECT_EQ(O(1).VX, -1200);
  EXPECT_EQ(O(2).VX, -720);  // 0.6 of the near layer
  const int n = FramesUntilPhaseLeaves(1, 3000);
  EXPECT_GT(n, 0);
  EXPECT_EQ(s.BgPhase, 2);
  EXPECT_LT(O(2).X, 0);
  s.BackgroundRutine();
  EXPECT_EQ(O(1).VY, 512);
  EXPECT_EQ(O(2).VY, 307);
  // 400002: the top parts fly apart and the bar shortens 60 rows a frame.
  s.BgPhase = 3;
  s.BackgroundRutine();
  EXPECT_EQ(O(12).VX, -512);
  EXPECT_EQ(O(13).VY, 3200);
  EXPECT_EQ(O(9).VY, 60);
  // 400003: the fade counts up with o14 and ends in phase 5 at 255.
  s.BgPhase = 4;
  O(14).VX = 1;
  EXPECT_EQ(FramesUntilPhaseLeaves(4, 400), 256);
  EXPECT_EQ(s.BgPhase, 5);
}

TEST_F(LateBackgroundTest, Stage4WaveMovesOnlyWhileDrawnAndBeforeTheFinalFade) {
  struct Case {
    int simple, phase;
    bool moves;
  };
  for (const Case& c : {Case{0, 0, true}, Case{0, 4, true}, Case{1, 0, false}, Case{0, 5, false}}) {
    SCOPED_TRACE(testing::Message() << "simple " << c.simple << " phase " << c.phase);
    Load(3);
    g_SimpleBG = c.simple;
    s.BgPhase = c.phase;
    const int a0 = O(3).A, b1 = s.BgTableB[1];
    s.BackgroundRutine();
    EXPECT_EQ(O(3).A != a0, c.moves);
    EXPECT_EQ(s.BgTableB[0] == b1, c.moves);  // the strip moved one column
  }
}

// ---- stage 5 ----

TEST_F(LateBackgroundTest, Stage5SpawnsFourObjectsEveryThreeFramesUpToThirtyNine) {
  SRand(5);
  Load(4);
  struct Step {
    int frames, objects;
  };
  int done = 0;
  for (const Step& st : {Step{1, 0}, Step{2, 2}, Step{3, 2}, Step{4, 4}, Step{7, 8}, Step{10, 12},
                         Step{40, 39}, Step{100, 39}}) {
    Frames(st.frames - done);
    done = st.frames;
    EXPECT_EQ(Count(175, 0, ENEMY_COUNT), st.objects) << st.frames;
  }
  // All of them in slots 361 to 399, where the background draws them.
  EXPECT_EQ(Count(175, 361, ENEMY_COUNT), 39);
  // The first pair at the side edges at drawn heights.
  // Each object's start draws its depth and picture after the height it was placed at.
  Lcg lcg{5};
  const int y0 = lcg.Next() % 480;
  lcg.Next();
  lcg.Next();
  const int y1 = lcg.Next() % 480;
  EXPECT_EQ(s.Enemies[361].X, 660 * kPixel);
  EXPECT_EQ(s.Enemies[361].Y, y0 * kPixel);
  EXPECT_EQ(s.Enemies[362].X, -20 * kPixel);
  EXPECT_EQ(s.Enemies[362].Y, y1 * kPixel);
}

TEST_F(LateBackgroundTest, Stage5DriftTurnsByPhaseFromRightToDownToLeftAndBack) {
  Load(4);
  struct Leg {
    int phase, frames;
    int x, y;  // the drift vector once the phase is over
  };
  // Phase 0 ends after 962 frames (BgCounter above 960), the turns take 128, 128 and 128 frames.
  for (const Leg& leg : {Leg{0, 962, 1024, 0}, Leg{1, 128, 0, 1024}, Leg{2, 321, 0, 1024},
                         Leg{3, 128, -1024, 0}, Leg{4, 321, -1024, 0}, Leg{5, 128, 1024, 0}}) {
    SCOPED_TRACE(leg.phase);
    for (Enemy& e : s.Enemies) e = Enemy{};
    EXPECT_EQ(FramesUntilPhaseLeaves(leg.phase, 2000), leg.frames);
    EXPECT_EQ(O(15).X, leg.x);
    EXPECT_EQ(O(15).Y, leg.y);
  }
  EXPECT_EQ(s.BgPhase, 6);
}

// ---- stage 6 ----

TEST(Stage6Bar, OpensToHundredTwentyEightPixelsFlickersAndCloses) {
  struct Case {
    int t, f;
    bool shown;
    int left, right;
  };
  for (const Case& c : {Case{0, 0, false, 0, 0}, Case{0, 1, false, 0, 0}, Case{10, 0, true, 460, 500},
                        Case{10, 1, true, 463, 497}, Case{32, 0, true, 416, 544}, Case{96, 1, true, 419, 541},
                        Case{97, 0, true, 418, 542}, Case{127, 0, true, 478, 482}, Case{127, 1, false, 0, 0},
                        Case{128, 0, false, 0, 0}}) {
    int left = 0, right = 0;
    const bool shown = vntr2_bg::Stage6BarSpan(c.t, c.f, left, right);
    EXPECT_EQ(shown, c.shown) << c.t << " " << c.f;
    if (c.shown) {
      EXPECT_EQ(std::make_pair(left, right), std::make_pair(c.left, c.right)) << c.t << " " << c.f;
    }
  }
}

TEST_F(LateBackgroundTest, Stage6ChangesSceneryThroughItsPhasesAndHoldsTheDark) {
  Load(5);
  EXPECT_EQ(s.BgTableA[0], 640);
  EXPECT_EQ(s.BgTableA[95], 229);
  Frames(50);
  EXPECT_EQ(s.BgPhase, 0);
  s.BgPhase = 1;  // the first 600005
  EXPECT_EQ(FramesUntilPhaseLeaves(1, 100), 32);
  EXPECT_EQ(O(4).X, 399 * kPixel);  // laid out at 400 pixels, then moved by the common step
  EXPECT_EQ(O(7).VX, -256 * 7);
  Frames(100);
  EXPECT_EQ(s.BgPhase, 2);
  s.BgPhase = 3;  // the second
  Frames(300);
  EXPECT_EQ(s.BgPhase, 3);              // held dark until the script moves on
  EXPECT_EQ(O(0).X, 999999999 - 4096);  // laid out again every frame, then moved once
  EXPECT_EQ(O(1).Y, 560 * kPixel - 1280);
  s.BgPhase = 4;  // the third
  s.BackgroundRutine();
  EXPECT_EQ(s.BgPhase, 5);
  EXPECT_EQ(s.BgFillColor, 128);
  EXPECT_EQ(O(0).VY, 0);
}

TEST_F(LateBackgroundTest, Stage6TimeStopFlashesOnlyOnceTheCorridorIsLit) {
  Load(5);
  s.BgPhase = 5;
  O(1).VX = -5120;
  O(1).A = 0;
  s.TimeStop = 1;
  // Before the count reaches 400 (two per moving frame) a stop does not flash.
  Frames(150);
  EXPECT_EQ(O(1).A, 0);
  EXPECT_EQ(O(1).VX, -5120);
  Frames(50);
  EXPECT_EQ(s.BgCounter, 400);
  s.BackgroundRutine();
  EXPECT_EQ(O(1).A, 2);  // the flash starts on this frame
  EXPECT_EQ(O(1).VX, 0);
  Frames(37);
  EXPECT_EQ(O(1).A, 39);
  Frames(10);
  EXPECT_EQ(O(1).A, 40);  // held while time stands still
  s.TimeStop = 0;
  s.BackgroundRutine();
  EXPECT_EQ(O(1).A, 0);
  EXPECT_EQ(O(1).VX, -5120);
}

// ---- drawing, on the program's headless screen ----

class LateBackgroundScreenTest : public vntr2_test::GameFrames {
 protected:
  int Pixel(int x, int y) {
    dd::IDirectDrawSurface3* back = g_pScreen->GetBackBuffer();
    dd::DDSURFACEDESC desc;
    EXPECT_EQ(back->Lock(nullptr, &desc, dd::DDLOCK_WAIT, nullptr), dd::DD_OK);
    const int v = static_cast<const std::uint8_t*>(desc.lpSurface)[y * desc.lPitch + x];
    back->Unlock(nullptr);
    return v;
  }
};

TEST_F(LateBackgroundScreenTest, Stage4LinesLeavingTheBackBufferAreRefusedWhole) {
  StartPlaying();
  g_SimpleBG = 0;
  game_->Stage = 3;
  game_->LoadBackground(3);
  // The lines' source rows in a colour of their own.
  dd::DDBLTFX fx;
  fx.dwFillColor = 77;
  win::RECT source{128, 416, 144, 432};
  ASSERT_EQ(
      g_pScreen->GetSlotSurface(3)->Blt(&source, nullptr, nullptr, dd::DDBLT_COLORFILL | dd::DDBLT_WAIT, &fx),
      dd::DD_OK);
  for (int k = 160; k < 240; ++k) game_->BgTableA[k] = 700;  // all refused ...
  game_->BgTableA[160] = 600;                                // ... but one inside
  game_->BgTableB[160] = 10;
  game_->BgTableA[161] = 630;  // and one that would stick out by six pixels
  game_->BgTableB[161] = 20;
  game_->PlayPhase = PLAY_PAUSE;
  game_->BackgroundRutine();
  EXPECT_EQ(Pixel(600, 10), 77);
  EXPECT_EQ(Pixel(615, 10), 77);
  EXPECT_NE(Pixel(630, 20), 77);
  EXPECT_NE(Pixel(639, 20), 77);
}

TEST_F(LateBackgroundScreenTest, LateStagesDrawTheSameFramesFromTheSameStart) {
  StartPlaying();
  for (int stage = 3; stage < 6; ++stage) {
    SCOPED_TRACE(stage);
    std::uint64_t hashes[2] = {};
    for (std::uint64_t& h : hashes) {
      // The same start: what the loading leaves alone (the wave phase, the strip's later
      // columns) is cleared too.
      for (Enemy& e : game_->Enemies) e = Enemy{};
      for (BgObject& o : game_->BgObjects) o = BgObject{};
      for (std::int32_t& v : game_->BgTableA) v = 0;
      for (std::int32_t& v : game_->BgTableB) v = 0;
      SRand(99);
      game_->Stage = stage;
      game_->LoadBackground(stage);
      if (stage == 5) game_->BgPhase = 5;  // the corridor
      h = 1469598103934665603ull;
      for (int f = 0; f < 30; ++f) {
        game_->BackgroundRutine();
        for (int y = 0; y < 480; y += 7)
          for (int x = 0; x < 640; x += 5)
            h = (h ^ static_cast<std::uint64_t>(Pixel(x, y))) * 1099511628211ull;
      }
    }
    EXPECT_EQ(hashes[0], hashes[1]);
  }
}

}  // namespace
