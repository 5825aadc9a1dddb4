// The DirectDraw object: one default driver whose surfaces are software memory, cooperative levels,
// display modes over the emulated desktop, and the entry points that create it.
#include <algorithm>
#include <new>

#include "platform/core/clock.h"
#include "platform/ddraw/ddraw_internal.h"
#include "platform/gdi/display.h"
#include "platform/gdi/display_internal.h"

namespace dd {

namespace internal {

namespace {

// The one DirectDraw holding exclusive mode, shared by every instance. SetCooperativeLevel sets
// and clears it, SetDisplayMode checks it, and Destroy clears it so a freed object never stays the
// owner.
DirectDraw*& ExclusiveOwner() {
  static DirectDraw* owner = nullptr;
  return owner;
}

}  // namespace

// Both interface ids give back this same object with one more reference; any other id clears *out
// and fails.
HRESULT DirectDraw::QueryInterface(REFIID iid, void** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  if (iid == IID_IDirectDraw || iid == IID_IDirectDraw2) {
    AddRef();
    *out = static_cast<IDirectDraw*>(this);
    return DD_OK;
  }
  *out = nullptr;
  return win::E_NOINTERFACE;
}

// The clipper is not added to children, so Destroy never detaches it; *out is cleared first so no
// failure leaves a stale pointer.
HRESULT DirectDraw::CreateClipper(DWORD, IDirectDrawClipper** out, void*) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (HRESULT r = Injected("CreateClipper")) return r;
  *out = new Clipper;
  return DD_OK;
}

HRESULT DirectDraw::CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** out, void*) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  // Only 8-bit palettes are made, and entries must hold a full 256 because copy_n reads all of
  // them. The palette joins children so Destroy can detach it from this object.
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

HRESULT DirectDraw::EnumDisplayModes(DWORD, DDSURFACEDESC* filter, void* context,
                                     LPDDENUMMODESCALLBACK callback) {
  if (!callback) return DDERR_INVALIDPARAMS;
  // These are the same two 8-bit modes SetDisplayMode accepts; the pitch equals the width because
  // each pixel is one byte.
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
    // A zero field in the filter matches anything. For example, a filter with DDSD_WIDTH and
    // dwWidth 640 skips 320x240 and reports only 640x480.
    if (filter) {
      if ((filter->dwFlags & DDSD_WIDTH) && filter->dwWidth && filter->dwWidth != d.dwWidth) continue;
      if ((filter->dwFlags & DDSD_HEIGHT) && filter->dwHeight && filter->dwHeight != d.dwHeight) continue;
      if ((filter->dwFlags & DDSD_PIXELFORMAT) && filter->ddpfPixelFormat.dwRGBBitCount &&
          filter->ddpfPixelFormat.dwRGBBitCount != 8)
        continue;
    }
    // Cancelling stops before any later mode is reported; any other return goes on.
    if (callback(&d, context) == DDENUMRET_CANCEL) break;
  }
  return DD_OK;
}

HRESULT DirectDraw::GetCaps(DDCAPS* driver, DDCAPS* hel) {
  // Either pointer may be null. Each non-null one must carry the DDCAPS size, and both get the
  // same caps; if hel has a bad size, driver has already been filled when the error returns.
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
    // 8u << 20 is 8 MiB, the same figure GetAvailableVidMem reports.
    c->dwVidMemTotal = c->dwVidMemFree = 8u << 20;
  }
  return DD_OK;
}

