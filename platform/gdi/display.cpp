// The emulated desktop and its presentation: every presented picture is recorded (frames) and shown
// on the backend's screen (a real window, or nothing when headless).
#include "platform/gdi/display.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/env.h"
#include "platform/core/sjis.h"
#include "platform/gdi/display_internal.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/screen.h"
#include "platform/gdi/win_link.h"

namespace hako::display {
namespace {

// Splits a 0xRRGGBB value into a palette entry: bits 16-23 give red, 8-15 green and 0-7 blue,
// since each BYTE cast keeps only the low eight bits, and the flags are 0. For example, 0x123456
// gives red 0x12, green 0x34 and blue 0x56.
constexpr win::PALETTEENTRY Entry(unsigned rgb) {
  return win::PALETTEENTRY{static_cast<win::BYTE>(rgb >> 16), static_cast<win::BYTE>(rgb >> 8),
                           static_cast<win::BYTE>(rgb), 0};
}

// The palette a fresh desktop starts with, which ResetForTests restores. Slots 0-9 and 246-255
// take the two ten-entry tables, and every slot in between stays zero from the value-initialised
// array.
std::array<win::PALETTEENTRY, 256> StartPalette() {
  static constexpr unsigned kLow[10] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                        0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0};
  static constexpr unsigned kHigh[10] = {0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                         0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  std::array<win::PALETTEENTRY, 256> p{};
  for (int i = 0; i < 10; ++i) {
    p[i] = Entry(kLow[i]);
    // 246 + i for i in 0..9 covers 246..255, the last ten slots.
    p[246 + i] = Entry(kHigh[i]);
  }
  return p;
}

// The single display state that S() returns, shared by every function here. The framebuffer must
// hold exactly width * height bytes, so SetMode and ResetForTests set all three together.
struct State {
  int width = 640;
  int height = 480;
  // One byte per pixel, each an index into the palette below.
  std::vector<std::uint8_t> framebuffer = std::vector<std::uint8_t>(640 * 480, 0);
  std::array<win::PALETTEENTRY, 256> palette = StartPalette();
  bool exclusive = false;
  // Only ever true while exclusive is set: SetPaletteOwned ANDs the request with exclusive, and
  // SetExclusive(false) clears it.
  bool paletteOwned = false;
  // Set by Invalidate, by SetMode and by a palette entry that really changes; cleared when the
  // desktop is presented.
  bool pending = false;
  // Set by UseSdlForTests. It makes TheScreen pick the real screen even when headless, and
  // PresentAt then asks that screen to keep a copy for ReadBackForTests.
  bool forceSdl = false;
  // Lets EnsureHooks install the hooks only once; ResetForTests clears it and installs them again.
  bool hooked = false;
};

// A function-local static, so the state is built on first use whatever order other statics are
// initialised in.
State& S() {
  static State state;
  return state;
}

// The screen pictures go to: chosen from HAKO_BACKEND (tests may force the real one).
const Screen& TheScreen() { return S().forceSdl || !hako::env::Headless() ? SdlScreen() : HeadlessScreen(); }

// Full screen only in exclusive mode, and even then HAKO_WINDOWED set to exactly "1" keeps the
// window.
bool WantFullscreen() { return S().exclusive && hako::env::Get("HAKO_WINDOWED") != "1"; }

// Converts the window's Shift-JIS title to UTF-8 for the real window; an empty result falls back
// to "hako".
std::string WindowTitle(win::HWND window) {
  std::string title = hako::sjis::ToUtf8(hako::gdi::winlink::Title(window));
  return title.empty() ? std::string("hako") : title;
}

// The part of the desktop a present shows: the whole screen in exclusive mode, else the window's
// client area; with its top-left position.
frames::Picture DesktopPicture(win::HWND window, int* originX, int* originY) {
  State& s = S();
  frames::Picture picture;
  picture.palette = s.palette.data();
  win::RECT r{0, 0, s.width, s.height};
  // Windowed: the client rectangle is clamped to the desktop. On 640x480, a client of
  // (600,400)-(700,500) becomes (600,400)-(640,480), a 40x80 picture. If ClientOnScreen fails, the
  // whole desktop is used.
  if (!s.exclusive) {
    win::RECT client;
    if (gdi::winlink::ClientOnScreen(window, &client)) {
      r.left = std::max<win::LONG>(client.left, 0);
      r.top = std::max<win::LONG>(client.top, 0);
      r.right = std::min<win::LONG>(client.right, s.width);
      r.bottom = std::min<win::LONG>(client.bottom, s.height);
    }
  }
  // Returns the picture with no pixels and leaves the origin outputs untouched; Showable then
  // rejects it.
  if (r.right <= r.left || r.bottom <= r.top) return picture;  // nothing visible
  picture.width = r.right - r.left;
  picture.height = r.bottom - r.top;
  // The picture is a view into the framebuffer, not a copy, so the pitch stays the desktop width.
  // Its pointer goes stale once SetMode or ResetForTests reallocates the framebuffer.
  picture.pitch = s.width;
  picture.pixels = s.framebuffer.data() + static_cast<std::size_t>(r.top) * s.width + r.left;
  *originX = r.left;
  *originY = r.top;
  return picture;
}

// Rejects a picture with no pixels, no palette or a zero size.
bool Showable(const frames::Picture& picture) {
  return picture.pixels != nullptr && picture.width > 0 && picture.height > 0 && picture.palette != nullptr;
}

// Records `picture` as the presented frame and shows `onScreen` (at its top-left position on the
// desktop, in a window titled from `window`) on the backend's screen, unless it is empty.
void PresentAt(const frames::Picture& picture, const frames::Picture& onScreen, int originX, int originY,
               win::HWND window, bool vsync) {
  // The vertical blank is the platform's own steady 60 Hz, whatever the monitor's rate.
  if (vsync) clock::WaitVerticalBlank();
  // The recorded picture decides everything: if it is empty, nothing is shown or recorded even
  // when onScreen has pixels, and the vsync wait has already happened.
  if (!Showable(picture)) return;
  const Screen& screen = TheScreen();
  // A screen that shows nothing, or an empty onScreen, skips showing, but the frame below is still
  // recorded.
  if (screen.shows && Showable(onScreen)) {
    Shown shown;
    shown.picture = onScreen;
    shown.originX = originX;
    shown.originY = originY;
    shown.fullscreen = WantFullscreen();
    shown.title = WindowTitle(window);
    shown.readBack = S().forceSdl;
    screen.show(shown);
  }
  frames::OnPresented(picture);
}

void PresentDesktop(bool vsync) {
  int x = 0, y = 0;
  const win::HWND main = gdi::winlink::MainWindow();
  const frames::Picture picture = DesktopPicture(main, &x, &y);
  // The frame recorded is the main window's; the screen shows the top window the desktop draws,
  // and no window at all while every window is one the dialog toolkit shows itself.
  const bool plain = S().exclusive || !TheScreen().shows;
  const win::HWND drawn = plain ? main : gdi::winlink::PresentedWindow();
  // The same window is both recorded and shown, so one picture serves for both.
  if (drawn == main) {
    PresentAt(picture, picture, x, y, main, vsync);
    return;
  }
  int drawnX = 0, drawnY = 0;
  // With no drawn window, onScreen stays empty, so PresentAt records the main window's picture but
  // shows nothing.
  const frames::Picture onScreen =
      drawn != nullptr ? DesktopPicture(drawn, &drawnX, &drawnY) : frames::Picture{};
  PresentAt(picture, onScreen, drawnX, drawnY, drawn, vsync);
}

}  // namespace

void EnsureHooks() {
  // The flag is set before InstallHooks runs, so any EnsureHooks call made during installation
  // returns at once.
  if (S().hooked) return;
  S().hooked = true;
  gdi::winlink::InstallHooks();
}

void Present(const frames::Picture& picture, bool vsync) {
  // Unlike PresentAt, an empty picture is dropped here before any vsync wait. A showable one is
  // shown at origin 0,0 under the main window's title.
  if (Showable(picture)) PresentAt(picture, picture, 0, 0, gdi::winlink::MainWindow(), vsync);
}

int Width() { return S().width; }
int Height() { return S().height; }

void SetMode(int width, int height) {
  State& s = S();
  // Non-positive sizes leave the mode and framebuffer unchanged.
  if (width <= 0 || height <= 0) return;
  s.width = width;
  s.height = height;
  // The size is computed in size_t, so width * height is not formed in int. Pointers from Pixels()
  // are invalid afterwards, and pending makes the next PresentPending show the cleared desktop.
  s.framebuffer.assign(static_cast<std::size_t>(width) * height, 0);
  s.pending = true;
  gdi::winlink::DesktopResized(width, height);
}

std::uint8_t* Pixels() { return S().framebuffer.data(); }
std::vector<std::uint8_t>& Storage() { return S().framebuffer; }

const win::PALETTEENTRY* Palette() { return S().palette.data(); }

void SetPalette(int first, int count, const win::PALETTEENTRY* entries) {
  State& s = S();
  // A null array, a negative first, a count <= 0 or a first past 255 is ignored.
  if (entries == nullptr || first < 0 || count <= 0 || first >= 256) return;
  // Clips the count to the palette's end: first 250 with count 10 sets only entries 250..255.
  count = std::min(count, 256 - first);
  for (int i = 0; i < count; ++i) {
    win::PALETTEENTRY e = entries[i];
    // Flags are zeroed before the compare and the store, so the flags alone never count as a
    // change and are never kept.
    e.peFlags = 0;
    win::PALETTEENTRY& d = s.palette[first + i];
    // Pending is set only when an entry actually differs by SameColour, so rewriting the same
    // palette presents nothing.
    if (!hako::gdi::SameColour(d, e)) {
      d = e;
      s.pending = true;
    }
  }
}

void SetExclusive(bool exclusive) {
  S().exclusive = exclusive;
  if (!exclusive) S().paletteOwned = false;
}
bool Exclusive() { return S().exclusive; }

// A request made outside exclusive mode stores false.
void SetPaletteOwned(bool owned) { S().paletteOwned = owned && S().exclusive; }
bool PaletteOwned() { return S().paletteOwned; }

void Invalidate() {
  EnsureHooks();
  S().pending = true;
}
bool Pending() { return S().pending; }

bool PresentPendingWith(bool vsync) {
  EnsureHooks();
  // Nothing changed: returns false without any vsync wait.
  if (!S().pending) return false;
  // Cleared before presenting, so anything that marks the desktop during the present is kept for
  // the next pass.
  S().pending = false;
  PresentDesktop(vsync);
  return true;
}

void PresentPending() { PresentPendingWith(false); }

void PresentScreen(bool vsync) {
  EnsureHooks();
  // Presents unconditionally, like a flip. Clearing pending keeps a change marked before the flip
  // from being presented again at the next PresentPending.
  S().pending = false;
  PresentDesktop(vsync);
}

void Expand(const frames::Picture& picture, std::uint32_t* out, int outPitch) {
  // The 256-entry table is built once per call, so the pixel loop is a plain lookup. The picture's
  // palette must have all 256 entries, and out must hold height rows of outPitch pixels.
  std::uint32_t lut[256];
  for (int i = 0; i < 256; ++i) {
    const win::PALETTEENTRY& e = picture.palette[i];
    lut[i] = 0xFF000000u | (static_cast<std::uint32_t>(e.peRed) << 16) |
             (static_cast<std::uint32_t>(e.peGreen) << 8) | e.peBlue;
  }
  // Source rows advance by picture.pitch, so a view into the wider framebuffer expands correctly.
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* src = picture.pixels + static_cast<std::ptrdiff_t>(picture.pitch) * y;
    std::uint32_t* dst = out + static_cast<std::ptrdiff_t>(outPitch) * y;
    int x = 0;
    // Four pixels per step, then the tail loop: width 10 does x 0..7 in two groups of four, then 8
    // and 9 one at a time.
    for (; x + 4 <= picture.width; x += 4) {
      dst[x] = lut[src[x]];
      dst[x + 1] = lut[src[x + 1]];
      dst[x + 2] = lut[src[x + 2]];
      dst[x + 3] = lut[src[x + 3]];
    }
    for (; x < picture.width; ++x) dst[x] = lut[src[x]];
  }
}

