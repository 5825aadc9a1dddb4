// QormDD: the DirectDraw screen of the game library.
#include "gamelib/qorm_dd.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "gamelib/dd_helpers.h"
#include "platform/core/debug.h"
#include "platform/core/msgbox.h"
#include "platform/core/resources.h"
#include "platform/core/sjis.h"
#include "platform/gdi/gdi.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace {

using gamelib::SafeRelease;

// Makes the surface a version-3 interface: queries it and releases the first interface.
dd::IDirectDrawSurface3* AsSurface3(dd::IDirectDrawSurface* surface) {
  // A null surface passes through. The first interface is released whether or not the query
  // succeeds, so on failure the surface is gone and null is returned.
  if (!surface) return nullptr;
  void* out = nullptr;
  const win::HRESULT hr = surface->QueryInterface(dd::IID_IDirectDrawSurface3, &out);
  surface->Release();
  return win::SUCCEEDED(hr) ? static_cast<dd::IDirectDrawSurface3*>(out) : nullptr;
}

// Copies rows between surface memory of one pitch and a packed block.
void CopyFromSurface(win::BYTE* out, const dd::DDSURFACEDESC& desc, unsigned width, unsigned height) {
  const auto* src = static_cast<const win::BYTE*>(desc.lpSurface);
  // Only width bytes per row are copied; the block is packed at width per row while the source
  // steps by pitch: width 320 and pitch 384 read row y at 384 y and write it at 320 y.
  for (unsigned y = 0; y < height; ++y) std::memcpy(out + y * width, src + y * desc.lPitch, width);
}
void CopyToSurface(const dd::DDSURFACEDESC& desc, const win::BYTE* in, unsigned width, unsigned height,
                   unsigned inWidth) {
  auto* dst = static_cast<win::BYTE*>(desc.lpSurface);
  // inWidth is the packed block's row stride, which may exceed width when the block is wider than
  // the surface it returns to.
  for (unsigned y = 0; y < height; ++y) std::memcpy(dst + y * desc.lPitch, in + y * inWidth, width);
}

// The window's rectangle moved by the screen position of its client area's origin: the rectangle
// windowed mode presents into.
win::RECT WindowRectAtClientOrigin(win::HWND window) {
  // A window rectangle at (100, 50) with its client origin at (104, 80) on screen becomes left
  // 204, top 130.
  win::RECT rect{};
  win::GetWindowRect(window, &rect);
  win::POINT origin{0, 0};
  win::ClientToScreen(window, &origin);
  rect.left += origin.x;
  rect.right += origin.x;
  rect.top += origin.y;
  rect.bottom += origin.y;
  return rect;
}

}  // namespace

QormDD::QormDD() = default;

QormDD::QormDD(const QormDDOptions& options) : m_Options(options) {}

QormDD::~QormDD() { Release(); }

// Releases everything made so far, then shows the text, converted from UTF-8 by
// hako::sjis::FromUtf8; always 0, so Init can return it directly.
int QormDD::FailInit(const char* utf8Text) {
  Release();
  if (m_Options.hideWindowOnFailure && m_hWnd) win::ShowWindow(m_hWnd, win::SW_HIDE);
  const std::string text = hako::sjis::FromUtf8(utf8Text);
  win::MessageBox(m_Options.messageOwnedByWindow ? m_hWnd : nullptr, text.c_str(), m_Options.errorCaption,
                  win::MB_OK);
  return 0;
}

// An offscreen plain surface, in system memory when asked; m_LastResult keeps the create result,
// and null comes back on either a failed create or a failed query.
dd::IDirectDrawSurface3* QormDD::CreatePlainSurface(unsigned width, unsigned height, bool systemMemory) {
  dd::DDSURFACEDESC desc;
  desc.dwFlags = dd::DDSD_CAPS | dd::DDSD_WIDTH | dd::DDSD_HEIGHT;
  desc.ddsCaps.dwCaps = dd::DDSCAPS_OFFSCREENPLAIN | (systemMemory ? dd::DDSCAPS_SYSTEMMEMORY : 0);
  desc.dwWidth = width;
  desc.dwHeight = height;
  dd::IDirectDrawSurface* surface = nullptr;
  m_LastResult = m_pDirectDraw->CreateSurface(&desc, &surface, nullptr);
  if (win::FAILED(m_LastResult)) return nullptr;
  return AsSurface3(surface);
}