HRESULT DirectDraw::GetDisplayMode(DDSURFACEDESC* d) {
  if (!d) return DDERR_INVALIDPARAMS;
  // dwSize is saved across the zeroing. The result is always the emulated desktop's current size
  // at 8 bits and 60 Hz.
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

// A fixed 8 MiB is reported whatever surfaces exist; the caps argument is ignored.
HRESULT DirectDraw::GetAvailableVidMem(DDSCAPS*, DWORD* total, DWORD* free) {
  if (total) *total = 8u << 20;
  if (free) *free = 8u << 20;
  return DD_OK;
}

HRESULT DirectDraw::RestoreDisplayMode() {
  // Only a mode this object set is undone, and the flag is cleared first. Surfaces are lost before
  // the size changes because they were sized for the old mode.
  if (modeChanged) {
    modeChanged = false;
    if (hako::display::Width() != desktopWidth || hako::display::Height() != desktopHeight) {
      LoseAll();
      hako::display::SetMode(desktopWidth, desktopHeight);
    }
  }
  return DD_OK;
}

HRESULT DirectDraw::SetCooperativeLevel(HWND w, DWORD flags) {
  // Exclusive and full screen must come together, normal excludes exclusive, and one of the two
  // must be given. For example, NORMAL with FULLSCREEN fails because full != exclusive.
  const bool exclusive = flags & DDSCL_EXCLUSIVE, full = flags & DDSCL_FULLSCREEN,
             normal = flags & DDSCL_NORMAL;
  if ((exclusive != full) || (normal && exclusive) || (!normal && !exclusive)) return DDERR_INVALIDPARAMS;
  if (exclusive && !w) return DDERR_INVALIDPARAMS;
  if (HRESULT r = Injected("SetCooperativeLevel")) return r;
  // An injected failure comes before this check. Another object holding exclusive mode blocks this
  // call, but the holder itself may repeat it.
  if (exclusive && ExclusiveOwner() && ExclusiveOwner() != this) return DDERR_EXCLUSIVEMODEALREADYSET;
  level = flags;
  window = w;
  // Going back to normal gives up exclusive mode only if this object held it. ClaimPalette then
  // recomputes who owns the hardware palette.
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

HRESULT DirectDraw::SetDisplayMode(DWORD w, DWORD h, DWORD bits, DWORD, DWORD) {
  if (HRESULT r = Injected("SetDisplayMode")) return r;
  // Only the two enumerated 8-bit modes are accepted; the refresh rate and flags are ignored.
  if (bits != 8 || !((w == 640 && h == 480) || (w == 320 && h == 240))) return DDERR_INVALIDMODE;
  if (ExclusiveOwner() && ExclusiveOwner() != this) return DDERR_NOEXCLUSIVEMODE;
  // The desktop size is recorded only on the first change, so repeated calls still restore the
  // original one.
  if (!modeChanged) {
    desktopWidth = hako::display::Width();
    desktopHeight = hako::display::Height();
  }
  // Asking for the current size loses no surfaces, but it still counts as a change for
  // RestoreDisplayMode.
  if (static_cast<int>(w) != hako::display::Width() || static_cast<int>(h) != hako::display::Height()) {
    LoseAll();
    hako::display::SetMode(static_cast<int>(w), static_cast<int>(h));
  }
  modeChanged = true;
  return DD_OK;
}

HRESULT DirectDraw::WaitForVerticalBlank(DWORD flags, win::HANDLE) {
  // Only the block-begin-event form is refused; every other flag value waits the same way.
  if (flags & DDWAITVB_BLOCKBEGINEVENT) return DDERR_UNSUPPORTED;
  // A changed desktop is shown at this blank; otherwise just wait for it.
  if (!hako::display::PresentPendingWith(true)) hako::clock::WaitVerticalBlank();
  return DD_OK;
}

// Surfaces() holds the surfaces of every DirectDraw, so all of them are lost, not only this
// object's.
void DirectDraw::LoseAll() {
  for (Surface* s : Surfaces()) s->Lose();
}

// Exclusive mode is released and the mode restored before the children are detached. Detached
// surfaces then report lost through Usable. ClaimPalette runs after that so dead primaries no
// longer count. The delete comes last because RestoreDisplayMode reads members.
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

HRESULT DirectDraw::CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void*) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  // dwSize must be either sizeof(DDSURFACEDESC) or 108; any other size fails.
  if (!desc || (desc->dwSize != sizeof(DDSURFACEDESC) && desc->dwSize != 108)) return DDERR_INVALIDPARAMS;
  if (level == 0) return DDERR_NOCOOPERATIVELEVELSET;
  if (HRESULT r = Injected("CreateSurface")) return r;
  // Caps are read only when DDSD_CAPS marks them valid; otherwise they count as zero.
  const DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
  // make creates a registered surface with its owner and default masks: 5-6-5 for 16 bits, 8-8-8
  // above that, none at 8 bits. It allocates no pixel storage; the callers do, and the primary
  // needs none because it uses the display framebuffer.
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
    // The primary always takes the display size, so giving a width or height fails. Each
    // DirectDraw may have only one.
    if (desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
    if (primary) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    const bool flip = caps & DDSCAPS_FLIP;
    DWORD backs = (desc->dwFlags & DDSD_BACKBUFFERCOUNT) ? desc->dwBackBufferCount : 0;
    // A flipping primary needs COMPLEX, one to three back buffers and exclusive mode; for example,
    // four back buffers fail.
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
        // On a failed allocation the primary is released and nothing is stored in primary or *out.
        if (!b) {
          p->Release();
          return DDERR_OUTOFMEMORY;
        }
        b->refs = 0;  // implicit: lives with the primary
        b->front = p;
        b->pitch = w;
        // Back buffers lose the primary and visible caps; only the first one is marked
        // DDSCAPS_BACKBUFFER.
        b->caps = (caps & ~(DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE)) | DDSCAPS_VIDEOMEMORY |
                  DDSCAPS_LOCALVIDMEM | (i == 0 ? DDSCAPS_BACKBUFFER : 0);
        try {
          // Back buffers use pitch == width with w*h bytes and no padding, unlike offscreen
          // surfaces.
          b->own.assign(static_cast<std::size_t>(w) * h, 0);
        } catch (const std::bad_alloc&) {
          p->Release();
          return DDERR_OUTOFMEMORY;
        }
        p->chain.push_back(b);
      }
    }
    // primary is set only after every back buffer has succeeded, so a failed attempt leaves room
    // for another.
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
    // Without DDSD_PIXELFORMAT, the surface is 8-bit.
    bits = static_cast<int>(f.dwRGBBitCount);
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return DDERR_INVALIDPIXELFORMAT;
  }
  const int w = static_cast<int>(desc->dwWidth), h = static_cast<int>(desc->dwHeight);
  Surface* s = make(w, h, bits);
  if (!s) return DDERR_OUTOFMEMORY;
  // The caller's masks replace the defaults only above 8 bits and only when the red mask is
  // nonzero.
  if ((desc->dwFlags & DDSD_PIXELFORMAT) && bits > 8 && desc->ddpfPixelFormat.dwRBitMask) {
    s->masks[0] = desc->ddpfPixelFormat.dwRBitMask;
    s->masks[1] = desc->ddpfPixelFormat.dwGBitMask;
    s->masks[2] = desc->ddpfPixelFormat.dwBBitMask;
  }
  // Rows are padded past their width (callers must follow the pitch).
  s->pitch = ((w * bits / 8 + 7) & ~7) + 32;
  // Without caps the surface is offscreen plain. If neither memory kind is named, emulation picks
  // system memory; otherwise it is local video memory.
  s->caps = caps ? caps : DDSCAPS_OFFSCREENPLAIN;
  if (!(s->caps & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY)))
    s->caps |= emulation ? DDSCAPS_SYSTEMMEMORY : (DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM);
  try {
    s->own.assign(static_cast<std::size_t>(s->pitch) * h, 0);
  } catch (const std::bad_alloc&) {
    // The surface is released before *out is set, so the caller gets nothing back.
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

}  // namespace internal

