// Rime256: construction, display modes, set-up and release, and the present of layer 0 (Flip) in
// both editions.
#include "minigames/rime256/rime256.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "gamelib/dd_helpers.h"
#include "minigames/rime256/rime256_modes.h"
#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/core/msgbox.h"
#include "platform/core/sjis.h"
#include "platform/gdi/gdi.h"
#include "platform/win/window.h"

namespace {

using gamelib::ClientRectOnScreen;
using gamelib::SafeRelease;

// Fills the whole surface (no destination rectangle) with palette entry 0, waiting until the
// blitter takes the request.
void ColourFill(dd::IDirectDrawSurface* surface) {
  dd::DDBLTFX fx;
  fx.dwFillColor = 0;
  surface->Blt(nullptr, nullptr, nullptr, dd::DDBLT_COLORFILL | dd::DDBLT_WAIT, &fx);
}

// Makes an off-screen surface in system memory of the given size, or returns null when DirectDraw
// refuses it. Both the windowed back buffer and the older edition's work surface come from here.
dd::IDirectDrawSurface* CreatePlain(dd::IDirectDraw* directDraw, int width, int height) {
  dd::DDSURFACEDESC desc;
  desc.dwFlags = dd::DDSD_CAPS | dd::DDSD_WIDTH | dd::DDSD_HEIGHT;
  desc.ddsCaps.dwCaps = dd::DDSCAPS_OFFSCREENPLAIN | dd::DDSCAPS_SYSTEMMEMORY;
  desc.dwWidth = static_cast<win::DWORD>(width);
  desc.dwHeight = static_cast<win::DWORD>(height);
  dd::IDirectDrawSurface* surface = nullptr;
  if (win::FAILED(directDraw->CreateSurface(&desc, &surface, nullptr))) return nullptr;
  return surface;
}

}  // namespace

Rime256::Rime256(Rime256Edition edition) : CRime16(edition) {}

Rime256::Rime256(Rime256Edition edition, win::HWND window, int mode) : CRime16(edition) {
  Init(window, mode);
}

Rime256::~Rime256() { Release(); }

// The text is turned into Shift-JIS for the message box, which is owned by the window kept so far.
// Release then frees the layers and every surface and forgets the window, so a failed set-up
// leaves the object uninitialised. The 0 is returned so callers can pass it straight on.
int Rime256::FailInit(const char* utf8Text) {
  const std::string text = hako::sjis::FromUtf8(utf8Text);
  win::MessageBox(m_hWnd, text.c_str(), "DirectDraw Error", win::MB_OK);
  Release();
  return 0;
}

int Rime256::Init(win::HWND window, int mode) {
  const bool older = m_Edition == Rime256Edition::Older;
  const Rime256ModeInfo* info = FindRime256Mode(m_Edition, mode);
  // A null window is accepted only once initialised: that is the path ChangeMode takes to rebuild
  // surfaces for the window already kept.
  if (!older && !window && !m_Initialised) return 0;
  if (!info) return 0;
  if (older) {
    for (auto& shape : m_Shapes) shape = ShapeEntry{};
    for (auto& request : m_DrawList) request = DrawRequest{};
  }

  // Every older-edition mode uses DirectDraw; the current edition uses it only when the DIB bit is
  // clear in the mode code.
  m_DirectDraw = older || !(mode & RIME256_DIB_MODE) ? 1 : 0;
  m_FullScreen = info->fullScreen;
  m_ScaleMode = info->scale;
  m_Width = info->displayWidth;
  m_Height = info->displayHeight;
  if (window) {
    m_hWnd = window;  // owner of the set-up messages; forgotten again when set-up fails
    win::MoveWindow(window, 0, 0, m_Width, m_Height, win::TRUE);
  }
  if (m_DirectDraw && !InitSurfaces(window ? window : m_hWnd)) return 0;
  // The display mode was set at the display size, but every scale mode other than native draws a
  // 320x240 area. For example, a stretched mode sets a 640x480 display while Flip works on 320x240
  // and scales it up.
  if (m_ScaleMode != RIME256_NATIVE) {
    m_Width = 320;
    m_Height = 240;
  }

  if (older) {
    // AllocLayers keeps buffers that already exist, so a second Init reuses them and allocates
    // only the missing ones.
    if (!AllocLayers()) {
      win::OutputDebugString("Can't Create LayerSurface\n");
      return 0;
    }
    m_pWork = CreatePlain(m_pDirectDraw, m_Width, m_Height);
    if (!m_pWork) {
      win::OutputDebugString("Can't Create WorkSurface\n");
      return 0;
    }
  } else {
    // Returning here skips the assignment to m_hWnd below, so a mode change keeps the window as
    // well.
    if (!window) return 1;  // a mode change keeps layers, shapes and draw list
    if (!AllocLayers()) {
      win::OutputDebugString("Can't Create LayerSurface\n");
      return 0;
    }
    for (auto& shape : m_Shapes) shape = ShapeEntry{};
    for (auto& request : m_DrawList) request = DrawRequest{};
  }
  m_DrawCount = 0;
  m_hWnd = window;
  m_Initialised = 1;
  return 1;
}

