// Test fixture of the picture and screen tests: a fresh headless desktop, a working folder with
// generated pictures, a window to open the screen on, and helpers that read surface pixels.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gamelib/dib.h"
#include "gamelib/qorm_dd.h"
#include "gamelib/tests/gamelib_reset.h"
#include "gamelib/tests/picture_helpers.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/ddraw/ddraw.h"
#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"
#include "platform/win/desktop.h"
#include "platform/win/window.h"
#include "standin/bmp_writer.h"
#include "standin/bytes.h"
#include "standin/palette.h"

namespace gamelib_test {

using hako::standin::BmpOptions;
using hako::standin::Palette;
using hako::standin::Picture8;

// Pictures: MakePicture and RampPalette of PictureHelpers.
class ScreenTest : public hako::testing::CoreTest, public PictureHelpers {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::create_directories(work_ + "/bm");
    ResetPlatform();
  }
  void TearDown() override {
    ResetPlatform();
    CoreTest::TearDown();
  }

  // The game library's globals and the whole platform.
  static void ResetPlatform() { ResetGameLibrary(); }

  static win::LRESULT Proc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
    return win::DefWindowProc(w, m, wp, lp);
  }
  win::HWND MakeWindow(win::DWORD style = win::WS_POPUP | win::WS_VISIBLE, int width = 640,
                       int height = 480) {
    win::WNDCLASS wc;
    wc.lpfnWndProc = &ScreenTest::Proc;
    wc.lpszClassName = "GamelibTest";
    win::RegisterClass(&wc);
    return win::CreateWindow("GamelibTest", "test", style, 0, 0, width, height, nullptr, nullptr, nullptr,
                             nullptr);
  }

  // Writes bm\<name> (type word 0xAB10 unless the options say otherwise); returns its Windows name.
  std::string WritePicture(const std::string& name, const Picture8& p, const Palette& pal = RampPalette(),
                           BmpOptions options = AB10()) {
    EXPECT_TRUE(hako::standin::WriteBmp8(work_ + "/bm/" + name, p, pal, options));
    return "bm\\" + name;
  }
  void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(hako::standin::WriteBytes(work_ + "/bm/" + name, bytes));
  }
  static BmpOptions AB10() {
    BmpOptions o;
    o.typeWord = hako::standin::kBmpTypeAB10;
    return o;
  }

  // Pixels of a surface, top row first, width x height.
  static std::vector<std::uint8_t> ReadSurface(dd::IDirectDrawSurface* s, unsigned* width = nullptr,
                                               unsigned* height = nullptr) {
    std::vector<std::uint8_t> out;
    dd::DDSURFACEDESC desc;
    if (!s || win::FAILED(s->Lock(nullptr, &desc, dd::DDLOCK_WAIT, nullptr))) return out;
    out.resize(static_cast<std::size_t>(desc.dwWidth) * desc.dwHeight);
    for (unsigned y = 0; y < desc.dwHeight; ++y)
      std::memcpy(out.data() + y * desc.dwWidth, static_cast<std::uint8_t*>(desc.lpSurface) + y * desc.lPitch,
                  desc.dwWidth);
    s->Unlock(desc.lpSurface);
    if (width) *width = desc.dwWidth;
    if (height) *height = desc.dwHeight;
    return out;
  }
  static std::uint8_t PixelAt(dd::IDirectDrawSurface* s, int x, int y) {
    unsigned w = 0;
    auto px = ReadSurface(s, &w);
    return px.empty() ? 0xEE : px[static_cast<std::size_t>(y) * w + x];
  }
  static void FillSurface(dd::IDirectDrawSurface* s, std::uint8_t value) {
    dd::DDSURFACEDESC desc;
    ASSERT_TRUE(win::SUCCEEDED(s->Lock(nullptr, &desc, dd::DDLOCK_WAIT, nullptr)));
    for (unsigned y = 0; y < desc.dwHeight; ++y)
      std::memset(static_cast<std::uint8_t*>(desc.lpSurface) + y * desc.lPitch, value, desc.dwWidth);
    s->Unlock(desc.lpSurface);
  }
};

}  // namespace gamelib_test
