// The sprite renderer on surfaces of known content: slot order, clipping at the screen edges,
// refused source rectangles, fade tiles, background layers and the circle.
#include <functional>

#include "qormgame/tests/qormgame_fixture.h"

namespace qormgame_test {
namespace {

constexpr std::uint8_t kKey = 0;

class RendererTest : public QormTest {
 protected:
  void SetUp() override {
    QormTest::SetUp();
    OpenWindow();
    ASSERT_EQ(dd::DirectDrawCreate(nullptr, &dd_, nullptr), dd::DD_OK);
    ASSERT_EQ(dd_->SetCooperativeLevel(g_Qorm.mainWindow, dd::DDSCL_NORMAL), dd::DD_OK);
    target_ = Make(640, 480, [](int, int) { return 255; });
    // Sprite sheet: pixel = 1 + x / 32 (a column number), the key colour in the last row.
    sprite_ = Make(640, 480, [](int x, int y) { return y == 479 ? kKey : 1 + x / 32; });
    // Default sheet: 32x32 fade tile k at (320 + 32k, 336) of colour 100 + k; elsewhere 50 + y / 32.
    standard_ = Make(640, 480, [](int x, int y) {
      if (y >= 336 && y < 368 && x >= 320) return 100 + (x - 320) / 32;
      return 50 + y / 32;
    });
    // Background sheet: pixel = 150 + y / 4 % 100 (rows tell where they came from).
    bg_ = Make(640, 480, [](int x, int y) { return x == 0 && y == 0 ? 149 : 150 + (y / 4) % 100; });
    SetSpriteSurface(sprite_);
    SetDefaultSurface(standard_);
    SetBgSurface(bg_);
  }
  void TearDown() override {
    ResetRenderer();
    for (dd::IDirectDrawSurface* s : {target_, sprite_, standard_, bg_})
      if (s) s->Release();
    if (dd_) dd_->Release();
    QormTest::TearDown();
  }
  dd::IDirectDrawSurface* Make(int w, int h, const std::function<int(int, int)>& f) {
    dd::DDSURFACEDESC desc;
    desc.dwFlags = dd::DDSD_CAPS | dd::DDSD_WIDTH | dd::DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = dd::DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = static_cast<dd::DWORD>(w);
    desc.dwHeight = static_cast<dd::DWORD>(h);
    dd::IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(dd_->CreateSurface(&desc, &s, nullptr), dd::DD_OK);
    if (!s) return nullptr;
    dd::DDSURFACEDESC locked;
    EXPECT_EQ(s->Lock(nullptr, &locked, dd::DDLOCK_WAIT, nullptr), dd::DD_OK);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        static_cast<std::uint8_t*>(locked.lpSurface)[y * locked.lPitch + x] =
            static_cast<std::uint8_t>(f(x, y));
    s->Unlock(locked.lpSurface);
    dd::DDCOLORKEY key;
    key.dwColorSpaceLowValue = key.dwColorSpaceHighValue = kKey;
    s->SetColorKey(dd::DDCKEY_SRCBLT, &key);
    return s;
  }
  std::vector<std::uint8_t> Render() {
    ClearTarget();
    RenderFrame(target_);
    return ReadSurface(target_);
  }
  void ClearTarget() {
    dd::DDBLTFX fx;
    fx.dwFillColor = 255;
    target_->Blt(nullptr, nullptr, nullptr, dd::DDBLT_COLORFILL | dd::DDBLT_WAIT, &fx);
  }
  static std::uint8_t At(const std::vector<std::uint8_t>& px, int x, int y) { return px[y * 640 + x]; }

