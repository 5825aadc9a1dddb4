// DirectDraw emulation: one default driver whose surfaces are software memory; the primary
// surface is the emulated desktop's framebuffer, flips swap storage with the back buffer.
#include "platform/ddraw/ddraw.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/ddraw/pixel_rows.h"
#include "platform/gdi/display.h"
#include "platform/gdi/display_internal.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/win_link.h"

namespace dd {

const GUID IID_IDirectDraw{0x6C14DB80, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IDirectDraw2{0xB3A6F3E0, 0x2B43, 0x11CF, {0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};
const GUID IID_IDirectDrawSurface{
    0x6C14DB81, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IDirectDrawSurface2{
    0x57805885, 0x6EEC, 0x11CF, {0x94, 0x41, 0xA8, 0x23, 0x03, 0xC1, 0x0E, 0x27}};
const GUID IID_IDirectDrawSurface3{
    0xDA044E00, 0x69B2, 0x11D0, {0xA1, 0xD5, 0x00, 0xAA, 0x00, 0xB8, 0xDF, 0xBB}};
const GUID IID_IDirectDrawPalette{
    0x6C14DB84, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IDirectDrawClipper{
    0x6C14DB85, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};

namespace {

struct DirectDraw;
struct Surface;

// Hardware entries a window-mode palette may change: all but the static colours.
int StaticLow() { return gdi::GetSystemPaletteUse(nullptr) == gdi::SYSPAL_STATIC ? 10 : 1; }

struct Injection {
  HRESULT result = DDERR_GENERIC;
  int count = 0;
};
std::map<std::string, Injection>& Injections() {
  static std::map<std::string, Injection> m;
  return m;
}
HRESULT Injected(const char* call) {
  if (Injections().empty()) return DD_OK;
  auto it = Injections().find(call);
  if (it == Injections().end() || it->second.count <= 0) return DD_OK;
  HRESULT r = it->second.result;
  if (--it->second.count == 0) Injections().erase(it);
  return r;
}

std::set<IUnknownLike*>& Live() {
  static std::set<IUnknownLike*> live;
  return live;
}
std::set<Surface*>& Surfaces() {
  static std::set<Surface*> s;
  return s;
}
// A flip shows at the next vertical blank. The call returns at once, as the hardware queues it,
// so a program presents when it flips; until that blank the flipping chain is busy, and drawing
// into it or flipping again waits for the blank.
struct PendingFlip {
  bool pending = false;
  std::uint32_t shownAt = 0;
};
PendingFlip& Pending() {
  static PendingFlip flip;
  return flip;
}
void AwaitFlip() {
  PendingFlip& flip = Pending();
  if (!flip.pending) return;
  flip.pending = false;
  const auto left = static_cast<std::int32_t>(flip.shownAt - hako::clock::Peek());
  if (left > 0) hako::clock::Advance(static_cast<std::uint32_t>(left));
}

DirectDraw*& ExclusiveOwner() {
  static DirectDraw* owner = nullptr;
  return owner;
}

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

// ---- Palette

struct Palette : Counted<IDirectDrawPalette> {
  DWORD caps = 0;
  PALETTEENTRY entries[256] = {};
  DirectDraw* owner = nullptr;
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    if (iid == IID_IDirectDrawPalette) {
      AddRef();
      *out = static_cast<IDirectDrawPalette*>(this);
      return DD_OK;
    }
    *out = nullptr;
    return win::E_NOINTERFACE;
  }
  HRESULT GetCaps(DWORD* out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = caps;
    return DD_OK;
  }
  HRESULT GetEntries(DWORD, DWORD base, DWORD count, PALETTEENTRY* out) override {
    if (!out || base >= 256 || count > 256 - base) return DDERR_INVALIDPARAMS;
    std::copy_n(entries + base, count, out);
    return DD_OK;
  }
  HRESULT SetEntries(DWORD, DWORD start, DWORD count, const PALETTEENTRY* in) override;
  void Destroy() override;
};

// ---- Clipper

struct Clipper : Counted<IDirectDrawClipper> {
  HWND window = nullptr;
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    if (iid == IID_IDirectDrawClipper) {
      AddRef();
      *out = static_cast<IDirectDrawClipper*>(this);
      return DD_OK;
    }
    *out = nullptr;
    return win::E_NOINTERFACE;
  }
  HRESULT SetHWnd(DWORD, HWND w) override {
    if (HRESULT r = Injected("SetHWnd")) return r;
    window = w;
    return DD_OK;
  }
  HRESULT GetHWnd(HWND* out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = window;
    return DD_OK;
  }
  HRESULT GetClipRect(RECT* rect) override;
};

// ---- Surface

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

  void FillPattern() {
    std::uint8_t* p = Pixels();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width * Bytes(); ++x)
        p[static_cast<std::size_t>(y) * pitch + x] = ((x ^ y) & 8) ? 0xCD : 0x3A;
  }
  void Lose() {
    if (lost) return;
    lost = true;
    FillPattern();
    for (Surface* b : chain) b->Lose();
  }
  void Changed() {
    if (Desktop()) hako::display::Invalidate();
  }

  void Destroy() override;

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    if (iid == IID_IDirectDrawSurface || iid == IID_IDirectDrawSurface2 || iid == IID_IDirectDrawSurface3) {
      AddRef();
      *out = static_cast<IDirectDrawSurface*>(this);
      return DD_OK;
    }
    *out = nullptr;
    return win::E_NOINTERFACE;
  }
  HRESULT Usable() const {
    if (Dead()) return DDERR_SURFACELOST;
    if (lost) return DDERR_SURFACELOST;
    return DD_OK;
  }
  HRESULT AddAttachedSurface(IDirectDrawSurface* s) override {
    if (!s) return DDERR_INVALIDPARAMS;
    if (attached) return DDERR_SURFACEALREADYATTACHED;
    attached = static_cast<Surface*>(s);
    attached->AddRef();
    return DD_OK;
  }
  HRESULT Blt(RECT* destRect, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags,
              DDBLTFX* fx) override;
  HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* sourceRect, DWORD trans) override;
  HRESULT Flip(IDirectDrawSurface* target, DWORD flags) override;
  HRESULT GetAttachedSurface(DDSCAPS* c, IDirectDrawSurface** out) override {
    if (!c || !out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (HRESULT r = Injected("GetAttachedSurface")) return r;
    if ((c->dwCaps & DDSCAPS_BACKBUFFER) && !chain.empty()) {
      chain[0]->AddRef();
      *out = chain[0];
      return DD_OK;
    }
    if ((c->dwCaps & DDSCAPS_ZBUFFER) && attached) {
      attached->AddRef();
      *out = attached;
      return DD_OK;
    }
    return DDERR_NOTFOUND;
  }
  HRESULT GetBltStatus(DWORD) override { return Usable(); }
  HRESULT GetFlipStatus(DWORD) override { return Usable(); }
  HRESULT GetCaps(DDSCAPS* out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    out->dwCaps = caps;
    return DD_OK;
  }
  HRESULT GetClipper(IDirectDrawClipper** out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = clipper;
    if (!clipper) return DDERR_NOCLIPPERATTACHED;
    clipper->AddRef();
    return DD_OK;
  }
  HRESULT GetColorKey(DWORD flags, DDCOLORKEY* out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    if (!(flags & DDCKEY_SRCBLT)) return DDERR_UNSUPPORTED;
    if (!hasKey) return DDERR_NOCOLORKEY;
    *out = key;
    return DD_OK;
  }
  HRESULT GetDC(HDC* out) override;
  HRESULT ReleaseDC(HDC h) override {
    if (!dc || h != dc) return DDERR_NODC;
    hako::gdi::DeleteTargetDC(dc);
    dc = nullptr;
    --locks;
    Changed();
    return DD_OK;
  }
  HRESULT GetPalette(IDirectDrawPalette** out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = palette;
    if (!palette) return DDERR_NOPALETTEATTACHED;
    palette->AddRef();
    return DD_OK;
  }
  void Format(DDPIXELFORMAT* f) const {
    *f = DDPIXELFORMAT{};
    f->dwRGBBitCount = static_cast<DWORD>(bpp);
    if (bpp == 8) {
      f->dwFlags = DDPF_PALETTEINDEXED8 | DDPF_RGB;
    } else {
      f->dwFlags = DDPF_RGB;
      f->dwRBitMask = masks[0];
      f->dwGBitMask = masks[1];
      f->dwBBitMask = masks[2];
    }
  }
  HRESULT GetPixelFormat(DDPIXELFORMAT* out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    Format(out);
    return DD_OK;
  }
  HRESULT GetSurfaceDesc(DDSURFACEDESC* out) override {
    if (!out || (out->dwSize != sizeof(DDSURFACEDESC) && out->dwSize != 108)) return DDERR_INVALIDPARAMS;
    DWORD size = out->dwSize;
    *out = DDSURFACEDESC{};
    out->dwSize = size;
    out->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    out->dwWidth = static_cast<DWORD>(width);
    out->dwHeight = static_cast<DWORD>(height);
    out->lPitch = pitch;
    out->ddsCaps.dwCaps = caps;
    if (primary && !chain.empty()) {
      out->dwFlags |= DDSD_BACKBUFFERCOUNT;
      out->dwBackBufferCount = static_cast<DWORD>(chain.size());
    }
    if (hasKey) {
      out->dwFlags |= DDSD_CKSRCBLT;
      out->ddckCKSrcBlt = key;
    }
    Format(&out->ddpfPixelFormat);
    return DD_OK;
  }
  HRESULT IsLost() override { return Usable(); }
  HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, win::HANDLE) override {
    if (!desc || (desc->dwSize != sizeof(DDSURFACEDESC) && desc->dwSize != 108)) return DDERR_INVALIDPARAMS;
    if (HRESULT r = Usable()) return r;
    if (HRESULT r = Injected("Lock")) return r;
    if (locks > 0) return DDERR_SURFACEBUSY;
    AwaitFlipBeforeDrawing();
    RECT r{0, 0, width, height};
    if (rect) {
      if (rect->left < 0 || rect->top < 0 || rect->right > width || rect->bottom > height ||
          rect->left >= rect->right || rect->top >= rect->bottom)
        return DDERR_INVALIDPARAMS;
      r = *rect;
    }
    GetSurfaceDesc(desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    desc->lpSurface = Pixels() + static_cast<std::ptrdiff_t>(r.top) * pitch + r.left * Bytes();
    ++locks;
    writeLock = !(flags & DDLOCK_READONLY);
    return DD_OK;
  }
  HRESULT Unlock(void*) override {
    if (locks == 0 || dc) return DDERR_NOTLOCKED;
    if (HRESULT r = Injected("Unlock")) return r;
    --locks;
    if (writeLock) Changed();
    writeLock = false;
    return DD_OK;
  }
  HRESULT Restore() override {
    if (Dead()) return DDERR_SURFACELOST;
    if (HRESULT r = Injected("Restore")) return r;
    if (primary && (width != hako::display::Width() || height != hako::display::Height()))
      return DDERR_WRONGMODE;
    lost = false;
    for (Surface* b : chain) b->lost = false;
    return DD_OK;
  }
  HRESULT SetClipper(IDirectDrawClipper* c) override {
    if (HRESULT r = Injected("SetClipper")) return r;
    if (c) c->AddRef();
    if (clipper) clipper->Release();
    clipper = static_cast<Clipper*>(c);
    return DD_OK;
  }
  HRESULT SetColorKey(DWORD flags, DDCOLORKEY* k) override {
    if (HRESULT r = Usable()) return r;
    if (HRESULT r = Injected("SetColorKey")) return r;
    if (!(flags & DDCKEY_SRCBLT)) return DDERR_UNSUPPORTED;
    if (!k) {
      hasKey = false;
      return DD_OK;
    }
    hasKey = true;
    key = *k;
    return DD_OK;
  }
  HRESULT SetPalette(IDirectDrawPalette* p) override;

  // The pixel memory for the GDI.
  hako::gdi::PixelTarget Target() {
    hako::gdi::PixelTarget t;
    t.pixels = Pixels();
    t.width = width;
    t.height = height;
    t.pitch = pitch;
    t.bitsPerPixel = bpp;
    t.redMask = masks[0];
    t.greenMask = masks[1];
    t.blueMask = masks[2];
    t.palette = palette && !primary ? palette->entries : nullptr;
    t.desktop = primary;
    return t;
  }
};

// ---- DirectDraw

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

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    if (iid == IID_IDirectDraw || iid == IID_IDirectDraw2) {
      AddRef();
      *out = static_cast<IDirectDraw*>(this);
      return DD_OK;
    }
    *out = nullptr;
    return win::E_NOINTERFACE;
  }
  HRESULT CreateClipper(DWORD, IDirectDrawClipper** out, void*) override {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (HRESULT r = Injected("CreateClipper")) return r;
    *out = new Clipper;
    return DD_OK;
  }
  HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** out, void*) override {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!(flags & DDPCAPS_8BIT) || !entries) return DDERR_INVALIDPARAMS;
    if (level == 0) return DDERR_NOCOOPERATIVELEVELSET;
    if (HRESULT r = Injected("CreatePalette")) return r;
    auto* p = new Palette;
    p->caps = flags;
    p->owner = this;
    std::copy_n(entries, 256, p->entries);
    children.insert(p);
    *out = p;
    return DD_OK;
  }
  HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void*) override;
  HRESULT EnumDisplayModes(DWORD, DDSURFACEDESC* filter, void* context,
                           LPDDENUMMODESCALLBACK callback) override {
    if (!callback) return DDERR_INVALIDPARAMS;
    static constexpr int kModes[][2] = {{320, 240}, {640, 480}};
    for (const auto& m : kModes) {
      DDSURFACEDESC d;
      d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
      d.dwWidth = static_cast<DWORD>(m[0]);
      d.dwHeight = static_cast<DWORD>(m[1]);
      d.lPitch = m[0];
      d.dwRefreshRate = 60;
      d.ddpfPixelFormat.dwFlags = DDPF_PALETTEINDEXED8 | DDPF_RGB;
      d.ddpfPixelFormat.dwRGBBitCount = 8;
      if (filter) {
        if ((filter->dwFlags & DDSD_WIDTH) && filter->dwWidth && filter->dwWidth != d.dwWidth) continue;
        if ((filter->dwFlags & DDSD_HEIGHT) && filter->dwHeight && filter->dwHeight != d.dwHeight) continue;
        if ((filter->dwFlags & DDSD_PIXELFORMAT) && filter->ddpfPixelFormat.dwRGBBitCount &&
            filter->ddpfPixelFormat.dwRGBBitCount != 8)
          continue;
      }
      if (callback(&d, context) == DDENUMRET_CANCEL) break;
    }
    return DD_OK;
  }
  HRESULT FlipToGDISurface() override { return DD_OK; }  // the front buffer is the desktop already
  HRESULT GetCaps(DDCAPS* driver, DDCAPS* hel) override {
    for (DDCAPS* c : {driver, hel}) {
      if (!c) continue;
      if (c->dwSize != sizeof(DDCAPS)) return DDERR_INVALIDPARAMS;
      *c = DDCAPS{};
      c->dwCaps = DDCAPS_BLT | DDCAPS_BLTSTRETCH | DDCAPS_COLORKEY | DDCAPS_PALETTE | DDCAPS_BLTCOLORFILL;
      c->dwCKeyCaps = DDCKEYCAPS_SRCBLT;
      c->dwFXCaps = DDFXCAPS_BLTMIRRORLEFTRIGHT | DDFXCAPS_BLTMIRRORUPDOWN | DDFXCAPS_BLTSTRETCHX |
                    DDFXCAPS_BLTSTRETCHY;
      c->dwPalCaps = DDPCAPS_8BIT | DDPCAPS_PRIMARYSURFACE;
      c->ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_COMPLEX | DDSCAPS_FLIP | DDSCAPS_OFFSCREENPLAIN |
                          DDSCAPS_PALETTE | DDSCAPS_PRIMARYSURFACE | DDSCAPS_SYSTEMMEMORY |
                          DDSCAPS_VIDEOMEMORY;
      c->dwVidMemTotal = c->dwVidMemFree = 8u << 20;
    }
    return DD_OK;
  }
  HRESULT GetDisplayMode(DDSURFACEDESC* d) override {
    if (!d) return DDERR_INVALIDPARAMS;
    DWORD size = d->dwSize;
    *d = DDSURFACEDESC{};
    d->dwSize = size;
    d->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    d->dwWidth = static_cast<DWORD>(hako::display::Width());
    d->dwHeight = static_cast<DWORD>(hako::display::Height());
    d->lPitch = hako::display::Width();
    d->dwRefreshRate = 60;
    d->ddpfPixelFormat.dwFlags = DDPF_PALETTEINDEXED8 | DDPF_RGB;
    d->ddpfPixelFormat.dwRGBBitCount = 8;
    return DD_OK;
  }
  HRESULT GetAvailableVidMem(DDSCAPS*, DWORD* total, DWORD* free) override {
    if (total) *total = 8u << 20;
    if (free) *free = 8u << 20;
    return DD_OK;
  }
  HRESULT RestoreDisplayMode() override {
    if (modeChanged) {
      modeChanged = false;
      if (hako::display::Width() != desktopWidth || hako::display::Height() != desktopHeight) {
        LoseAll();
        hako::display::SetMode(desktopWidth, desktopHeight);
      }
    }
    return DD_OK;
  }
  HRESULT SetCooperativeLevel(HWND w, DWORD flags) override {
    const bool exclusive = flags & DDSCL_EXCLUSIVE, full = flags & DDSCL_FULLSCREEN,
               normal = flags & DDSCL_NORMAL;
    if ((exclusive != full) || (normal && exclusive) || (!normal && !exclusive)) return DDERR_INVALIDPARAMS;
    if (exclusive && !w) return DDERR_INVALIDPARAMS;
    if (HRESULT r = Injected("SetCooperativeLevel")) return r;
    if (exclusive && ExclusiveOwner() && ExclusiveOwner() != this) return DDERR_EXCLUSIVEMODEALREADYSET;
    level = flags;
    window = w;
    if (exclusive) {
      ExclusiveOwner() = this;
      hako::display::SetExclusive(true);
    } else if (ExclusiveOwner() == this) {
      ExclusiveOwner() = nullptr;
      hako::display::SetExclusive(false);
    }
    ClaimPalette();
    return DD_OK;
  }
  HRESULT SetDisplayMode(DWORD w, DWORD h, DWORD bits, DWORD, DWORD) override {
    if (HRESULT r = Injected("SetDisplayMode")) return r;
    if (bits != 8 || !((w == 640 && h == 480) || (w == 320 && h == 240))) return DDERR_INVALIDMODE;
    if (ExclusiveOwner() && ExclusiveOwner() != this) return DDERR_NOEXCLUSIVEMODE;
    if (!modeChanged) {
      desktopWidth = hako::display::Width();
      desktopHeight = hako::display::Height();
    }
    if (static_cast<int>(w) != hako::display::Width() || static_cast<int>(h) != hako::display::Height()) {
      LoseAll();
      hako::display::SetMode(static_cast<int>(w), static_cast<int>(h));
    }
    modeChanged = true;
    return DD_OK;
  }
  HRESULT WaitForVerticalBlank(DWORD flags, win::HANDLE) override {
    if (flags & DDWAITVB_BLOCKBEGINEVENT) return DDERR_UNSUPPORTED;
    // A changed desktop is shown at this blank; otherwise just wait for it.
    if (!hako::display::PresentPendingWith(true)) hako::clock::WaitVerticalBlank();
    return DD_OK;
  }
  // Surfaces are lost by a change of display mode (and the tests' hook) only: full screen is the
  // desktop's own mode and nothing else takes the display, so losing the focus loses nothing.
  static void LoseAll() {
    for (Surface* s : Surfaces()) s->Lose();
  }
};

