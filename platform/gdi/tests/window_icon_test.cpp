// The real window shows the main window's class icon and title (needs a display, e.g. under
// xvfb-run; skipped without one): the icon reaches the X window as its _NET_WM_ICON property, the
// title as a WM_NAME that decodes to the same text in any locale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/frames.h"
#include "platform/core/resources.h"
#include "platform/core/sdl_thread.h"
#include "platform/gdi/display.h"
#include "platform/win/icon.h"
#include "platform/win/sdl_host.h"
#include "platform/win/tests/win_fixture.h"
#include "standin/icon_writer.h"

// Last: the X11 headers define macros that clash with the ones above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace wintest {
namespace {

// The _NET_WM_ICON property of the SDL window: width, height, then ARGB pixels, one a long.
std::vector<unsigned long> NetWmIcon(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  Display* display = info.info.x11.display;
  Atom atom = XInternAtom(display, "_NET_WM_ICON", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  if (XGetWindowProperty(display, info.info.x11.window, atom, 0, 1 << 16, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data && format == 32) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    out.assign(longs, longs + count);
  }
  if (data) XFree(data);
  return out;
}

TEST_F(WinTest, TheRealWindowShowsTheMainWindowsClassIcon) {
  const std::vector<hako::standin::IconImage> images = hako::standin::ProgramIcon("zofina");
  hako::resources::Add(win::RT_GROUP_ICON, win::MAKEINTRESOURCE(107),
                       hako::standin::EncodeGroupIcon(images, 1));
  for (std::size_t i = 0; i < images.size(); ++i)
    hako::resources::Add(win::RT_ICON, win::MAKEINTRESOURCE(i + 1),
                         hako::standin::EncodeIconImage(images[i]));
  win::WNDCLASS wc;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "ZFClass";
  wc.hIcon = win::LoadIcon(nullptr, win::MAKEINTRESOURCE(107));
  ASSERT_NE(wc.hIcon, nullptr);
  ASSERT_NE(win::RegisterClass(&wc), 0);
  ASSERT_NE(win::CreateWindow("ZFClass", "Zofina", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 640, 480, nullptr,
                              nullptr, nullptr, nullptr),
            nullptr);

  if (!hako::display::UseSdlForTests(true)) {
    hako::resources::ResetForTests();
    GTEST_SKIP() << "no display";
  }
  std::vector<unsigned char> pixels(64 * 48, 7);
  hako::frames::Picture p{pixels.data(), 64, 48, 64, hako::display::Palette()};
  hako::display::Present(p, false);
  SDL_Window* window = hako::desktop::HostWindow();
  std::vector<unsigned long> icon;
  if (window) hako::sdlthread::Call([&] { icon = NetWmIcon(window); });
  hako::display::UseSdlForTests(false);
  hako::display::ResetForTests();
  hako::resources::ResetForTests();
  if (!window) GTEST_SKIP() << "no window";

  const hako::icons::IconPicture* picture = hako::icons::PictureOf(wc.hIcon);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(icon.size(), 2 + picture->argb.size());
  EXPECT_EQ(icon[0], 32u);
  EXPECT_EQ(icon[1], 32u);
  int opaque = 0, clear = 0;
  for (std::size_t i = 0; i < picture->argb.size(); ++i) {
    EXPECT_EQ(icon[2 + i] & 0xFFFFFFFFu, picture->argb[i]) << i;
    (picture->argb[i] >> 24 ? opaque : clear) += 1;
  }
  EXPECT_GT(opaque, 0);  // the tile
  EXPECT_GT(clear, 0);   // its cut corners
}

// The SDL window's WM_NAME, decoded as window managers that read it decode it.
std::string WmName(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  Display* display = info.info.x11.display;
  XTextProperty property{};
  if (!XGetWMName(display, info.info.x11.window, &property)) return {};
  char** list = nullptr;
  int count = 0;
  std::string name;
  if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && count > 0) name = list[0];
  if (list) XFreeStringList(list);
  XFree(property.value);
  return name;
}

TEST_F(WinTest, TheRealWindowsTitleIsReadableInWmName) {
  win::WNDCLASS wc;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "TitleClass";
  ASSERT_NE(win::RegisterClass(&wc), 0);
  // "テスト版" in Shift-JIS.
  ASSERT_NE(win::CreateWindow("TitleClass", "\x83\x65\x83\x58\x83\x67\x94\xc5", win::WS_POPUP | win::WS_VISIBLE, 0, 0,
                              640, 480, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  if (!hako::display::UseSdlForTests(true)) GTEST_SKIP() << "no display";
  std::vector<unsigned char> pixels(64 * 48, 7);
  hako::frames::Picture p{pixels.data(), 64, 48, 64, hako::display::Palette()};
  hako::display::Present(p, false);
  SDL_Window* window = hako::desktop::HostWindow();
  std::string name;
  if (window) hako::sdlthread::Call([&] { name = WmName(window); });
  hako::display::UseSdlForTests(false);
  hako::display::ResetForTests();
  if (!window) GTEST_SKIP() << "no window";
  EXPECT_EQ(name, "テスト版");
}

}  // namespace
}  // namespace wintest
