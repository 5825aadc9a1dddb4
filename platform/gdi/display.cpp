// The emulated desktop and its presentation: headless recording, or an SDL window showing the
// 8-bit picture expanded through its palette, scaled up by a whole factor (nearest) and then to the
// window with linear filtering, its shape kept with black bars.
#include "platform/gdi/display.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/env.h"
#include "platform/core/leak_scope.h"
#include "platform/core/sjis.h"
#include "platform/gdi/display_internal.h"
#include "platform/gdi/win_link.h"

namespace hako::display {
namespace {

constexpr win::PALETTEENTRY Entry(unsigned rgb) {
  return win::PALETTEENTRY{static_cast<win::BYTE>(rgb >> 16), static_cast<win::BYTE>(rgb >> 8),
                           static_cast<win::BYTE>(rgb), 0};
}

std::array<win::PALETTEENTRY, 256> StartPalette() {
  static constexpr unsigned kLow[10] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                        0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0};
  static constexpr unsigned kHigh[10] = {0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                         0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  std::array<win::PALETTEENTRY, 256> p{};
  for (int i = 0; i < 10; ++i) {
    p[i] = Entry(kLow[i]);
    p[246 + i] = Entry(kHigh[i]);
  }
  return p;
}

struct Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;  // the frame at its own size, streaming
  SDL_Texture* scaled = nullptr;   // the frame scaled up by a whole factor (render target)
  int pictureW = 0, pictureH = 0;
  int scaledW = 0, scaledH = 0;
  bool vsync = true;
  bool fullscreen = false;
  bool failed = false;
  std::string title;
  std::vector<std::uint32_t> rgba;
  SDL_Rect dest{};  // where the picture went in the window
  int originX = 0;  // desktop position of the picture's top-left pixel
  int originY = 0;
  int shownW = 0, shownH = 0;
  std::vector<std::uint32_t> readBack;
  int readBackW = 0, readBackH = 0;
};

struct State {
  int width = 640;
  int height = 480;
  std::vector<std::uint8_t> framebuffer = std::vector<std::uint8_t>(640 * 480, 0);
  std::array<win::PALETTEENTRY, 256> palette = StartPalette();
  bool exclusive = false;
  bool paletteOwned = false;
  bool pending = false;
  bool forceSdl = false;
  bool hooked = false;
  std::function<void()> focusLost;
  Sdl sdl;
};

State& S() {
  static State state;
  return state;
}

bool UseSdl() { return S().forceSdl || !hako::env::Headless(); }

void DestroySdl() {
  Sdl& sdl = S().sdl;
  if (sdl.scaled) SDL_DestroyTexture(sdl.scaled);
  if (sdl.picture) SDL_DestroyTexture(sdl.picture);
  if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
  if (sdl.window) {
    hako::gdi::winlink::HostWindow(nullptr);
    SDL_DestroyWindow(sdl.window);
  }
  sdl = Sdl{};
}

bool WantFullscreen() { return S().exclusive && hako::env::Get("HAKO_WINDOWED") != "1"; }

std::string WindowTitle() {
  std::string title = hako::sjis::ToUtf8(hako::gdi::winlink::Title(hako::gdi::winlink::MainWindow()));
  return title.empty() ? std::string("hako") : title;
}

bool EnsureWindow(int w, int h) {
  Sdl& sdl = S().sdl;
  if (sdl.failed) return false;
  if (!sdl.window) {
    hako::SystemLibraryAllocations systemLibraries;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      sdl.failed = true;
      return false;
    }
    // The largest whole factor that fits the usable screen for the first window size.
    int factor = 1;
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) {
      while (w * (factor + 1) <= bounds.w * 9 / 10 && h * (factor + 1) <= bounds.h * 9 / 10) ++factor;
    }
    sdl.fullscreen = WantFullscreen();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (sdl.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl.title = WindowTitle();
    sdl.window = SDL_CreateWindow(sdl.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  w * factor, h * factor, flags);
    if (!sdl.window) {
      sdl.failed = true;
      return false;
    }
    hako::gdi::winlink::HostWindow(sdl.window);
    sdl.renderer = SDL_CreateRenderer(
        sdl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) {
      DestroySdl();
      S().sdl.failed = true;
      return false;
    }
    sdl.vsync = true;
  }
  if (sdl.fullscreen != WantFullscreen()) {
    sdl.fullscreen = WantFullscreen();
    SDL_SetWindowFullscreen(sdl.window, sdl.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  std::string title = WindowTitle();
  if (title != sdl.title) {
    sdl.title = title;
    SDL_SetWindowTitle(sdl.window, title.c_str());
  }
  return true;
}

void ShowSdl(const frames::Picture& picture, bool vsync) {
  Sdl& sdl = S().sdl;
  const int w = picture.width, h = picture.height;
  if (!EnsureWindow(w, h)) return;
  if (!sdl.picture || sdl.pictureW != w || sdl.pictureH != h) {
    if (sdl.picture) SDL_DestroyTexture(sdl.picture);
    sdl.picture =
        SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!sdl.picture) return;
    SDL_SetTextureScaleMode(sdl.picture, SDL_ScaleModeNearest);
    sdl.pictureW = w;
    sdl.pictureH = h;
  }
  sdl.rgba.resize(static_cast<std::size_t>(w) * h);
  Expand(picture, sdl.rgba.data(), w);
  SDL_UpdateTexture(sdl.picture, nullptr, sdl.rgba.data(), w * 4);

  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(sdl.renderer, &outW, &outH);
  if (outW <= 0 || outH <= 0) return;
  // Fit the picture's shape into the window; bars fill the rest.
  SDL_Rect dest;
  if (static_cast<long long>(outW) * h > static_cast<long long>(outH) * w) {
    dest.h = outH;
    dest.w = static_cast<int>(static_cast<long long>(outH) * w / h);
  } else {
    dest.w = outW;
    dest.h = static_cast<int>(static_cast<long long>(outW) * h / w);
  }
  dest.x = (outW - dest.w) / 2;
  dest.y = (outH - dest.h) / 2;
  int factor = std::max(1, std::min(dest.w / w, dest.h / h));

  SDL_Texture* source = sdl.picture;
  if (SDL_RenderTargetSupported(sdl.renderer)) {
    if (!sdl.scaled || sdl.scaledW != w * factor || sdl.scaledH != h * factor) {
      if (sdl.scaled) SDL_DestroyTexture(sdl.scaled);
      sdl.scaled = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     w * factor, h * factor);
      sdl.scaledW = w * factor;
      sdl.scaledH = h * factor;
      if (sdl.scaled) SDL_SetTextureScaleMode(sdl.scaled, SDL_ScaleModeLinear);
    }
    if (sdl.scaled && SDL_SetRenderTarget(sdl.renderer, sdl.scaled) == 0) {
      SDL_RenderCopy(sdl.renderer, sdl.picture, nullptr, nullptr);
      SDL_SetRenderTarget(sdl.renderer, nullptr);
      source = sdl.scaled;
    }
  }
  SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
  SDL_RenderClear(sdl.renderer);
  SDL_RenderCopy(sdl.renderer, source, nullptr, &dest);
  sdl.dest = dest;
  sdl.shownW = w;
  sdl.shownH = h;
  if (S().forceSdl) {
    sdl.readBack.assign(static_cast<std::size_t>(outW) * outH, 0);
    if (SDL_RenderReadPixels(sdl.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, sdl.readBack.data(),
                             outW * 4) == 0) {
      sdl.readBackW = outW;
      sdl.readBackH = outH;
    } else {
      sdl.readBack.clear();
      sdl.readBackW = sdl.readBackH = 0;
    }
  }
  if (vsync != sdl.vsync) {
    SDL_RenderSetVSync(sdl.renderer, vsync ? 1 : 0);
    sdl.vsync = vsync;
  }
  SDL_RenderPresent(sdl.renderer);
}