void ClaimPalette() {
  bool owned = false;
  for (Surface* s : Surfaces()) owned = owned || (s->primary && s->palette && !s->Dead());
  hako::display::SetPaletteOwned(owned);
}

void Surface::Destroy() {
  if (dc) {
    hako::gdi::DeleteTargetDC(dc);
    dc = nullptr;
  }
  if (palette) palette->Release();
  if (clipper) clipper->Release();
  if (attached) attached->Release();
  palette = nullptr;
  clipper = nullptr;
  attached = nullptr;
  if (primary) ClaimPalette();
  if (owner) {
    owner->children.erase(this);
    if (owner->primary == this) owner->primary = nullptr;
  }
  // The back buffers go with their primary unless someone still holds them.
  for (Surface* b : chain) {
    b->front = nullptr;
    if (b->refs == 0) {
      // What was set on it since it lost its last outside reference goes with it.
      for (IUnknownLike* held :
           {static_cast<IUnknownLike*>(b->palette), static_cast<IUnknownLike*>(b->clipper),
            static_cast<IUnknownLike*>(b->attached)})
        if (held) held->Release();
      if (b->owner) b->owner->children.erase(b);
      delete b;
    } else {
      b->owner = nullptr;
      b->lost = true;
    }
  }
  chain.clear();
  if (front) {
    // An implicit back buffer stays with its primary: only the count drops.
    return;
  }
  delete this;
}

