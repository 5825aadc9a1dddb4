// Test fixture of the Rime256 screen tests: a fresh headless desktop and working folder, a window,
// and helpers that write pictures and read layers and the desktop.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gamelib/tests/picture_helpers.h"
#include "minigames/rime256/rime256.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/gdi/display.h"
#include "platform/testing/platform_reset.h"
#include "platform/win/window.h"
#include "standin/bmp_writer.h"
#include "standin/bytes.h"

namespace rime256_test {

using hako::standin::Palette;
using hako::standin::Picture8;

// Pictures: MakePicture and RampPalette of PictureHelpers.
class RimeTest : public hako::testing::CoreTest, public gamelib_test::PictureHelpers {
 protected:
  // Calls the base set-up first and stops if it failed fatally, so the platform is only reset on a
  // working core.
  void SetUp() override {
    CoreTest::SetUp();
    if (HasFatalFailure()) return;
    ResetPlatform();
  }
  // The screen is destroyed before the platform reset, so its destructor still finds the display
  // and window state it opened.
  void TearDown() override {
    screen_.reset();
    ResetPlatform();
    CoreTest::TearDown();
  }
  static void ResetPlatform() { hako::testing::ResetPlatform(); }
  // Window procedure of the test class; it hands every message to the default handler.
  static win::LRESULT Proc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
    return win::DefWindowProc(w, m, wp, lp);
  }
  // Registers the class again on each call and returns a visible 640x480 popup at the origin.
  // Tests that open several screens get one new window each.
  win::HWND MakeWindow() {
    win::WNDCLASS wc;
    wc.lpfnWndProc = &RimeTest::Proc;
    wc.lpszClassName = "RimeTest";
    win::RegisterClass(&wc);
    return win::CreateWindow("RimeTest", "test", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 640, 480, nullptr,
                             nullptr, nullptr, nullptr);
  }
  // Destroys any earlier screen before the new window and screen are made, so the old one has
  // released the display first. The returned reference is valid until the next Open or tear-down.
  Rime256& Open(int mode, Rime256Edition edition = Rime256Edition::Current) {
    screen_.reset();  // one screen at a time holds the display
    window_ = MakeWindow();
    screen_ = std::make_unique<Rime256>(edition, window_, mode);
    return *screen_;
  }
  // Writes into the working folder but returns the bare name, which tests pass straight to the
  // loaders.
  std::string WritePicture(const std::string& name, const Picture8& p, const Palette& pal = RampPalette()) {
    EXPECT_TRUE(hako::standin::WriteBmp8(work_ + "/" + name, p, pal));
    return name;
  }
  // The fatal assertion only leaves this helper, so the calling test goes on after a failed write.
  void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(hako::standin::WriteBytes(work_ + "/" + name, bytes));
  }
  // Layer contents, guard rows included.
  std::vector<std::uint8_t> LayerBytes(int layer) const {
    // Copies CRime16::kLayerBytes from the layer's start, so two calls can be compared byte for
    // byte.
    const std::uint8_t* p = screen_->Layer(layer);
    return std::vector<std::uint8_t>(p, p + CRime16::kLayerBytes);
  }
  // Indexes the row pointer without bounds checks; y of -1 or 480 reaches a guard row.
  std::uint8_t Pixel(int layer, int x, int y) const { return screen_->LayerRow(layer, y)[x]; }
  static std::uint8_t Desktop(int x, int y) {
    // One byte per pixel, row-major; y is widened to size_t before the multiply.
    return hako::display::Pixels()[static_cast<std::size_t>(y) * hako::display::Width() + x];
  }

  win::HWND window_ = nullptr;
  // Owns the one open screen; Open and TearDown reset it.
  std::unique_ptr<Rime256> screen_;
};

}  // namespace rime256_test
