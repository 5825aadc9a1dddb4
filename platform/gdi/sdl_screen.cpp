// The SDL screen: a window showing the presented pictures, expanded through their palette, scaled up
// by a whole factor (nearest) and then to the window with linear filtering, their shape kept with
// black bars. The thread that presents only copies the finished picture; a presenter thread of the
// window uploads and shows it, so showing a frame never lengthens the frame, and draws a picture the
// window already shows only again when the window needs it (uncovered, resized). Full screen covers
// the display, through the window manager or, without one, by placing a borderless window over it.
// Where the GPU renderer is a software rasteriser (Mesa's, say, on an X server without a GPU), SDL's
// own software renderer draws instead: it hands the window's pixels to the X server through shared
// memory at a fraction of the cost.
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/core/leak_scope.h"
#include "platform/gdi/display.h"
#include "platform/gdi/screen.h"
#include "platform/gdi/sdl_win_link.h"
#include "platform/gdi/win_link.h"

namespace hako::display {
namespace {

// A picture handed to the presenter.
struct Frame {
  std::vector<std::uint8_t> pixels;  // width x height, top row first
  std::array<win::PALETTEENTRY, 256> palette{};
  int width = 0;
  int height = 0;
  bool readBack = false;

  bool SamePicture(const Frame& other) const {
    return width == other.width && height == other.height && pixels == other.pixels &&
           std::memcmp(palette.data(), other.palette.data(), sizeof palette) == 0;
  }
};

// Where a picture goes in the window (renderer output pixels) and what part of the desktop it is.
struct Placement {
  SDL_Rect dest{};
  int originX = 0;
  int originY = 0;
  int shownW = 0;
  int shownH = 0;
};

struct Sdl {
  // The presenting thread's own.
  SDL_Window* window = nullptr;
  bool fullscreen = false;
  bool windowManager = true;
  bool failed = false;
  std::string title;
  int windowedW = 0;
  int windowedH = 0;
  std::thread presenter;
  // Shared with the presenter, under the mutex.
  std::mutex mutex;
  std::condition_variable cv;
  Frame next;
  bool hasNext = false;
  bool repaint = false;  // the window lost what it showed (uncovered, resized)
  bool stop = false;
  long handed = 0;  // pictures handed over
  long done = 0;    // of them, the number the presenter has finished with
  Placement placement;
  std::vector<std::uint32_t> readBack;
  int readBackW = 0;
  int readBackH = 0;
};

Sdl& S() {
  static Sdl* sdl = new Sdl;  // the presenter may still run while statics are destroyed
  return *sdl;
}

// Fits the picture's shape into the output; bars fill the rest.
SDL_Rect Fit(int outW, int outH, int w, int h) {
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
  return dest;
}

// The presenter's renderer and textures, and drawing one frame with them.
struct Painter {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;  // the frame at its own size, streaming
  SDL_Texture* scaled = nullptr;   // the frame scaled up by a whole factor (render target)
  int pictureW = 0, pictureH = 0;
  int scaledW = 0, scaledH = 0;
  // The textures' pixels: what Expand writes (its alpha is ignored where the format has none).
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;

  void Paint(const Frame& f, std::vector<std::uint32_t>* readBack, int* readBackW, int* readBackH) {
    const int w = f.width, h = f.height;
    if (!picture || pictureW != w || pictureH != h) {
      if (picture) SDL_DestroyTexture(picture);
      picture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
      if (!picture) return;
      SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
      SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
      pictureW = w;
      pictureH = h;
    }
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture, nullptr, &texels, &pitch) != 0) return;
    const frames::Picture source{f.pixels.data(), w, h, w, f.palette.data()};
    Expand(source, static_cast<std::uint32_t*>(texels), pitch / 4);
    SDL_UnlockTexture(picture);

    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    if (outW <= 0 || outH <= 0) return;
    const SDL_Rect dest = Fit(outW, outH, w, h);
    const int factor = std::max(1, std::min(dest.w / w, dest.h / h));
    SDL_Texture* drawn = picture;
    // A whole factor that fills the place needs no smoothing: the picture is copied there directly.
    const bool whole = dest.w == w * factor && dest.h == h * factor;
    if (!whole && SDL_RenderTargetSupported(renderer)) {
      if (!scaled || scaledW != w * factor || scaledH != h * factor) {
        if (scaled) SDL_DestroyTexture(scaled);
        scaled = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w * factor, h * factor);
        scaledW = w * factor;
        scaledH = h * factor;
        if (scaled) {
          SDL_SetTextureScaleMode(scaled, SDL_ScaleModeLinear);
          SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_NONE);
        }
      }
      if (scaled && SDL_SetRenderTarget(renderer, scaled) == 0) {
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        drawn = scaled;
      }
    }
    if (dest.w != outW || dest.h != outH) {
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
    }
    SDL_RenderCopy(renderer, drawn, nullptr, &dest);
    if (f.readBack) {
      readBack->assign(static_cast<std::size_t>(outW) * outH, 0);
      if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, readBack->data(), outW * 4) ==
          0) {
        *readBackW = outW;
        *readBackH = outH;
      } else {
        readBack->clear();
        *readBackW = *readBackH = 0;
      }
    }
    SDL_RenderPresent(renderer);
  }

  ~Painter() {
    if (scaled) SDL_DestroyTexture(scaled);
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
  }
};

