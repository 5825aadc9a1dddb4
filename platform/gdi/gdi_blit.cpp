// GDI bitmaps and blits: DIB sections and compatible bitmaps, and the stretching copy between
// canvases behind BitBlt, StretchBlt, StretchDIBits and SetDIBitsToDevice.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_set>

#include "platform/gdi/display.h"
#include "platform/gdi/display_internal.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/gdi_names.h"
#include "platform/gdi/win_link.h"

using win::COLORREF;
using win::PALETTEENTRY;

namespace hako::gdi {
namespace {

// Source pixel -> destination pixel for a blit between canvases (8-bit sources use a table).
struct Translator {
  // True only for an 8-bit source whose 256 table entries each map to their own index, which lets
  // the 8-bit row path in StretchCopy copy bytes with memcpy.
  bool identity = false;
  // Filled only for 8-bit sources: entry i holds the destination pixel for source index i. Other
  // depths convert each pixel through a COLORREF instead.
  std::array<std::uint32_t, 256> table{};
  const Canvas* src = nullptr;
  const Canvas* dst = nullptr;
  std::uint32_t operator()(std::uint32_t v) const {
    // Only the low byte indexes the table, so a raw value above 255 cannot read past its end.
    if (src->bitsPerPixel == 8) return table[v & 0xFF];
    return ColourToPixel(*dst, PixelToColour(*src, v));
  }
};

// Non-8-bit sources return at once with identity false and the table unused. For 8-bit sources,
// identity starts true only when the destination is also 8-bit, and it stays true only if no entry
// is remapped.
Translator MakeTranslator(const Canvas& src, const Canvas& dst) {
  Translator t;
  t.src = &src;
  t.dst = &dst;
  if (src.bitsPerPixel != 8) return t;
  t.identity = dst.bitsPerPixel == 8;
  for (int i = 0; i < 256; ++i) {
    COLORREF c = PixelToColour(src, static_cast<std::uint32_t>(i));
    std::uint32_t v;
    // An index keeps its value when the destination holds the same colour at the same position,
    // even where ColourToPixel might pick another index of that colour. For example, if both
    // tables hold the same colour at index 5, then table[5] = 5, so identical tables stay an
    // identity.
    if (dst.bitsPerPixel == 8 && i < dst.colourCount && EntryColour(dst.colours[i]) == c)
      v = static_cast<std::uint32_t>(i);  // same colour at the same index: keep the index
    else
      v = ColourToPixel(dst, c);
    t.table[i] = v;
    if (v != static_cast<std::uint32_t>(i)) t.identity = false;
  }
  return t;
}

// The bytes a canvas's rows span: [*first, *last).
void Span(const Canvas& c, const std::uint8_t** first, const std::uint8_t** last) {
  // With a negative pitch (bottom-up), Row(height - 1) lies below Row(0) in memory, so min and max
  // give the true ends. For example, with pitch -400 and height 3, the first row is at p - 800 and
  // the span ends at p + width * bytes per pixel.
  const std::uint8_t* top = c.Row(0);
  const std::uint8_t* bottom = c.Row(c.height - 1);
  *first = std::min(top, bottom);
  *last = std::max(top, bottom) + static_cast<std::ptrdiff_t>(c.width) * (c.bitsPerPixel / 8);
}

// Stretching copy in device coordinates; negative sizes mirror. Pixels outside the source are skipped.
void StretchCopy(const Canvas& dst, int dx, int dy, int dw, int dh, const Canvas& source, int sx, int sy,
                 int sw, int sh) {
  // An empty rectangle on either side copies nothing, and this also keeps dh and dw nonzero for
  // the divisions below.
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
  // A source sharing memory with the destination is read as it was before the copy (a temporary).
  Canvas src = source;
  const std::uint8_t *srcFirst, *srcLast, *dstFirst, *dstLast;
  Span(source, &srcFirst, &srcLast);
  Span(dst, &dstFirst, &dstLast);
  // The buffer is reused across calls on the same thread; its bytes only matter until the end of
  // this call.
  static thread_local std::vector<std::uint8_t> temporary;
  // std::less<> gives a total order even for pointers into different objects. This is the
  // half-open interval overlap test between the two spans.
  if (std::less<>{}(srcFirst, dstLast) && std::less<>{}(dstFirst, srcLast)) {
    temporary.assign(srcFirst, srcLast);
    // Keeps the pixels pointer at the same offset within the span, so Row with the unchanged pitch
    // reads the copied bytes.
    src.pixels = temporary.data() + (source.pixels - srcFirst);
  }
  // Normalise: mirroring when the signs differ.
  bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
  if (dw < 0) {
    // A negative extent ending at dx covers dx + dw + 1 through dx. For example, dx = 10 and dw =
    // -4 become dx = 7 and dw = 4, covering columns 7 to 10.
    dx += dw + 1;
    dw = -dw;
  }
  if (dh < 0) {
    dy += dh + 1;
    dh = -dh;
  }
  if (sw < 0) {
    sx += sw + 1;
    sw = -sw;
  }
  if (sh < 0) {
    sy += sh + 1;
    sh = -sh;
  }
  Translator t = MakeTranslator(src, dst);
  // Intersects the destination rectangle with the clip rectangle in device pixels; x1 and y1 are
  // exclusive.
  const int x0 = std::max<int>(dx, dst.clip.left), x1 = std::min<int>(dx + dw, dst.clip.right);
  const int y0 = std::max<int>(dy, dst.clip.top), y1 = std::min<int>(dy + dh, dst.clip.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  // With equal sizes and no mirroring, source column x maps to x - dx + sx. That lets whole 8-bit
  // rows be copied as runs.
  const bool plain = dw == sw && dh == sh && !mirrorX && !mirrorY;
  for (int y = y0; y < y1; ++y) {
    // Nearest-neighbour row: floor(iy * sh / dh), computed in 64 bits so large sizes cannot
    // overflow. For example, with dh = 4 and sh = 2, destination rows 0 and 1 read source row 0,
    // and rows 2 and 3 read row 1.
    long long iy = y - dy;
    int syy = static_cast<int>(iy * sh / dh);
    // Mirroring reverses the row within the source rectangle, before the rectangle's offset is
    // added.
    if (mirrorY) syy = sh - 1 - syy;
    syy += sy;
    // Rows that fall outside the source leave the destination untouched.
    if (syy < 0 || syy >= src.height) continue;
    if (plain && dst.bitsPerPixel == 8 && src.bitsPerPixel == 8) {
      // Limits the run to destination columns whose source column lies in [0, width). For example,
      // with dx = 0, sx = -3 and width 10, a = max(x0, 3) and b = min(x1, 7).
      int a = std::max(x0, dx - sx), b = std::min(x1, dx - sx + src.width);  // source columns in range
      if (a >= b) continue;
      const std::uint8_t* s = src.Row(syy) + (a - dx + sx);
      std::uint8_t* d = dst.Row(y) + a;
      if (t.identity) {
        std::memcpy(d, s, static_cast<std::size_t>(b - a));
      } else {
        for (int i = 0; i < b - a; ++i) d[i] = static_cast<std::uint8_t>(t.table[s[i]]);
      }
      continue;
    }
    // General path: each pixel is picked by nearest neighbour and converted through the
    // translator.
    for (int x = x0; x < x1; ++x) {
      long long ix = x - dx;
      int sxx = static_cast<int>(ix * sw / dw);
      if (mirrorX) sxx = sw - 1 - sxx;
      sxx += sx;
      if (sxx < 0 || sxx >= src.width) continue;
      WriteRaw(dst, x, y, t(ReadRaw(src, sxx, syy)));
    }
  }
}

// A canvas over a caller's DIB (StretchDIBits, SetDIBitsToDevice), with its colour table.
struct DibView {
  // After MakeDibView, canvas.colours points into this view's own colours array, so the canvas is
  // only used while the view lives.
  Canvas canvas;
  std::array<PALETTEENTRY, 256> colours{};
};

// Builds a canvas directly over the caller's bits, with nothing copied. It returns false for null
// input, a zero or oversized height, a width outside 1..65536, depths other than 8, 16, 24 and 32,
// and compressions other than BI_RGB or BI_BITFIELDS at 16 or 32 bpp.
bool MakeDibView(win::DeviceContext* dc, const void* bits, const ::gdi::BITMAPINFO* info, ::gdi::UINT usage,
                 DibView* view) {
  if (bits == nullptr || info == nullptr) return false;
  const ::gdi::BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 65536 ||
      std::abs(static_cast<long>(h.biHeight)) > 65536)
    return false;
  int bpp = h.biBitCount;
  if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (!(h.biCompression == ::gdi::BI_RGB ||
        (h.biCompression == ::gdi::BI_BITFIELDS && (bpp == 16 || bpp == 32))))
    return false;
  Canvas& c = view->canvas;
  c.width = h.biWidth;
  c.height = std::abs(static_cast<int>(h.biHeight));
  c.bitsPerPixel = bpp;
  // Rows are padded to a multiple of 4 bytes. For example, width 10 at 24 bpp gives (240 + 31) /
  // 32 * 4 = 32 bytes.
  std::ptrdiff_t stride = ((static_cast<std::ptrdiff_t>(c.width) * bpp + 31) / 32) * 4;
  auto* base = static_cast<std::uint8_t*>(const_cast<void*>(bits));
  // A positive height means the rows are stored bottom-up. Pointing pixels at the last stored row
  // with a negative pitch makes Row(0) the top row.
  if (h.biHeight > 0) {
    c.pixels = base + stride * (c.height - 1);
    c.pitch = -stride;
  } else {
    c.pixels = base;
    c.pitch = stride;
  }
  c.clip = win::RECT{0, 0, c.width, c.height};
  // The colour table, or the masks, start right after the header's biSize bytes.
  const std::uint8_t* table = reinterpret_cast<const std::uint8_t*>(info) + h.biSize;
  if (bpp == 8) {
    // A biClrUsed of zero means 256, and larger values are capped at 256. Entries past n keep
    // their zero initial value.
    int n = h.biClrUsed ? static_cast<int>(std::min<win::DWORD>(h.biClrUsed, 256)) : 256;
    const PaletteObject* pal = DCPalette(dc);
    for (int i = 0; i < n; ++i) {
      // With DIB_PAL_COLORS, the table holds 16-bit indices into the DC's selected palette. An
      // index past that palette's end leaves its entry zero.
      if (usage == ::gdi::DIB_PAL_COLORS) {
        win::WORD idx;
        std::memcpy(&idx, table + 2 * i, 2);
        if (idx < pal->entries.size()) view->colours[i] = pal->entries[idx];
      } else {
        win::RGBQUAD q;
        std::memcpy(&q, table + 4 * i, 4);
        view->colours[i] = PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
      }
    }
    c.colours = view->colours.data();
    c.colourCount = n;
  } else if (h.biCompression == ::gdi::BI_BITFIELDS) {
    // BI_BITFIELDS puts three 32-bit colour masks in place of a colour table.
    std::memcpy(c.masks, table, 12);
  }
  DefaultMasks(bpp, c.masks);
  return true;
}

}  // namespace

}  // namespace hako::gdi