// The part of the desktop a present shows, with its top-left position.
frames::Picture DesktopPicture(int* originX, int* originY) {
  State& s = S();
  frames::Picture picture;
  picture.palette = s.palette.data();
  win::RECT r{0, 0, s.width, s.height};
  if (!s.exclusive) {
    win::RECT client;
    if (gdi::winlink::ClientOnScreen(gdi::winlink::MainWindow(), &client)) {
      r.left = std::max<win::LONG>(client.left, 0);
      r.top = std::max<win::LONG>(client.top, 0);
      r.right = std::min<win::LONG>(client.right, s.width);
      r.bottom = std::min<win::LONG>(client.bottom, s.height);
    }
  }
  if (r.right <= r.left || r.bottom <= r.top) return picture;  // nothing visible
  picture.width = r.right - r.left;
  picture.height = r.bottom - r.top;
  picture.pitch = s.width;
  picture.pixels = s.framebuffer.data() + static_cast<std::size_t>(r.top) * s.width + r.left;
  *originX = r.left;
  *originY = r.top;
  return picture;
}

void PresentDesktop(bool vsync) {
  int x = 0, y = 0;
  frames::Picture picture = DesktopPicture(&x, &y);
  if (picture.pixels == nullptr) {
    if (vsync) clock::WaitVerticalBlank();
    return;
  }
  S().sdl.originX = x;
  S().sdl.originY = y;
  Present(picture, vsync);
}

}  // namespace