  dd::IDirectDraw* dd_ = nullptr;
  dd::IDirectDrawSurface* target_ = nullptr;
  dd::IDirectDrawSurface* sprite_ = nullptr;
  dd::IDirectDrawSurface* standard_ = nullptr;
  dd::IDirectDrawSurface* bg_ = nullptr;
  CSpriteBoard board_;
};

TEST_F(RendererTest, TableBoundsAreRefused) {
  EXPECT_EQ(board_.SetPattern(999, 1, 2, 3, 4, 1), 1);
  EXPECT_EQ(g_Patterns[999].height, 4);  // stored height before width
  EXPECT_EQ(g_Patterns[999].width, 3);
  EXPECT_EQ(board_.SetPattern(1000, 9, 9, 9, 9, 9), 0);
  EXPECT_EQ(board_.SetPattern(-1, 9, 9, 9, 9, 9), 0);
  EXPECT_EQ(board_.SetSprite(999, 5, 6, 999, 1), 1);
  EXPECT_EQ(board_.SetSprite(1000, 0, 0, 0, 1), 0);
  EXPECT_EQ(board_.SetSprite(998, 0, 0, 1000, 1), 0);
  EXPECT_EQ(g_Slots[998].visible, 0);
  board_.ClearSprites();
  EXPECT_EQ(g_Slots[999].pattern, 0);
  EXPECT_EQ(g_Slots[999].visible, 0);
  EXPECT_EQ(g_Patterns[999].width, 3);  // patterns stay
}

TEST_F(RendererTest, LowerSlotIsDrawnOnTop) {
  board_.SetPattern(1, 0, 0, 32, 32, 1);   // colour 1
  board_.SetPattern(2, 64, 0, 32, 32, 1);  // colour 3
  board_.SetPattern(3, 0, 0, 32, 32, 0);   // default sheet: colour 50
  board_.SetSprite(10, 100, 100, 1, 1);
  board_.SetSprite(11, 116, 100, 2, 1);
  board_.SetSprite(500, 90, 90, 3, 1);
  board_.SetSprite(12, 300, 300, 2, 2);  // visible other than 1: not drawn
  auto px = Render();
  EXPECT_EQ(At(px, 120, 110), 1);  // slot 10 over slot 11
  EXPECT_EQ(At(px, 140, 110), 3);
  EXPECT_EQ(At(px, 95, 95), 50);  // slot 500 beneath both
  EXPECT_EQ(At(px, 110, 110), 1);
  EXPECT_EQ(At(px, 310, 310), 255);
}

TEST_F(RendererTest, ClippingAtTheScreenEdges) {
  board_.SetPattern(1, 0, 0, 64, 32, 1);  // columns 0..31 colour 1, 32..63 colour 2
  struct Case {
    int x, y;
    int probeX, probeY, want;
  };
  const Case cases[] = {
      {-10, 0, 0, 0, 1},                           // the first 10 source columns are cut
      {-40, 0, 0, 0, 2},                           // 40 cut: source column 40
      {-40, 0, 23, 0, 2},                          // 24 columns left
      {-40, 0, 24, 0, 255},  {600, 0, 639, 0, 2},  // right edge: source columns 0..39
      {600, 0, 631, 0, 1},   {0, -20, 0, 0, 1},    // top rows cut
      {0, -20, 0, 11, 1},    {0, -20, 0, 12, 255}, {0, 470, 0, 479, 1},  // bottom rows cut
      {700, 0, 639, 0, 255},                                             // wholly outside: nothing
      {-64, 0, 0, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    board_.SetSprite(0, c.x, c.y, 1, 1);
    auto px = Render();
    EXPECT_EQ(At(px, c.probeX, c.probeY), c.want);
  }
}

TEST_F(RendererTest, KeyedPixelsAreSkipped) {
  board_.SetPattern(1, 0, 470, 32, 10, 1);  // its last row is the key colour
  board_.SetSprite(0, 0, 0, 1, 1);
  auto px = Render();
  EXPECT_EQ(At(px, 0, 8), 1);
  EXPECT_EQ(At(px, 0, 9), 255);
}

TEST_F(RendererTest, SourceRectanglesOutsideTheSheetAreRefused) {
  board_.SetPattern(1, 620, 0, 64, 32, 1);  // reaches past the sheet's right edge
  board_.SetPattern(2, -8, 0, 16, 16, 1);
  board_.SetPattern(3, 0, 470, 16, 16, 0);
  board_.SetSprite(0, 0, 0, 1, 1);
  board_.SetSprite(1, 100, 0, 2, 1);
  board_.SetSprite(2, 200, 0, 3, 1);
  auto px = Render();
  EXPECT_EQ(At(px, 0, 0), 255);
  EXPECT_EQ(At(px, 104, 0), 255);
  EXPECT_EQ(At(px, 204, 0), 255);
  // No sheet at all: nothing drawn, nothing read.
  SetSpriteSurface(nullptr);
  board_.SetPattern(4, 0, 0, 16, 16, 1);
  board_.SetSprite(3, 300, 0, 4, 1);
  px = Render();
  EXPECT_EQ(At(px, 300, 0), 255);
}

TEST_F(RendererTest, FadeOutAndFadeInTiles) {
  StartFadeOut();
  std::vector<int> tiles;
  for (int frame = 0; frame < 18; ++frame) {
    auto px = Render();
    tiles.push_back(At(px, 0, 0) == 255 ? -1 : At(px, 0, 0) - 100);
    EXPECT_EQ(At(px, 639, 479), At(px, 0, 0));  // the whole screen is covered
  }
  EXPECT_EQ(tiles, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, -1, -1, -1}));
  EXPECT_EQ(g_Render.fadeCounter, 16);