void DirectDraw::Destroy() {
  if (ExclusiveOwner() == this) {
    ExclusiveOwner() = nullptr;
    hako::display::SetExclusive(false);
  }
  RestoreDisplayMode();
  // Objects made by this DirectDraw become inert; they are freed by their own last Release.
  for (IUnknownLike* c : children) {
    if (auto* s = dynamic_cast<Surface*>(c)) {
      s->owner = nullptr;
      s->lost = true;
    } else if (auto* p = dynamic_cast<Palette*>(c)) {
      p->owner = nullptr;
    }
  }
  children.clear();
  ClaimPalette();
  delete this;
}

void Palette::Destroy() {
  if (owner) owner->children.erase(this);
  delete this;
}

HRESULT Palette::SetEntries(DWORD, DWORD start, DWORD count, const PALETTEENTRY* in) {
  if (!in || start >= 256 || count > 256 - start) return DDERR_INVALIDPARAMS;
  if (HRESULT r = Injected("SetEntries")) return r;
  std::copy_n(in, count, entries + start);
  // Shown at the next present when this palette is on the primary.
  for (Surface* s : Surfaces())
    if (s->primary && s->palette == this && !s->Dead()) {
      if (hako::display::Exclusive()) {
        hako::display::SetPalette(0, 256, entries);
      } else {
        int lo = StaticLow(), hi = 256 - lo;
        hako::display::SetPalette(lo, hi - lo, entries + lo);
      }
    }
  return DD_OK;
}

