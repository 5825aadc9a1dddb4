// The game's own display: exclusive full screen 640x480 with 8 bits per pixel, a flipping primary
// surface with one back buffer, and the three picture sheets (sprite, background, default).
#pragma once
#include "gamelib/dib.h"
#include "platform/ddraw/ddraw.h"

struct QormScreen {
  dd::IDirectDraw* directDraw = nullptr;
  dd::IDirectDrawSurface* primary = nullptr;
  dd::IDirectDrawSurface* backBuffer = nullptr;
  dd::DDSURFACEDESC description{};
  CDib* spriteDib = nullptr;
  CDib* bgDib = nullptr;
  CDib* defaultDib = nullptr;
  dd::IDirectDrawSurface* spriteSurface = nullptr;
  dd::IDirectDrawSurface* bgSurface = nullptr;
  dd::IDirectDrawSurface* defaultSurface = nullptr;
};
extern QormScreen g_Screen;

int InitDirectDraw();
// Loads three bitmap resources of the program: sprite sheet, background sheet, default sheet.
int LoadSheets(int spriteId, int bgId, int defaultId);
int RestoreSurfaces();
void PresentFrame();
void ReleaseDirectDraw();
// Deletes the three sheet pictures (shutdown).
void DeleteSheetPictures();
