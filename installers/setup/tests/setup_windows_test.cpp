// The installer's windows: the backdrop painted over the whole desktop, and one wizard page run on
// the real dialog toolkit (needs a display, e.g. under xvfb-run; skipped without one).
#include "installers/setup/tests/setup_fixture.h"
#include "platform/gdi/display.h"
#include "platform/win/dialog_testing.h"
#include "platform/win/messages.h"

namespace setuptest {
namespace {

class SetupWindows : public SetupTest {};

TEST_F(SetupWindows, TheBackdropCoversTheDesktopWithBandsVersionAndShadowedTitle) {
  setup::CBackdropDlg backdrop;
  backdrop.SetTitle("QORMGAME");
  ASSERT_TRUE(backdrop.Create(setup::kBackdropDialog));
  win::RECT r;
  win::GetWindowRect(backdrop.m_hWnd, &r);
  const int w = hako::display::Width(), h = hako::display::Height();
  EXPECT_TRUE(wintest::Same(r, win::RECT{0, 0, w, h}));
  backdrop.Invalidate(win::FALSE);
  backdrop.UpdateWindow();

  const std::uint8_t* px = hako::display::Pixels();
  auto nearest = [](int blue) { return hako::gdi::NearestIndex(hako::display::Palette(), 256, 0, 0, blue); };
  auto at = [&](int x, int y) { return px[y * w + x]; };
  const int band = h / 29;
  for (int i : {1, 2, 15, 30}) {
    EXPECT_EQ(at(w / 2, (i - 1) * band + band / 2), nearest(210 - 7 * (i - 1))) << i;
  }
  auto count = [&](int x0, int y0, int x1, int y1, int r, int g, int b) {
    const int index = hako::gdi::NearestIndex(hako::display::Palette(), 256, r, g, b);
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += at(x, y) == index;
    return n;
  };
  // The title: white at (20, 20) and its black shadow 5 pixels lower right, over blue bands.
  EXPECT_GT(count(20, 20, w, 80, 255, 255, 255), 200);
  EXPECT_GT(count(20, 20, w, 80, 0, 0, 0), 200);
  // The version lines at the lower right.
  EXPECT_GT(count(w - 200, h - 60, w, h, 255, 255, 255), 20);
  EXPECT_EQ(count(0, h - 60, w - 200, h, 255, 255, 255), 0);
  backdrop.DestroyWindow();
}

// The destination page on the real toolkit: a folder typed and 継続 pressed through its events.
class TypedDestDirDlg : public setup::CDestDirDlg {
 protected:
  win::BOOL OnInitDialog() override {
    const win::BOOL result = CDestDirDlg::OnInitDialog();
    win::SetTimer(m_hWnd, 1, 10, nullptr);
    return result;
  }
  win::BOOL OnMessage(mfc::UINT message, win::WPARAM, win::LPARAM, win::LRESULT*) override {
    if (message != win::WM_TIMER) return win::FALSE;
    win::KillTimer(m_hWnd, 1);
    win::HWND edit = GetDlgItem(1003);
    win::SetWindowText(edit, "");
    hako::dialogs::TypeForTests(edit, "D:\\GAMES\\");
    hako::dialogs::ClickForTests(GetDlgItem(1));
    return win::TRUE;
  }
};

TEST_F(SetupWindows, TheDestinationPageRunsOnTheRealToolkit) {
  if (!hako::dialogs::UseToolkitForTests(true)) GTEST_SKIP() << "no display";
  TypedDestDirDlg page;
  page.AppDir = "C:\\QORMGAME";
  EXPECT_EQ(page.DoModal(), setup::kAnswerOk);
  EXPECT_EQ(page.AppDir.str(), "D:\\GAMES\\");
  hako::dialogs::UseToolkitForTests(false);
}

}  // namespace
}  // namespace setuptest