void PresenterLoop(SDL_Renderer* renderer, Uint32 format) {
  Sdl& s = S();
  Painter painter;
  painter.renderer = renderer;
  painter.format = format;
  Frame frame;
  Frame shown;  // what the window shows
  int shownOutW = 0, shownOutH = 0;
  std::vector<std::uint32_t> readBack;
  int readBackW = 0, readBackH = 0;
  for (;;) {
    long number = 0;
    bool repaint = false;
    bool fresh = false;
    {
      std::unique_lock lock(s.mutex);
      s.cv.wait(lock, [&] { return s.hasNext || s.repaint || s.stop; });
      if (s.stop) break;
      if (s.hasNext) {
        std::swap(frame, s.next);
        s.hasNext = false;
        fresh = true;
      }
      repaint = s.repaint;
      s.repaint = false;
      number = s.handed;
    }
    int outW = 0, outH = 0;
    if (painter.renderer) SDL_GetRendererOutputSize(painter.renderer, &outW, &outH);
    const bool resized = outW != shownOutW || outH != shownOutH;
    if (fresh && (repaint || resized || frame.readBack || !frame.SamePicture(shown))) {
      if (painter.renderer) painter.Paint(frame, &readBack, &readBackW, &readBackH);
      std::swap(frame, shown);
      shownOutW = outW;
      shownOutH = outH;
    } else if ((repaint || resized) && shown.width > 0) {
      shown.readBack = false;
      if (painter.renderer) painter.Paint(shown, &readBack, &readBackW, &readBackH);
      shownOutW = outW;
      shownOutH = outH;
    }
    std::lock_guard lock(s.mutex);
    if (fresh && shown.readBack) {
      s.readBack.swap(readBack);
      s.readBackW = readBackW;
      s.readBackH = readBackH;
      shown.readBack = false;
    }
    s.done = number;
    s.cv.notify_all();
  }
  // SDL frees the thread-local data (error buffer, current GL context) only of threads it started
  // itself; this one is ours.
  SDL_TLSCleanup();
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The X display and window of an SDL window; false when it is not on X11.
bool X11Of(SDL_Window* window, Display** display, Window* xwindow = nullptr) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  if (xwindow) *xwindow = info.info.x11.window;
  return true;
}
#endif

// Whether no window holds the keyboard focus of the window's display (it is none, or follows the
// pointer).
bool NobodyHasFocus(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  if (X11Of(window, &display)) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == None || focus == PointerRoot;
  }
#else
  (void)window;
#endif
  return false;
}

// The user came back to the window: the pointer entered it, or a button or key was pressed in it,
// or the pointer moves in it while no window holds the focus.
bool UserCameBack(const SDL_Event& e, SDL_Window* window) {
  const Uint32 id = SDL_GetWindowID(window);
  switch (e.type) {
    case SDL_WINDOWEVENT:
      return e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_ENTER;
    case SDL_MOUSEBUTTONDOWN:
      return e.button.windowID == id;
    case SDL_KEYDOWN:  // reaches the window under the pointer while nobody holds the focus
      return e.key.windowID == id || e.key.windowID == 0;
    case SDL_MOUSEMOTION:
      return e.motion.windowID == id && NobodyHasFocus(window);
    default:
      return false;
  }
}

// Events of the window, on the thread that pumps them (the one that owns the window). Uncovered or
// resized, the presenter draws what the window shows again. With no window manager, a window that
// lost the keyboard focus to another client gets it back from nobody, and the program would stay
// inactive (a game stops its frames) while the user plays in its window: the window takes the focus
// itself when the user comes back to it, unless a dialog of the program is up over it.
int OnWindowEvent(void*, SDL_Event* e) {
  Sdl& s = S();
  if (!s.window) return 1;
  const Uint32 id = SDL_GetWindowID(s.window);
  if (e->type == SDL_WINDOWEVENT && e->window.windowID == id &&
      (e->window.event == SDL_WINDOWEVENT_EXPOSED || e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
    std::lock_guard lock(s.mutex);
    s.repaint = true;
    s.cv.notify_all();
  }
  if (!s.windowManager && !(SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS) &&
      !gdi::winlink::ToolkitModal() && UserCameBack(*e, s.window))
    SDL_SetWindowInputFocus(s.window);
  return 1;
}

// Whether the renderer draws through OpenGL rasterised in software on the CPU.
bool SoftwareRasterised(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
      std::string_view(info.name).substr(0, 6) != "opengl" || !SDL_GL_GetCurrentContext())
    return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string_view n(reinterpret_cast<const char*>(name));
  for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (n.find(soft) != std::string_view::npos) return true;
  return false;
}

