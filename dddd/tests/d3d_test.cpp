// The display's Direct3D device (device kinds, viewport, Z buffer, palette) and textures (plain
// and with an alpha map, formats, surfaces, keys, refusals).
#include "dddd/d3d_device.h"
#include "dddd/tests/display_fixture.h"
#include "platform/core/resources.h"
#include "platform/core/sjis.h"

namespace {

using dddd_test::DisplayTest;

// Options the next form is built with. CreateForm constructs the form itself, so a test cannot
// pass it arguments and sets these first instead; SetUp resets them to defaults before every test.
struct D3DOptionsForTest {
  TD3DOptions options = 0;
  bool camera = false;
};
D3DOptionsForTest g_options;

// The form the application creates. Its constructor reads g_options, and its display is
// initialised only in OnInit, always as 640 x 480 at 8 bits.
class D3DForm : public vcl::TForm {
 public:
  explicit D3DForm(vcl::TComponent* owner) : TForm(owner) {
    DDDD = new TDDDD(this);
    DDDD->SetDisplayMode(dmWinVariable);
    // With automatic initialisation off, the InitDisplay call in OnInit is what brings the display
    // up.
    DDDD->AutoDisplayModeInitialize = false;
    DDDD->Use3D = true;
    DDDD->D3DOptions = g_options.options;
    // The camera frame must be on the D3D object before InitDisplay runs, because the camera test
    // expects a viewport to exist once initialisation is over.
    DDDD->OnInit = [this](vcl::TObject*, bool) {
      if (g_options.camera) {
        d3drm::IDirect3DRM* rm = nullptr;
        d3drm::Direct3DRMCreate(&rm);
        d3drm::IDirect3DRM2* rm2 = nullptr;
        rm->QueryRM2(&rm2);
        rm2->CreateFrame(nullptr, &camera);
        // Only the frame is kept from here on. The form releases it in its destructor, and only
        // when one was made.
        rm2->Release();
        rm->Release();
        DDDD->D3D->Camera = camera;
      }
      DDDD->InitDisplay(true, 640, 480, 8, 0, "");
    };
  }
  ~D3DForm() override {
    if (camera) camera->Release();
  }
  TDDDD* DDDD = nullptr;
  d3drm::IDirect3DRMFrame* camera = nullptr;
};

// A BMP image: 24 bits (3 bytes per pixel, rows padded to 4) or 8 bits with a grey table.
std::vector<std::uint8_t> Bmp(int w, int h, int bits, const std::function<std::uint32_t(int, int)>& pixel) {
  // Bytes per row, rounded up to a multiple of 4. For example, 6 pixels at 24 bits is 18 bytes,
  // padded to 20; at 8 bits it is 6 bytes, padded to 8.
  const int row = (w * bits / 8 + 3) & ~3;
  // An 8-bit image carries 256 table entries of 4 bytes each.
  const int table = bits == 8 ? 1024 : 0;
  // 54 bytes of headers: the 14-byte file header and the 40-byte information header.
  std::vector<std::uint8_t> d(54 + table + static_cast<std::size_t>(row) * h, 0);
  auto put = [&](std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) d[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  d[0] = 'B';
  d[1] = 'M';
  put(2, static_cast<std::uint32_t>(d.size()), 4);
  // Offset of the pixel data: just after the headers and the table.
  put(10, 54 + table, 4);
  put(14, 40, 4);
  put(18, w, 4);
  put(22, h, 4);
  put(26, 1, 2);
  put(28, bits, 2);
  // Entry i has the value i in each of blue, green and red, with a zero fourth byte.
  for (int i = 0; i < table / 4; ++i) put(54 + 4 * i, i * 0x010101u, 4);
  for (int r = 0; r < h; ++r) {
    // File row r holds picture row h - 1 - r, so row 0 of the picture is written last.
    const int y = h - 1 - r;  // bottom-up
    for (int x = 0; x < w; ++x)
      put(54 + table + static_cast<std::size_t>(r) * row + x * bits / 8, pixel(x, y), bits / 8);
  }
  return d;
}

class D3DTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // Device state is reset both before and after each test, so the device kinds a test sets
    // cannot carry into the next one.
    hako::d3drm::ResetForTests();
    g_options = {};
  }
  void TearDown() override {
    hako::d3drm::ResetForTests();
    DisplayTest::TearDown();
  }
  // Creating the form runs its constructor with the current g_options. Initialisation then happens
  // through OnInit, so g_options must be set before this call.
  D3DForm* OpenD3D() {
    app_ = new vcl::TApplication;
    D3DForm* form = nullptr;
    app_->CreateForm(&form);
    return form;
  }
};

