// Internal to the GDI family: the font rasteriser text is measured and drawn with, one struct of
// operations over an opaque font; one implementation, the same under every backend.
#pragma once
#include <cstdint>
#include <vector>

namespace hako::gdi {

struct RasterFont;  // an open face at one size

// Style bits for setStyle.
constexpr int kFontBold = 1;
constexpr int kFontItalic = 2;
constexpr int kFontUnderline = 4;
constexpr int kFontStrikeOut = 8;

struct Rasteriser {
  bool (*start)();  // false when the rasteriser cannot run (then no font opens)
  void (*stop)();
  RasterFont* (*open)(const char* path, int size);  // null when the face cannot be opened
  void (*close)(RasterFont* font);
  void (*setStyle)(RasterFont* font, int style);
  int (*height)(RasterFont* font);   // the line height
  int (*ascent)(RasterFont* font);   // above the baseline
  int (*descent)(RasterFont* font);  // below the baseline, negative
  // The size of a UTF-8 line; false when it cannot be measured.
  bool (*measure)(RasterFont* font, const char* utf8, int* w, int* h);
  // Renders a UTF-8 line without anti-aliasing: w x h bytes, top row first, non-zero = ink.
  bool (*render)(RasterFont* font, const char* utf8, int* w, int* h, std::vector<std::uint8_t>* mask);
};
const Rasteriser& SdlRasteriser();

}  // namespace hako::gdi