HRESULT Clipper::GetClipRect(RECT* rect) {
  if (!rect) return DDERR_INVALIDPARAMS;
  if (!window) return DDERR_NOCLIPLIST;
  return hako::gdi::winlink::ClientOnScreen(window, rect) ? DD_OK : DDERR_NOCLIPLIST;
}

HRESULT Surface::SetPalette(IDirectDrawPalette* p) {
  if (HRESULT r = Usable()) return r;
  if (HRESULT r = Injected("SetPalette")) return r;
  if (bpp != 8) return DDERR_NOTPALETTIZED;
  if (p) p->AddRef();
  if (palette) palette->Release();
  palette = static_cast<Palette*>(p);
  if (primary) ClaimPalette();
  if (primary && palette) {
    if (hako::display::Exclusive()) {
      hako::display::SetPalette(0, 256, palette->entries);
    } else {
      int lo = StaticLow();
      hako::display::SetPalette(lo, 256 - 2 * lo, palette->entries + lo);
    }
  }
  return DD_OK;
}

HRESULT Surface::GetDC(HDC* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (HRESULT r = Usable()) return r;
  if (HRESULT r = Injected("GetDC")) return r;
  if (dc) return DDERR_DCALREADYCREATED;
  if (locks > 0) return DDERR_SURFACEBUSY;
  AwaitFlipBeforeDrawing();
  dc = hako::gdi::CreateTargetDC([this] { return Target(); });
  ++locks;
  *out = dc;
  return DD_OK;
}

