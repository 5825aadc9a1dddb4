// The font rasteriser over SDL2_ttf: faces opened at a size, measured, and rendered with the
// solid (not anti-aliased) renderer into a glyph mask.
#include <SDL_ttf.h>

#include <cstring>

#include "platform/gdi/rasteriser.h"

namespace hako::gdi {
namespace {

// RasterFont is only an opaque name: every handle is a TTF_Font pointer cast both ways.
TTF_Font* Ttf(RasterFont* font) { return reinterpret_cast<TTF_Font*>(font); }

// SDL_ttf is initialised only when it is not running already; the result is false when TTF_Init
// fails.
bool Start() { return TTF_WasInit() || TTF_Init() == 0; }
void Stop() { TTF_Quit(); }
RasterFont* Open(const char* path, int size) {
  return reinterpret_cast<RasterFont*>(TTF_OpenFont(path, size));
}
void Close(RasterFont* font) { TTF_CloseFont(Ttf(font)); }

void SetStyle(RasterFont* font, int style) {
  // Each style bit maps to its SDL_ttf flag on its own, and other bits are dropped.
  TTF_SetFontStyle(Ttf(font), ((style & kFontBold) ? TTF_STYLE_BOLD : 0) |
                                  ((style & kFontItalic) ? TTF_STYLE_ITALIC : 0) |
                                  ((style & kFontUnderline) ? TTF_STYLE_UNDERLINE : 0) |
                                  ((style & kFontStrikeOut) ? TTF_STYLE_STRIKETHROUGH : 0));
}

int Height(RasterFont* font) { return TTF_FontHeight(Ttf(font)); }
int Ascent(RasterFont* font) { return TTF_FontAscent(Ttf(font)); }
int Descent(RasterFont* font) { return TTF_FontDescent(Ttf(font)); }
bool Measure(RasterFont* font, const char* utf8, int* w, int* h) {
  return TTF_SizeUTF8(Ttf(font), utf8, w, h) == 0;
}

bool Render(RasterFont* font, const char* utf8, int* w, int* h, std::vector<std::uint8_t>* mask) {
  // The solid renderer yields an 8-bit palettised surface in which ink pixels have a non-zero
  // index, and that is what the mask keeps.
  SDL_Surface* glyphs = TTF_RenderUTF8_Solid(Ttf(font), utf8, SDL_Color{255, 255, 255, 255});
  if (!glyphs) return false;
  SDL_LockSurface(glyphs);
  *w = glyphs->w;
  *h = glyphs->h;
  mask->resize(static_cast<std::size_t>(glyphs->w) * static_cast<std::size_t>(glyphs->h));
  // Rows are copied one at a time because the surface pitch can be wider than its width.
  for (int gy = 0; gy < glyphs->h; ++gy)
    std::memcpy(
        mask->data() + static_cast<std::size_t>(gy) * glyphs->w,
        static_cast<const std::uint8_t*>(glyphs->pixels) + static_cast<std::ptrdiff_t>(gy) * glyphs->pitch,
        static_cast<std::size_t>(glyphs->w));
  SDL_UnlockSurface(glyphs);
  SDL_FreeSurface(glyphs);
  return true;
}

}  // namespace

const Rasteriser& SdlRasteriser() {
  // The entries follow the field order of Rasteriser.
  static const Rasteriser rasteriser{&Start,  &Stop,   &Open,    &Close,   &SetStyle,
                                     &Height, &Ascent, &Descent, &Measure, &Render};
  return rasteriser;
}

}  // namespace hako::gdi
