// DirectDraw surfaces: software pixel memory (the desktop's framebuffer for the primary), locks and
// DCs, colour keys, blits that clip, key, stretch and mirror, and flips through the back buffers.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/clock.h"
#include "platform/ddraw/ddraw_internal.h"
#include "platform/ddraw/pixel_rows.h"
#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"

namespace dd::internal {

// Fills each row's pixel bytes (padding beyond width * Bytes() is left alone) with a checker of
// 8-byte by 8-row squares, since bit 3 of x ^ y flips every 8 bytes and every 8 rows: byte (0,0)
// gets 0x3A, byte (8,0) gets 0xCD. x counts bytes, not pixels.
void Surface::FillPattern() {
  std::uint8_t* p = Pixels();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * Bytes(); ++x)
      p[static_cast<std::size_t>(y) * pitch + x] = ((x ^ y) & 8) ? 0xCD : 0x3A;
}

// Only the first call paints the pattern and passes the loss on to the chain; later calls return
// at once because lost is already set.
void Surface::Lose() {
  if (lost) return;
  lost = true;
  FillPattern();
  for (Surface* b : chain) b->Lose();
}

// Destroy clears this surface's palette, clipper and attached pointers after releasing them. A
// back buffer already destroyed once therefore holds nulls, and its primary's release loop below
// does not release those objects twice.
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
  // ClaimPalette runs after palette has been cleared, so it sees this primary with no palette.
  if (primary) ClaimPalette();
  if (owner) {
    owner->children.erase(this);
    if (owner->primary == this) owner->primary = nullptr;
  }
  // The back buffers go with their primary unless someone still holds them.
  for (Surface* b : chain) {
    // Clearing front lets a back buffer that is still held be deleted by its own later Destroy,
    // which otherwise returns early at the front check.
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
      // A held back buffer loses its owner, so its later Destroy does not touch the owner's
      // children set. It is marked lost, so Usable-checked calls on it fail from now on.
      b->owner = nullptr;
      b->lost = true;
    }
  }
  // Emptied so that no pointer to a deleted back buffer stays in the chain.
  chain.clear();
  // A back buffer still tied to a primary has only dropped its DC and held objects here. Its
  // memory is freed when the primary's Destroy deletes it.
  if (front) {
    // An implicit back buffer stays with its primary: only the count drops.
    return;
  }
  delete this;
}

// All three surface IIDs hand back this same object with one more reference. Any other IID nulls
// *out and fails.
HRESULT Surface::QueryInterface(REFIID iid, void** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  if (iid == IID_IDirectDrawSurface || iid == IID_IDirectDrawSurface2 || iid == IID_IDirectDrawSurface3) {
    AddRef();
    *out = static_cast<IDirectDrawSurface*>(this);
    return DD_OK;
  }
  *out = nullptr;
  return win::E_NOINTERFACE;
}

// There is only one attachment slot, so a second attach fails while the first is held. The
// reference taken here is released in Destroy.
HRESULT Surface::AddAttachedSurface(IDirectDrawSurface* s) {
  if (!s) return DDERR_INVALIDPARAMS;
  if (attached) return DDERR_SURFACEALREADYATTACHED;
  attached = static_cast<Surface*>(s);
  attached->AddRef();
  return DD_OK;
}