bool ValidRect(const RECT& r, int w, int h) {
  return r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h && r.left < r.right && r.top < r.bottom;
}

// Copies (or keys, stretches, mirrors) src rectangle s onto dst rectangle d, writing only inside clip.
void Copy(Surface* dst, const RECT& d, const RECT& clip, Surface* src, const RECT& source, bool keyed,
          DWORD lo, DWORD hi, bool mirrorX, bool mirrorY) {
  const int bytes = dst->Bytes();
  const int dw = d.right - d.left, dh = d.bottom - d.top, sw = source.right - source.left,
            sh = source.bottom - source.top;
  const int x0 = std::max(d.left, clip.left), x1 = std::min(d.right, clip.right);
  const int y0 = std::max(d.top, clip.top), y1 = std::min(d.bottom, clip.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  std::uint8_t* dp = dst->Pixels();
  const std::uint8_t* sp = src->Pixels();
  std::ptrdiff_t sourcePitch = src->pitch;
  RECT s = source;
  // Within one surface, overlapping rectangles copy as if through a temporary: the source first.
  static thread_local std::vector<std::uint8_t> temporary;
  if (src == dst && s.left < d.right && d.left < s.right && s.top < d.bottom && d.top < s.bottom) {
    const std::size_t rowBytes = static_cast<std::size_t>(sw) * bytes;
    temporary.resize(rowBytes * static_cast<std::size_t>(sh));
    for (int y = 0; y < sh; ++y)
      std::memcpy(temporary.data() + rowBytes * y,
                  sp + static_cast<std::ptrdiff_t>(s.top + y) * sourcePitch +
                      static_cast<std::ptrdiff_t>(s.left) * bytes,
                  rowBytes);
    sp = temporary.data();
    sourcePitch = static_cast<std::ptrdiff_t>(rowBytes);
    s = RECT{0, 0, sw, sh};
  }
  if (dw == sw && dh == sh && !mirrorX) {
    // Same size: whole rows at a time, the source walked upwards for a vertical mirror.
    const int firstRow = mirrorY ? s.bottom - 1 - (y0 - d.top) : s.top + (y0 - d.top);
    const std::uint8_t* a = sp + static_cast<std::ptrdiff_t>(firstRow) * sourcePitch +
                            static_cast<std::ptrdiff_t>(s.left + (x0 - d.left)) * bytes;
    std::uint8_t* b =
        dp + static_cast<std::ptrdiff_t>(y0) * dst->pitch + static_cast<std::ptrdiff_t>(x0) * bytes;
    const std::ptrdiff_t step = mirrorY ? -sourcePitch : sourcePitch;
    if (keyed) {
      hako::ddraw::KeyedRows(b, dst->pitch, a, step, x1 - x0, y1 - y0, bytes, lo, hi);
    } else {
      hako::ddraw::CopyRows(b, dst->pitch, a, step, (x1 - x0) * bytes, y1 - y0);
    }
    return;
  }
  static thread_local std::vector<int> columns;
  columns.resize(static_cast<std::size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x) {
    int i = static_cast<int>(static_cast<long long>(x - d.left) * sw / dw);
    columns[x - x0] = s.left + (mirrorX ? sw - 1 - i : i);
  }
  for (int y = y0; y < y1; ++y) {
    int i = static_cast<int>(static_cast<long long>(y - d.top) * sh / dh);
    int sy = s.top + (mirrorY ? sh - 1 - i : i);
    const std::uint8_t* srow = sp + static_cast<std::ptrdiff_t>(sy) * sourcePitch;
    std::uint8_t* drow = dp + static_cast<std::ptrdiff_t>(y) * dst->pitch;
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* a = srow + static_cast<std::ptrdiff_t>(columns[x - x0]) * bytes;
      std::uint8_t* b = drow + static_cast<std::ptrdiff_t>(x) * bytes;
      if (bytes == 1) {
        if (!keyed || *a < lo || *a > hi) *b = *a;
        continue;
      }
      DWORD v = 0;
      std::memcpy(&v, a, static_cast<std::size_t>(bytes));
      if (!keyed || v < lo || v > hi) std::memcpy(b, &v, static_cast<std::size_t>(bytes));
    }
  }
}

