// The game's own display: set-up in exclusive full screen, the three picture sheets with their
// palette and colour key, lost-surface restore and the per-frame present.
#include "qormgame/screen.h"

#include <cstdio>
#include <new>

#include "platform/core/debug.h"
#include "platform/core/msgbox.h"
#include "platform/gdi/gdi.h"
#include "qormgame/qormgame.h"
#include "qormgame/sprite_board.h"
#include "qormgame/stage_sheets.h"

// The one display state shared by set-up, sheet loading, restore, present and release.
QormScreen g_Screen;

namespace {

// The message box is owned by the main window.
void Fail(const char* text) { win::MessageBox(g_Qorm.mainWindow, text, "DirectDraw Error", win::MB_OK); }

void ReleaseSurface(dd::IDirectDrawSurface*& surface) {
  // The pointer is nulled, so a later release of the same member does nothing.
  if (surface) surface->Release();
  surface = nullptr;
}

// The renderer never keeps a surface that is about to be released.
void ForgetRendererSurfaces() {
  SetSpriteSurface(nullptr);
  SetBgSurface(nullptr);
  SetDefaultSurface(nullptr);
}

void ReleaseSheetSurfaces() {
  // The renderer is cleared before the surfaces go, following the rule stated above.
  ForgetRendererSurfaces();
  ReleaseSurface(g_Screen.spriteSurface);
  ReleaseSurface(g_Screen.bgSurface);
  ReleaseSurface(g_Screen.defaultSurface);
}

// Fills the back buffer with one palette index, waiting.
dd::HRESULT FillBackBuffer(int colour) {
  dd::DDBLTFX fx;
  fx.dwFillColor = static_cast<dd::DWORD>(colour);
  return g_Screen.backBuffer->Blt(nullptr, nullptr, nullptr, dd::DDBLT_COLORFILL | dd::DDBLT_WAIT, &fx);
}

// Copies one picture into its surface, top row first.
bool FillSheet(dd::IDirectDrawSurface* surface, const CDib* picture) {
  dd::DDSURFACEDESC desc;
  // Each row is copied with the surface's pitch, which may be wider than the picture's width.
  if (surface->Lock(nullptr, &desc, dd::DDLOCK_SURFACEMEMORYPTR, nullptr) != dd::DD_OK) return false;
  picture->CopyRows(desc.lpSurface, static_cast<int>(desc.lPitch), 0, 0, picture->GetWidth(),
                    picture->GetHeight());
  return surface->Unlock(desc.lpSurface) == dd::DD_OK;
}

}  // namespace

void DeleteSheetPictures() {
  delete g_Screen.spriteDib;
  delete g_Screen.bgDib;
  delete g_Screen.defaultDib;
  // Nulled so that a later LoadSheets or Shutdown does not delete the same pictures again.
  g_Screen.spriteDib = g_Screen.bgDib = g_Screen.defaultDib = nullptr;
}

int InitDirectDraw() {
  // useHardware comes from the start dialog: 1 uses the default driver, any other value uses
  // emulation only.
  dd::GUID* driver = g_Qorm.useHardware == 1 ? nullptr : dd::DDCREATE_EMULATIONONLY;
  if (dd::DirectDrawCreate(driver, &g_Screen.directDraw, nullptr) != dd::DD_OK) {
    win::OutputDebugString("Could not create DirectDraw object!\n");
    // Every failure releases everything created so far, so no half-built display is left behind.
    ReleaseDirectDraw();
    return 0;
  }
  if (g_Screen.directDraw->SetCooperativeLevel(g_Qorm.mainWindow,
                                               dd::DDSCL_EXCLUSIVE | dd::DDSCL_FULLSCREEN) != dd::DD_OK) {
    win::OutputDebugString("Could not set cooperative level!\n");
    ReleaseDirectDraw();
    return 0;
  }
  if (g_Screen.directDraw->SetDisplayMode(640, 480, 8) != dd::DD_OK) {
    win::OutputDebugString("Could not set display mode to 640x480 256 color!");
    ReleaseDirectDraw();
    return 0;
  }
  dd::DDSURFACEDESC& desc = g_Screen.description;
  desc = dd::DDSURFACEDESC{};
  desc.dwFlags = dd::DDSD_CAPS | dd::DDSD_BACKBUFFERCOUNT;
  // A flipping chain with one back buffer, which is fetched from the primary surface below.
  desc.ddsCaps.dwCaps = dd::DDSCAPS_PRIMARYSURFACE | dd::DDSCAPS_FLIP | dd::DDSCAPS_COMPLEX;
  desc.dwBackBufferCount = 1;
  if (g_Screen.directDraw->CreateSurface(&desc, &g_Screen.primary, nullptr) != dd::DD_OK) {
    win::OutputDebugString("Could not create the primary surface!");
    ReleaseDirectDraw();
    return 0;
  }
  dd::DDSCAPS caps;
  caps.dwCaps = dd::DDSCAPS_BACKBUFFER;
  if (g_Screen.primary->GetAttachedSurface(&caps, &g_Screen.backBuffer) != dd::DD_OK) {
    Fail("Could not create the offscreen surface!");
    ReleaseDirectDraw();
    return 0;
  }
  // The result is 1 only if the title sheets also loaded.
  return LoadSheets(kTitleSheets.sprite, kTitleSheets.background, kTitleSheets.standard) == 1 ? 1 : 0;
}

