// Internal to the DirectDraw family: the objects behind the interfaces, the registries they live in,
// the queued flip and the injected failures the tests ask for.
#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"

namespace dd::internal {

struct DirectDraw;
struct Surface;

// The failure a test asked the named call to give, if any (DD_OK otherwise); counts it down.
HRESULT Injected(const char* call);

// Every object not yet freed, and every surface among them.
std::set<IUnknownLike*>& Live();
std::set<Surface*>& Surfaces();

// A flip shows at the next vertical blank. The call returns at once, as the hardware queues it,
// so a program presents when it flips; until that blank the flipping chain is busy, and drawing
// into it or flipping again waits for the blank.
struct PendingFlip {
  bool pending = false;
  std::uint32_t shownAt = 0;
};
PendingFlip& Pending();
void AwaitFlip();

// Hardware entries a window-mode palette may change: all but the static colours.
int StaticLow();
// In exclusive mode a palette on the primary owns the hardware palette (GDI leaves it alone).
void ClaimPalette();

template <class Base>
struct Counted : Base {
  ULONG refs = 1;
  Counted() { Live().insert(this); }
  ~Counted() override { Live().erase(this); }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override {
    if (refs == 0) return 0;
    ULONG r = --refs;
    if (r == 0) Destroy();
    return r;
  }
  virtual void Destroy() { delete this; }
};

struct Palette : Counted<IDirectDrawPalette> {
  DWORD caps = 0;
  PALETTEENTRY entries[256] = {};
  DirectDraw* owner = nullptr;
  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT GetCaps(DWORD* out) override;
  HRESULT GetEntries(DWORD, DWORD base, DWORD count, PALETTEENTRY* out) override;
  HRESULT SetEntries(DWORD, DWORD start, DWORD count, const PALETTEENTRY* in) override;
  void Destroy() override;
};

struct Clipper : Counted<IDirectDrawClipper> {
  HWND window = nullptr;
  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT SetHWnd(DWORD, HWND w) override;
  HRESULT GetHWnd(HWND* out) override;
  HRESULT GetClipRect(RECT* rect) override;
};

struct Surface : Counted<IDirectDrawSurface> {
  DirectDraw* owner = nullptr;
  DWORD caps = 0;
  int width = 0, height = 0, pitch = 0, bpp = 8;
  DWORD masks[3] = {};
  bool primary = false;           // storage is the desktop framebuffer
  std::vector<std::uint8_t> own;  // storage of other surfaces
  bool lost = false;
  int locks = 0;
  bool writeLock = false;
  HDC dc = nullptr;
  bool hasKey = false;
  DDCOLORKEY key;
  Palette* palette = nullptr;
  Clipper* clipper = nullptr;
  std::vector<Surface*> chain;  // primary: its back buffers
  Surface* front = nullptr;     // back buffer: its primary
  Surface* attached = nullptr;  // AddAttachedSurface (z buffer)

  Surface() { Surfaces().insert(this); }
  ~Surface() override { Surfaces().erase(this); }

  std::uint8_t* Pixels() { return primary ? hako::display::Pixels() : own.data(); }
  int Bytes() const { return bpp / 8; }
  bool Dead() const { return owner == nullptr; }
  bool Desktop() const { return primary; }
  // Drawing into the flipping chain (the primary or a back buffer) waits for a queued flip.
  void AwaitFlipBeforeDrawing() const {
    if (primary || front != nullptr) AwaitFlip();
  }
  HRESULT Usable() const {
    if (Dead()) return DDERR_SURFACELOST;
    if (lost) return DDERR_SURFACELOST;
    return DD_OK;
  }
  void Changed() {
    if (Desktop()) hako::display::Invalidate();
  }
  void FillPattern();
  void Lose();
  void Format(DDPIXELFORMAT* f) const;
  // The pixel memory for the GDI.
  hako::gdi::PixelTarget Target();

  void Destroy() override;

  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT AddAttachedSurface(IDirectDrawSurface* s) override;
  HRESULT Blt(RECT* destRect, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags,
              DDBLTFX* fx) override;
  HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* sourceRect, DWORD trans) override;
  HRESULT Flip(IDirectDrawSurface* target, DWORD flags) override;
  HRESULT GetAttachedSurface(DDSCAPS* c, IDirectDrawSurface** out) override;
  HRESULT GetBltStatus(DWORD) override { return Usable(); }
  HRESULT GetFlipStatus(DWORD) override { return Usable(); }
  HRESULT GetCaps(DDSCAPS* out) override;
  HRESULT GetClipper(IDirectDrawClipper** out) override;
  HRESULT GetColorKey(DWORD flags, DDCOLORKEY* out) override;
  HRESULT GetDC(HDC* out) override;
  HRESULT ReleaseDC(HDC h) override;
  HRESULT GetPalette(IDirectDrawPalette** out) override;
  HRESULT GetPixelFormat(DDPIXELFORMAT* out) override;
  HRESULT GetSurfaceDesc(DDSURFACEDESC* out) override;
  HRESULT IsLost() override { return Usable(); }
  HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, win::HANDLE) override;
  HRESULT Unlock(void*) override;
  HRESULT Restore() override;
  HRESULT SetClipper(IDirectDrawClipper* c) override;
  HRESULT SetColorKey(DWORD flags, DDCOLORKEY* k) override;
  HRESULT SetPalette(IDirectDrawPalette* p) override;
};

struct DirectDraw : Counted<IDirectDraw> {
  DWORD level = 0;
  HWND window = nullptr;
  bool emulation = false;
  bool modeChanged = false;
  int desktopWidth = 640, desktopHeight = 480;  // the mode to go back to: the desktop's
  Surface* primary = nullptr;
  std::set<IUnknownLike*> children;

  void Destroy() override;
  bool Exclusive() const { return (level & DDSCL_EXCLUSIVE) != 0; }

  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT CreateClipper(DWORD, IDirectDrawClipper** out, void*) override;
  HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** out, void*) override;
  HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void*) override;
  HRESULT EnumDisplayModes(DWORD, DDSURFACEDESC* filter, void* context,
                           LPDDENUMMODESCALLBACK callback) override;
  HRESULT FlipToGDISurface() override { return DD_OK; }  // the front buffer is the desktop already
  HRESULT GetCaps(DDCAPS* driver, DDCAPS* hel) override;
  HRESULT GetDisplayMode(DDSURFACEDESC* d) override;
  HRESULT GetAvailableVidMem(DDSCAPS*, DWORD* total, DWORD* free) override;
  HRESULT RestoreDisplayMode() override;
  HRESULT SetCooperativeLevel(HWND w, DWORD flags) override;
  HRESULT SetDisplayMode(DWORD w, DWORD h, DWORD bits, DWORD, DWORD) override;
  HRESULT WaitForVerticalBlank(DWORD flags, win::HANDLE) override;
  // Surfaces are lost by a change of display mode (and the tests' hook) only: full screen is the
  // desktop's own mode and nothing else takes the display, so losing the focus loses nothing.
  static void LoseAll();
};

}  // namespace dd::internal
