// Dialogs painted by the program on the real toolkit (needs a display, e.g. under xvfb-run; skipped
// without one): a progress bar painted through BeginPaint, an owner-drawn static through
// WM_DRAWITEM, and the colours answered to WM_CTLCOLOR* on the dialog and its message boxes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/sdl_thread.h"
#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog_testing.h"
#include "platform/win/sdl_host.h"
#include "platform/win/tests/dialog_fixtures.h"
#include "platform/win/tests/win_fixture.h"

namespace wintest {
namespace {

using namespace win;

constexpr COLORREF kLight = 0x00E0E0E0;  // distinct from the standard face grey
constexpr COLORREF kBar = 0x00C00000;    // blue 0xC0
constexpr COLORREF kOwner = 0x000000FF;  // red

struct Painting {
  static inline HBRUSH light = nullptr;
  static inline int percent = 50;
  static inline int paints = 0;
  static inline int drawItems = 0;
};

RECT ItemRect(HWND dialog, int id) {
  RECT r;
  GetWindowRect(GetDlgItem(dialog, id), &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The progress dialog's procedure as an installer writes it: the bar inside frame 102 on WM_PAINT,
// a sunken line in the hidden frame 1000, light grey for the dialog, buttons and statics.
INT_PTR PaintingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORMSGBOX:
      gdi::SetBkColor(reinterpret_cast<HDC>(wParam), kLight);
      return reinterpret_cast<INT_PTR>(Painting::light);
    case WM_PAINT: {
      ++Painting::paints;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      RECT bar = ItemRect(dialog, 102);
      InflateRect(&bar, -1, -1);
      RECT done = bar;
      done.right = bar.left + (bar.right - bar.left) * Painting::percent / 100;
      RECT rest = bar;
      rest.left = done.right;
      HBRUSH blue = gdi::CreateSolidBrush(kBar);
      HBRUSH white = gdi::CreateSolidBrush(0x00FFFFFF);
      gdi::FillRect(dc, &done, blue);
      gdi::FillRect(dc, &rest, white);
      const RECT line = ItemRect(dialog, 1000);
      HBRUSH shadow = gdi::CreateSolidBrush(0x00808080);
      RECT top{line.left, line.top, line.right, line.top + 1};
      gdi::FillRect(dc, &top, shadow);
      gdi::DeleteObject(blue);
      gdi::DeleteObject(white);
      gdi::DeleteObject(shadow);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_DRAWITEM: {
      ++Painting::drawItems;
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      HBRUSH red = gdi::CreateSolidBrush(kOwner);
      gdi::FillRect(item->hDC, &item->rcItem, red);
      gdi::DeleteObject(red);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

class DialogPaintTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    hako::gdi::ResetForTests();
    gdi::ReleaseDC(nullptr, gdi::GetDC(nullptr));  // the display family's paint hooks
    hako::dialogs::ResetForTests();
    if (!hako::dialogs::UseToolkitForTests(true)) GTEST_SKIP() << "no display";
    DialogTemplate t = Progress410();
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
    t.items.push_back(Frame(300, 182, 28, 30, 12, SS_OWNERDRAW));
    hako::dialogs::AddTemplate(MAKEINTRESOURCE(410), t);
    Painting::light = gdi::CreateSolidBrush(kLight);
    Painting::paints = 0;
    Painting::drawItems = 0;
  }
  void TearDown() override {
    hako::dialogs::UseToolkitForTests(false);
    hako::dialogs::ResetForTests();
    if (Painting::light) gdi::DeleteObject(Painting::light);
    Painting::light = nullptr;
    hako::gdi::ResetForTests();
    WinTest::TearDown();
  }
  static void Pump(HWND dialog) {
    MSG msg;
    for (int i = 0; i < 20; ++i) {
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessage(dialog, &msg)) DispatchMessage(&msg);
      }
    }
  }
  static std::uint32_t PixelAt(HWND dialog, int x, int y) {
    std::vector<std::uint32_t> pixels;
    EXPECT_TRUE(hako::dialogs::ReadPixelsForTests(dialog, RECT{x, y, x + 1, y + 1}, &pixels));
    return pixels.empty() ? 0xFFFFFFFFu : pixels.front();
  }
};

TEST_F(DialogPaintTest, ProgressBarOwnerDrawingAndLightGreyAreOnScreen) {
  HWND dialog = CreateDialog(nullptr, MAKEINTRESOURCE(410), nullptr, PaintingProc);
  ASSERT_NE(dialog, nullptr);
  // Away from the corner where the other toolkit tests' windows open.
  SetWindowPos(dialog, nullptr, 560, 420, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Pump(dialog);
  EXPECT_GE(Painting::paints, 1);
  EXPECT_GE(Painting::drawItems, 1);
  const RECT bar = ItemRect(dialog, 102);
  const int midY = (bar.top + bar.bottom) / 2;
  EXPECT_EQ(PixelAt(dialog, bar.left + 3, midY), 0x0000C0u);   // the part done
  EXPECT_EQ(PixelAt(dialog, bar.right - 3, midY), 0xFFFFFFu);  // the rest
  EXPECT_EQ(PixelAt(dialog, bar.left, midY), 0x000000u);       // the black frame around it
  const RECT line = ItemRect(dialog, 1000);
  EXPECT_EQ(PixelAt(dialog, line.left + 10, line.top), 0x808080u);  // hidden frame's line
  const RECT owner = ItemRect(dialog, 300);
  EXPECT_EQ(PixelAt(dialog, (owner.left + owner.right) / 2, (owner.top + owner.bottom) / 2), 0xFF0000u);
  // Light grey: the dialog's background, the button's face and the file name static.
  EXPECT_EQ(PixelAt(dialog, 2, 2), 0xE0E0E0u);
  const RECT button = ItemRect(dialog, IDCANCEL);
  EXPECT_EQ(PixelAt(dialog, button.left + 3, (button.top + button.bottom) / 2), 0xE0E0E0u);
  const RECT file = ItemRect(dialog, 101);
  EXPECT_EQ(PixelAt(dialog, file.right - 2, file.bottom - 2), 0xE0E0E0u);

  // Repainting with a new percentage shows at once.
  Painting::percent = 100;
  InvalidateRect(dialog, nullptr, FALSE);
  UpdateWindow(dialog);
  EXPECT_EQ(PixelAt(dialog, bar.right - 3, midY), 0x0000C0u);

  // A message box owned by the dialog takes the same colour.
  std::uint32_t face = 0;
  EXPECT_EQ(hako::dialogs::ToolkitMessageBoxForTests(dialog, "text", "caption", MB_OK, 0, nullptr, &face),
            IDOK);
  EXPECT_EQ(face, 0xE0E0E0u);
  DestroyWindow(dialog);
}

// The screen opens no window of its own for windows the toolkit shows itself: an installer whose
// only windows are dialogs gets none, and a dialog over a program's window leaves that window as
// it was.
TEST_F(DialogPaintTest, TheScreenShowsOnlyWindowsTheToolkitDoesNotDraw) {
  if (!hako::display::UseSdlForTests(true)) GTEST_SKIP() << "no display";
  HWND first = CreateDialog(nullptr, MAKEINTRESOURCE(410), nullptr, PaintingProc);
  ASSERT_NE(first, nullptr);
  Pump(first);
  hako::display::PresentScreen(false);
  EXPECT_EQ(hako::desktop::HostWindow(), nullptr);

  HWND plain = CreateWindow("STATIC", "Plain", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                            nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  hako::display::PresentScreen(false);
  SDL_Window* window = hako::desktop::HostWindow();
  ASSERT_NE(window, nullptr);
  int width = 0, height = 0;
  hako::sdlthread::Call([&] { SDL_GetWindowSize(window, &width, &height); });

  HWND second = CreateDialog(nullptr, MAKEINTRESOURCE(410), nullptr, PaintingProc);
  ASSERT_NE(second, nullptr);
  Pump(second);
  hako::display::PresentScreen(false);
  int widthAfter = 0, heightAfter = 0;
  hako::sdlthread::Call([&] { SDL_GetWindowSize(window, &widthAfter, &heightAfter); });
  EXPECT_EQ(widthAfter, width);
  EXPECT_EQ(heightAfter, height);
  EXPECT_EQ(hako::desktop::HostWindow(), window);

  DestroyWindow(second);
  DestroyWindow(plain);
  DestroyWindow(first);
  hako::display::UseSdlForTests(false);
  hako::display::ResetForTests();
}

}  // namespace
}  // namespace wintest