// The window's renderer: the GPU's when it has one, else SDL's software renderer drawing into the
// window's shared-memory surface.
SDL_Renderer* MakeRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(
      window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (renderer && SoftwareRasterised(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  if (!renderer) {
    // The window's own surface, not one drawn through the (software) GPU renderer again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  return renderer;
}

// Whether a window manager runs on the window's display (it then makes windows full screen).
bool HasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  if (X11Of(window, &display)) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data) == Success &&
                       data != nullptr && count == 1;
    if (data) XFree(data);
    return found;
  }
#else
  (void)window;
#endif
  return true;
}

// Without a window manager: puts the window at a place of the screen, as the X server is told
// directly (nobody is there to answer SDL's requests).
void Place(SDL_Window* window, const SDL_Rect& r) {
  SDL_SetWindowSize(window, r.w, r.h);
  SDL_SetWindowPosition(window, r.x, r.y);
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = None;
  if (X11Of(window, &display, &xwindow)) {
    XMoveResizeWindow(display, xwindow, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
    XSync(display, False);
  }
#endif
}

void SetFullscreen(Sdl& s, bool on) {
  s.fullscreen = on;
  if (s.windowManager) {
    SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  // Nobody would make the window full screen: it covers the display itself, without a border.
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(s.window)), &bounds) != 0) return;
  SDL_SetWindowBordered(s.window, on ? SDL_FALSE : SDL_TRUE);
  if (on) {
    Place(s.window, bounds);
  } else {
    Place(s.window, SDL_Rect{bounds.x + (bounds.w - s.windowedW) / 2, bounds.y + (bounds.h - s.windowedH) / 2,
                             s.windowedW, s.windowedH});
  }
}

bool EnsureWindow(const Shown& shown) {
  Sdl& s = S();
  if (s.failed) return false;
  if (!s.window) {
    SystemLibraryAllocations systemLibraries;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      s.failed = true;
      return false;
    }
    // The largest whole factor that fits the usable screen for the first window size.
    const int w = shown.picture.width, h = shown.picture.height;
    int factor = 1;
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) {
      while (w * (factor + 1) <= bounds.w * 9 / 10 && h * (factor + 1) <= bounds.h * 9 / 10) ++factor;
    }
    s.windowedW = w * factor;
    s.windowedH = h * factor;
    s.title = shown.title;
    s.window =
        SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.windowedW,
                         s.windowedH, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!s.window) {
      s.failed = true;
      return false;
    }
    // Made here, as a renderer may make the window anew; it is then drawn with on the presenter
    // thread only (its context is let go of here).
    SDL_Renderer* renderer = MakeRenderer(s.window);
    if (!renderer) {
      SDL_DestroyWindow(s.window);
      s.window = nullptr;
      s.failed = true;
      return false;
    }
    if (SDL_GL_GetCurrentContext()) SDL_GL_MakeCurrent(s.window, nullptr);
    s.windowManager = HasWindowManager(s.window);
    gdi::winlink::HostWindow(s.window);
    SDL_AddEventWatch(OnWindowEvent, nullptr);
    // Placed before it is shown: an unmapped window goes where it is put, window manager or not.
    if (shown.fullscreen) SetFullscreen(s, true);
    SDL_ShowWindow(s.window);
    s.stop = false;
    // The software renderer copies textures of the window's own format without converting them.
    SDL_RendererInfo info;
    const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    const Uint32 format = software && SDL_GetWindowPixelFormat(s.window) == SDL_PIXELFORMAT_RGB888
                              ? SDL_PIXELFORMAT_RGB888
                              : SDL_PIXELFORMAT_ARGB8888;
    s.presenter = std::thread(PresenterLoop, renderer, format);
  }
  if (s.fullscreen != shown.fullscreen) SetFullscreen(s, shown.fullscreen);
  if (shown.title != s.title) {
    s.title = shown.title;
    SDL_SetWindowTitle(s.window, s.title.c_str());
  }
  return true;
}

