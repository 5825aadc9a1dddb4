// Text on DCs: Shift-JIS strings converted to UTF-8 and drawn by the font rasteriser without
// anti-aliasing in IPA Gothic, through the nearest colour of the DC's colour table.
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
#include "platform/gdi/rasteriser.h"

namespace hako::gdi {
namespace {

// Text is measured and drawn by one rasteriser, the same under every backend.
const Rasteriser& R() { return SdlRasteriser(); }

// Open uses the first file for requests IsFixed judges fixed-pitch and the second for every other
// request.
constexpr const char* kFixedFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr const char* kPropFont = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

// There is one process-wide instance, reached through F(). init records that starting the
// rasteriser was tried and failed that it did not start, so start runs at most once. Null fonts
// are stored in open too, so a file that fails to open is not retried for the same key.
struct Fonts {
  bool init = false;
  bool failed = false;
  std::map<std::tuple<bool, int, int>, RasterFont*> open;  // (fixed, size, style)
  // Fonts stay open for the whole run and are closed with the program.
  ~Fonts() {
    // Each font still open is closed, and the rasteriser is stopped only if it was started and the
    // start succeeded.
    for (auto& [key, font] : open)
      if (font) R().close(font);
    if (init && !failed) R().stop();
  }
};
Fonts& F() {
  // This is a function-local static, so it is built on the first call and destroyed at program
  // exit.
  static Fonts f;
  return f;
}

bool IsFixed(const ::gdi::LOGFONT& f) {
  // The low two bits hold the pitch, and an explicit pitch decides alone. DEFAULT_PITCH falls
  // through to the face name and then the family.
  if ((f.lfPitchAndFamily & 3) == ::gdi::FIXED_PITCH) return true;
  if ((f.lfPitchAndFamily & 3) == ::gdi::VARIABLE_PITCH) return false;
  // The face name is bounded by LF_FACESIZE because it need not be terminated, and it is converted
  // from Shift-JIS before the case-insensitive comparison.
  std::string face = sjis::ToUtf8(std::string(f.lfFaceName, strnlen(f.lfFaceName, ::gdi::LF_FACESIZE)));
  for (const char* fixed : {"ＭＳ ゴシック", "ＭＳ 明朝", "MS Gothic", "MS Mincho", "Terminal", "Fixedsys",
                            "System", "Courier", "Courier New", "Osaka－等幅"})
    if (sjis::EqualNoCase(face, fixed)) return true;
  // The family sits in the high nibble, and FF_MODERN counts as fixed-pitch.
  return (f.lfPitchAndFamily & 0xF0) == ::gdi::FF_MODERN;
}

RasterFont* Open(const ::gdi::LOGFONT& f) {
  Fonts& fonts = F();
  if (!fonts.init) {
    fonts.init = true;
    // The rasteriser starts lazily, on the first font request.
    if (!R().start()) fonts.failed = true;
  }
  if (fonts.failed) return nullptr;
  bool fixed = IsFixed(f);
  // A height of 0 becomes 16, and a negative height is an em height taken by its magnitude. The
  // result is clamped, so an lfHeight of -2000 opens at 512.
  int height = f.lfHeight == 0 ? 16 : std::abs(static_cast<int>(f.lfHeight));
  height = std::clamp(height, 1, 512);
  int style = (f.lfWeight >= 600 ? kFontBold : 0) | (f.lfItalic ? kFontItalic : 0) |
              (f.lfUnderline ? kFontUnderline : 0) | (f.lfStrikeOut ? kFontStrikeOut : 0);
  // A positive height is the cell height: shrink the em so that the font's line fits it.
  int size = height;
  // The sign is kept in the key so that a cell height and an em height of the same size are cached
  // apart: lfHeight 16 gives key -16, while -16 and 0 both give 16.
  auto key = std::make_tuple(fixed, f.lfHeight > 0 ? -height : height, style);
  if (auto it = fonts.open.find(key); it != fonts.open.end()) return it->second;
  RasterFont* font = R().open(fixed ? kFixedFont : kPropFont, size);
  if (font && f.lfHeight > 0) {
    int cell = R().height(font);
    if (cell > height) {
      R().close(font);
      // The em is scaled by height/cell and reopened once, without a second check. For example,
      // asking for a cell of 16 when the font's line is 20 gives size 16*16/20 = 12.
      size = std::max(1, height * height / cell);
      font = R().open(fixed ? kFixedFont : kPropFont, size);
    }
  }
  // The style is set on the font that is finally kept, after any reopen.
  if (font) R().setStyle(font, style);
  fonts.open[key] = font;
  return font;
}

// This uses the LOGFONT of the object selected into the DC, so a DC's font is looked up again on
// every call and shares the Open cache.
RasterFont* DCFont(win::DeviceContext* dc) { return Open(static_cast<FontObject*>(dc->font)->font); }

std::string Utf8(const char* text, int length) {
  if (!text) return {};
  // A negative length means the text is NUL-terminated, and a null text gives an empty string.
  std::size_t n = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
  return sjis::ToUtf8(std::string_view(text, n));
}

// A line as the solid renderer gives it: its measured size and its glyph mask (non-zero = ink).
struct RenderedLine {
  // Measuring and rendering are filled in on demand and separately, so each has its own flag.
  bool measured = false;
  int w = 0, h = 0;
  bool rendered = false;
  int maskW = 0, maskH = 0;
  std::vector<std::uint8_t> mask;
};

// Lines are shaped and rendered once and kept, since programs draw the same texts frame after
// frame (a status line, a score); the cache is emptied when it grows past a few hundred lines.
std::map<std::pair<RasterFont*, std::string>, RenderedLine>& LineCache() {
  static std::map<std::pair<RasterFont*, std::string>, RenderedLine> cache;
  return cache;
}

RenderedLine& Cached(RasterFont* font, const std::string& s) {
  auto& cache = LineCache();
  // Reaching 512 entries empties the whole cache before inserting, so a reference returned by an
  // earlier call does not survive a later call that clears.
  if (cache.size() >= 512) cache.clear();
  return cache[{font, s}];
}

bool Measure(RasterFont* font, const std::string& s, int* w, int* h) {
  *w = 0;
  *h = R().height(font);
  if (s.empty()) return true;
  RenderedLine& line = Cached(font, s);
  if (!line.measured) {
    if (!R().measure(font, s.c_str(), &line.w, &line.h)) return false;
    line.measured = true;
  }
  *w = line.w;
  *h = line.h;
  return true;
}

// Draws one line with its top-left at device x, y within the canvas clip.
void DrawLine(const Canvas& c, win::DeviceContext* dc, RasterFont* font, const std::string& s, int x, int y) {
  int w = 0, h = 0;
  Measure(font, s, &w, &h);
  // The opaque background covers the measured box before the empty check, so an empty string
  // paints a zero-width box. A failed render still leaves the background.
  if (dc->bkMode == ::gdi::OPAQUE) FillDeviceRect(c, x, y, x + w, y + h, ColourToPixel(c, dc->bkColour));
  if (s.empty()) return;
  RenderedLine& line = Cached(font, s);
  if (!line.rendered) {
    if (!R().render(font, s.c_str(), &line.maskW, &line.maskH, &line.mask)) return;
    line.rendered = true;
  }
  const std::uint32_t ink = ColourToPixel(c, dc->textColour);
  // The mask's rows and columns that fall inside the clip, then the ink wherever the mask has some.
  const int left = static_cast<int>(std::max<long long>(0, static_cast<long long>(c.clip.left) - x));
  const int right =
      static_cast<int>(std::min<long long>(line.maskW, static_cast<long long>(c.clip.right) - x));
  const int top = static_cast<int>(std::max<long long>(0, static_cast<long long>(c.clip.top) - y));
  const int bottom =
      static_cast<int>(std::min<long long>(line.maskH, static_cast<long long>(c.clip.bottom) - y));
  for (int gy = top; gy < bottom; ++gy) {
    const std::uint8_t* row = line.mask.data() + static_cast<std::size_t>(gy) * line.maskW;
    // At 8 bits, ink is a colour-table index stored straight into the row. Other depths go through
    // WriteRaw.
    if (c.bitsPerPixel == 8) {
      std::uint8_t* out = c.Row(y + gy);
      for (int gx = left; gx < right; ++gx)
        if (row[gx]) out[x + gx] = static_cast<std::uint8_t>(ink);
    } else {
      for (int gx = left; gx < right; ++gx)
        if (row[gx]) WriteRaw(c, x + gx, y + gy, ink);
    }
  }
}

std::vector<std::string> Lines(const std::string& s, bool single) {
  std::vector<std::string> lines;
  // In single-line mode, CR and LF are removed, so "a\r\nb" draws as "ab".
  if (single) {
    std::string t;
    for (char ch : s)
      if (ch != '\r' && ch != '\n') t += ch;
    lines.push_back(t);
    return lines;
  }
  std::string cur;
  for (char ch : s) {
    // CR is dropped and LF splits. The text after the last LF is always pushed, so "a\n" gives two
    // lines, "a" and "", and an empty string gives one empty line.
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
  // The line cache goes first because its keys are the font pointers about to be closed, and a
  // later open could hand out the same pointer. The rasteriser stays started, so later requests
  // reopen fonts without starting it again.
  LineCache().clear();
  for (auto& [key, font] : F().open)
    if (font) R().close(font);
  F().open.clear();
}

}  // namespace hako::gdi

namespace gdi {

BOOL TextOut(HDC hdc, int x, int y, const char* text, int length) {
  win::DeviceContext* dc = hako::gdi::CheckDC(hdc);
  // Unlike DrawText, a negative length fails here. A null text with length 0 draws an empty line,
  // which is only the background when the mode is opaque.
  if (!dc || (!text && length > 0) || length < 0) return FALSE;
  hako::gdi::RasterFont* font = hako::gdi::DCFont(dc);
  if (!font) return FALSE;
  hako::gdi::Canvas c = hako::gdi::Resolve(dc);
  // An invalid canvas or an unsupported depth still reports success, without drawing.
  if (!c.valid() ||
      (c.bitsPerPixel != 8 && c.bitsPerPixel != 16 && c.bitsPerPixel != 24 && c.bitsPerPixel != 32))
    return TRUE;
  // Logical coordinates become device coordinates by adding the canvas origin.
  hako::gdi::DrawLine(c, dc, font, hako::gdi::Utf8(text, length), x + c.originX, y + c.originY);
  hako::gdi::Touched(c);
  return TRUE;
}

int DrawText(HDC hdc, const char* text, int length, RECT* rect, UINT format) {
  win::DeviceContext* dc = hako::gdi::CheckDC(hdc);
  if (!dc || !rect || !text) return 0;
  hako::gdi::RasterFont* font = hako::gdi::DCFont(dc);
  if (!font) return 0;
  // A negative length measures up to the terminating NUL.
  auto lines = hako::gdi::Lines(hako::gdi::Utf8(text, length), (format & DT_SINGLELINE) != 0);
  const int lineH = hako::gdi::R().height(font);
  int maxW = 0;
  std::vector<int> widths;
  for (auto& l : lines) {
    int w = 0, h = 0;
    hako::gdi::Measure(font, l, &w, &h);
    widths.push_back(w);
    maxW = std::max(maxW, w);
  }
  // The returned height is the line height times the line count, not the measured heights.
  const int totalH = lineH * static_cast<int>(lines.size());
  // DT_CALCRECT only grows the rectangle's right and bottom to fit the text, and nothing is drawn.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + maxW;
    rect->bottom = rect->top + totalH;
    return totalH;
  }
  hako::gdi::Canvas c = hako::gdi::Resolve(dc);
  if (!c.valid()) return totalH;
  // The canvas clip is narrowed to the rectangle in device coordinates. An empty intersection
  // returns the height without drawing.
  if (!(format & DT_NOCLIP)) {
    c.clip.left = std::max<LONG>(c.clip.left, rect->left + c.originX);
    c.clip.top = std::max<LONG>(c.clip.top, rect->top + c.originY);
    c.clip.right = std::min<LONG>(c.clip.right, rect->right + c.originX);
    c.clip.bottom = std::min<LONG>(c.clip.bottom, rect->bottom + c.originY);
    if (c.clip.right <= c.clip.left || c.clip.bottom <= c.clip.top) return totalH;
  }
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    // Vertical alignment applies only to single lines. For a rectangle from 0 to 100 with a line
    // height of 16, VCENTER puts the top at 42.
    if (format & DT_VCENTER)
      y = (rect->top + rect->bottom - lineH) / 2;
    else if (format & DT_BOTTOM)
      y = rect->bottom - lineH;
  }
  for (std::size_t i = 0; i < lines.size(); ++i, y += lineH) {
    int x = rect->left;
    // Each line is aligned on its own width; DT_CENTER wins over DT_RIGHT.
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
  hako::gdi::RasterFont* font = hako::gdi::DCFont(dc);
  if (!font) return FALSE;
  int w = 0, h = 0;
  if (!hako::gdi::Measure(font, hako::gdi::Utf8(text, length), &w, &h)) return FALSE;
  size->cx = w;
  // The height reported is the font's line height rather than the measured height of the text.
  size->cy = hako::gdi::R().height(font);
  return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  win::DeviceContext* dc = hako::gdi::CheckDC(hdc);
  if (!dc || !metrics) return FALSE;
  hako::gdi::RasterFont* font = hako::gdi::DCFont(dc);
  if (!font) return FALSE;
  const LOGFONT& lf = static_cast<hako::gdi::FontObject*>(dc->font)->font;
  TEXTMETRIC m;
  m.tmAscent = hako::gdi::R().ascent(font);
  // The rasteriser's descent is negated, so a descent reported as negative below the baseline
  // comes out as a positive distance.
  m.tmDescent = -hako::gdi::R().descent(font);
  m.tmHeight = hako::gdi::R().height(font);
  int w = 0, h = 0;
  // The average width is the width of "x", and the maximum width is the width of one wide
  // character.
  hako::gdi::R().measure(font, "x", &w, &h);
  m.tmAveCharWidth = w;
  hako::gdi::R().measure(font, "\xE5\xBC\xBE", &w, &h);  // a full-width character
  m.tmMaxCharWidth = w;
  // A weight of 0 is reported as FW_NORMAL.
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