// *out is nulled first, so every failure, including an injected one, leaves it null. A request
// with both cap bits gets the back buffer. The attached surface is returned for a z-buffer request
// whatever its own caps are.
HRESULT Surface::GetAttachedSurface(DDSCAPS* c, IDirectDrawSurface** out) {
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

HRESULT Surface::GetCaps(DDSCAPS* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  out->dwCaps = caps;
  return DD_OK;
}

// *out is set before the check, so with no clipper it is null and the error is returned.
HRESULT Surface::GetClipper(IDirectDrawClipper** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = clipper;
  if (!clipper) return DDERR_NOCLIPPERATTACHED;
  clipper->AddRef();
  return DD_OK;
}

// Only the source-blit key exists. Other flags are unsupported even if a key is set.
HRESULT Surface::GetColorKey(DWORD flags, DDCOLORKEY* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  if (!(flags & DDCKEY_SRCBLT)) return DDERR_UNSUPPORTED;
  if (!hasKey) return DDERR_NOCOLORKEY;
  *out = key;
  return DD_OK;
}

// The HDC must be the one GetDC made. Dropping locks here ends the lock that GetDC took.
HRESULT Surface::ReleaseDC(HDC h) {
  if (!dc || h != dc) return DDERR_NODC;
  hako::gdi::DeleteTargetDC(dc);
  dc = nullptr;
  --locks;
  Changed();
  return DD_OK;
}

HRESULT Surface::GetPalette(IDirectDrawPalette** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = palette;
  if (!palette) return DDERR_NOPALETTEATTACHED;
  palette->AddRef();
  return DD_OK;
}

// The whole format is zeroed first. An 8-bit surface reports palette-indexed RGB with no masks,
// and other depths report the three channel masks.
void Surface::Format(DDPIXELFORMAT* f) const {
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

HRESULT Surface::GetPixelFormat(DDPIXELFORMAT* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  Format(out);
  return DD_OK;
}

// Both accepted sizes keep the caller's dwSize after the structure is zeroed. The back buffer
// count is reported only for a primary that has a chain.
HRESULT Surface::GetSurfaceDesc(DDSURFACEDESC* out) {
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

// Only one lock can exist at a time. The rectangle must be non-empty and inside the surface.
// lpSurface points at its top-left pixel while lPitch stays the whole surface's pitch: with top 2,
// left 3, pitch 96 and 1 byte per pixel, the offset is 2 * 96 + 3 = 195.
HRESULT Surface::Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, win::HANDLE) {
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
  // Unlock uses this to decide whether to report a change; a read-only lock reports none.
  writeLock = !(flags & DDLOCK_READONLY);
  return DD_OK;
}

// A lock taken by GetDC can only be ended by ReleaseDC, so Unlock refuses while a DC exists. An
// injected failure leaves the lock in place.
HRESULT Surface::Unlock(void*) {
  if (locks == 0 || dc) return DDERR_NOTLOCKED;
  if (HRESULT r = Injected("Unlock")) return r;
  --locks;
  if (writeLock) Changed();
  writeLock = false;
  return DD_OK;
}

// Only the lost flags are cleared. The pixels keep the pattern that Lose painted. A primary can be
// restored only while the display size matches its own.
HRESULT Surface::Restore() {
  if (Dead()) return DDERR_SURFACELOST;
  if (HRESULT r = Injected("Restore")) return r;
  if (primary && (width != hako::display::Width() || height != hako::display::Height()))
    return DDERR_WRONGMODE;
  lost = false;
  for (Surface* b : chain) b->lost = false;
  return DD_OK;
}

HRESULT Surface::SetClipper(IDirectDrawClipper* c) {
  if (HRESULT r = Injected("SetClipper")) return r;
  // The new clipper is referenced before the old one is released, so setting the same clipper
  // again cannot drop it to zero. A null pointer detaches the clipper.
  if (c) c->AddRef();
  if (clipper) clipper->Release();
  clipper = static_cast<Clipper*>(c);
  return DD_OK;
}

HRESULT Surface::SetColorKey(DWORD flags, DDCOLORKEY* k) {
  if (HRESULT r = Usable()) return r;
  if (HRESULT r = Injected("SetColorKey")) return r;
  if (!(flags & DDCKEY_SRCBLT)) return DDERR_UNSUPPORTED;
  // A null key clears the source key; Blt and BltFast then copy unkeyed.
  if (!k) {
    hasKey = false;
    return DD_OK;
  }
  hasKey = true;
  key = *k;
  return DD_OK;
}

hako::gdi::PixelTarget Surface::Target() {
  hako::gdi::PixelTarget t;
  t.pixels = Pixels();
  t.width = width;
  t.height = height;
  t.pitch = pitch;
  t.bitsPerPixel = bpp;
  t.redMask = masks[0];
  t.greenMask = masks[1];
  t.blueMask = masks[2];
  // A primary takes its colours from the desktop (t.desktop), so only an off-screen surface passes
  // its palette entries along.
  t.palette = palette && !primary ? palette->entries : nullptr;
  t.desktop = primary;
  return t;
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
      // Outside exclusive mode, lo entries at each end of the display palette are left alone. If
      // StaticLow() returned 10, entries 10 to 245 would be set, 236 in all.
      int lo = StaticLow();
      hako::display::SetPalette(lo, 256 - 2 * lo, palette->entries + lo);
    }
  }
  return DD_OK;
}

// The DC counts as a lock, so Lock, Blt into this surface and Unlock are refused until ReleaseDC.
// Target is passed as a callback rather than as a value.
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