// Each case pairs the options and the machine's MMX support with the device kind the display is
// expected to choose.
TEST_F(D3DTest, DeviceKindFollowsOptionsAndMachine) {
  struct Case {
    TD3DOptions options;
    bool mmx;
    std::uint8_t expected;
  } cases[] = {
      {DontUseHAL | DontUseMMX, true, 3},
      {0, true, 2},  // no 3D hardware on an 8-bit display: MMX is the best
      {0, false, 3},
      {DontUseMMX | DontUseRGBEmulation, true, 4},
  };
  // Each case builds a new application and frees it at the end, so every device is created from
  // scratch.
  for (const Case& c : cases) {
    g_options.options = c.options;
    hako::d3drm::SetDeviceKindsForTests(false, c.mmx, true, true);
    D3DForm* form = OpenD3D();
    const TDDDD3D& d = *form->DDDD->D3D;
    EXPECT_EQ(d.DeviceKind, c.expected) << int(c.options);
    ASSERT_NE(d.RMDevice, nullptr);
    EXPECT_EQ(d.RMDevice->GetBufferCount(), 2u);
    EXPECT_EQ(d.Viewport, nullptr);  // no camera, no viewport
    ASSERT_NE(d.ZBuffer, nullptr);
    EXPECT_FALSE(d.HardwareRendering);
    // The full-screen palette of a 3D display: 3-3-2 colour cube, read-only for Direct3D.
    EXPECT_EQ(form->DDDD->Palette[0x25].Red, 36);
    // Index 0x25 is binary 001 001 01 in a 3-3-2 layout: red 1 of 7 gives 255 / 7 = 36, green 1 of
    // 7 gives 36, blue 1 of 3 gives 85. At 0xFF blue is 3 of 3, which gives 255.
    EXPECT_EQ(form->DDDD->Palette[0x25].Green, 36);
    EXPECT_EQ(form->DDDD->Palette[0x25].Blue, 85);
    EXPECT_EQ(form->DDDD->Palette[0xFF].Blue, 255);
    EXPECT_EQ(form->DDDD->Palette[0x25].Flags, 0x40);
    // Freeing the application takes the form and its display with it before the next case.
    vcl::TObject::Free(app_);
    app_ = nullptr;
  }
}

TEST_F(D3DTest, CameraGivesViewportAndReinitKeepsRM) {
  g_options.camera = true;
  D3DForm* form = OpenD3D();
  TDDDD3D& d = *form->DDDD->D3D;
  ASSERT_NE(d.Viewport, nullptr);
  EXPECT_EQ(d.Viewport->GetBack(), 5000.0f);
  // The Retained Mode object is kept here to be compared after the display is initialised a second
  // time.
  d3drm::IDirect3DRM* rm = d.RM;
  form->DDDD->InitDisplay(true, 640, 480, 8, 0, "");
  EXPECT_EQ(d.RM, rm);  // the Retained Mode object survives a re-initialisation
  EXPECT_NE(d.Device, nullptr);
}

TEST_F(D3DTest, NoDeviceAtAllEndsTheProgram) {
  // With no device kind available, device creation fails, and the display halts with a logged
  // message that the test catches as Halted.
  hako::d3drm::SetDeviceKindsForTests(false, false, false, false);
  EXPECT_THROW(OpenD3D(), hako::dddd::Halted);
  EXPECT_NE(Log().find(hako::sjis::FromUtf8("Diret3Dデバイスの作成に失敗しました(Error Code(")),
            std::string::npos);
}

