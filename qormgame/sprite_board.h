// The sprite renderer: the program's pattern table, display list and renderer state, and the
// frame drawing (stage backgrounds, sprites, fade tiles, the expanding circle).
#pragma once
#include <cstdint>
#include <span>

#include "platform/ddraw/ddraw.h"
#include "qormgame/pattern_tables.h"

constexpr int SPRITE_PATTERNS = 1000;
constexpr int SPRITE_SLOTS = 1000;

// A rectangle of a picture sheet: sheet 1 is the sprite sheet, any other value the default sheet.
struct SpritePattern {
  std::int32_t sourceX;
  std::int32_t sourceY;
  std::int32_t height;
  std::int32_t width;
  std::int32_t sheet;
};

// One entry of the display list; drawn when visible is 1.
struct SpriteSlot {
  std::int32_t x;
  std::int32_t y;
  std::int32_t pattern;
  std::int32_t visible;
};

// The renderer fields that the scenes set directly.
struct RenderState {
  dd::IDirectDrawSurface* spriteSurface;
  dd::IDirectDrawSurface* bgSurface;
  dd::IDirectDrawSurface* defaultSurface;
  std::int32_t bgScroll;
  std::int32_t bgTop;
  std::int32_t bgDrop;
  std::int32_t backColor;
  std::int32_t bgEnabled;
  std::int32_t bgOff;
  std::int32_t fadeCounter;
  std::int32_t fadeStep;
  std::int32_t circleStep;
  std::int32_t circleX;
  std::int32_t circleY;
};

extern SpritePattern g_Patterns[SPRITE_PATTERNS];
extern SpriteSlot g_Slots[SPRITE_SLOTS];
extern RenderState g_Render;

// The operations on the pattern table and display list; it holds no data of its own.
class CSpriteBoard {
 public:
  // 0 without a change when the index is outside 0..999. Width comes before height here.
  int SetPattern(int index, int sourceX, int sourceY, int width, int height, int sheet);
  // Defines every pattern of the runs, in order.
  void DefinePatterns(std::span<const PatternRun> runs);
  // 0 without a change when the slot or the pattern is outside 0..999.
  int SetSprite(int slot, int x, int y, int pattern, int visible);
  void ClearSprites();
};

void SetSpriteSurface(dd::IDirectDrawSurface* surface);
void SetBgSurface(dd::IDirectDrawSurface* surface);
void SetDefaultSurface(dd::IDirectDrawSurface* surface);
int GetBackColor();
void StartFadeIn();
void StartFadeOut();
// Draws the frame onto the target (the back buffer); always 0.
int RenderFrame(dd::IDirectDrawSurface* target);
void DrawCircle(dd::IDirectDrawSurface* surface, int centreX, int centreY, int radius);
// The tables and the renderer state as at program start (fadeStep -1).
void ResetRenderer();