namespace {

// Requires a non-empty rectangle lying wholly inside a w by h surface.
bool ValidRect(const RECT& r, int w, int h) {
  return r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h && r.left < r.right && r.top < r.bottom;
}

// Copies (or keys, stretches, mirrors) src rectangle s onto dst rectangle d, writing only inside clip.
void Copy(Surface* dst, const RECT& d, const RECT& clip, Surface* src, const RECT& source, bool keyed,
          DWORD lo, DWORD hi, bool mirrorX, bool mirrorY) {
  const int bytes = dst->Bytes();
  const int dw = d.right - d.left, dh = d.bottom - d.top, sw = source.right - source.left,
            sh = source.bottom - source.top;
  // Writing is limited to the part of d that lies inside clip. If nothing is left, the blit writes
  // nothing.
  const int x0 = std::max(d.left, clip.left), x1 = std::min(d.right, clip.right);
  const int y0 = std::max(d.top, clip.top), y1 = std::min(d.bottom, clip.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  std::uint8_t* dp = dst->Pixels();
  const std::uint8_t* sp = src->Pixels();
  std::ptrdiff_t sourcePitch = src->pitch;
  RECT s = source;
  // Within one surface, overlapping rectangles copy as if through a temporary: the source first.
  static thread_local std::vector<std::uint8_t> temporary;
  // When the two rectangles overlap on one surface, the whole source rectangle is copied first, so
  // writes cannot change pixels that are still to be read. s is then re-based to the temporary,
  // whose pitch is one row.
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
  // A vertical mirror still takes the row path, with a negative source step. Example: s rows 2 to
  // 7, unclipped, so y0 = d.top; mirrored, firstRow is 6 and the rows read are 6, 5, 4, 3, 2.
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
  // Each destination column maps to one source column, worked out once and reused for every row.
  // The product is formed in long long. Example: sw 37 from column 2, dw 19, offset 18 gives i =
  // 18 * 37 / 19 = 35, which is column 37, or column 2 + 37 - 1 - 35 = 3 when mirrored.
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
      // Pixel bytes are read little-endian into a zeroed DWORD, so a 24-bit pixel compares against
      // lo and hi as a 24-bit value.
      DWORD v = 0;
      std::memcpy(&v, a, static_cast<std::size_t>(bytes));
      if (!keyed || v < lo || v > hi) std::memcpy(b, &v, static_cast<std::size_t>(bytes));
    }
  }
}

// r must already be clipped. Wider pixels take the low bytes of value, little-endian; 8-bit pixels
// take only the low byte.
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

}  // namespace

HRESULT Surface::Blt(RECT* destRect, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx) {
  if (HRESULT r = Usable()) return r;
  if (HRESULT r = Injected("Blt")) return r;
  if (locks > 0) return DDERR_SURFACEBUSY;
  RECT d = destRect ? *destRect : RECT{0, 0, width, height};
  RECT clip{0, 0, width, height};
  // With a clipper, the destination may reach past the surface and only needs to be non-empty,
  // because clip limits the writes. Without one, it must lie inside the surface.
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
  // A colour fill needs no source and returns before any source checks. Changed is reported even
  // when the clipped area is empty.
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
  // When source and destination are the same surface, its locks were already checked above.
  if (src != this && src->locks > 0) return DDERR_SURFACEBUSY;
  src->AwaitFlipBeforeDrawing();
  RECT s = sourceRect ? *sourceRect : RECT{0, 0, src->width, src->height};
  if (!ValidRect(s, src->width, src->height)) return DDERR_INVALIDRECT;
  bool keyed = false;
  DWORD lo = 0, hi = 0;
  // An override key wins over the source's own key. DDBLT_KEYSRC on a source with no key gives a
  // plain copy.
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
  // A reversed range collapses to the single key lo: lo 0x5A with hi 0x10 gives hi 0x5A.
  hi = std::max(lo, hi);
  Copy(this, d, clip, src, s, keyed, lo, hi, mx, my);
  Changed();
  return DD_OK;
}

// There is no clipper, stretch or mirror here: the source must fit whole at (x, y).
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
  // Coordinates above the LONG range are rejected before the casts below. The sums are formed in
  // long long, so x 90 with an 8-pixel-wide source on a 96-wide surface gives right 98 and the
  // blit fails.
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
  // Every condition, including those on each back buffer below, is checked before any memory
  // moves, so a refused flip changes nothing.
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
  // The flip is recorded as pending until the next vertical blank given by the clock.
  Pending() = PendingFlip{true, hako::clock::NextVerticalBlank()};
  return DD_OK;
}

}  // namespace dd::internal