TEST_F(D3DTest, PlainTextureOnOneSurface) {
  D3DForm* form = OpenD3D();
  // Pixel (x, y) holds 10y + x, so the read below at row 1, column 3 expects 13.
  auto bmp = Bmp(4, 2, 8, [](int x, int y) { return static_cast<std::uint32_t>(10 * y + x); });
  WriteFile(work_ + "/tex.bmp", std::string(bmp.begin(), bmp.end()));
  TDDDDTexture tex(form->DDDD);
  tex.LoadFromFile("tex.bmp", 1, 1);
  ASSERT_TRUE(tex.Loaded);
  EXPECT_EQ(tex.Format.dwRGBBitCount, 8u);
  EXPECT_EQ(tex.DeviceSurface, tex.WorkSurface);  // not a hardware device
  EXPECT_NE(tex.Handle, 0u);
  EXPECT_EQ(tex.Width, 4);
  dd::DDCOLORKEY key;
  ASSERT_EQ(tex.DeviceSurface->GetColorKey(dd::DDCKEY_SRCBLT, &key), dd::DD_OK);
  // The key read back, 11, is the value of the pixel at (1, 1), the point given to LoadFromFile.
  EXPECT_EQ(key.dwColorSpaceLowValue, 11u);
  tex.Transfer();  // one surface: nothing to do
  // The texture registers exactly one keeper, which the re-initialisation below uses to reload it.
  EXPECT_EQ(form->DDDD->D3D->TextureKeepers.size(), 1u);
  // A re-initialisation reloads it from its file.
  form->DDDD->InitDisplay(true, 640, 480, 8, 0, "");
  EXPECT_TRUE(tex.Loaded);
  ASSERT_NE(tex.WorkSurface, nullptr);
  dd::DDSURFACEDESC d;
  // Checking the pixels after the re-initialisation shows the texture was read again from tex.bmp,
  // not just re-created empty.
  ASSERT_EQ(tex.WorkSurface->Lock(nullptr, &d, dd::DDLOCK_WAIT, nullptr), dd::DD_OK);
  EXPECT_EQ(static_cast<std::uint8_t*>(d.lpSurface)[d.lPitch + 3], 13);
  tex.WorkSurface->Unlock(nullptr);
}

TEST_F(D3DTest, TextureComesFromTheProgramsBitmapResourceBeforeAFile) {
  D3DForm* form = OpenD3D();
  auto resource = Bmp(4, 2, 8, [](int x, int y) { return static_cast<std::uint32_t>(20 + 10 * y + x); });
  // A bitmap resource holds the picture without its 14-byte file header, so those bytes are
  // dropped.
  hako::resources::Add(win::RT_BITMAP, "TEXTURE",
                       std::vector<unsigned char>(resource.begin() + 14, resource.end()));
  auto file = Bmp(4, 2, 8, [](int, int) { return 7u; });
  WriteFile(work_ + "/TEXTURE", std::string(file.begin(), file.end()));
  TDDDDTexture tex(form->DDDD);
  // A resource and a file both carry this name. The resource gives 20 + 10 + 3 = 33 at (3, 1); the
  // file would give 7.
  tex.LoadFromFile("TEXTURE", -1, -1);
  ASSERT_TRUE(tex.Loaded);
  dd::DDSURFACEDESC d;
  ASSERT_EQ(tex.WorkSurface->Lock(nullptr, &d, dd::DDLOCK_WAIT, nullptr), dd::DD_OK);
  EXPECT_EQ(static_cast<std::uint8_t*>(d.lpSurface)[d.lPitch + 3],
            33);  // the resource's pixels, not the file's
  tex.WorkSurface->Unlock(nullptr);
}

TEST_F(D3DTest, AlphaTextureRowsDoNotDrift) {
  D3DForm* form = OpenD3D();
  // 6 pixels wide: picture rows of 18 bytes padded to 20, alpha rows of 6 padded to 8.
  auto picture = Bmp(6, 3, 24, [](int x, int y) {
    return static_cast<std::uint32_t>((x * 40) << 16 | (y * 80) << 8 | 0xF0);
  });
  auto alpha = Bmp(6, 3, 8, [](int x, int y) { return static_cast<std::uint32_t>(x * 16 + y * 60); });
  TDDDDTexture tex(form->DDDD);
  // The picture and the alpha map are passed as in-memory BMP images and must have the same size.
  tex.LoadAlpha("pic", picture, alpha, -1, -1);
  ASSERT_TRUE(tex.Loaded);
  EXPECT_TRUE(tex.WithAlpha);
  // Desktop of 8 bits: the 16-bit alpha formats are closest; 4-4-4-4 has more alpha bits.
  EXPECT_EQ(tex.Format.dwRGBAlphaBitMask, 0xF000u);
  dd::DDSURFACEDESC d;
  ASSERT_EQ(tex.WorkSurface->Lock(nullptr, &d, dd::DDLOCK_WAIT, nullptr), dd::DD_OK);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) {
      // Each texel is two bytes, and each row starts at a multiple of lPitch, so a row that
      // drifted would shift every pixel after it.
      const auto* p = static_cast<const std::uint8_t*>(d.lpSurface) + y * d.lPitch + 2 * x;
      const std::uint32_t v = p[0] | p[1] << 8;
      // Each channel keeps its top 4 bits: alpha in bits 12 to 15, then red, green and blue. At x
      // = 5, y = 2: alpha 200 gives 12, red 200 gives 12, green 160 gives 10, blue 0xF0 gives 15,
      // so the expected value is 0xCCAF.
      const std::uint32_t expected =
          ((x * 16 + y * 60) >> 4) << 12 | ((x * 40) >> 4) << 8 | ((y * 80) >> 4) << 4 | 0xF;
      EXPECT_EQ(v, expected) << x << "," << y;
    }
  }
  tex.WorkSurface->Unlock(nullptr);
}

