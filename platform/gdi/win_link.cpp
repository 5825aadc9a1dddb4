// What the display needs from the window family.
#include "platform/gdi/win_link.h"

#include "platform/core/env.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "platform/gdi/display.h"
#include "platform/gdi/display_internal.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"

namespace hako::gdi::winlink {

bool ClientOnScreen(win::HWND window, win::RECT* rect) {
  // A null or destroyed window gives false and leaves rect untouched.
  if (window == nullptr || !win::IsWindow(window)) return false;
  win::RECT client;
  if (!win::GetClientRect(window, &client)) return false;
  win::POINT origin;
  // The client rectangle, which is relative to the client area, is shifted by the screen position
  // ClientToScreen returns.
  if (!win::ClientToScreen(window, &origin)) return false;
  rect->left = client.left + origin.x;
  rect->top = client.top + origin.y;
  rect->right = client.right + origin.x;
  rect->bottom = client.bottom + origin.y;
  return true;
}

win::HWND MainWindow() { return hako::desktop::MainWindow(); }

win::HWND PresentedWindow() {
  // The predicate is true for windows that have a toolkit canvas, and those windows are the ones
  // MainWindowExcept passes over.
  return hako::desktop::MainWindowExcept([](win::HWND window) {
    hako::dialogs::ToolkitCanvas canvas;
    return hako::dialogs::CanvasOf(window, &canvas);
  });
}

std::string Title(win::HWND window) {
  if (window == nullptr) return {};
  char buffer[512] = {};
  // Titles longer than the buffer are cut, and a length of zero or less gives an empty string.
  int n = win::GetWindowText(window, buffer, sizeof buffer);
  return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

void DesktopResized(int width, int height) { hako::desktop::SetSize(width, height); }

bool ToolkitModal() { return hako::desktop::HostModal(); }

bool ToolkitCanvas(win::HWND window, PixelTarget* target) {
  hako::dialogs::ToolkitCanvas c;
  if (!hako::dialogs::CanvasOf(window, &c)) return false;
  *target = PixelTarget{};
  target->pixels = reinterpret_cast<std::uint8_t*>(c.pixels);
  target->width = c.width;
  target->height = c.height;
  // Rows are 32-bit pixels with no padding, so a width of 100 gives a pitch of 400 bytes.
  target->pitch = c.width * 4;
  target->bitsPerPixel = 32;
  target->originX = c.originX;
  target->originY = c.originY;
  target->clip = c.clip;
  return true;
}

void ToolkitPainted(win::HWND window) { hako::dialogs::CanvasPainted(window); }

void InstallHooks() {
  // The framebuffer takes the screen size the window family found (the user's display).
  const win::SIZE screen = hako::desktop::Size();
  // When headless, the framebuffer keeps its mode. Otherwise the mode changes only if the desktop
  // size differs from the framebuffer's.
  if (!hako::env::Headless() && (screen.cx != hako::display::Width() || screen.cy != hako::display::Height()))
    hako::display::SetMode(screen.cx, screen.cy);
  hako::desktop::PaintHooks hooks;
  hooks.getDC = [](win::HWND window) { return ::gdi::GetDC(window); };
  hooks.releaseDC = [](win::HWND window, win::HDC dc) { ::gdi::ReleaseDC(window, dc); };
  hooks.fillRect = [](win::HDC dc, const win::RECT& rect, win::HBRUSH brush) {
    ::gdi::FillRect(dc, &rect, brush);
  };
  // This gives false for handles that are not brushes and for null brushes, and leaves colour
  // unset in both cases.
  hooks.brushColour = [](win::HBRUSH brush, win::COLORREF* colour) {
    auto* o = CheckObject(brush);
    if (!o || o->kind != win::GdiObject::Kind::Brush) return false;
    auto* b = static_cast<BrushObject*>(o);
    if (b->null) return false;
    *colour = b->colour;
    return true;
  };
  hooks.textColour = [](win::HDC dc) { return ::gdi::GetTextColor(dc); };
  hako::desktop::SetPaintHooks(std::move(hooks));
  // Each pass of the message loop presents any frame still pending.
  hako::desktop::SetLoopPassHook([] { hako::display::PresentPending(); });
  hako::desktop::SetPointerMapper(
      [](int x, int y, win::POINT* screen) { return hako::display::MapPointer(x, y, screen); });
  hako::desktop::SetScreenMapper(
      [](win::POINT screen, win::POINT* inWindow) { return hako::display::MapToWindow(screen, inWindow); });
}

}  // namespace hako::gdi::winlink