// outer must be null. The display hooks are set up before any failure can be injected. Only a null
// GUID, emulation-only or hardware-only are accepted, and only emulation-only changes the default
// memory caps CreateSurface picks.
HRESULT DirectDrawCreate(GUID* guid, IDirectDraw** out, void* outer) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (outer) return DDERR_INVALIDPARAMS;
  hako::display::EnsureHooks();
  if (HRESULT r = internal::Injected("DirectDrawCreate")) return r;
  if (guid && guid != DDCREATE_EMULATIONONLY && guid != DDCREATE_HARDWAREONLY)
    return DDERR_INVALIDDIRECTDRAWGUID;
  auto* d = new internal::DirectDraw;
  d->emulation = guid == DDCREATE_EMULATIONONLY;
  *out = d;
  return DD_OK;
}

// One driver is reported, with a null GUID; the callback's return value is ignored. The strings
// sit in local arrays because the callback takes a non-const char*.
HRESULT DirectDrawEnumerate(LPDDENUMCALLBACK callback, void* context) {
  if (!callback) return DDERR_INVALIDPARAMS;
  char description[] = "Primary Display Driver";
  char name[] = "display";
  callback(nullptr, description, name, context);
  return DD_OK;
}

// This standalone clipper belongs to no DirectDraw. It shares the CreateClipper injection name, so
// one injected failure hits whichever call comes first.
HRESULT DirectDrawCreateClipper(DWORD, IDirectDrawClipper** out, void*) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (HRESULT r = internal::Injected("CreateClipper")) return r;
  *out = new internal::Clipper;
  return DD_OK;
}

}  // namespace dd