int QormDD::Init(win::HWND window, int mode, int hardware) {
  // Stored before Release, which leaves window, mode and hardware as they are; releasing first
  // frees what an earlier Init made.
  m_hWnd = window;
  m_Mode = mode;
  m_Hardware = hardware;
  Release();

  switch (mode) {
    case QORMDD_640x480_FULLSCREEN:
    case QORMDD_640x480_WINDOW:
      m_Width = 640;
      m_Height = 480;
      break;
    case QORMDD_320x240_FULLSCREEN:
    case QORMDD_320x240_WINDOW:
      m_Width = 320;
      m_Height = 240;
      break;
    default:
      return 0;  // no other mode exists
  }
  m_FullScreen = (mode == QORMDD_640x480_FULLSCREEN || mode == QORMDD_320x240_FULLSCREEN) ? 1 : 0;

  // The default driver only when hardware is 1 in full screen; windowed mode always uses
  // emulation.
  m_LastResult = dd::DirectDrawCreate(hardware == 1 && m_FullScreen ? nullptr : dd::DDCREATE_EMULATIONONLY,
                                      &m_pDirectDraw, nullptr);
  if (win::FAILED(m_LastResult)) {
    m_pDirectDraw = nullptr;
    return FailInit(gamelib::kTextCreateFailed);
  }

  if (m_FullScreen) {
    // Full screen takes the display exclusively at 8 bits per pixel, with a flipping chain of one
    // back buffer.
    m_LastResult = m_pDirectDraw->SetCooperativeLevel(
        window, dd::DDSCL_FULLSCREEN | dd::DDSCL_EXCLUSIVE | dd::DDSCL_ALLOWMODEX);
    if (win::FAILED(m_LastResult)) return FailInit(gamelib::kTextCooperativeFailed);
    m_LastResult = m_pDirectDraw->SetDisplayMode(m_Width, m_Height, 8);
    if (win::FAILED(m_LastResult)) return FailInit(gamelib::kTextDisplayModeFailed);

    dd::DDSURFACEDESC desc;
    desc.dwFlags = dd::DDSD_CAPS | dd::DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = dd::DDSCAPS_PRIMARYSURFACE | dd::DDSCAPS_FLIP | dd::DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    dd::IDirectDrawSurface* primary = nullptr;
    m_LastResult = m_pDirectDraw->CreateSurface(&desc, &primary, nullptr);
    if (win::FAILED(m_LastResult) || !(m_pPrimary = AsSurface3(primary)))
      return FailInit(gamelib::kTextPrimaryFailed);

    dd::DDSCAPS caps;
    caps.dwCaps = dd::DDSCAPS_BACKBUFFER;
    dd::IDirectDrawSurface* back = nullptr;
    m_LastResult = m_pPrimary->GetAttachedSurface(&caps, &back);
    if (win::FAILED(m_LastResult) || !back) return FailInit(gamelib::kTextBackBufferFailed);
    m_pBackBuffer = back;
  } else {
    // Windowed: the rectangle is taken once here and again only through UpdateWindowRect.
    m_WindowRect = WindowRectAtClientOrigin(window);

    m_LastResult = m_pDirectDraw->SetCooperativeLevel(window, dd::DDSCL_NORMAL);
    if (win::FAILED(m_LastResult)) return FailInit(gamelib::kTextCooperativeFailed);

    dd::DDSURFACEDESC desc;
    desc.dwFlags = dd::DDSD_CAPS;
    desc.ddsCaps.dwCaps = dd::DDSCAPS_PRIMARYSURFACE;
    dd::IDirectDrawSurface* primary = nullptr;
    m_LastResult = m_pDirectDraw->CreateSurface(&desc, &primary, nullptr);
    if (win::FAILED(m_LastResult) || !(m_pPrimary = AsSurface3(primary)))
      return FailInit(gamelib::kTextPrimaryFailed);

    // The windowed back buffer is a separate plain surface of the mode's size, not in system
    // memory.
    m_pBackBuffer = CreatePlainSurface(m_Width, m_Height, false);
    if (!m_pBackBuffer) return FailInit(gamelib::kTextBackBufferFailed);

    // The clipper calls are not checked: without one the picture is still shown, unclipped.
    if (win::SUCCEEDED(m_pDirectDraw->CreateClipper(0, &m_pClipper, nullptr)) && m_pClipper) {
      m_pClipper->SetHWnd(0, window);
      m_pPrimary->SetClipper(m_pClipper);
    } else {
      m_pClipper = nullptr;
    }
  }

  // This device context is kept for loading pictures into slots and released in Release with
  // m_hDCWindow.
  m_hWindowDC = gdi::GetDC(window);
  m_hDCWindow = window;
  // Every drawing and loading method refuses to work until this is set.
  m_Initialised = 1;
  return 1;
}

