// Test fixture of qormgame: a fresh headless platform and working folder per test, the program's
// globals as at start, a hidden main window, and helpers that read surface pixels.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gamelib/dib.h"
#include "platform/core/debug.h"
#include "platform/core/input.h"
#include "platform/core/profile.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/ddraw/ddraw.h"
#include "platform/dsound/mixer.h"
#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/feed_input.h"
#include "platform/testing/platform_reset.h"
#include "platform/win/desktop.h"
#include "platform/win/window.h"
#include "qormgame/qormgame.h"
#include "qormgame/screen.h"
#include "qormgame/sound_effects.h"
#include "qormgame/sprite_board.h"

namespace qormgame_test {

// FNV-1a over raw bytes, for the traces that runs compare.
constexpr std::uint64_t kFnvBasis = 1469598103934665603ull;
inline std::uint64_t Fnv(std::uint64_t h, const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

class QormTest : public hako::testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    if (HasFatalFailure()) return;
    ResetPlatform();
  }
  void TearDown() override {
    ResetPlatform();
    CoreTest::TearDown();
  }
  static void ResetPlatform() {
    ReleaseDirectSound();
    DeleteSheetPictures();
    ReleaseDirectDraw();
    g_Sound = SoundBank{};
    g_Qorm = QormGlobals{};
    ResetRenderer();
    hako::testing::ResetPlatform();
  }
  static win::LRESULT Proc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
    return win::DefWindowProc(w, m, wp, lp);
  }
  // A main window for the display and sound set-up; the program counts as active.
  void OpenWindow() {
    win::WNDCLASS wc;
    wc.lpfnWndProc = &QormTest::Proc;
    wc.lpszClassName = "QormTest";
    win::RegisterClass(&wc);
    g_Qorm.mainWindow = win::CreateWindow("QormTest", "test", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 640, 480,
                                          nullptr, nullptr, nullptr, nullptr);
    g_Qorm.appActive = 1;
  }

  // A key pressed or released as the scripted input would feed it.
  static void Key(int vk, bool down) { hako::testing::FeedKey(vk, down); }

  static std::string Ini(const char* section, const char* key) {
    char value[256];
    win::GetPrivateProfileString(section, key, "<none>", value, sizeof value, ".\\vantor.ini");
    return value;
  }

  // Pixels of a surface, top row first.
  static std::vector<std::uint8_t> ReadSurface(dd::IDirectDrawSurface* s, unsigned* width = nullptr) {
    std::vector<std::uint8_t> out;
    dd::DDSURFACEDESC desc;
    if (!s || s->Lock(nullptr, &desc, dd::DDLOCK_WAIT, nullptr) != dd::DD_OK) return out;
    out.resize(static_cast<std::size_t>(desc.dwWidth) * desc.dwHeight);
    for (unsigned y = 0; y < desc.dwHeight; ++y)
      std::memcpy(out.data() + y * desc.dwWidth, static_cast<std::uint8_t*>(desc.lpSurface) + y * desc.lPitch,
                  desc.dwWidth);
    s->Unlock(desc.lpSurface);
    if (width) *width = desc.dwWidth;
    return out;
  }
  static std::uint8_t PixelAt(dd::IDirectDrawSurface* s, int x, int y) {
    unsigned w = 0;
    auto px = ReadSurface(s, &w);
    return px.empty() ? 0xEE : px[static_cast<std::size_t>(y) * w + x];
  }
};

}  // namespace qormgame_test