bool Show(const Shown& shown) {
  Sdl& s = S();
  if (!EnsureWindow(shown)) return false;
  const frames::Picture& p = shown.picture;
  int outW = 0, outH = 0;
  SDL_GetWindowSizeInPixels(s.window, &outW, &outH);
  Placement placement;
  if (outW > 0 && outH > 0) placement.dest = Fit(outW, outH, p.width, p.height);
  placement.originX = shown.originX;
  placement.originY = shown.originY;
  placement.shownW = p.width;
  placement.shownH = p.height;
  std::lock_guard lock(s.mutex);
  Frame& f = s.next;
  f.width = p.width;
  f.height = p.height;
  f.readBack = shown.readBack;
  f.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    std::memcpy(f.pixels.data() + static_cast<std::size_t>(y) * p.width,
                p.pixels + static_cast<std::ptrdiff_t>(p.pitch) * y, static_cast<std::size_t>(p.width));
  std::copy(p.palette, p.palette + 256, f.palette.begin());
  s.hasNext = true;
  ++s.handed;
  s.placement = placement;
  s.cv.notify_all();
  return true;
}

// Window coordinates and renderer output pixels differ on high-DPI windows.
void WindowScale(SDL_Window* window, int* winW, int* winH, int* outW, int* outH) {
  SDL_GetWindowSize(window, winW, winH);
  SDL_GetWindowSizeInPixels(window, outW, outH);
}

bool MapPointer(int x, int y, win::POINT* screen) {
  Sdl& s = S();
  if (!s.window || screen == nullptr) return false;
  Placement p;
  {
    std::lock_guard lock(s.mutex);
    p = s.placement;
  }
  if (p.dest.w <= 0 || p.dest.h <= 0) return false;
  int winW = 0, winH = 0, outW = 0, outH = 0;
  WindowScale(s.window, &winW, &winH, &outW, &outH);
  if (winW > 0 && winH > 0) {
    x = static_cast<int>(static_cast<long long>(x) * outW / winW);
    y = static_cast<int>(static_cast<long long>(y) * outH / winH);
  }
  if (x < p.dest.x || y < p.dest.y || x >= p.dest.x + p.dest.w || y >= p.dest.y + p.dest.h) return false;
  screen->x = p.originX + static_cast<int>(static_cast<long long>(x - p.dest.x) * p.shownW / p.dest.w);
  screen->y = p.originY + static_cast<int>(static_cast<long long>(y - p.dest.y) * p.shownH / p.dest.h);
  return true;
}

bool MapToWindow(win::POINT screen, win::POINT* inWindow) {
  Sdl& s = S();
  if (!s.window || inWindow == nullptr) return false;
  Placement p;
  {
    std::lock_guard lock(s.mutex);
    p = s.placement;
  }
  if (p.shownW <= 0 || p.shownH <= 0) return false;
  int x = p.dest.x + static_cast<int>(static_cast<long long>(screen.x - p.originX) * p.dest.w / p.shownW);
  int y = p.dest.y + static_cast<int>(static_cast<long long>(screen.y - p.originY) * p.dest.h / p.shownH);
  int winW = 0, winH = 0, outW = 0, outH = 0;
  WindowScale(s.window, &winW, &winH, &outW, &outH);
  if (outW > 0 && outH > 0) {
    x = static_cast<int>(static_cast<long long>(x) * winW / outW);
    y = static_cast<int>(static_cast<long long>(y) * winH / outH);
  }
  inWindow->x = x;
  inWindow->y = y;
  return true;
}

bool ReadBack(std::vector<std::uint32_t>* pixels, int* width, int* height) {
  Sdl& s = S();
  if (!s.window) return false;
  std::unique_lock lock(s.mutex);
  s.cv.wait_for(lock, std::chrono::seconds(10),
                [&] { return s.done == s.handed || !s.presenter.joinable(); });
  if (s.readBack.empty()) return false;
  *pixels = s.readBack;
  *width = s.readBackW;
  *height = s.readBackH;
  return true;
}

void Close() {
  Sdl& s = S();
  if (s.presenter.joinable()) {
    {
      std::lock_guard lock(s.mutex);
      s.stop = true;
      s.cv.notify_all();
    }
    s.presenter.join();
  }
  if (s.window) {
    SDL_DelEventWatch(OnWindowEvent, nullptr);
    gdi::winlink::HostWindow(nullptr);
    SDL_DestroyWindow(s.window);
  }
  std::lock_guard lock(s.mutex);
  s.window = nullptr;
  s.fullscreen = false;
  s.windowManager = true;
  s.failed = false;
  s.title.clear();
  s.next = Frame{};
  s.hasNext = false;
  s.repaint = false;
  s.stop = false;
  s.handed = s.done = 0;
  s.placement = Placement{};
  s.readBack.clear();
  s.readBackW = s.readBackH = 0;
}

}  // namespace

const Screen& SdlScreen() {
  static const Screen screen{&Show, &MapPointer, &MapToWindow, &ReadBack, &Close};
  return screen;
}

bool OpenSdlVideoForTests() {
  S().failed = false;
  SystemLibraryAllocations systemLibraries;
  return SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace hako::display