int QormDD::LoadSlotResource(int resourceId, int slot, int setPalette, int videoMemory, int firstColour,
                             int colourCount) {
  if (!m_Initialised || slot < 0 || slot >= kSlots) return 0;
  // The source is recorded so Restore can reload the slot; videoMemory 0 asks for system memory.
  m_SlotResourceIds[slot] = resourceId;
  m_SlotLoadFlags[slot] = SLOT_FROM_RESOURCE | (videoMemory == 0 ? SLOT_SYSTEM_MEMORY : 0);
  return InitDIB(slot, setPalette, firstColour, colourCount);
}

int QormDD::LoadSlotFile(const char* fileName, int slot, int setPalette, int videoMemory, int firstColour,
                         int colourCount) {
  if (!m_Initialised || slot < 0 || slot >= kSlots) return 0;
  // A null name is stored as an empty string.
  m_SlotFileNames[slot] = fileName ? fileName : "";
  m_SlotLoadFlags[slot] = SLOT_FROM_FILE | (videoMemory == 0 ? SLOT_SYSTEM_MEMORY : 0);
  return InitDIB(slot, setPalette, firstColour, colourCount);
}

int QormDD::InitDIB(int slot, int setPalette, int firstColour, int colourCount) {
  if (!m_Initialised || slot < 0 || slot >= kSlots) return 0;
  // The previous picture is dropped first; the new one is kept until the next load or Release.
  m_pCurrentPicture.reset();

  const int flags = m_SlotLoadFlags[slot];
  if (flags & SLOT_FROM_RESOURCE) {
    m_pCurrentPicture =
        std::make_unique<CDib>(m_hWindowDC, m_SlotResourceIds[slot], win::GetModuleHandle(nullptr), 0);
  } else if (flags & SLOT_FROM_FILE) {
    m_pCurrentPicture =
        std::make_unique<CDib>(m_hWindowDC, m_SlotFileNames[slot].c_str(), 0, m_Options.fileTypeWord);
  } else {
    return 0;
  }
  CDib& picture = *m_pCurrentPicture;

  // The old surface goes before the load is checked, so a failed load never leaves a stale picture
  // in the slot.
  SafeRelease(m_pSlotSurfaces[slot]);
  // Pixels saved for the old surface do not belong to the new picture.
  m_pSavedPixels[slot].reset();

  if (!picture.IsLoaded()) {
    // A small transparent stand-in, so the slot's cells draw nothing instead of garbage.
    dd::IDirectDrawSurface3* blank = CreatePlainSurface(64, 64, true);
    // The slot keeps the blank surface even though 0 is returned.
    if (!blank) {
      win::OutputDebugString("Can't Create Surface\n");
      return 0;
    }
    dd::DDBLTFX fx;
    fx.dwFillColor = 0;
    blank->Blt(nullptr, nullptr, nullptr, dd::DDBLT_COLORFILL | dd::DDBLT_WAIT, &fx);
    dd::DDCOLORKEY key;
    blank->SetColorKey(dd::DDCKEY_SRCBLT, &key);
    m_pSlotSurfaces[slot] = blank;
    win::OutputDebugString(m_Options.pictureErrorText);
    return 0;
  }

  // Clipped to the screen: an 800 x 600 picture in 640 x 480 mode gets a 640 x 480 surface holding
  // its top-left part.
  const unsigned width = std::min<unsigned>(static_cast<unsigned>(picture.GetWidth()), m_Width);
  const unsigned height = std::min<unsigned>(static_cast<unsigned>(picture.GetHeight()), m_Height);
  dd::IDirectDrawSurface3* surface = CreatePlainSurface(width, height, (flags & SLOT_SYSTEM_MEMORY) != 0);
  if (!surface) {
    win::OutputDebugString("Can't Create Surface\n");
    return 0;
  }
  m_pSlotSurfaces[slot] = surface;

  // Only the asked range enters m_PaletteCopy: first colour 10 with 20 colours copies entries 10
  // to 29; a count of 0 makes last smaller than first and copies none. Windowed mode sets each
  // entry's flags by its index.
  if (setPalette == 1) {
    win::PALETTEENTRY entries[256] = {};
    picture.GetPaletteEntries(entries);
    if (!m_FullScreen) {
      for (int i = 0; i < 256; ++i) entries[i].peFlags = gamelib::WindowedPaletteFlags(i);
    }
    // The range is limited to the 256 entries whatever the caller passes.
    const long long first = std::max<long long>(firstColour, 0);
    const long long last = std::min<long long>(static_cast<long long>(firstColour) + colourCount - 1, 255);
    for (long long i = first; i <= last; ++i) m_PaletteCopy[i] = entries[i];

    // The new palette is built from all of m_PaletteCopy and attached to the back buffer and the
    // primary at once, so nothing stays pending; a failed attach releases it.
    ReleasePalette();
    m_PalettePending = 0;
    if (win::FAILED(m_pDirectDraw->CreatePalette(dd::DDPCAPS_8BIT | dd::DDPCAPS_INITIALIZE, m_PaletteCopy,
                                                 &m_pPalette, nullptr))) {
      m_pPalette = nullptr;
      return 0;
    }
    if (win::FAILED(m_pBackBuffer->SetPalette(m_pPalette))) {
      win::OutputDebugString("InitDIB():Can't set Palette to OffscreenSurface\n");
      ReleasePalette();
      return 0;
    }
    if (win::FAILED(m_pPrimary->SetPalette(m_pPalette))) {
      win::OutputDebugString("InitDIB():Can't set Palette to PrimarySurface\n");
      ReleasePalette();
      return 0;
    }
  }

  dd::DDCOLORKEY key;  // index 0 is transparent
  // Colour key for this slot's surface.
  surface->SetColorKey(dd::DDCKEY_SRCBLT, &key);

  dd::DDSURFACEDESC desc;
  // CopyRows writes width x height bytes at the locked surface's pitch.
  if (win::FAILED(surface->Lock(nullptr, &desc, 0, nullptr))) return 0;
  picture.CopyRows(desc.lpSurface, desc.lPitch, 0, 0, static_cast<int>(width), static_cast<int>(height));
  return win::SUCCEEDED(surface->Unlock(desc.lpSurface)) ? 1 : 0;
}