void Fill(Surface* dst, const RECT& r, DWORD value) {
  const int bytes = dst->Bytes();
  std::uint8_t* p = dst->Pixels();
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint8_t* row =
        p + static_cast<std::ptrdiff_t>(y) * dst->pitch + static_cast<std::ptrdiff_t>(r.left) * bytes;
    if (bytes == 1) {
      std::memset(row, static_cast<int>(value & 0xFF), static_cast<std::size_t>(r.right - r.left));
    } else {
      for (int x = 0; x < r.right - r.left; ++x)
        std::memcpy(row + x * bytes, &value, static_cast<std::size_t>(bytes));
    }
  }
}

HRESULT Surface::Blt(RECT* destRect, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx) {
  if (HRESULT r = Usable()) return r;
  if (HRESULT r = Injected("Blt")) return r;
  if (locks > 0) return DDERR_SURFACEBUSY;
  RECT d = destRect ? *destRect : RECT{0, 0, width, height};
  RECT clip{0, 0, width, height};
  if (clipper) {
    RECT c;
    if (HRESULT r = clipper->GetClipRect(&c)) return r;
    clip.left = std::max(clip.left, c.left);
    clip.top = std::max(clip.top, c.top);
    clip.right = std::min(clip.right, c.right);
    clip.bottom = std::min(clip.bottom, c.bottom);
    if (d.left >= d.right || d.top >= d.bottom) return DDERR_INVALIDRECT;
  } else if (!ValidRect(d, width, height)) {
    return DDERR_INVALIDRECT;
  }
  AwaitFlipBeforeDrawing();
  if (flags & DDBLT_COLORFILL) {
    if (!fx) return DDERR_INVALIDPARAMS;
    RECT r{std::max(d.left, clip.left), std::max(d.top, clip.top), std::min(d.right, clip.right),
           std::min(d.bottom, clip.bottom)};
    if (r.left < r.right && r.top < r.bottom) Fill(this, r, fx->dwFillColor);
    Changed();
    return DD_OK;
  }
  auto* src = static_cast<Surface*>(source);
  if (!src) return DDERR_INVALIDPARAMS;
  if (HRESULT r = src->Usable()) return r;
  if (src->bpp != bpp) return DDERR_INVALIDPIXELFORMAT;
  if (src != this && src->locks > 0) return DDERR_SURFACEBUSY;
  src->AwaitFlipBeforeDrawing();
  RECT s = sourceRect ? *sourceRect : RECT{0, 0, src->width, src->height};
  if (!ValidRect(s, src->width, src->height)) return DDERR_INVALIDRECT;
  bool keyed = false;
  DWORD lo = 0, hi = 0;
  if (flags & DDBLT_KEYSRCOVERRIDE) {
    if (!fx) return DDERR_INVALIDPARAMS;
    keyed = true;
    lo = fx->ddckSrcColorkey.dwColorSpaceLowValue;
    hi = fx->ddckSrcColorkey.dwColorSpaceHighValue;
  } else if ((flags & DDBLT_KEYSRC) && src->hasKey) {
    keyed = true;
    lo = src->key.dwColorSpaceLowValue;
    hi = src->key.dwColorSpaceHighValue;
  }
  bool mx = false, my = false;
  if (flags & DDBLT_DDFX) {
    if (!fx) return DDERR_INVALIDPARAMS;
    mx = fx->dwDDFX & DDBLTFX_MIRRORLEFTRIGHT;
    my = fx->dwDDFX & DDBLTFX_MIRRORUPDOWN;
  }
  hi = std::max(lo, hi);
  Copy(this, d, clip, src, s, keyed, lo, hi, mx, my);
  Changed();
  return DD_OK;
}