// Surfaces left from an earlier mode are released first, so each call starts from a new DirectDraw
// object. Full screen takes exclusive control, sets an 8-bit display mode and makes a primary with
// one attached back buffer. A window gets a normal-level primary, a plain back buffer and a
// clipper. Each failure goes through FailInit.
int Rime256::InitSurfaces(win::HWND window) {
  const bool older = m_Edition == Rime256Edition::Older;
  ReleaseSurfaces();
  if (win::FAILED(dd::DirectDrawCreate(nullptr, &m_pDirectDraw, nullptr))) {
    m_pDirectDraw = nullptr;
    return FailInit(gamelib::kTextCreateFailed);
  }
  if (m_FullScreen) {
    const win::DWORD level = dd::DDSCL_EXCLUSIVE | dd::DDSCL_FULLSCREEN | (older ? dd::DDSCL_ALLOWMODEX : 0);
    if (win::FAILED(m_pDirectDraw->SetCooperativeLevel(window, level)))
      return FailInit(gamelib::kTextCooperativeFailed);
    if (win::FAILED(m_pDirectDraw->SetDisplayMode(static_cast<win::DWORD>(m_Width),
                                                  static_cast<win::DWORD>(m_Height), 8)))
      return FailInit(gamelib::kTextDisplayModeFailed);
    dd::DDSURFACEDESC desc;
    desc.dwFlags = dd::DDSD_CAPS | dd::DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = dd::DDSCAPS_PRIMARYSURFACE | dd::DDSCAPS_FLIP | dd::DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    if (win::FAILED(m_pDirectDraw->CreateSurface(&desc, &m_pPrimary, nullptr))) {
      m_pPrimary = nullptr;
      return FailInit(gamelib::kTextPrimaryFailed);
    }
    // The current edition clears the primary and the back buffer to colour 0 so the first frame
    // shows no leftover memory.
    if (!older) ColourFill(m_pPrimary);
    dd::DDSCAPS caps;
    caps.dwCaps = dd::DDSCAPS_BACKBUFFER;
    if (win::FAILED(m_pPrimary->GetAttachedSurface(&caps, &m_pBack)) || !m_pBack) {
      m_pBack = nullptr;
      return FailInit(gamelib::kTextBackBufferFailed);
    }
    if (!older) ColourFill(m_pBack);
    return 1;
  }
  if (win::FAILED(m_pDirectDraw->SetCooperativeLevel(window, dd::DDSCL_NORMAL)))
    return FailInit(gamelib::kTextCooperativeFailed);
  dd::DDSURFACEDESC desc;
  desc.dwFlags = dd::DDSD_CAPS;
  desc.ddsCaps.dwCaps = dd::DDSCAPS_PRIMARYSURFACE;
  if (win::FAILED(m_pDirectDraw->CreateSurface(&desc, &m_pPrimary, nullptr))) {
    m_pPrimary = nullptr;
    return FailInit(gamelib::kTextPrimaryFailed);
  }
  m_pBack = CreatePlain(m_pDirectDraw, m_Width, m_Height);
  if (!m_pBack) return FailInit(gamelib::kTextBackBufferFailed);
  // The clipper keeps the window's present inside its client area; without one it still shows.
  if (win::SUCCEEDED(m_pDirectDraw->CreateClipper(0, &m_pClipper, nullptr)) && m_pClipper) {
    m_pClipper->SetHWnd(0, window);
    m_pPrimary->SetClipper(m_pClipper);
  } else {
    m_pClipper = nullptr;
  }
  return 1;
}

