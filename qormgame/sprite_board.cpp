// The sprite renderer: stage background layers, the display list drawn from slot 999 down to 0,
// fade tiles and the expanding circle, all fast blits onto the back buffer.
#include "qormgame/sprite_board.h"

#include <cstring>

#include "platform/gdi/gdi.h"
#include "qormgame/qormgame.h"

// The pattern table, indexed by pattern number. SetPattern and DefinePatterns fill it, and
// DrawSprites reads a slot's pattern from it to find the sheet rectangle to copy.
SpritePattern g_Patterns[SPRITE_PATTERNS];
// The display list. DrawSprites walks it from slot 999 down to 0, so a lower slot is drawn later
// and covers higher ones.
SpriteSlot g_Slots[SPRITE_SLOTS];
// Every field starts at zero or null except fadeStep, which starts at -1. ResetRenderer restores
// exactly these values.
RenderState g_Render = {nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0};

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The size of a sheet surface, taken when the surface is handed over.
struct SheetSize {
  int width = 0;
  int height = 0;
};
// The sizes are cached by the Set*Surface functions when a sheet is handed over. Blit checks
// source rectangles against them.
SheetSize g_SpriteSize, g_BgSize, g_DefaultSize;

// A null surface, or a failing GetSurfaceDesc, gives 0x0. Blit then refuses every rectangle taken
// from that sheet.
SheetSize SizeOf(dd::IDirectDrawSurface* surface) {
  SheetSize size;
  if (!surface) return size;
  dd::DDSURFACEDESC desc;
  if (surface->GetSurfaceDesc(&desc) == dd::DD_OK) {
    size.width = static_cast<int>(desc.dwWidth);
    size.height = static_cast<int>(desc.dwHeight);
  }
  return size;
}

// Matches by pointer, checking the sprite sheet first, then the background, then the default
// sheet. Any other surface gets 0x0, so Blit refuses it.
const SheetSize& SizeFor(const dd::IDirectDrawSurface* surface) {
  static const SheetSize none;
  if (surface == g_Render.spriteSurface) return g_SpriteSize;
  if (surface == g_Render.bgSurface) return g_BgSize;
  if (surface == g_Render.defaultSurface) return g_DefaultSize;
  return none;
}

// One fast blit of a source rectangle (right and bottom exclusive) at (x, y), waiting. A rectangle
// that is empty or reaches outside its sheet is refused; a failing blit is not reported.
void Blit(dd::IDirectDrawSurface* target, int x, int y, dd::IDirectDrawSurface* source, int left, int top,
          int right, int bottom, bool keyed) {
  if (!target || !source) return;
  const SheetSize& size = SizeFor(source);
  if (left < 0 || top < 0 || right > size.width || bottom > size.height || left >= right || top >= bottom)
    return;
  // A negative destination is refused, not clipped, so callers must clip first, as DrawSprites
  // does.
  if (x < 0 || y < 0) return;
  win::RECT rect{left, top, right, bottom};
  const dd::DWORD flags = dd::DDBLTFAST_WAIT | (keyed ? dd::DDBLTFAST_SRCCOLORKEY : dd::DDBLTFAST_NOCOLORKEY);
  target->BltFast(static_cast<dd::DWORD>(x), static_cast<dd::DWORD>(y), source, &rect, flags);
}

// A 640-wide strip of rows top..bottom scrolled by offset: from the offset to the strip's right
// edge at the left of the screen, then the part before the offset behind it.
void WrappedLayer(dd::IDirectDrawSurface* target, dd::IDirectDrawSurface* source, int top, int bottom,
                  int offset, int y, bool keyed) {
  // With offset 100, source columns 100..640 go to x 0..539 and columns 0..100 go to x 540. With
  // offset 0 the second rectangle is empty and is refused.
  Blit(target, 0, y, source, offset, top, kScreenWidth, bottom, keyed);
  Blit(target, kScreenWidth - offset, y, source, 0, top, offset, bottom, keyed);
}

// A 320-wide strip drawn three times to cover 640 columns.
void NarrowLayer(dd::IDirectDrawSurface* target, dd::IDirectDrawSurface* source, int top, int bottom,
                 int offset, int y) {
  // With offset 50, columns 50..320 go to x 0, the full strip goes to x 270, and columns 0..50 go
  // to x 590, which together cover 640 columns.
  Blit(target, 0, y, source, offset, top, 320, bottom, true);
  Blit(target, 320 - offset, y, source, 0, top, 320, bottom, true);
  Blit(target, kScreenWidth - offset, y, source, 0, top, offset, bottom, true);
}

// s times a small factor, kept in 64 bits so no scroll position overflows.
std::int64_t Times(std::int32_t s, std::int64_t factor) { return static_cast<std::int64_t>(s) * factor; }