int QormDD::Clear(int left, int top, int right, int bottom, int colour) {
  if (!m_Initialised) return 0;
  // A colour outside 0 to 255 falls back to the fill colour set by SetFillColor.
  if (colour < 0 || colour > 255) colour = m_FillColor;
  dd::DDBLTFX fx;
  fx.dwFillColor = static_cast<win::DWORD>(colour);
  win::RECT rect{left, top, right, bottom};
  m_LastResult = m_pBackBuffer->Blt(&rect, nullptr, nullptr, dd::DDBLT_COLORFILL | dd::DDBLT_WAIT, &fx);
  if (m_LastResult == dd::DDERR_SURFACELOST) {
    // In windowed mode Restore returns 0, so this path ends with 0 there.
    if (!Restore()) return 0;
    m_LastResult = m_pBackBuffer->Blt(nullptr, nullptr, nullptr, dd::DDBLT_COLORFILL | dd::DDBLT_WAIT, &fx);
  }
  if (win::FAILED(m_LastResult)) {
    win::OutputDebugString("Couldn't Initialize the surface\n");
    return 0;
  }
  return 1;
}

int QormDD::Present(int wait) {
  if (!m_Initialised) return 0;
  // Full screen: wait 1 flips the chain, any other value copies the back buffer onto the primary
  // at (0, 0).
  if (m_FullScreen) {
    const win::HRESULT hr = wait == 1 ? m_pPrimary->Flip(nullptr, dd::DDFLIP_WAIT)
                                      : m_pPrimary->BltFast(0, 0, m_pBackBuffer, nullptr, dd::DDBLTFAST_WAIT);
    // A pending palette is set after the picture is shown and then released, whether or not
    // setting it succeeded.
    if (m_PalettePending) {
      if (win::FAILED(m_pPrimary->SetPalette(m_pPalette)))
        win::OutputDebugString("QormDD::Couldn't Change Palette\n");
      ReleasePalette();
      m_PalettePending = 0;
    }
    // A lost surface is restored, but the call still returns 1.
    if (hr == dd::DDERR_SURFACELOST) Restore();
    return 1;
  }

  // Windowed: the whole back buffer is stretched into the client area on screen, once before and
  // once after any palette change.
  win::RECT target = gamelib::ClientRectOnScreen(m_hWnd);
  win::RECT source{0, 0, static_cast<win::LONG>(m_Width), static_cast<win::LONG>(m_Height)};
  m_pPrimary->Blt(&target, m_pBackBuffer, &source, dd::DDBLT_WAIT, nullptr);
  if (m_PalettePending) {
    if (win::SUCCEEDED(m_pPrimary->SetPalette(m_pPalette))) {
      ReleasePalette();
      m_PalettePending = 0;
    } else {
      win::OutputDebugString("QormDD::Couldn't Change Palette\n");  // tried again at the next present
    }
  }
  m_pPrimary->Blt(&target, m_pBackBuffer, &source, dd::DDBLT_WAIT, nullptr);
  return 1;
}