HRESULT Surface::BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* sourceRect, DWORD trans) {
  if (HRESULT r = Usable()) return r;
  if (HRESULT r = Injected("BltFast")) return r;
  auto* src = static_cast<Surface*>(source);
  if (!src) return DDERR_INVALIDPARAMS;
  if (HRESULT r = src->Usable()) return r;
  if (locks > 0 || (src != this && src->locks > 0)) return DDERR_SURFACEBUSY;
  if (src->bpp != bpp) return DDERR_INVALIDPIXELFORMAT;
  AwaitFlipBeforeDrawing();
  src->AwaitFlipBeforeDrawing();
  RECT s = sourceRect ? *sourceRect : RECT{0, 0, src->width, src->height};
  if (!ValidRect(s, src->width, src->height)) return DDERR_INVALIDRECT;
  if (x > 0x7FFFFFFFu || y > 0x7FFFFFFFu) return DDERR_INVALIDRECT;
  long long right = static_cast<long long>(x) + (s.right - s.left),
            bottom = static_cast<long long>(y) + (s.bottom - s.top);
  if (right > width || bottom > height) return DDERR_INVALIDRECT;
  RECT d{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(right), static_cast<LONG>(bottom)};
  const bool keyed = (trans & DDBLTFAST_SRCCOLORKEY) && src->hasKey;
  DWORD lo = keyed ? src->key.dwColorSpaceLowValue : 0, hi = keyed ? src->key.dwColorSpaceHighValue : 0;
  Copy(this, d, RECT{0, 0, width, height}, src, s, keyed, lo, std::max(lo, hi), false, false);
  Changed();
  return DD_OK;
}

HRESULT Surface::Flip(IDirectDrawSurface*, DWORD) {
  if (HRESULT r = Usable()) return r;
  if (HRESULT r = Injected("Flip")) return r;
  if (!primary || chain.empty() || !(caps & DDSCAPS_FLIP)) return DDERR_NOTFLIPPABLE;
  if (!hako::display::Exclusive()) return DDERR_NOEXCLUSIVEMODE;
  if (locks > 0) return DDERR_SURFACEBUSY;
  for (Surface* b : chain) {
    if (b->lost) return DDERR_SURFACELOST;
    if (b->locks > 0) return DDERR_SURFACEBUSY;
  }
  AwaitFlip();  // the flip queued before shows first
  // The front takes the first back buffer's memory; each back buffer the next one's; the last the
  // old front's.
  std::vector<std::uint8_t>& frontStore = hako::display::Storage();
  for (Surface* b : chain) std::swap(frontStore, b->own);
  hako::display::PresentScreen(false);
  Pending() = PendingFlip{true, hako::clock::NextVerticalBlank()};
  return DD_OK;
}