// Dependent objects are released before the primary, and the DirectDraw object last.
void Rime256::ReleaseSurfaces() {
  SafeRelease(m_pWork);
  SafeRelease(m_pClipper);
  SafeRelease(m_pBack);
  SafeRelease(m_pPrimary);
  SafeRelease(m_pDirectDraw);
}

void Rime256::Release() {
  // The flag is cleared first, so calls that check it refuse to run while layers and surfaces are
  // being freed.
  m_Initialised = 0;
  FreeLayers();
  ReleaseSurfaces();
  m_hWnd = nullptr;
}

int Rime256::ChangeMode(int mode) {
  if (m_Edition != Rime256Edition::Current || !m_Initialised) return 0;
  // A code Init would refuse is refused here before anything is released: the old mode stays.
  if (!FindRime256Mode(m_Edition, mode)) return 0;
  // Layers, shapes and the draw list survive; only the surfaces are rebuilt. If the new surfaces
  // fail, FailInit frees the layers too and the object is left uninitialised.
  ReleaseSurfaces();
  if (!Init(nullptr, mode)) return 0;
  SetupPalette(0);
  return 1;
}

int Rime256::CheckInitialised() const {
  if (!m_Initialised) win::OutputDebugString("Rime256 error:Can't use method(No Initialised)\n");
  return m_Initialised;
}

// Layer 0 as a bottom-up 640 x 488 DIB, stretched onto a client area with row 0 at the top.
int Rime256::PresentDib(win::HDC dc, int left, int top, int clientWidth, int clientHeight) {
  struct {
    gdi::BITMAPINFOHEADER header;
    win::RGBQUAD colours[256];
  } bmi;
  // A positive height makes a bottom-up DIB over the whole layer buffer, guard rows included.
  // Palette flags are dropped.
  bmi.header.biWidth = kLayerWidth;
  bmi.header.biHeight = kLayerRows;
  bmi.header.biBitCount = 8;
  bmi.header.biSizeImage = kLayerBytes;
  for (int i = 0; i < 256; ++i) {
    bmi.colours[i].rgbRed = m_Palette[i].peRed;
    bmi.colours[i].rgbGreen = m_Palette[i].peGreen;
    bmi.colours[i].rgbBlue = m_Palette[i].peBlue;
    bmi.colours[i].rgbReserved = 0;
  }
  // The source starts kGuardRows rows in, past the guard rows at the start of the buffer. The
  // destination starts at the client's bottom row with a negative height, which flips the image so
  // picture row 0 shows at the top. The drawing area is stretched to the client size: for example
  // 320x240 onto a 640x480 client doubles each pixel.
  gdi::StretchDIBits(dc, left, top + clientHeight - 1, clientWidth, -clientHeight, 0, kGuardRows, m_Width,
                     m_Height, m_pLayer[0], reinterpret_cast<const gdi::BITMAPINFO*>(&bmi),
                     gdi::DIB_RGB_COLORS, gdi::SRCCOPY);
  return 1;
}

int Rime256::DrawFps(dd::IDirectDrawSurface* surface) {
  win::HDC dc = nullptr;
  if (win::FAILED(surface->GetDC(&dc)) || !dc) return 0;
  // The first frame, and a frame in the same millisecond as the one before, count as 1 ms.
  const win::DWORD now = mm::timeGetTime();
  // The gap is measured from the previous Flip's time stamp, before this frame stamps its own. For
  // example 16 ms gives 1000 / 16 = "FPS 62".
  const win::DWORD elapsed = m_HasFlipped ? now - m_LastFlipTime : 0;
  char text[32];
  std::snprintf(text, sizeof(text), "FPS %d", static_cast<int>(1000 / (elapsed ? elapsed : 1)));
  win::RECT rect{0, 0, m_Width, m_Height};
  gdi::DrawText(dc, text, -1, &rect, gdi::DT_NOCLIP);
  surface->ReleaseDC(dc);
  return 1;
}