void DrawBackground(dd::IDirectDrawSurface* target) {
  dd::IDirectDrawSurface* bg = g_Render.bgSurface;
  const std::int32_t s = g_Render.bgScroll;
  // The layers move at one, two and three times the scroll. For s = 1000: a = 360, b = 80, c = 80,
  // d = 120. A negative scroll gives negative offsets, which Blit refuses.
  const int a = static_cast<int>(Times(s, 1) % 640);
  const int b = static_cast<int>(Times(s, 2) % 640);
  const int c = b % 320;
  const int d = static_cast<int>(Times(s, 3) % 640) % 320;
  switch (g_Qorm.currentStage) {
    case 1: {
      const int top = g_Render.bgTop;
      const int drop = g_Render.bgDrop;
      // With top 200 and drop 0, rows 200..400 are drawn at y 280. A larger drop shortens the
      // strip and lowers it by the same amount.
      WrappedLayer(target, bg, top, 400 - drop, a, top + 80 + drop, false);
      // At drop 280, h is 80, so rows 110..190 are drawn at y 400. From drop 320 on, h is zero or
      // negative and Blit refuses the strip.
      if (drop >= 280 && drop <= 329) {
        const int h = 2 * (320 - drop);
        WrappedLayer(target, bg, 110, 110 + h, b, 480 - h, true);
      }
      break;
    }
    case 2: {
      WrappedLayer(target, bg, 0, 224, (s / 12) % 640, 192, false);
      // There are 64 one-row strips, and row i scrolls at (i + 1) times 0.0725 of the scroll, so
      // rows further down move faster. For s = 100 and i = 0, 8.25 truncates to offset 8.
      for (int i = 0; i < 64; ++i) {
        const double shifted = static_cast<double>(Times(s, i + 1)) * 0.0725 + 1.0;
        const int u = static_cast<int>(static_cast<std::int64_t>(shifted) % 640);
        WrappedLayer(target, bg, 224 + i, 225 + i, u, 416 + i, true);
      }
      break;
    }
    case 3:
      WrappedLayer(target, bg, 160, 480, a, 144, false);
      WrappedLayer(target, bg, 0, 160, b, 64, true);
      // The two narrow strips come from rows 384..464 of the sprite sheet, not the background
      // sheet.
      NarrowLayer(target, g_Render.spriteSurface, 384, 432, c, 432);
      NarrowLayer(target, g_Render.spriteSurface, 432, 464, d, 448);
      break;
    case 4:
      WrappedLayer(target, bg, 160, 272, a, 336, false);
      WrappedLayer(target, bg, 0, 160, b, 320, true);
      break;
    case 5:
      // This is a single unwrapped blit: columns a..640 are drawn from x 0, so the strip gets
      // narrower as the scroll grows.
      Blit(target, 0, 160, bg, a, 0, kScreenWidth, 256, false);
      break;
    default:
      break;
  }
}

void DrawSprites(dd::IDirectDrawSurface* target) {
  for (int i = SPRITE_SLOTS - 1; i >= 0; --i) {
    const SpriteSlot& slot = g_Slots[i];
    // Only a visible value of exactly 1 draws, and a pattern out of range is skipped.
    if (slot.visible != 1 || slot.pattern < 0 || slot.pattern >= SPRITE_PATTERNS) continue;
    const SpritePattern& p = g_Patterns[slot.pattern];
    dd::IDirectDrawSurface* sheet = p.sheet == 1 ? g_Render.spriteSurface : g_Render.defaultSurface;
    // The coordinates are kept in 64 bits so that adding the width and height cannot overflow int.
    std::int64_t x = slot.x;
    std::int64_t y = slot.y;
    std::int64_t left = p.sourceX;
    std::int64_t top = p.sourceY;
    std::int64_t right = left + p.width;
    std::int64_t bottom = top + p.height;
    // For example, x = -10 with sourceX 100 and width 32 gives left 110 and x 0, so 22 columns are
    // drawn.
    if (x < 0) {
      left -= x;
      x = 0;
    }
    // For example, x = 620 with width 32 trims right by 12, so the last column drawn lands at x
    // 639.
    if (x + p.width > kScreenWidth - 1) right -= x + p.width - kScreenWidth;
    if (y < 0) {
      top -= y;
      y = 0;
    }
    if (y + p.height > kScreenHeight - 1) bottom -= y + p.height - kScreenHeight;
    // A sprite that is wholly off screen, or trimmed to nothing, is skipped.
    if (left >= right || top >= bottom || x >= kScreenWidth || y >= kScreenHeight) continue;
    Blit(target, static_cast<int>(x), static_cast<int>(y), sheet, static_cast<int>(left),
         static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom), true);
  }
}