namespace gdi {

// ---- Bitmaps

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, win::HANDLE, DWORD) {
  // *bits stays null on every failure path.
  if (bits) *bits = nullptr;
  if (!info) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int bpp = h.biBitCount;
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 32768 ||
      std::abs(static_cast<long>(h.biHeight)) > 32768)
    return nullptr;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return nullptr;
  win::DeviceContext* dc = CheckDC(hdc);
  // Palette-index colour tables need a DC to supply the palette, so creation fails without one.
  if (usage == DIB_PAL_COLORS && !dc) return nullptr;
  auto b = std::make_unique<BitmapObject>();
  b->width = h.biWidth;
  b->height = std::abs(static_cast<int>(h.biHeight));
  b->bottomUp = h.biHeight > 0;
  b->bitsPerPixel = bpp;
  // The stride fits in int: at most 32768 pixels times 32 bits. For example, width 3 at 1 bpp
  // gives (3 + 31) / 32 * 4 = 4 bytes.
  b->stride = ((b->width * bpp + 31) / 32) * 4;
  // The pixels start zeroed. A failed allocation of stride times height bytes returns null instead
  // of throwing.
  try {
    b->bits.assign(static_cast<std::size_t>(b->stride) * b->height, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  const std::uint8_t* table = reinterpret_cast<const std::uint8_t*>(info) + h.biSize;
  if (bpp <= 8) {
    // A table has at most 2, 16 or 256 entries for 1, 4 or 8 bpp, and biClrUsed is capped there.
    int max = 1 << bpp;
    int n = h.biClrUsed ? static_cast<int>(std::min<DWORD>(h.biClrUsed, static_cast<DWORD>(max))) : max;
    b->colourCount = n;
    const PaletteObject* pal = dc ? hako::gdi::DCPalette(dc) : nullptr;
    for (int i = 0; i < n; ++i) {
      if (usage == DIB_PAL_COLORS) {
        WORD idx;
        std::memcpy(&idx, table + 2 * i, 2);
        if (pal && idx < pal->entries.size()) b->colours[i] = pal->entries[idx];
        // Flags are cleared even when copied from a palette entry, because the bitmap's table does
        // not use them.
        b->colours[i].peFlags = 0;
      } else {
        win::RGBQUAD q;
        std::memcpy(&q, table + 4 * i, 4);
        b->colours[i] = PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
      }
    }
  } else if (h.biCompression == BI_BITFIELDS) {
    std::memcpy(b->masks, table, 12);
  }
  // Masks are filled in only for depths above 8 bpp.
  if (bpp > 8) hako::gdi::DefaultMasks(bpp, b->masks);
  if (bits) *bits = b->bits.data();
  return hako::gdi::Register(std::move(b));
}

// The DC argument is not used: the result is always an 8-bit top-down DIB section. Its colour
// table is a snapshot of the hardware palette taken at creation, so later palette changes do not
// reach it.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // The display's colours: a colour table that is the hardware palette, index for index.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[256];
  } info;
  info.h.biWidth = width;
  // A negative height makes the rows top-down.
  info.h.biHeight = -height;
  info.h.biBitCount = 8;
  const PALETTEENTRY* hw = hako::display::Palette();
  // RGBQUAD stores blue, green, red, which is the reverse of PALETTEENTRY.
  for (int i = 0; i < 256; ++i) info.colours[i] = RGBQUAD{hw[i].peBlue, hw[i].peGreen, hw[i].peRed, 0};
  return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, nullptr, nullptr, 0);
}