TEST_F(D3DTest, AlphaRefusals) {
  D3DForm* form = OpenD3D();
  // p16 and a8 differ in height, and p8 is an 8-bit picture: each case is refused for a different
  // reason.
  auto p16 = Bmp(16, 16, 24, [](int, int) { return 0u; });
  auto a8 = Bmp(16, 8, 8, [](int, int) { return 0u; });
  auto p8 = Bmp(16, 16, 8, [](int, int) { return 0u; });
  TDDDDTexture tex(form->DDDD);
  EXPECT_THROW(tex.LoadAlpha("x", p16, a8, -1, -1), hako::dddd::Halted);
  EXPECT_NE(Log().find(hako::sjis::FromUtf8("αチャンネルと、ピクセルマップのサイズが違います")),
            std::string::npos);
  EXPECT_THROW(tex.LoadAlpha("x", p8, p8, -1, -1), hako::dddd::Halted);
  EXPECT_NE(Log().find(hako::sjis::FromUtf8("ピクセルマップは、24ビットのビットマップで頼みます")),
            std::string::npos);
  // 100 bytes hold the 54 bytes of headers and only 46 bytes of the 16 rows of 48 bytes each.
  std::vector<std::uint8_t> cut(p16.begin(), p16.begin() + 100);  // rows beyond the data
  EXPECT_THROW(tex.LoadAlpha("x", cut, a8, -1, -1), hako::dddd::Halted);
  EXPECT_FALSE(tex.Loaded);
  // An archive that cannot be opened is logged and leaves the texture as it was.
  tex.LoadFromArchive("none.qda", "pic.bmp", -1, -1);
  EXPECT_NE(
      Log().find(hako::sjis::FromUtf8("アーカイブファイル none.qda からの pic.bmp のオープンに失敗しました")),
      std::string::npos);
  EXPECT_FALSE(tex.Loaded);
}

TEST_F(D3DTest, TextureOutlivingItsDisplayAndLoadsWithoutDevice) {
  D3DForm* form = OpenD3D();
  auto bmp = Bmp(2, 2, 8, [](int x, int) { return static_cast<std::uint32_t>(x); });
  WriteFile(work_ + "/tex.bmp", std::string(bmp.begin(), bmp.end()));
  auto* tex = new TDDDDTexture(form->DDDD);
  tex->LoadFromFile("tex.bmp", -1, -1);
  ASSERT_TRUE(tex->Loaded);
  // Freeing the display first clears the texture's Owner and WorkSurface, so the texture can still
  // be freed on its own afterwards.
  vcl::TObject::Free(app_);  // the display goes first
  app_ = nullptr;
  EXPECT_EQ(tex->Owner, nullptr);
  EXPECT_EQ(tex->WorkSurface, nullptr);
  vcl::TObject::Free(tex);

  // A display without Use3D has no device: loading is refused with a log line.
  DisplayTest::Open(true);
  dddd_test::DisplayForm* plain = static_cast<dddd_test::DisplayForm*>(app_->MainForm());
  TDDDDTexture none(plain->DDDD);
  none.LoadFromFile("tex.bmp", -1, -1);
  EXPECT_FALSE(none.Loaded);
  EXPECT_NE(Log().find(hako::sjis::FromUtf8("テクスチャを読み込むDirect3Dデバイスがありません")),
            std::string::npos);
}

}  // namespace
