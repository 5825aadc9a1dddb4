// DirectDraw palettes, how a palette on the primary reaches the hardware palette, and clippers,
// which clip blits to their window's client area on the desktop.
#include <algorithm>

#include "platform/ddraw/ddraw_internal.h"
#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/win_link.h"

namespace dd::internal {

// With static system palette use, 10 entries at each end stay fixed; otherwise only entries 0 and
// 255 do.
int StaticLow() { return gdi::GetSystemPaletteUse(nullptr) == gdi::SYSPAL_STATIC ? 10 : 1; }

// The hardware palette is owned while at least one live primary has a palette attached.
void ClaimPalette() {
  bool owned = false;
  for (Surface* s : Surfaces()) owned = owned || (s->primary && s->palette && !s->Dead());
  hako::display::SetPaletteOwned(owned);
}

// ---- Palette

HRESULT Palette::QueryInterface(REFIID iid, void** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  if (iid == IID_IDirectDrawPalette) {
    AddRef();
    *out = static_cast<IDirectDrawPalette*>(this);
    return DD_OK;
  }
  *out = nullptr;
  return win::E_NOINTERFACE;
}

HRESULT Palette::GetCaps(DWORD* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = caps;
  return DD_OK;
}

HRESULT Palette::GetEntries(DWORD, DWORD base, DWORD count, PALETTEENTRY* out) {
  // The count is written as count > 256 - base to avoid overflow: base 250 with count 6 passes,
  // and count 7 fails.
  if (!out || base >= 256 || count > 256 - base) return DDERR_INVALIDPARAMS;
  std::copy_n(entries + base, count, out);
  return DD_OK;
}

HRESULT Palette::SetEntries(DWORD, DWORD start, DWORD count, const PALETTEENTRY* in) {
  if (!in || start >= 256 || count > 256 - start) return DDERR_INVALIDPARAMS;
  if (HRESULT r = Injected("SetEntries")) return r;
  // The entries are always stored; they reach the display only through a live primary that uses
  // this palette.
  std::copy_n(in, count, entries + start);
  // Shown at the next present when this palette is on the primary.
  for (Surface* s : Surfaces())
    if (s->primary && s->palette == this && !s->Dead()) {
      // Exclusive mode sends all 256 entries. Window mode sends lo..hi-1: with static use that is
      // entries 10..245, 236 of them.
      if (hako::display::Exclusive()) {
        hako::display::SetPalette(0, 256, entries);
      } else {
        int lo = StaticLow(), hi = 256 - lo;
        hako::display::SetPalette(lo, hi - lo, entries + lo);
      }
    }
  return DD_OK;
}

// Detaching from the owner keeps DirectDraw::Destroy from touching a freed palette.
void Palette::Destroy() {
  if (owner) owner->children.erase(this);
  delete this;
}

// ---- Clipper

HRESULT Clipper::QueryInterface(REFIID iid, void** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  if (iid == IID_IDirectDrawClipper) {
    AddRef();
    *out = static_cast<IDirectDrawClipper*>(this);
    return DD_OK;
  }
  *out = nullptr;
  return win::E_NOINTERFACE;
}

// A null window is accepted; GetClipRect then reports no clip list.
HRESULT Clipper::SetHWnd(DWORD, HWND w) {
  if (HRESULT r = Injected("SetHWnd")) return r;
  window = w;
  return DD_OK;
}

HRESULT Clipper::GetHWnd(HWND* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = window;
  return DD_OK;
}

HRESULT Clipper::GetClipRect(RECT* rect) {
  if (!rect) return DDERR_INVALIDPARAMS;
  if (!window) return DDERR_NOCLIPLIST;
  // On success, rect receives the window's client area in desktop coordinates.
  return hako::gdi::winlink::ClientOnScreen(window, rect) ? DD_OK : DDERR_NOCLIPLIST;
}

}  // namespace dd::internal