// Copies each slot surface's pixels into memory, skipping slots already saved, so saving twice
// keeps the first copy; a 320 x 240 surface takes 76,800 bytes.
int QormDD::Deactivate() {
  for (int slot = 0; slot < kSlots; ++slot) {
    dd::IDirectDrawSurface3* surface = m_pSlotSurfaces[slot];
    if (!surface || m_pSavedPixels[slot]) continue;
    dd::DDSURFACEDESC desc;
    // A surface that cannot be locked is left unsaved.
    if (win::FAILED(surface->Lock(nullptr, &desc, dd::DDLOCK_WAIT, nullptr))) continue;
    const unsigned width = desc.dwWidth;
    const unsigned height = desc.dwHeight;
    // Every byte of the block is copied from the surface.
    auto block = std::make_unique_for_overwrite<win::BYTE[]>(static_cast<std::size_t>(width) * height);
    CopyFromSurface(block.get(), desc, width, height);
    surface->Unlock(desc.lpSurface);
    m_pSavedPixels[slot] = std::move(block);
    m_SavedWidth[slot] = width;
    m_SavedHeight[slot] = height;
  }
  return 1;
}

// The primary and every slot surface must restore, or 0 comes back at once.
int QormDD::Restore() {
  if (!m_Initialised) return 0;
  if (win::FAILED(m_pPrimary->Restore())) return 0;
  for (auto* surface : m_pSlotSurfaces) {
    if (surface && win::FAILED(surface->Restore())) return 0;
  }
  dd::DDBLTFX fx;
  fx.dwFillColor = 0;
  if (!m_FullScreen) {
    // The window's own buffer is not attached to the primary: it needs its own restore.
    if (m_pBackBuffer->IsLost() == dd::DDERR_SURFACELOST && win::FAILED(m_pBackBuffer->Restore())) return 0;
    // Windowed mode clears the primary to colour 0 and ends here with 0.
    m_pPrimary->Blt(nullptr, nullptr, nullptr, dd::DDBLT_COLORFILL | dd::DDBLT_WAIT, &fx);
    return 0;
  }
  // Filling and flipping twice clears both buffers of the chain.
  for (int i = 0; i < 2; ++i) {
    if (win::FAILED(m_pBackBuffer->Blt(nullptr, nullptr, nullptr, dd::DDBLT_COLORFILL | dd::DDBLT_WAIT, &fx)))
      return 0;
    if (win::FAILED(m_pPrimary->Flip(nullptr, dd::DDFLIP_WAIT))) return 0;
  }
  // Without saved pixels, each slot with a source is reloaded through InitDIB with no palette
  // change, which also drops any saved block.
  if (!m_Options.restoreSavedPixels) {
    for (int slot = 0; slot < kSlots; ++slot) {
      if (m_SlotLoadFlags[slot] & (SLOT_FROM_RESOURCE | SLOT_FROM_FILE)) InitDIB(slot, 0, 0, 0);
    }
    return 1;
  }
  for (int slot = 0; slot < kSlots; ++slot) {
    dd::IDirectDrawSurface3* surface = m_pSlotSurfaces[slot];
    if (!surface || !m_pSavedPixels[slot]) continue;
    dd::DDSURFACEDESC desc;
    if (win::FAILED(surface->Lock(nullptr, &desc, dd::DDLOCK_WAIT, nullptr))) continue;
    // Copied back at the smaller of the surface's and the saved size, then the block is freed so
    // the next Deactivate saves again.
    CopyToSurface(desc, m_pSavedPixels[slot].get(), std::min(desc.dwWidth, m_SavedWidth[slot]),
                  std::min(desc.dwHeight, m_SavedHeight[slot]), m_SavedWidth[slot]);
    surface->Unlock(desc.lpSurface);
    m_pSavedPixels[slot].reset();
  }
  return 1;
}