HRESULT DirectDraw::CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void*) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (!desc || (desc->dwSize != sizeof(DDSURFACEDESC) && desc->dwSize != 108)) return DDERR_INVALIDPARAMS;
  if (level == 0) return DDERR_NOCOOPERATIVELEVELSET;
  if (HRESULT r = Injected("CreateSurface")) return r;
  const DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
  auto make = [&](int w, int h, int bits) -> Surface* {
    auto* s = new (std::nothrow) Surface;
    if (!s) return nullptr;
    s->owner = this;
    s->width = w;
    s->height = h;
    s->bpp = bits;
    if (bits == 16) {
      s->masks[0] = 0xF800;
      s->masks[1] = 0x07E0;
      s->masks[2] = 0x001F;
    } else if (bits > 16) {
      s->masks[0] = 0xFF0000;
      s->masks[1] = 0x00FF00;
      s->masks[2] = 0x0000FF;
    }
    children.insert(s);
    return s;
  };
  if (caps & DDSCAPS_PRIMARYSURFACE) {
    if (desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
    if (primary) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    const bool flip = caps & DDSCAPS_FLIP;
    DWORD backs = (desc->dwFlags & DDSD_BACKBUFFERCOUNT) ? desc->dwBackBufferCount : 0;
    if (flip && (!(caps & DDSCAPS_COMPLEX) || backs == 0 || backs > 3)) return DDERR_INVALIDPARAMS;
    if (flip && !Exclusive()) return DDERR_NOEXCLUSIVEMODE;
    const int w = hako::display::Width(), h = hako::display::Height();
    Surface* p = make(w, h, 8);
    if (!p) return DDERR_OUTOFMEMORY;
    p->primary = true;
    p->pitch = w;
    p->caps =
        caps | DDSCAPS_VISIBLE | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM | (flip ? DDSCAPS_FRONTBUFFER : 0);
    if (flip) {
      for (DWORD i = 0; i < backs; ++i) {
        Surface* b = make(w, h, 8);
        if (!b) {
          p->Release();
          return DDERR_OUTOFMEMORY;
        }
        b->refs = 0;  // implicit: lives with the primary
        b->front = p;
        b->pitch = w;
        b->caps = (caps & ~(DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE)) | DDSCAPS_VIDEOMEMORY |
                  DDSCAPS_LOCALVIDMEM | (i == 0 ? DDSCAPS_BACKBUFFER : 0);
        try {
          b->own.assign(static_cast<std::size_t>(w) * h, 0);
        } catch (const std::bad_alloc&) {
          p->Release();
          return DDERR_OUTOFMEMORY;
        }
        p->chain.push_back(b);
      }
    }
    primary = p;
    *out = p;
    return DD_OK;
  }
  if (!(desc->dwFlags & DDSD_WIDTH) || !(desc->dwFlags & DDSD_HEIGHT) || desc->dwWidth == 0 ||
      desc->dwHeight == 0)
    return DDERR_INVALIDPARAMS;
  if (desc->dwWidth > 16384 || desc->dwHeight > 16384) return DDERR_TOOBIGSIZE;
  int bits = 8;
  if (desc->dwFlags & DDSD_PIXELFORMAT) {
    const DDPIXELFORMAT& f = desc->ddpfPixelFormat;
    bits = static_cast<int>(f.dwRGBBitCount);
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return DDERR_INVALIDPIXELFORMAT;
  }
  const int w = static_cast<int>(desc->dwWidth), h = static_cast<int>(desc->dwHeight);
  Surface* s = make(w, h, bits);
  if (!s) return DDERR_OUTOFMEMORY;
  if ((desc->dwFlags & DDSD_PIXELFORMAT) && bits > 8 && desc->ddpfPixelFormat.dwRBitMask) {
    s->masks[0] = desc->ddpfPixelFormat.dwRBitMask;
    s->masks[1] = desc->ddpfPixelFormat.dwGBitMask;
    s->masks[2] = desc->ddpfPixelFormat.dwBBitMask;
  }
  // Rows are padded past their width (callers must follow the pitch).
  s->pitch = ((w * bits / 8 + 7) & ~7) + 32;
  s->caps = caps ? caps : DDSCAPS_OFFSCREENPLAIN;
  if (!(s->caps & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY)))
    s->caps |= emulation ? DDSCAPS_SYSTEMMEMORY : (DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM);
  try {
    s->own.assign(static_cast<std::size_t>(s->pitch) * h, 0);
  } catch (const std::bad_alloc&) {
    s->Release();
    return DDERR_OUTOFMEMORY;
  }
  if (desc->dwFlags & DDSD_CKSRCBLT) {
    s->hasKey = true;
    s->key = desc->ddckCKSrcBlt;
  }
  *out = s;
  return DD_OK;
}

}  // namespace

HRESULT DirectDrawCreate(GUID* guid, IDirectDraw** out, void* outer) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (outer) return DDERR_INVALIDPARAMS;
  hako::display::EnsureHooks();
  if (HRESULT r = Injected("DirectDrawCreate")) return r;
  if (guid && guid != DDCREATE_EMULATIONONLY && guid != DDCREATE_HARDWAREONLY)
    return DDERR_INVALIDDIRECTDRAWGUID;
  auto* d = new DirectDraw;
  d->emulation = guid == DDCREATE_EMULATIONONLY;
  *out = d;
  return DD_OK;
}

HRESULT DirectDrawEnumerate(LPDDENUMCALLBACK callback, void* context) {
  if (!callback) return DDERR_INVALIDPARAMS;
  char description[] = "Primary Display Driver";
  char name[] = "display";
  callback(nullptr, description, name, context);
  return DD_OK;
}

HRESULT DirectDrawCreateClipper(DWORD, IDirectDrawClipper** out, void*) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (HRESULT r = Injected("CreateClipper")) return r;
  *out = new Clipper;
  return DD_OK;
}

}  // namespace dd

namespace hako::ddraw_test {

void FailNext(const char* call, win::HRESULT result, int count) {
  if (!call || count <= 0) return;
  dd::Injections()[call] = dd::Injection{result, count};
}

void LoseSurfaces(dd::IDirectDrawSurface* surface) {
  if (surface) {
    if (dd::Surfaces().count(static_cast<dd::Surface*>(surface))) static_cast<dd::Surface*>(surface)->Lose();
    return;
  }
  for (dd::Surface* s : dd::Surfaces()) s->Lose();
}

int LiveObjects() { return static_cast<int>(dd::Live().size()); }

void ResetForTests() {
  dd::Injections().clear();
  dd::Pending() = dd::PendingFlip{};
}

}  // namespace hako::ddraw_test