void EnsureHooks() {
  if (S().hooked) return;
  S().hooked = true;
  gdi::winlink::InstallHooks();
}

void Present(const frames::Picture& picture, bool vsync) {
  if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0 || picture.palette == nullptr)
    return;
  if (UseSdl()) {
    ShowSdl(picture, vsync);
    if (S().sdl.failed && vsync) clock::WaitVerticalBlank();  // no display: keep the pace
  } else if (vsync) {
    clock::WaitVerticalBlank();
  }
  frames::OnPresented(picture);
}

int Width() { return S().width; }
int Height() { return S().height; }

void SetMode(int width, int height) {
  State& s = S();
  if (width <= 0 || height <= 0) return;
  s.width = width;
  s.height = height;
  s.framebuffer.assign(static_cast<std::size_t>(width) * height, 0);
  s.pending = true;
  gdi::winlink::DesktopResized(width, height);
}

std::uint8_t* Pixels() { return S().framebuffer.data(); }
std::vector<std::uint8_t>& Storage() { return S().framebuffer; }

const win::PALETTEENTRY* Palette() { return S().palette.data(); }

void SetPalette(int first, int count, const win::PALETTEENTRY* entries) {
  State& s = S();
  if (entries == nullptr || first < 0 || count <= 0 || first >= 256) return;
  count = std::min(count, 256 - first);
  for (int i = 0; i < count; ++i) {
    win::PALETTEENTRY e = entries[i];
    e.peFlags = 0;
    win::PALETTEENTRY& d = s.palette[first + i];
    if (d.peRed != e.peRed || d.peGreen != e.peGreen || d.peBlue != e.peBlue) {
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

void SetFocusLostHandler(std::function<void()> handler) { S().focusLost = std::move(handler); }

void FocusLost() {
  if (S().exclusive && S().focusLost) S().focusLost();
}

void SetPaletteOwned(bool owned) { S().paletteOwned = owned && S().exclusive; }
bool PaletteOwned() { return S().paletteOwned; }

void Invalidate() {
  EnsureHooks();
  S().pending = true;
}
bool Pending() { return S().pending; }

bool PresentPendingWith(bool vsync) {
  EnsureHooks();
  if (!S().pending) return false;
  S().pending = false;
  PresentDesktop(vsync);
  return true;
}

void PresentPending() { PresentPendingWith(false); }

void PresentScreen(bool vsync) {
  EnsureHooks();
  S().pending = false;
  PresentDesktop(vsync);
}

void Expand(const frames::Picture& picture, std::uint32_t* out, int outPitch) {
  std::uint32_t lut[256];
  for (int i = 0; i < 256; ++i) {
    const win::PALETTEENTRY& e = picture.palette[i];
    lut[i] = 0xFF000000u | (static_cast<std::uint32_t>(e.peRed) << 16) |
             (static_cast<std::uint32_t>(e.peGreen) << 8) | e.peBlue;
  }
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* src = picture.pixels + static_cast<std::ptrdiff_t>(picture.pitch) * y;
    std::uint32_t* dst = out + static_cast<std::ptrdiff_t>(outPitch) * y;
    int x = 0;
    for (; x + 4 <= picture.width; x += 4) {
      dst[x] = lut[src[x]];
      dst[x + 1] = lut[src[x + 1]];
      dst[x + 2] = lut[src[x + 2]];
      dst[x + 3] = lut[src[x + 3]];
    }
    for (; x < picture.width; ++x) dst[x] = lut[src[x]];
  }
}

bool MapPointer(int x, int y, win::POINT* screen) {
  const Sdl& sdl = S().sdl;
  if (!sdl.window || sdl.dest.w <= 0 || sdl.dest.h <= 0 || screen == nullptr) return false;
  // Window coordinates to renderer output (high-DPI windows differ).
  int winW = 0, winH = 0, outW = 0, outH = 0;
  SDL_GetWindowSize(sdl.window, &winW, &winH);
  SDL_GetRendererOutputSize(sdl.renderer, &outW, &outH);
  if (winW > 0 && winH > 0) {
    x = static_cast<int>(static_cast<long long>(x) * outW / winW);
    y = static_cast<int>(static_cast<long long>(y) * outH / winH);
  }
  if (x < sdl.dest.x || y < sdl.dest.y || x >= sdl.dest.x + sdl.dest.w || y >= sdl.dest.y + sdl.dest.h)
    return false;
  screen->x =
      sdl.originX + static_cast<int>(static_cast<long long>(x - sdl.dest.x) * sdl.shownW / sdl.dest.w);
  screen->y =
      sdl.originY + static_cast<int>(static_cast<long long>(y - sdl.dest.y) * sdl.shownH / sdl.dest.h);
  return true;
}

bool MapToWindow(win::POINT screen, win::POINT* inWindow) {
  const Sdl& sdl = S().sdl;
  if (!sdl.window || sdl.shownW <= 0 || sdl.shownH <= 0 || inWindow == nullptr) return false;
  int x =
      sdl.dest.x + static_cast<int>(static_cast<long long>(screen.x - sdl.originX) * sdl.dest.w / sdl.shownW);
  int y =
      sdl.dest.y + static_cast<int>(static_cast<long long>(screen.y - sdl.originY) * sdl.dest.h / sdl.shownH);
  // Renderer output to window coordinates (high-DPI windows differ).
  int winW = 0, winH = 0, outW = 0, outH = 0;
  SDL_GetWindowSize(sdl.window, &winW, &winH);
  SDL_GetRendererOutputSize(sdl.renderer, &outW, &outH);
  if (outW > 0 && outH > 0) {
    x = static_cast<int>(static_cast<long long>(x) * winW / outW);
    y = static_cast<int>(static_cast<long long>(y) * winH / outH);
  }
  inWindow->x = x;
  inWindow->y = y;
  return true;
}

void Shutdown() { DestroySdl(); }

bool UseSdlForTests(bool sdl) {
  S().forceSdl = sdl;
  if (!sdl) return true;
  S().sdl.failed = false;
  hako::SystemLibraryAllocations systemLibraries;
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    S().forceSdl = false;
    return false;
  }
  return true;
}

bool ReadBackForTests(std::vector<std::uint32_t>* pixels, int* width, int* height) {
  const Sdl& sdl = S().sdl;
  if (!sdl.window || sdl.readBack.empty()) return false;
  *pixels = sdl.readBack;
  *width = sdl.readBackW;
  *height = sdl.readBackH;
  return true;
}

void ResetForTests() {
  DestroySdl();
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