int QormDD::UpdateWindowRect(win::HWND window) {
  if (!m_Initialised || m_FullScreen) return 0;
  // A null window means the one Init was given; full screen has no rectangle to keep.
  if (!window) window = m_hWnd;
  m_WindowRect = WindowRectAtClientOrigin(window);
  return 1;
}

int QormDD::ValidatePaint(win::HWND window) {
  if (!m_Initialised || m_FullScreen) return 0;
  if (!window) window = m_hWnd;
  // Begin and end paint validate the pending update region, so the window stops asking to be
  // painted; nothing is drawn.
  if (win::GetUpdateRect(window, nullptr, win::FALSE)) {
    win::PAINTSTRUCT paint;
    win::BeginPaint(window, &paint);
    win::EndPaint(window, &paint);
  }
  return 1;
}

int QormDD::SetFillColor(int colour) {
  // An out-of-range colour is refused and the previous one kept.
  if (colour < 0 || colour > 255) return 0;
  m_FillColor = colour;
  return 1;
}

int QormDD::SetPaletteFade(int level, int red, int green, int blue, int first, int last) {
  // Cleared first, so a call that fails leaves no palette pending.
  m_PalettePending = 0;
  if (!m_Initialised || level < 0 || level > 256) return 0;
  win::PALETTEENTRY entries[256];
  // Fading always starts from m_PaletteCopy, so successive fades do not compound.
  std::memcpy(entries, m_PaletteCopy, sizeof(entries));
  // Each channel moves level / 256 of the way to the target: 200 toward 0 at level 128 gives 100;
  // level 256 reaches the target, level 0 changes nothing; the division truncates, so 10 toward
  // 255 at level 1 stays 10.
  auto blend = [level](int c, int target) {
    return static_cast<win::BYTE>(c - ((c - target) * level) / 256);
  };
  const int lo = std::max(first, 0);
  const int hi = std::min(last, 255);
  for (int i = lo; i <= hi; ++i) {
    entries[i].peRed = blend(entries[i].peRed, red);
    entries[i].peGreen = blend(entries[i].peGreen, green);
    entries[i].peBlue = blend(entries[i].peBlue, blue);
  }
  ReleasePalette();
  if (win::FAILED(m_pDirectDraw->CreatePalette(dd::DDPCAPS_8BIT, entries, &m_pPalette, nullptr))) {
    m_pPalette = nullptr;
    return 0;
  }
  // The faded palette waits for the next Present.
  m_PalettePending = 1;
  return 1;
}

