// Tests of the sprite set (draw order, animation, scaling) and the tiled background (wrap, scroll,
// empty and invalid cells).
#include <gtest/gtest.h>

#include "dddd/bg.h"
#include "dddd/sprite.h"
#include "dddd/tests/display_fixture.h"

namespace dddd_test {
namespace {

// A surface whose columns 0..7 are colour 1, 8..15 colour 2, ... (one colour per 8-pixel shape).
class SpriteTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    form_ = Open();
    d_ = form_->DDDD;
    sheet_ = std::make_unique<TDDDDSurface>(d_, 64, 8, 0);
    for (int x = 0; x < 64; ++x)
      for (int y = 0; y < 8; ++y) sheet_->SetPixel(x, y, static_cast<std::uint32_t>(x / 8 + 1));
    d_->BackColor = 0;
    d_->ClearBackBuffer();
  }
  void TearDown() override {
    sheet_.reset();
    DisplayTest::TearDown();
  }
  std::uint32_t At(int x, int y) { return d_->BackBuffer->GetPixel(x, y); }
  DisplayForm* form_ = nullptr;
  TDDDD* d_ = nullptr;
  std::unique_ptr<TDDDDSurface> sheet_;
};

TEST_F(SpriteTest, DrawsLevelsUpwardAndLowerNumbersOnTop) {
  TDDDDSprite set(10, 8);
  for (int i = 0; i < 8; ++i) set.SetShape(i, sheet_.get(), {i * 8, 0, i * 8 + 8, 8});
  set.SetZCount(1);
  EXPECT_EQ(set.BucketBits, 4);
  auto put = [&](int reg, int shape, int x, int z) {
    TDDDDSprReg* r = set.GetReg(reg);
    r->IShape = shape;
    r->X = x;
    r->Z = z;
    r->Show();
  };
  put(7, 0, 0, 0);
  put(5, 1, 4, 0);   // same level, lower number: on top where they overlap
  put(2, 2, 20, 1);  // level 1 over level 0 whatever the numbers
  put(9, 3, 16, 0);
  put(3, 4, -4, 0);   // clipped at the left edge
  put(4, 5, 700, 0);  // off the back buffer: nothing, no failure
  set.Draw();
  EXPECT_EQ(At(5, 0), 2u);
  EXPECT_EQ(At(20, 0), 3u);
  EXPECT_EQ(At(19, 0), 4u);
  EXPECT_EQ(At(0, 0), 5u);
  // A level above MaxZ is logged once per frame and skipped; the others still draw.
  hako::dddd::ResetLogsForTests();
  put(1, 6, 100, 2);
  set.Draw();
  EXPECT_EQ(At(100, 0), 0u);
  EXPECT_EQ(At(20, 0), 3u);
  EXPECT_NE(Log().find("debug#00001"), std::string::npos);
  EXPECT_EQ(Log().find("debug#00002"), std::string::npos);
}

TEST_F(SpriteTest, ScalingAndRefusedIndexes) {
  TDDDDSprite set(2, 2);
  set.SetShape(0, sheet_.get(), {0, 0, 8, 8});
  TDDDDSprReg* r = set.GetReg(0);
  r->Show();
  r->SetWidth(16);
  EXPECT_TRUE(r->XScaled);
  EXPECT_EQ(r->GetWidth(), 16);
  set.Draw();
  EXPECT_EQ(At(15, 0), 1u);
  r->SetWidth(8);
  EXPECT_FALSE(r->XScaled);
  r->XScaled = true;
  r->XScaleDen = 0;  // drawn unscaled
  d_->ClearBackBuffer();
  set.Draw();
  EXPECT_EQ(At(7, 0), 1u);
  EXPECT_EQ(At(8, 0), 0u);
  hako::dddd::ResetLogsForTests();
  set.GetReg(2)->Show();  // a spare nobody draws
  set.SetShape(-1, sheet_.get(), {0, 0, 1, 1});
  r->IShape = 5;  // shape outside the table: logged, skipped
  set.Draw();
  EXPECT_NE(Log().find("debug#00003"), std::string::npos);
}

TEST(SpriteAnimation, LoopsAndPingPongs) {
  TDDDDSprite set(1, 1);
  TDDDDSprReg* r = set.GetReg(0);
  r->FrameMin = 2;
  r->FrameMax = 4;
  std::vector<int> frames;
  for (int i = 0; i < 7; ++i) {
    r->Animate();
    frames.push_back(r->Frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 2, 3, 4}));
  r->Frame = 0;
  r->FrameMin = 0;
  r->FrameMax = 3;
  r->PingPong = true;
  frames.clear();
  for (int i = 0; i < 8; ++i) {
    r->Animate();
    frames.push_back(r->Frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 2, 1, 0, 1, 2}));
}

TEST_F(SpriteTest, BackgroundWrapsScrollsAndSkipsEmptyCells) {
  TDDDDBG bg(2, 2, 8, 8);
  EXPECT_EQ(bg.GetMap(1, 1), 0xFFFF);  // starts empty
  bg.SetChip(0, sheet_.get(), 0, 0, false);
  bg.SetChip(1, sheet_.get(), 8, 0, false);
  bg.SetMap(0, 0, 0);
  bg.SetMap(1, 1, 1);
  bg.Draw();
  // A checkerboard of 8-pixel cells repeating across the screen.
  EXPECT_EQ(At(0, 0), 1u);
  EXPECT_EQ(At(8, 8), 2u);
  EXPECT_EQ(At(8, 0), 0u);
  EXPECT_EQ(At(632, 472), 2u);
  d_->ClearBackBuffer();
  bg.ScrollX = -1;  // the same as 15 on a 16-pixel map
  bg.Draw();
  EXPECT_EQ(At(1, 0), 1u);
  EXPECT_EQ(At(0, 0), 0u);
  bg.ScrollX = 0x7FFFFFFF;  // no overflow
  bg.ScrollY = -0x7FFFFFFF - 1;
  bg.Draw();
  hako::dddd::ResetLogsForTests();
  bg.SetMap(0, 0, 1024);
  bg.SetMap(5, 0, 1);  // outside the map: logged, ignored
  d_->ClearBackBuffer();
  bg.ScrollX = bg.ScrollY = 0;
  bg.Draw();
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(At(8, 8), 2u);
  EXPECT_NE(Log().find("debug#00002"), std::string::npos);
}

TEST_F(SpriteTest, OneBigChipScrollsInTwoColumns) {
  TDDDDSurface big(d_, 640, 480, 0);
  big.SetPixel(0, 0, 9);
  TDDDDBG bg(1, 1, 640, 480);
  bg.SetChip(0, &big, 0, 0, false);
  bg.SetMap(0, 0, 0);
  bg.ScrollX = 100;
  bg.Draw();
  EXPECT_EQ(At(540, 0), 9u);
}

}  // namespace
}  // namespace dddd_test
