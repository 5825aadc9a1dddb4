// Text on DCs: Shift-JIS strings converted to UTF-8 and drawn with SDL2_ttf's solid (not
// anti-aliased) renderer in IPA Gothic, through the nearest colour of the DC's colour table.
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/sjis.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"

namespace hako::gdi {
namespace {

constexpr const char* kFixedFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr const char* kPropFont = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

struct Fonts {
  bool init = false;
  bool failed = false;
  std::map<std::tuple<bool, int, int>, TTF_Font*> open;  // (fixed, size, style)
  // Fonts stay open for the whole run and are closed with the program.
  ~Fonts() {
    for (auto& [key, font] : open)
      if (font) TTF_CloseFont(font);
    if (init && !failed) TTF_Quit();
  }
};
Fonts& F() {
  static Fonts f;
  return f;
}

bool IsFixed(const ::gdi::LOGFONT& f) {
  if ((f.lfPitchAndFamily & 3) == ::gdi::FIXED_PITCH) return true;
  if ((f.lfPitchAndFamily & 3) == ::gdi::VARIABLE_PITCH) return false;
  std::string face = sjis::ToUtf8(std::string(f.lfFaceName, strnlen(f.lfFaceName, ::gdi::LF_FACESIZE)));
  for (const char* fixed : {"ＭＳ ゴシック", "ＭＳ 明朝", "MS Gothic", "MS Mincho", "Terminal", "Fixedsys",
                            "System", "Courier", "Courier New", "Osaka－等幅"})
    if (sjis::EqualNoCase(face, fixed)) return true;
  return (f.lfPitchAndFamily & 0xF0) == ::gdi::FF_MODERN;
}

TTF_Font* Open(const ::gdi::LOGFONT& f) {
  Fonts& fonts = F();
  if (!fonts.init) {
    fonts.init = true;
    if (!TTF_WasInit() && TTF_Init() != 0) fonts.failed = true;
  }
  if (fonts.failed) return nullptr;
  bool fixed = IsFixed(f);
  int height = f.lfHeight == 0 ? 16 : std::abs(static_cast<int>(f.lfHeight));
  height = std::clamp(height, 1, 512);
  int style = (f.lfWeight >= 600 ? TTF_STYLE_BOLD : 0) | (f.lfItalic ? TTF_STYLE_ITALIC : 0) |
              (f.lfUnderline ? TTF_STYLE_UNDERLINE : 0) | (f.lfStrikeOut ? TTF_STYLE_STRIKETHROUGH : 0);
  // A positive height is the cell height: shrink the em so that the font's line fits it.
  int size = height;
  auto key = std::make_tuple(fixed, f.lfHeight > 0 ? -height : height, style);
  if (auto it = fonts.open.find(key); it != fonts.open.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fixed ? kFixedFont : kPropFont, size);
  if (font && f.lfHeight > 0) {
    int cell = TTF_FontHeight(font);
    if (cell > height) {
      TTF_CloseFont(font);
      size = std::max(1, height * height / cell);
      font = TTF_OpenFont(fixed ? kFixedFont : kPropFont, size);
    }
  }
  if (font) TTF_SetFontStyle(font, style);
  fonts.open[key] = font;
  return font;
}

TTF_Font* DCFont(win::DeviceContext* dc) { return Open(static_cast<FontObject*>(dc->font)->font); }

std::string Utf8(const char* text, int length) {
  if (!text) return {};
  std::size_t n = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
  return sjis::ToUtf8(std::string_view(text, n));
}

// A line as the solid renderer gives it: its measured size and its glyph mask (non-zero = ink).
struct RenderedLine {
  bool measured = false;
  int w = 0, h = 0;
  bool rendered = false;
  int maskW = 0, maskH = 0;
  std::vector<std::uint8_t> mask;
};

// Lines are shaped and rendered once and kept, since programs draw the same texts frame after
// frame (a status line, a score); the cache is emptied when it grows past a few hundred lines.
std::map<std::pair<TTF_Font*, std::string>, RenderedLine>& LineCache() {
  static std::map<std::pair<TTF_Font*, std::string>, RenderedLine> cache;
  return cache;
}

RenderedLine& Cached(TTF_Font* font, const std::string& s) {
  auto& cache = LineCache();
  if (cache.size() >= 512) cache.clear();
  return cache[{font, s}];
}

bool Measure(TTF_Font* font, const std::string& s, int* w, int* h) {
  *w = 0;
  *h = TTF_FontHeight(font);
  if (s.empty()) return true;
  RenderedLine& line = Cached(font, s);
  if (!line.measured) {
    if (TTF_SizeUTF8(font, s.c_str(), &line.w, &line.h) != 0) return false;
    line.measured = true;
  }
  *w = line.w;
  *h = line.h;
  return true;
}

// Draws one line with its top-left at device x, y within the canvas clip.
void DrawLine(const Canvas& c, win::DeviceContext* dc, TTF_Font* font, const std::string& s, int x, int y) {
  int w = 0, h = 0;
  Measure(font, s, &w, &h);
  if (dc->bkMode == ::gdi::OPAQUE) FillDeviceRect(c, x, y, x + w, y + h, ColourToPixel(c, dc->bkColour));
  if (s.empty()) return;
  RenderedLine& line = Cached(font, s);
  if (!line.rendered) {
    SDL_Surface* glyphs = TTF_RenderUTF8_Solid(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return;
    SDL_LockSurface(glyphs);
    line.maskW = glyphs->w;
    line.maskH = glyphs->h;
    line.mask.resize(static_cast<std::size_t>(glyphs->w) * static_cast<std::size_t>(glyphs->h));
    for (int gy = 0; gy < glyphs->h; ++gy)
      std::memcpy(
          line.mask.data() + static_cast<std::size_t>(gy) * glyphs->w,
          static_cast<const std::uint8_t*>(glyphs->pixels) + static_cast<std::ptrdiff_t>(gy) * glyphs->pitch,
          static_cast<std::size_t>(glyphs->w));
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
    line.rendered = true;
  }
  const std::uint32_t ink = ColourToPixel(c, dc->textColour);
  for (int gy = 0; gy < line.maskH; ++gy) {
    const std::uint8_t* row = line.mask.data() + static_cast<std::size_t>(gy) * line.maskW;
    for (int gx = 0; gx < line.maskW; ++gx)
      if (row[gx]) PutPixel(c, x + gx, y + gy, ink);
  }
}

std::vector<std::string> Lines(const std::string& s, bool single) {
  std::vector<std::string> lines;
  if (single) {
    std::string t;
    for (char ch : s)
      if (ch != '\r' && ch != '\n') t += ch;
    lines.push_back(t);
    return lines;
  }
  std::string cur;
  for (char ch : s) {
    if (ch == '\r') continue;
    if (ch == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  lines.push_back(cur);
  return lines;
}

}  // namespace

void CloseFonts() {
  LineCache().clear();
  for (auto& [key, font] : F().open)
    if (font) TTF_CloseFont(font);
  F().open.clear();
}

}  // namespace hako::gdi

namespace gdi {

BOOL TextOut(HDC hdc, int x, int y, const char* text, int length) {
  win::DeviceContext* dc = hako::gdi::CheckDC(hdc);
  if (!dc || (!text && length > 0) || length < 0) return FALSE;
  TTF_Font* font = hako::gdi::DCFont(dc);
  if (!font) return FALSE;
  hako::gdi::Canvas c = hako::gdi::Resolve(dc);
  if (!c.valid() ||
      (c.bitsPerPixel != 8 && c.bitsPerPixel != 16 && c.bitsPerPixel != 24 && c.bitsPerPixel != 32))
    return TRUE;
  hako::gdi::DrawLine(c, dc, font, hako::gdi::Utf8(text, length), x + c.originX, y + c.originY);
  hako::gdi::Touched(c);
  return TRUE;
}

int DrawText(HDC hdc, const char* text, int length, RECT* rect, UINT format) {
  win::DeviceContext* dc = hako::gdi::CheckDC(hdc);
  if (!dc || !rect || !text) return 0;
  TTF_Font* font = hako::gdi::DCFont(dc);
  if (!font) return 0;
  auto lines = hako::gdi::Lines(hako::gdi::Utf8(text, length), (format & DT_SINGLELINE) != 0);
  const int lineH = TTF_FontHeight(font);
  int maxW = 0;
  std::vector<int> widths;
  for (auto& l : lines) {
    int w = 0, h = 0;
    hako::gdi::Measure(font, l, &w, &h);
    widths.push_back(w);
    maxW = std::max(maxW, w);
  }
  const int totalH = lineH * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    rect->right = rect->left + maxW;
    rect->bottom = rect->top + totalH;
    return totalH;
  }
  hako::gdi::Canvas c = hako::gdi::Resolve(dc);
  if (!c.valid()) return totalH;
  if (!(format & DT_NOCLIP)) {
    c.clip.left = std::max<LONG>(c.clip.left, rect->left + c.originX);
    c.clip.top = std::max<LONG>(c.clip.top, rect->top + c.originY);
    c.clip.right = std::min<LONG>(c.clip.right, rect->right + c.originX);
    c.clip.bottom = std::min<LONG>(c.clip.bottom, rect->bottom + c.originY);
    if (c.clip.right <= c.clip.left || c.clip.bottom <= c.clip.top) return totalH;
  }
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = (rect->top + rect->bottom - lineH) / 2;
    else if (format & DT_BOTTOM)
      y = rect->bottom - lineH;
  }
  for (std::size_t i = 0; i < lines.size(); ++i, y += lineH) {
    int x = rect->left;
    if (format & DT_CENTER)
      x = (rect->left + rect->right - widths[i]) / 2;
    else if (format & DT_RIGHT)
      x = rect->right - widths[i];
    hako::gdi::DrawLine(c, dc, font, lines[i], x + c.originX, y + c.originY);
  }
  hako::gdi::Touched(c);
  return totalH;
}

BOOL GetTextExtentPoint32(HDC hdc, const char* text, int length, SIZE* size) {
  win::DeviceContext* dc = hako::gdi::CheckDC(hdc);
  if (!dc || !size || (!text && length > 0) || length < 0) return FALSE;
  TTF_Font* font = hako::gdi::DCFont(dc);
  if (!font) return FALSE;
  int w = 0, h = 0;
  if (!hako::gdi::Measure(font, hako::gdi::Utf8(text, length), &w, &h)) return FALSE;
  size->cx = w;
  size->cy = TTF_FontHeight(font);
  return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  win::DeviceContext* dc = hako::gdi::CheckDC(hdc);
  if (!dc || !metrics) return FALSE;
  TTF_Font* font = hako::gdi::DCFont(dc);
  if (!font) return FALSE;
  const LOGFONT& lf = static_cast<hako::gdi::FontObject*>(dc->font)->font;
  TEXTMETRIC m;
  m.tmAscent = TTF_FontAscent(font);
  m.tmDescent = -TTF_FontDescent(font);
  m.tmHeight = TTF_FontHeight(font);
  int w = 0, h = 0;
  TTF_SizeUTF8(font, "x", &w, &h);
  m.tmAveCharWidth = w;
  TTF_SizeUTF8(font, "\xE5\xBC\xBE", &w, &h);  // a full-width character
  m.tmMaxCharWidth = w;
  m.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  m.tmItalic = lf.lfItalic;
  m.tmUnderlined = lf.lfUnderline;
  m.tmStruckOut = lf.lfStrikeOut;
  // As on Windows, the low bit set means a variable-pitch font.
  m.tmPitchAndFamily = static_cast<BYTE>(hako::gdi::IsFixed(lf) ? 0 : 1);
  m.tmCharSet = lf.lfCharSet;
  *metrics = m;
  return TRUE;
}

}  // namespace gdi