int QormDD::SetPaletteFade(int level, int red, int green, int blue) {
  // The whole palette, set on the primary at once instead of waiting for Present; the palette is
  // then released.
  if (!SetPaletteFade(level, red, green, blue, 0, 255)) return 0;
  const bool set = win::SUCCEEDED(m_pPrimary->SetPalette(m_pPalette));
  ReleasePalette();
  m_PalettePending = 0;
  return set ? 1 : 0;
}

int QormDD::ApplyPalette() {
  if (!m_Initialised) return 0;
  // A pending palette is used as it is; otherwise one is built from m_PaletteCopy. The palette is
  // kept, not released.
  if (!m_pPalette && win::FAILED(m_pDirectDraw->CreatePalette(dd::DDPCAPS_8BIT | dd::DDPCAPS_INITIALIZE,
                                                              m_PaletteCopy, &m_pPalette, nullptr))) {
    m_pPalette = nullptr;
    return 0;
  }
  if (win::FAILED(m_pPrimary->SetPalette(m_pPalette))) return 0;
  m_PalettePending = 0;
  return 1;
}

int QormDD::Circle(int x, int y, int radius) {
  if (!m_Initialised) return 0;
  win::HDC dc = nullptr;
  // Without a device context of the back buffer, nothing is drawn but 1 is still returned.
  if (win::FAILED(m_pBackBuffer->GetDC(&dc)) || !dc) return 1;
  win::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, win::RGB(0xEF, 0xEF, 0xEF));
  win::HGDIOBJ old = gdi::SelectObject(dc, pen);
  // The bounding box is 2 radius on each side; equal start and end points make Arc draw the whole
  // ellipse.
  gdi::Arc(dc, x - radius, y - radius, x + radius, y + radius, 0, 0, 0, 0);
  gdi::SelectObject(dc, old);
  gdi::DeleteObject(pen);
  m_pBackBuffer->ReleaseDC(dc);
  return 1;
}

void QormDD::ReleasePalette() { SafeRelease(m_pPalette); }

void QormDD::FreeSavedPixels() {
  for (auto& block : m_pSavedPixels) block.reset();
}

void QormDD::Release() {
  // Without a DirectDraw object nothing was made, so a second Release does nothing.
  if (!m_pDirectDraw) return;
  // Everything made from the DirectDraw object goes before it, which is released last.
  SafeRelease(m_pClipper);
  ReleasePalette();
  m_PalettePending = 0;
  SafeRelease(m_pBackBuffer);  // the reference taken by GetAttachedSurface, or the window's buffer
  SafeRelease(m_pPrimary);
  m_pCurrentPicture.reset();
  for (auto*& surface : m_pSlotSurfaces) SafeRelease(surface);
  FreeSavedPixels();
  if (m_hWindowDC) {
    gdi::ReleaseDC(m_hDCWindow, m_hWindowDC);
    m_hWindowDC = nullptr;
  }
  SafeRelease(m_pDirectDraw);
  m_Initialised = 0;
}