int Rime256::Flip(win::HWND window, int showFps, win::HDC deviceContext) {
  const bool older = m_Edition == Rime256Edition::Older;
  if (!m_Initialised) {
    win::OutputDebugString("Rime256::Flip error:Can't use method(No Initialised)\n");
    return 0;
  }
  if (!window) window = m_hWnd;
  // DIB mode uses no surfaces at all: layer 0 is drawn straight into the window's client area
  // through GDI.
  if (!m_DirectDraw) {
    win::HDC dc = gdi::GetDC(window);
    if (!dc) return 0;
    win::RECT client{};
    win::GetClientRect(window, &client);
    PresentDib(dc, 0, 0, client.right - client.left, client.bottom - client.top);
    gdi::ReleaseDC(window, dc);
    return 1;
  }

  dd::DDSURFACEDESC desc;
  win::HRESULT hr = m_pBack->Lock(nullptr, &desc, dd::DDLOCK_WAIT, nullptr);
  // Only the current edition restores a lost surface, and it retries the lock once.
  if (hr == dd::DDERR_SURFACELOST && !older) {
    if (!RestoreSurface()) return 0;
    hr = m_pBack->Lock(nullptr, &desc, dd::DDLOCK_WAIT, nullptr);
  }
  if (win::FAILED(hr)) return 0;
  const std::ptrdiff_t pitch = desc.lPitch & ~3;
  auto* out = static_cast<std::uint8_t*>(desc.lpSurface);
  // Each of m_Height picture rows (LayerRow skips the guard rows) is copied m_Width bytes wide
  // into the back buffer at the surface's own pitch.
  for (int row = 0; row < m_Height; ++row) std::memcpy(out + row * pitch, LayerRow(0, row), m_Width);
  m_pBack->Unlock(desc.lpSurface);

  if (showFps == 1) DrawFps(m_pBack);
  m_LastFlipTime = mm::timeGetTime();
  m_HasFlipped = 1;

  win::RECT source{0, 0, m_Width, m_Height};
  // When a device context is given, the older edition copies the back buffer there through GDI and
  // does not present to the screen.
  if (older && deviceContext) {
    win::HDC dc = nullptr;
    if (win::SUCCEEDED(m_pBack->GetDC(&dc)) && dc) {
      gdi::BitBlt(deviceContext, 0, 0, m_Width, m_Height, dc, 0, 0, gdi::SRCCOPY);
      m_pBack->ReleaseDC(dc);
    }
  } else if (m_FullScreen) {
    if (m_ScaleMode == RIME256_STRETCHED) {
      win::RECT target{0, 0, 640, 480};
      m_pPrimary->Blt(&target, m_pBack, &source, dd::DDBLT_WAIT, nullptr);
    } else {
      // Centred mode puts the 320x240 area at (160, 120) of the 640x480 display; the other
      // unstretched modes place it at the top left.
      const win::DWORD at = m_ScaleMode == RIME256_CENTRED ? 1 : 0;
      m_pPrimary->BltFast(160 * at, 120 * at, m_pBack, &source, dd::DDBLTFAST_WAIT);
    }
  } else if (older) {
    // Scaled to the client rectangle in screen coordinates; the clipper set up in InitSurfaces
    // keeps it inside the window.
    win::RECT target = ClientRectOnScreen(window);
    m_pPrimary->Blt(&target, m_pBack, &source, dd::DDBLT_WAIT, nullptr);
  } else {
    win::HDC dc = nullptr;
    if (win::SUCCEEDED(m_pPrimary->GetDC(&dc)) && dc) {
      const win::RECT target = ClientRectOnScreen(window);
      // This path presents through GDI onto the primary's device context, and the picture drawn
      // comes from layer 0 through PresentDib.
      PresentDib(dc, target.left, target.top, target.right - target.left, target.bottom - target.top);
      m_pPrimary->ReleaseDC(dc);
    }
  }
  return 1;
}

int Rime256::RestoreSurface() {
  if (m_Edition != Rime256Edition::Current || !m_Initialised || !m_DirectDraw || !m_pPrimary || !m_pBack)
    return 0;
  // Restoring the primary also restores a back buffer attached to it in full screen.
  if (win::FAILED(m_pPrimary->Restore())) return 0;
  // A window's off-screen surface is not attached to the primary: it is restored on its own.
  if (m_pBack->IsLost() == dd::DDERR_SURFACELOST && win::FAILED(m_pBack->Restore())) return 0;
  // Restored surfaces hold no picture, so both are cleared to colour 0. The next Flip copies layer
  // 0 into them again.
  ColourFill(m_pPrimary);
  ColourFill(m_pBack);
  return 1;
}