// Uses whichever screen TheScreen picks at this moment, so the answer follows forceSdl and
// HAKO_BACKEND.
bool MapPointer(int x, int y, win::POINT* screen) { return TheScreen().mapPointer(x, y, screen); }

bool MapToWindow(win::POINT screen, win::POINT* inWindow) {
  return TheScreen().mapToWindow(screen, inWindow);
}

// Closes the real screen even while TheScreen would pick the headless one.
void Shutdown() { SdlScreen().close(); }

bool UseSdlForTests(bool sdl) {
  S().forceSdl = sdl;
  // Turning the real screen off always succeeds.
  if (!sdl) return true;
  if (!OpenSdlVideoForTests()) {
    // The video could not be opened: forceSdl goes back to false, so presents stay headless.
    S().forceSdl = false;
    return false;
  }
  return true;
}

bool ReadBackForTests(std::vector<std::uint32_t>* pixels, int* width, int* height) {
  return SdlScreen().readBack(pixels, width, height);
}

void ResetForTests() {
  // The real screen closes first; then every field is restored, and the hooks are installed again
  // because hooked was cleared.
  SdlScreen().close();
  State& s = S();
  s.width = 640;
  s.height = 480;
  s.framebuffer.assign(640 * 480, 0);
  s.palette = StartPalette();
  s.exclusive = false;
  s.paletteOwned = false;
  s.pending = false;
  s.forceSdl = false;
  s.hooked = false;
  EnsureHooks();
}

}  // namespace hako::display