int LoadSheets(int spriteId, int bgId, int defaultId) {
  // The old surfaces and pictures are released before new ones are made, so a failure leaves no
  // stale sheet attached to the renderer.
  ReleaseSheetSurfaces();
  DeleteSheetPictures();
  if (!g_Screen.directDraw || !g_Screen.primary) return 0;

  win::HDC dc = gdi::CreateCompatibleDC(nullptr);
  const int ids[3] = {spriteId, bgId, defaultId};
  CDib** pictures[3] = {&g_Screen.spriteDib, &g_Screen.bgDib, &g_Screen.defaultDib};
  for (int i = 0; i < 3; ++i) {
    *pictures[i] = new (std::nothrow) CDib(dc, ids[i], g_Qorm.instance, 0);
    // Pictures already made by earlier iterations stay in g_Screen and are deleted by the next
    // DeleteSheetPictures.
    if (!*pictures[i]) {
      gdi::DeleteDC(dc);
      return 0;
    }
  }
  gdi::DeleteDC(dc);
  // A picture that is missing or unreadable cannot be shown: reported, and the display released
  // so the caller ends the program.
  for (int i = 0; i < 3; ++i) {
    if (!(*pictures[i])->IsLoaded()) {
      char text[96];
      std::snprintf(text, sizeof text, "Could not load the bitmap resource %d!", ids[i]);
      Fail(text);
      ReleaseDirectDraw();
      return 0;
    }
  }

  static constexpr const char* kSurfaceFailures[3] = {"Could not create the sprite buffer surface!",
                                                      "Could not create the bg buffer surface!",
                                                      "Could not create the default buffer surface!"};
  dd::IDirectDrawSurface** surfaces[3] = {&g_Screen.spriteSurface, &g_Screen.bgSurface,
                                          &g_Screen.defaultSurface};
  for (int i = 0; i < 3; ++i) {
    dd::DDSURFACEDESC& desc = g_Screen.description;
    desc = dd::DDSURFACEDESC{};
    desc.dwFlags = dd::DDSD_CAPS | dd::DDSD_WIDTH | dd::DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = dd::DDSCAPS_OFFSCREENPLAIN;
    // Each sheet surface gets exactly its picture's size, which FillSheet relies on when it copies
    // the whole picture.
    desc.dwWidth = static_cast<dd::DWORD>((*pictures[i])->GetWidth());
    desc.dwHeight = static_cast<dd::DWORD>((*pictures[i])->GetHeight());
    if (g_Screen.directDraw->CreateSurface(&desc, surfaces[i], nullptr) != dd::DD_OK) {
      Fail(kSurfaceFailures[i]);
      ReleaseDirectDraw();
      return 0;
    }
  }

  win::PALETTEENTRY entries[256] = {};
  // Only the sprite picture's palette is used, so all three sheets are shown with its colours.
  g_Screen.spriteDib->GetPaletteEntries(entries);
  dd::IDirectDrawPalette* palette = nullptr;
  if (g_Screen.directDraw->CreatePalette(dd::DDPCAPS_8BIT, entries, &palette, nullptr) != dd::DD_OK) {
    Fail("Could not create palette!");
    ReleaseDirectDraw();
    return 0;
  }
  // The primary surface keeps the palette; this reference goes.
  const dd::HRESULT attached = g_Screen.primary->SetPalette(palette);
  palette->Release();
  if (attached != dd::DD_OK) {
    Fail("Could not attach the palette to the surface!");
    ReleaseDirectDraw();
    return 0;
  }

  dd::DDCOLORKEY key;
  // The sprite picture's first pixel serves as the transparent colour for all three sheets.
  key.dwColorSpaceLowValue = key.dwColorSpaceHighValue = g_Screen.spriteDib->GetFirstPixel();
  g_Screen.spriteSurface->SetColorKey(dd::DDCKEY_SRCBLT, &key);
  g_Screen.defaultSurface->SetColorKey(dd::DDCKEY_SRCBLT, &key);
  g_Screen.bgSurface->SetColorKey(dd::DDCKEY_SRCBLT, &key);

  // The result of RestoreSurfaces is not checked, so LoadSheets returns 1 even if the copy fails.
  RestoreSurfaces();
  return 1;
}