void DrawFade(dd::IDirectDrawSurface* target) {
  // Only counters 1..15 draw. The tile column is counter / 2, so counter 15 picks tile 7 and
  // counter 1 picks tile 0.
  if (g_Render.fadeCounter <= 0 || g_Render.fadeCounter >= 16) return;
  const int left = kFadeTileX + kFadeTileSize * (g_Render.fadeCounter / 2);
  // A grid of 20 x 15 tiles, each 32 pixels, covers the 640x480 screen.
  for (int row = 0; row < 15; ++row) {
    for (int column = 0; column < 20; ++column) {
      Blit(target, 32 * column, 32 * row, g_Render.defaultSurface, left, kFadeTileY, left + kFadeTileSize,
           kFadeTileY + kFadeTileSize, true);
    }
  }
  // The counter advances only on frames that draw. A fade-in runs 15 down to 0, a fade-out runs 1
  // up to 16, and then both stop.
  g_Render.fadeCounter += g_Render.fadeStep;
}

}  // namespace

// Values are stored in struct order, which puts height before width.
int CSpriteBoard::SetPattern(int index, int sourceX, int sourceY, int width, int height, int sheet) {
  if (index < 0 || index >= SPRITE_PATTERNS) return 0;
  g_Patterns[index] = {sourceX, sourceY, height, width, sheet};
  return 1;
}

// For a run with first 10, count 3 and stepX 32, patterns 10, 11 and 12 take sourceX, sourceX + 32
// and sourceX + 64. Indices out of range are skipped by SetPattern.
void CSpriteBoard::DefinePatterns(std::span<const PatternRun> runs) {
  for (const PatternRun& run : runs) {
    for (std::int32_t i = 0; i < run.count; ++i) {
      SetPattern(run.first + i, run.sourceX + i * run.stepX, run.sourceY + i * run.stepY, run.width,
                 run.height, run.sheet);
    }
  }
}

// The visible value is stored as given, but only 1 draws.
int CSpriteBoard::SetSprite(int slot, int x, int y, int pattern, int visible) {
  if (slot < 0 || slot >= SPRITE_SLOTS || pattern < 0 || pattern >= SPRITE_PATTERNS) return 0;
  g_Slots[slot] = {x, y, pattern, visible};
  return 1;
}

void CSpriteBoard::ClearSprites() {
  // Each slot becomes pattern 0 at (0, 0) and is not visible.
  for (SpriteSlot& slot : g_Slots) slot = {0, 0, 0, 0};
}

void SetSpriteSurface(dd::IDirectDrawSurface* surface) {
  g_Render.spriteSurface = surface;
  g_SpriteSize = SizeOf(surface);
}

void SetBgSurface(dd::IDirectDrawSurface* surface) {
  g_Render.bgSurface = surface;
  g_BgSize = SizeOf(surface);
}

void SetDefaultSurface(dd::IDirectDrawSurface* surface) {
  g_Render.defaultSurface = surface;
  g_DefaultSize = SizeOf(surface);
}

int GetBackColor() { return g_Render.backColor; }

void StartFadeIn() {
  g_Render.fadeCounter = 15;
  g_Render.fadeStep = -1;
}

void StartFadeOut() {
  g_Render.fadeCounter = 1;
  g_Render.fadeStep = 1;
}

// Each stage is painted over the previous one: background, then sprites, then fade tiles, then the
// circle.
int RenderFrame(dd::IDirectDrawSurface* target) {
  if (g_Render.bgEnabled != 0 && g_Render.bgOff == 0) DrawBackground(target);
  DrawSprites(target);
  DrawFade(target);
  // The radius is the square of the step, so step 24 gives 576. After step 24 is drawn, the step
  // returns to 0 and the circle stops.
  if (g_Render.circleStep > 0) {
    DrawCircle(target, g_Render.circleX, g_Render.circleY, g_Render.circleStep * g_Render.circleStep);
    g_Render.circleStep += 1;
    if (g_Render.circleStep > 24) g_Render.circleStep = 0;
  }
  return 0;
}

void DrawCircle(dd::IDirectDrawSurface* surface, int centreX, int centreY, int radius) {
  if (!surface) return;
  win::HDC dc = nullptr;
  if (surface->GetDC(&dc) != dd::DD_OK) return;
  gdi::SelectObject(dc, gdi::GetStockObject(gdi::WHITE_PEN));
  // Giving the start and end radials the same point draws the whole ellipse outline in the stock
  // white pen.
  gdi::Arc(dc, centreX - radius, centreY - radius, centreX + radius, centreY + radius, centreX + radius,
           centreY, centreX + radius, centreY);
  surface->ReleaseDC(dc);
}

// These are the same values as the static initializers, and the cached sheet sizes are cleared as
// well.
void ResetRenderer() {
  std::memset(g_Patterns, 0, sizeof g_Patterns);
  std::memset(g_Slots, 0, sizeof g_Slots);
  g_Render = {nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0};
  g_SpriteSize = g_BgSize = g_DefaultSize = {};
}
