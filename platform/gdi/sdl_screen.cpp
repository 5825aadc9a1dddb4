// The SDL screen: a window showing the presented pictures, expanded through their palette, scaled up
// by a whole factor (nearest) and then to the window with linear filtering, their shape kept with
// black bars. The thread that presents only copies the finished picture; the SDL thread, which owns
// the window and its events, uploads and shows it, so showing a frame never lengthens the frame,
// and draws a picture the window already shows only again when the window needs it (uncovered,
// resized). Full screen covers the display, through the window manager or, without one, by placing
// a borderless window over it.
// Where the GPU renderer is a software rasteriser (Mesa's, say, on an X server without a GPU), SDL's
// own software renderer draws instead: it hands the window's pixels to the X server through shared
// memory at a fraction of the cost.
#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/core/leak_scope.h"
#include "platform/core/no_display.h"
#include "platform/core/sdl_thread.h"
#include "platform/gdi/display.h"
#include "platform/gdi/screen.h"
#include "platform/gdi/sdl_win_link.h"
#include "platform/gdi/win_link.h"

namespace hako::display {
namespace {

// A picture handed to the SDL thread.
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

struct Presenter;

struct Sdl {
  // The SDL thread's own, set in work the message thread waits for (and read by it after).
  SDL_Window* window = nullptr;
  Presenter* presenter = nullptr;
  bool fullscreen = false;
  bool windowManager = true;
  bool failed = false;
  std::string title;
  int windowedW = 0;
  int windowedH = 0;
  // Shared with the SDL thread, under the mutex.
  std::mutex mutex;
  std::condition_variable cv;
  Frame next;
  bool hasNext = false;
  bool repaint = false;   // the window lost what it showed (uncovered, resized)
  bool presenting = false;
  long handed = 0;  // pictures handed over
  long done = 0;    // of them, the number the SDL thread has finished with
  Placement placement;
  // The window's size in window coordinates and in renderer output pixels, as last seen.
  int winW = 0, winH = 0, outW = 0, outH = 0;
  std::vector<std::uint32_t> readBack;
  int readBackW = 0;
  int readBackH = 0;
};

Sdl& S() {
  static Sdl* sdl = new Sdl;  // the SDL thread may still run while statics are destroyed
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

// The window's renderer and textures, and drawing one frame with them.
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

// On the SDL thread: the window's painter and what it shows.
struct Presenter {
  Painter painter;
  Frame frame;
  Frame shown;  // what the window shows
  int shownOutW = 0, shownOutH = 0;
  std::vector<std::uint32_t> readBack;
  int readBackW = 0, readBackH = 0;
};

// Notes the window's size for the message thread (pointer mapping, placing pictures).
void NoteWindowSize(Sdl& s) {
  int winW = 0, winH = 0, outW = 0, outH = 0;
  SDL_GetWindowSize(s.window, &winW, &winH);
  SDL_GetWindowSizeInPixels(s.window, &outW, &outH);
  std::lock_guard lock(s.mutex);
  s.winW = winW;
  s.winH = winH;
  s.outW = outW;
  s.outH = outH;
}

// The SDL thread's turn: shows the picture handed over last, or what the window showed again when
// it lost it, and tells who waits which pictures are done.
void PresentTurn() {
  Sdl& s = S();
  if (!s.window || !s.presenter) return;
  Presenter& p = *s.presenter;
  NoteWindowSize(s);
  long number = 0;
  bool repaint = false;
  bool fresh = false;
  {
    std::lock_guard lock(s.mutex);
    if (s.hasNext) {
      std::swap(p.frame, s.next);
      s.hasNext = false;
      fresh = true;
    }
    repaint = s.repaint;
    s.repaint = false;
    number = s.handed;
  }
  int outW = 0, outH = 0;
  if (p.painter.renderer) SDL_GetRendererOutputSize(p.painter.renderer, &outW, &outH);
  const bool resized = outW != p.shownOutW || outH != p.shownOutH;
  if (fresh && (repaint || resized || p.frame.readBack || !p.frame.SamePicture(p.shown))) {
    if (p.painter.renderer) p.painter.Paint(p.frame, &p.readBack, &p.readBackW, &p.readBackH);
    std::swap(p.frame, p.shown);
    p.shownOutW = outW;
    p.shownOutH = outH;
  } else if ((repaint || resized) && p.shown.width > 0) {
    p.shown.readBack = false;
    if (p.painter.renderer) p.painter.Paint(p.shown, &p.readBack, &p.readBackW, &p.readBackH);
    p.shownOutW = outW;
    p.shownOutH = outH;
  }
  std::lock_guard lock(s.mutex);
  if (fresh && p.shown.readBack) {
    s.readBack.swap(p.readBack);
    s.readBackW = p.readBackW;
    s.readBackH = p.readBackH;
    p.shown.readBack = false;
  }
  s.done = number;
  s.cv.notify_all();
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

// Sets the window's title. SDL gives X11 window managers the UTF-8 title as _NET_WM_NAME but also
// puts the same bytes in WM_NAME as a Latin-1 STRING, which window managers that read WM_NAME show
// garbled: WM_NAME and WM_ICON_NAME are set again as Latin-1 or compound text, as Xlib's UTF-8
// property calls write them, whatever the locale. SDL writes WM_NAME again when it shows the window,
// so this follows showing it too.
void SetTitle(SDL_Window* window, const std::string& title) {
  SDL_SetWindowTitle(window, title.c_str());
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = None;
  if (!X11Of(window, &display, &xwindow)) return;
  char* list[] = {const_cast<char*>(title.c_str())};
  XTextProperty property{};
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &property) < Success) return;
  XSetWMName(display, xwindow, &property);
  XSetWMIconName(display, xwindow, &property);
  XFree(property.value);
  XFlush(display);
#endif
}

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

// Events of the window, on the SDL thread as it pumps them. Uncovered or resized, the window is
// drawn again with what it shows. With no window manager, a window that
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

// On the SDL thread: opens SDL's video; false when it shows nothing a user sees.
bool OpenVideo() {
  SystemLibraryAllocations systemLibraries;
  const bool open = SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  return !nodisplay::Invisible(open ? SDL_GetCurrentVideoDriver() : nullptr);
}

// On the SDL thread: the window and its renderer, hidden; false when there is none.
bool MakeWindow(Sdl& s, const Shown& shown) {
  SystemLibraryAllocations systemLibraries;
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
  s.window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.windowedW,
                              s.windowedH, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!s.window) return false;
  SDL_Renderer* renderer = MakeRenderer(s.window);
  if (!renderer) {
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
    return false;
  }
  s.windowManager = HasWindowManager(s.window);
  s.presenter = new Presenter;
  s.presenter->painter.renderer = renderer;
  // The software renderer copies textures of the window's own format without converting them.
  SDL_RendererInfo info;
  const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  s.presenter->painter.format = software && SDL_GetWindowPixelFormat(s.window) == SDL_PIXELFORMAT_RGB888
                                    ? SDL_PIXELFORMAT_RGB888
                                    : SDL_PIXELFORMAT_ARGB8888;
  return true;
}

bool EnsureWindow(const Shown& shown) {
  Sdl& s = S();
  if (s.failed) return false;
  if (!s.window) {
    if (nodisplay::NoneToOpen()) nodisplay::End();
    bool video = false;
    bool made = false;
    hako::sdlthread::Call([&] { made = (video = OpenVideo()) && MakeWindow(s, shown); });
    if (!video) nodisplay::End();
    if (!made) {
      s.failed = true;
      return false;
    }
    gdi::winlink::HostWindow(s.window);
    hako::sdlthread::Call([&] {
      SDL_AddEventWatch(OnWindowEvent, nullptr);
      // Placed before it is shown: an unmapped window goes where it is put, window manager or not.
      if (shown.fullscreen) SetFullscreen(s, true);
      SDL_ShowWindow(s.window);
      SetTitle(s.window, s.title);
      NoteWindowSize(s);
    });
    {
      std::lock_guard lock(s.mutex);
      s.presenting = true;
    }
    hako::sdlthread::SetTurn(hako::sdlthread::Turn::Screen, &PresentTurn);
  }
  if (s.fullscreen != shown.fullscreen) hako::sdlthread::Call([&] { SetFullscreen(s, shown.fullscreen); });
  if (shown.title != s.title) {
    hako::sdlthread::Call([&] {
      s.title = shown.title;
      SetTitle(s.window, s.title);
    });
  }
  return true;
}

bool Show(const Shown& shown) {
  Sdl& s = S();
  if (!EnsureWindow(shown)) return false;
  const frames::Picture& p = shown.picture;
  {
    std::lock_guard lock(s.mutex);
    Placement placement;
    if (s.outW > 0 && s.outH > 0) placement.dest = Fit(s.outW, s.outH, p.width, p.height);
    placement.originX = shown.originX;
    placement.originY = shown.originY;
    placement.shownW = p.width;
    placement.shownH = p.height;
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
  }
  hako::sdlthread::Wake();
  return true;
}

// Where the last picture went, and the window's size in window coordinates and output pixels
// (they differ on high-DPI windows).
void WindowScale(Sdl& s, Placement* p, int* winW, int* winH, int* outW, int* outH) {
  std::lock_guard lock(s.mutex);
  *p = s.placement;
  *winW = s.winW;
  *winH = s.winH;
  *outW = s.outW;
  *outH = s.outH;
}

bool MapPointer(int x, int y, win::POINT* screen) {
  Sdl& s = S();
  if (!s.window || screen == nullptr) return false;
  Placement p;
  int winW = 0, winH = 0, outW = 0, outH = 0;
  WindowScale(s, &p, &winW, &winH, &outW, &outH);
  if (p.dest.w <= 0 || p.dest.h <= 0) return false;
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
  int winW = 0, winH = 0, outW = 0, outH = 0;
  WindowScale(s, &p, &winW, &winH, &outW, &outH);
  if (p.shownW <= 0 || p.shownH <= 0) return false;
  int x = p.dest.x + static_cast<int>(static_cast<long long>(screen.x - p.originX) * p.dest.w / p.shownW);
  int y = p.dest.y + static_cast<int>(static_cast<long long>(screen.y - p.originY) * p.dest.h / p.shownH);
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
                [&] { return s.done == s.handed || !s.presenting; });
  if (s.readBack.empty()) return false;
  *pixels = s.readBack;
  *width = s.readBackW;
  *height = s.readBackH;
  return true;
}

void Close() {
  Sdl& s = S();
  if (s.window) {
    hako::sdlthread::SetTurn(hako::sdlthread::Turn::Screen, nullptr);
    gdi::winlink::HostWindow(nullptr);
    hako::sdlthread::Call([&] {
      delete s.presenter;
      s.presenter = nullptr;
      SDL_DelEventWatch(OnWindowEvent, nullptr);
      SDL_DestroyWindow(s.window);
      s.window = nullptr;
    });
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
  s.presenting = false;
  s.handed = s.done = 0;
  s.placement = Placement{};
  s.winW = s.winH = s.outW = s.outH = 0;
  s.readBack.clear();
  s.readBackW = s.readBackH = 0;
  s.cv.notify_all();
}

}  // namespace

const Screen& SdlScreen() {
  static const Screen screen{true, &Show, &MapPointer, &MapToWindow, &ReadBack, &Close};
  return screen;
}

bool OpenSdlVideoForTests() {
  S().failed = false;
  if (nodisplay::NoneToOpen()) return false;
  bool open = false;
  hako::sdlthread::Call([&] { open = OpenVideo(); });
  return open;
}

}  // namespace hako::display