// Reads the table of the bitmap selected into the DC. It returns 0 when there is no bitmap, the
// depth is above 8 bpp, or start is past colourCount. The count is clamped: with 16 entries, start
// 10 and count 20, six entries are copied.
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colours) {
  win::DeviceContext* dc = CheckDC(hdc);
  if (!dc || !colours) return 0;
  auto* b = static_cast<BitmapObject*>(dc->bitmap);
  if (!b || b->bitsPerPixel > 8 || start >= static_cast<UINT>(b->colourCount)) return 0;
  count = std::min<UINT>(count, static_cast<UINT>(b->colourCount) - start);
  for (UINT i = 0; i < count; ++i) {
    const PALETTEENTRY& e = b->colours[start + i];
    colours[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
  }
  return count;
}

// Replaces entries of the selected bitmap's table with the same clamping as GetDIBColorTable. The
// pixel indices stay as they are; only the colours they show change.
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colours) {
  win::DeviceContext* dc = CheckDC(hdc);
  if (!dc || !colours) return 0;
  auto* b = static_cast<BitmapObject*>(dc->bitmap);
  if (!b || b->bitsPerPixel > 8 || start >= static_cast<UINT>(b->colourCount)) return 0;
  count = std::min<UINT>(count, static_cast<UINT>(b->colourCount) - start);
  for (UINT i = 0; i < count; ++i)
    b->colours[start + i] = PALETTEENTRY{colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
  return count;
}

// ---- Blits

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                DWORD rop) {
  win::DeviceContext* d = CheckDC(dest);
  if (!d) return FALSE;
  Canvas dc = hako::gdi::Resolve(d);
  // A DC with nothing to draw into succeeds without drawing. A valid canvas that Drawable rejects
  // fails.
  if (!hako::gdi::Drawable(dc)) return dc.valid() ? FALSE : TRUE;
  // These three operations need no source, so they are handled before the source DC is checked.
  if (rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY) {
    std::uint32_t v;
    if (rop == PATCOPY) {
      bool null = false;
      v = hako::gdi::BrushPixel(dc, d->brush, &null);
      // A null brush paints nothing, and that still counts as success.
      if (null) return TRUE;
    } else {
      v = hako::gdi::ColourToPixel(dc, rop == BLACKNESS ? win::RGB(0, 0, 0) : win::RGB(255, 255, 255));
    }
    // min and max normalise negative sizes. For example, x = 10 with width = -4 fills device
    // columns from 6 up to, but not including, 10, before the origin is added.
    int l = DevX(dc, std::min(x, x + width)), r = DevX(dc, std::max(x, x + width));
    int t = DevY(dc, std::min(y, y + height)), b = DevY(dc, std::max(y, y + height));
    hako::gdi::FillDeviceRect(dc, l, t, r, b, v);
    hako::gdi::Touched(dc);
    return TRUE;
  }
  // SRCCOPY is the only operation that reads a source; every other one fails.
  if (rop != SRCCOPY) return FALSE;
  win::DeviceContext* s = CheckDC(source);
  if (!s) return FALSE;
  Canvas sc = hako::gdi::Resolve(s);
  if (!hako::gdi::Drawable(sc)) return FALSE;
  // Source coordinates move into device pixels by the source's origin. The sizes keep their signs
  // so that StretchCopy can mirror.
  hako::gdi::StretchCopy(dc, DevX(dc, x), DevY(dc, y), width, height, sc, sx + sc.originX, sy + sc.originY,
                         sw, sh);
  hako::gdi::Touched(dc);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
  // A plain blit cannot mirror, so negative sizes are rejected. The equal sizes it passes on let
  // StretchCopy take the unstretched path.
  if (width < 0 || height < 0) return FALSE;
  return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

// Returns the previous mode, or 0 for a dead handle.
int SetStretchBltMode(HDC hdc, int mode) {
  win::DeviceContext* dc = CheckDC(hdc);
  if (!dc) return 0;
  int old = dc->stretchMode;
  dc->stretchMode = mode;
  return old;
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int sx, int sy, int sw, int sh,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  win::DeviceContext* d = CheckDC(hdc);
  if (!d || rop != SRCCOPY) return 0;
  hako::gdi::DibView view;
  if (!hako::gdi::MakeDibView(d, bits, info, usage, &view)) return 0;
  Canvas dc = hako::gdi::Resolve(d);
  if (!hako::gdi::Drawable(dc)) return 0;
  // Bottom-up DIBs count source rows from the bottom.
  int top = info->bmiHeader.biHeight > 0 ? view.canvas.height - sy - sh : sy;
  hako::gdi::StretchCopy(dc, DevX(dc, x), DevY(dc, y), width, height, view.canvas, sx, top, sw, sh);
  hako::gdi::Touched(dc);
  // The result is the source height in rows, whatever the clipping.
  return std::abs(sh);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  win::DeviceContext* d = CheckDC(hdc);
  // The sizes are limited before their DWORD values are cast to int below.
  if (!d || !info || width > 65536 || height > 65536) return 0;
  hako::gdi::DibView view;
  if (!hako::gdi::MakeDibView(d, bits, info, usage, &view)) return 0;
  // Only the scan lines startScan .. startScan + lines - 1 are in bits (counted from the bottom for
  // bottom-up DIBs); the view covers them.
  Canvas& src = view.canvas;
  const bool bottomUp = info->bmiHeader.biHeight > 0;
  const int total = src.height;
  if (startScan >= static_cast<UINT>(total) || lines == 0) return 0;
  // Clamps the band to the DIB. For example, with 100 rows, startScan = 90 and lines = 20, only 10
  // lines are used.
  lines = std::min<UINT>(lines, static_cast<UINT>(total) - startScan);
  std::ptrdiff_t stride = std::abs(src.pitch);
  auto* base = static_cast<std::uint8_t*>(const_cast<void*>(bits));
  // Narrows the view to the lines rows actually in bits. For bottom-up data, the band's top row is
  // the last one stored, at offset lines - 1. Top-down data keeps pixels at base.
  src.height = static_cast<int>(lines);
  if (bottomUp) {
    src.pixels = base + stride * (lines - 1);
    src.pitch = -stride;
  }
  Canvas dc = hako::gdi::Resolve(d);
  if (!hako::gdi::Drawable(dc)) return 0;
  int w = static_cast<int>(width), h = static_cast<int>(height);
  // Source rectangle (sx, sy, w, h) in DIB coordinates; the band holds rows startScan.. of them.
  int top;
  if (bottomUp) {
    // DIB row r (from the bottom) is band row (lines - 1 - (r - startScan)) from the band's top.
    top = static_cast<int>(lines) - 1 - (sy + h - 1 - static_cast<int>(startScan));
  } else {
    top = sy - static_cast<int>(startScan);
  }
  // Source rows outside the band are skipped by StretchCopy, so the destination keeps its pixels
  // there.
  hako::gdi::StretchCopy(dc, DevX(dc, x), DevY(dc, y), w, h, src, sx, top, w, h);
  hako::gdi::Touched(dc);
  // Returns the number of band lines, not the number of rows drawn.
  return static_cast<int>(lines);
}

}  // namespace gdi