  StartFadeIn();
  tiles.clear();
  for (int frame = 0; frame < 17; ++frame) {
    auto px = Render();
    tiles.push_back(At(px, 0, 0) == 255 ? -1 : At(px, 0, 0) - 100);
  }
  EXPECT_EQ(tiles, (std::vector<int>{7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, -1, -1}));
  EXPECT_EQ(g_Render.fadeCounter, 0);
}

TEST_F(RendererTest, BackgroundOnlyWhenEnabledAndNotSwitchedOff) {
  g_Qorm.currentStage = 5;
  g_Render.bgScroll = 100;
  g_Render.bgEnabled = 1;
  auto px = Render();
  // Stage 5: columns 100..639 of rows 0..255 at x 0..539, y 160..415; the right strip is left alone.
  EXPECT_EQ(At(px, 0, 160), 150);
  EXPECT_EQ(At(px, 0, 415), 150 + 255 / 4);
  EXPECT_EQ(At(px, 539, 160), 150);
  EXPECT_EQ(At(px, 540, 160), 255);
  EXPECT_EQ(At(px, 0, 159), 255);
  g_Render.bgOff = 1;
  EXPECT_EQ(At(Render(), 0, 160), 255);
  g_Render.bgOff = 0;
  g_Render.bgEnabled = 0;
  EXPECT_EQ(At(Render(), 0, 160), 255);
  g_Render.bgEnabled = 1;
  g_Qorm.currentStage = 6;  // no layout
  EXPECT_EQ(At(Render(), 0, 160), 255);
}

TEST_F(RendererTest, WrappedLayerScrollsLeft) {
  g_Render.bgEnabled = 1;
  g_Qorm.currentStage = 4;  // rows 160..272 opaque at y 336, then rows 0..160 keyed over them at y 320
  for (int s : {0, 1, 639, 640, 1000}) {
    SCOPED_TRACE(s);
    g_Render.bgScroll = s;
    auto px = Render();
    EXPECT_EQ(At(px, 10, 336), 150 + 16 / 4);
    EXPECT_EQ(At(px, 639, 447), 150 + 127 / 4);
  }
  // The sheet's marked corner pixel (0, 0) belongs to the keyed layer rows 0..160 at y 320.
  g_Render.bgScroll = 1;  // offset b = 2: the strip's column 0 lands at x 638
  auto px = Render();
  EXPECT_EQ(At(px, 638, 320), 149);
  EXPECT_EQ(At(px, 637, 320), 150);
}

TEST_F(RendererTest, EveryStageLayoutDrawsWithoutLeavingTheScreen) {
  g_Render.bgEnabled = 1;
  for (int stage = 1; stage <= 5; ++stage) {
    for (int s : {0, 7, 319, 320, 639, 5000, -3}) {
      g_Qorm.currentStage = stage;
      g_Render.bgScroll = s;
      g_Render.bgTop = stage == 1 ? 20 : 0;
      g_Render.bgDrop = stage == 1 ? 300 : 0;
      auto px = Render();
      ASSERT_EQ(px.size(), 640u * 480u);
    }
  }
  // Stage 1 with the second layer: h = 40 rows from row 110 at y 440.
  g_Qorm.currentStage = 1;
  g_Render.bgScroll = 0;
  g_Render.bgTop = 0;
  g_Render.bgDrop = 300;
  auto px = Render();
  EXPECT_EQ(At(px, 5, 440), 150 + 110 / 4);
  EXPECT_EQ(At(px, 5, 380), 150 + 0);  // main layer: rows 0..100 at y 380
}

TEST_F(RendererTest, CircleGrowsFor24FramesThenStops) {
  g_Render.circleStep = 1;
  g_Render.circleX = 320;
  g_Render.circleY = 240;
  int frames = 0;
  while (g_Render.circleStep > 0 && frames < 100) {
    Render();
    ++frames;
  }
  EXPECT_EQ(frames, 24);
  g_Render.circleStep = 3;  // radius 9, white pen (the last static colour) on a surface cleared to 0
  dd::DDBLTFX fx;
  fx.dwFillColor = 0;
  target_->Blt(nullptr, nullptr, nullptr, dd::DDBLT_COLORFILL | dd::DDBLT_WAIT, &fx);
  RenderFrame(target_);
  auto px = ReadSurface(target_);
  int white = 0;
  for (int x = 300; x < 340; ++x) white += At(px, x, 240) == 255 ? 1 : 0;
  EXPECT_EQ(white, 2);  // the outline crosses the centre row twice
  EXPECT_EQ(At(px, 320, 240), 0);
}

}  // namespace
}  // namespace qormgame_test