int RestoreSurfaces() {
  if (!g_Screen.primary || !g_Screen.backBuffer) return 0;
  // Filling and flipping twice clears both buffers of the flip chain to palette index 0.
  for (int i = 0; i < 2; ++i) {
    if (FillBackBuffer(0) != dd::DD_OK) return 0;
    if (g_Screen.primary->Flip(nullptr, dd::DDFLIP_WAIT) != dd::DD_OK) return 0;
  }
  if (!g_Screen.spriteSurface || !g_Screen.bgSurface || !g_Screen.defaultSurface) return 0;
  // Each sheet is handed to the renderer only after its picture was copied into it.
  if (!FillSheet(g_Screen.spriteSurface, g_Screen.spriteDib)) return 0;
  SetSpriteSurface(g_Screen.spriteSurface);
  if (!FillSheet(g_Screen.bgSurface, g_Screen.bgDib)) return 0;
  SetBgSurface(g_Screen.bgSurface);
  if (!FillSheet(g_Screen.defaultSurface, g_Screen.defaultDib)) return 0;
  SetDefaultSurface(g_Screen.defaultSurface);
  return 1;
}

void PresentFrame() {
  // Nothing is drawn while inactive, since an exclusive full-screen program's surfaces may be lost
  // while it is in the background.
  if (g_Qorm.appActive == 0) return;
  if (!g_Screen.primary || !g_Screen.backBuffer) return;
  dd::HRESULT result = FillBackBuffer(GetBackColor());
  // A lost surface means the primary surface is restored, then each sheet, then the pictures are
  // copied again, and the fill is retried once.
  if (result == dd::DDERR_SURFACELOST) {
    if (g_Screen.primary->Restore() != dd::DD_OK) {
      win::OutputDebugString("Couldn't restore primary surface!\n");
      return;
    }
    for (dd::IDirectDrawSurface* sheet :
         {g_Screen.spriteSurface, g_Screen.bgSurface, g_Screen.defaultSurface}) {
      if (!sheet || sheet->Restore() != dd::DD_OK) {
        win::OutputDebugString("Couldn't restore buffer surface!\n");
        return;
      }
    }
    if (!RestoreSurfaces()) {
      win::OutputDebugString("Couldn't initialize the surfaces!\n");
      return;
    }
    result = FillBackBuffer(GetBackColor());
  }
  if (result != dd::DD_OK) {
    win::OutputDebugString("Couldn't erase off-screen surface!\n");
    return;
  }
  RenderFrame(g_Screen.backBuffer);
  // A flip that finds the surface lost restores only the primary surface; the next frame's fill
  // then meets the loss and restores the sheets.
  if (g_Screen.primary->Flip(nullptr, dd::DDFLIP_WAIT) == dd::DDERR_SURFACELOST &&
      g_Screen.primary->Restore() != dd::DD_OK) {
    win::OutputDebugString("Couldn't restore primary surface!\n");
  }
}

void ReleaseDirectDraw() {
  ForgetRendererSurfaces();
  // The reference taken by fetching the back buffer goes first, then the primary surface with it.
  ReleaseSurface(g_Screen.backBuffer);
  ReleaseSurface(g_Screen.primary);
  ReleaseSurface(g_Screen.spriteSurface);
  ReleaseSurface(g_Screen.bgSurface);
  ReleaseSurface(g_Screen.defaultSurface);
  if (g_Screen.directDraw) {
    // The desktop display mode is restored before the DirectDraw object is released.
    g_Screen.directDraw->RestoreDisplayMode();
    g_Screen.directDraw->Release();
    g_Screen.directDraw = nullptr;
  }
  CDib::ReleasePalette();
}
