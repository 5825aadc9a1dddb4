// GDI over the emulated palette desktop: objects and DCs, the system palette and its realisation,
// DIB sections, blits, pixels and shapes.
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_set>

#include "platform/gdi/display.h"
#include "platform/gdi/display_internal.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/win_link.h"

using win::COLORREF;
using win::PALETTEENTRY;

namespace hako::gdi {
namespace {

enum Slot : std::uint8_t { kFree = 0, kStatic = 1, kTaken = 2 };

struct State {
  std::unordered_set<win::GdiObject*> objects;
  std::unordered_set<win::DeviceContext*> dcs;
  std::vector<std::unique_ptr<win::GdiObject>> stock;  // by stock index, null where unused
  std::array<std::uint8_t, 256> slots{};
  ::gdi::UINT use = ::gdi::SYSPAL_STATIC;
  bool ready = false;
  bool paletteDevice = true;  // tests can make the display a true-colour one
};

State& S() {
  static State state;
  return state;
}

// Marks the static slots and writes their colours, unless a DirectDraw palette owns the display.
void SetStaticSlots() {
  State& s = S();
  const PALETTEENTRY* def = DefaultSystemPalette();
  for (int i = 0; i < 256; ++i) s.slots[i] = kFree;
  const int low = s.use == ::gdi::SYSPAL_STATIC ? 10 : 1;
  for (int i = 0; i < low; ++i) s.slots[i] = s.slots[255 - i] = kStatic;
  if (display::PaletteOwned()) return;
  display::SetPalette(0, low, def);
  display::SetPalette(256 - low, low, def + 256 - low);
}

// A true-colour desktop held in the 256-entry framebuffer: each colour drawn gets an entry of its own
// (a free slot of the hardware palette, kept from then on); only when all are in use is the nearest
// one taken. Entries not in use are never matched, so a colour drawn earlier never changes later.
std::uint32_t TrueColourIndex(int r, int g, int b) {
  State& s = S();
  const PALETTEENTRY* hw = display::Palette();
  int best = -1;
  long bestD = 0;
  for (int i = 0; i < 256; ++i) {
    if (s.slots[i] == kFree) continue;
    const long dr = hw[i].peRed - r, dg = hw[i].peGreen - g, db = hw[i].peBlue - b;
    const long d = dr * dr + dg * dg + db * db;
    if (best < 0 || d < bestD) {
      best = i;
      bestD = d;
    }
  }
  if (best >= 0 && bestD == 0) return static_cast<std::uint32_t>(best);
  for (int i = 0; i < 256; ++i) {
    if (s.slots[i] != kFree) continue;
    s.slots[i] = kTaken;
    const PALETTEENTRY e{static_cast<win::BYTE>(r), static_cast<win::BYTE>(g), static_cast<win::BYTE>(b), 0};
    display::SetPalette(i, 1, &e);
    return static_cast<std::uint32_t>(i);
  }
  return static_cast<std::uint32_t>(best < 0 ? 0 : best);
}

void Ready() {
  State& s = S();
  display::EnsureHooks();
  if (s.ready) return;
  s.ready = true;
  s.stock.resize(18);
  auto brush = [](COLORREF c, bool null) {
    auto b = std::make_unique<BrushObject>();
    b->colour = c;
    b->null = null;
    return b;
  };
  auto pen = [](COLORREF c, int style) {
    auto p = std::make_unique<PenObject>();
    p->colour = c;
    p->style = style;
    return p;
  };
  s.stock[::gdi::WHITE_BRUSH] = brush(win::RGB(255, 255, 255), false);
  s.stock[::gdi::LTGRAY_BRUSH] = brush(win::RGB(192, 192, 192), false);
  s.stock[::gdi::GRAY_BRUSH] = brush(win::RGB(128, 128, 128), false);
  s.stock[::gdi::DKGRAY_BRUSH] = brush(win::RGB(64, 64, 64), false);
  s.stock[::gdi::BLACK_BRUSH] = brush(0, false);
  s.stock[::gdi::NULL_BRUSH] = brush(0, true);
  s.stock[::gdi::WHITE_PEN] = pen(win::RGB(255, 255, 255), ::gdi::PS_SOLID);
  s.stock[::gdi::BLACK_PEN] = pen(0, ::gdi::PS_SOLID);
  s.stock[::gdi::NULL_PEN] = pen(0, ::gdi::PS_NULL);
  for (int i : {::gdi::OEM_FIXED_FONT, ::gdi::ANSI_FIXED_FONT, ::gdi::ANSI_VAR_FONT, ::gdi::SYSTEM_FONT,
                ::gdi::DEVICE_DEFAULT_FONT, ::gdi::SYSTEM_FIXED_FONT, ::gdi::DEFAULT_GUI_FONT}) {
    auto f = std::make_unique<FontObject>();
    f->font.lfHeight = (i == ::gdi::DEFAULT_GUI_FONT || i == ::gdi::ANSI_VAR_FONT) ? 12 : 16;
    f->font.lfPitchAndFamily = (i == ::gdi::ANSI_VAR_FONT || i == ::gdi::DEFAULT_GUI_FONT)
                                   ? ::gdi::VARIABLE_PITCH
                                   : ::gdi::FIXED_PITCH;
    f->font.lfCharSet = ::gdi::SHIFTJIS_CHARSET;
    s.stock[i] = std::move(f);
  }
  auto pal = std::make_unique<PaletteObject>();
  const PALETTEENTRY* def = DefaultSystemPalette();
  for (int i = 0; i < 10; ++i) pal->entries.push_back(def[i]);
  for (int i = 246; i < 256; ++i) pal->entries.push_back(def[i]);
  pal->map = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255};
  s.stock[::gdi::DEFAULT_PALETTE] = std::move(pal);
  for (auto& o : s.stock)
    if (o) {
      o->stock = true;
      s.objects.insert(o.get());
    }
  SetStaticSlots();
}

win::GdiObject* Stock(int i) {
  Ready();
  return S().stock[i].get();
}

template <class T>
T* As(win::HGDIOBJ h, win::GdiObject::Kind kind) {
  win::GdiObject* o = CheckObject(h);
  return (o && o->kind == kind) ? static_cast<T*>(o) : nullptr;
}

win::HGDIOBJ Register(std::unique_ptr<win::GdiObject> o) {
  Ready();
  win::GdiObject* raw = o.release();
  S().objects.insert(raw);
  return raw;
}

win::DeviceContext* NewDC(win::DeviceContext::Kind kind) {
  Ready();
  auto* dc = new win::DeviceContext;
  dc->kind = kind;
  dc->pen = Stock(::gdi::BLACK_PEN);
  dc->brush = Stock(::gdi::WHITE_BRUSH);
  dc->font = Stock(::gdi::SYSTEM_FONT);
  dc->palette = Stock(::gdi::DEFAULT_PALETTE);
  for (auto* o : {dc->pen, dc->brush, dc->font, dc->palette}) ++o->selectedCount;
  S().dcs.insert(dc);
  return dc;
}

void FreeDC(win::DeviceContext* dc) {
  for (auto* o : {dc->pen, dc->brush, dc->font, dc->palette, dc->bitmap})
    if (o) --o->selectedCount;
  S().dcs.erase(dc);
  delete dc;
}

const PaletteObject* DCPalette(const win::DeviceContext* dc) {
  return static_cast<const PaletteObject*>(dc->palette);
}

// Colour of a palette entry as a COLORREF.
COLORREF EntryColour(const PALETTEENTRY& e) { return win::RGB(e.peRed, e.peGreen, e.peBlue); }

int MaskShift(std::uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1u)) {
    mask >>= 1;
    ++s;
  }
  return s;
}
int MaskBits(std::uint32_t mask) {
  mask >>= MaskShift(mask);
  int n = 0;
  while (mask & 1u) {
    mask >>= 1;
    ++n;
  }
  return n;
}
void DefaultMasks(int bpp, std::uint32_t* m) {
  if (m[0] | m[1] | m[2]) return;
  if (bpp == 16) {
    m[0] = 0xF800;
    m[1] = 0x07E0;
    m[2] = 0x001F;
  } else {
    m[0] = 0xFF0000;
    m[1] = 0x00FF00;
    m[2] = 0x0000FF;
  }
}

std::uint32_t ReadRaw(const Canvas& c, int x, int y) {
  const std::uint8_t* p = c.Row(y) + static_cast<std::ptrdiff_t>(x) * (c.bitsPerPixel / 8);
  switch (c.bitsPerPixel) {
    case 8:
      return p[0];
    case 16:
      return p[0] | (p[1] << 8);
    case 24:
      return p[0] | (p[1] << 8) | (p[2] << 16);
    default:
      return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
}

void WriteRaw(const Canvas& c, int x, int y, std::uint32_t v) {
  std::uint8_t* p = c.Row(y) + static_cast<std::ptrdiff_t>(x) * (c.bitsPerPixel / 8);
  switch (c.bitsPerPixel) {
    case 8:
      p[0] = static_cast<std::uint8_t>(v);
      break;
    case 16:
      p[0] = static_cast<std::uint8_t>(v);
      p[1] = static_cast<std::uint8_t>(v >> 8);
      break;
    case 24:
      p[0] = static_cast<std::uint8_t>(v);
      p[1] = static_cast<std::uint8_t>(v >> 8);
      p[2] = static_cast<std::uint8_t>(v >> 16);
      break;
    default:
      std::memcpy(p, &v, 4);
      break;
  }
}

bool Drawable(const Canvas& c) {
  return c.valid() &&
         (c.bitsPerPixel == 8 || c.bitsPerPixel == 16 || c.bitsPerPixel == 24 || c.bitsPerPixel == 32);
}

// Source pixel -> destination pixel for a blit between canvases (8-bit sources use a table).
struct Translator {
  bool identity = false;
  std::array<std::uint32_t, 256> table{};
  const Canvas* src = nullptr;
  const Canvas* dst = nullptr;
  std::uint32_t operator()(std::uint32_t v) const {
    if (src->bitsPerPixel == 8) return table[v & 0xFF];
    return ColourToPixel(*dst, PixelToColour(*src, v));
  }
};

Translator MakeTranslator(const Canvas& src, const Canvas& dst) {
  Translator t;
  t.src = &src;
  t.dst = &dst;
  if (src.bitsPerPixel != 8) return t;
  t.identity = dst.bitsPerPixel == 8;
  for (int i = 0; i < 256; ++i) {
    COLORREF c = PixelToColour(src, static_cast<std::uint32_t>(i));
    std::uint32_t v;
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
  const std::uint8_t* top = c.Row(0);
  const std::uint8_t* bottom = c.Row(c.height - 1);
  *first = std::min(top, bottom);
  *last = std::max(top, bottom) + static_cast<std::ptrdiff_t>(c.width) * (c.bitsPerPixel / 8);
}

// Stretching copy in device coordinates; negative sizes mirror. Pixels outside the source are skipped.
void StretchCopy(const Canvas& dst, int dx, int dy, int dw, int dh, const Canvas& source, int sx, int sy,
                 int sw, int sh) {
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
  // A source sharing memory with the destination is read as it was before the copy (a temporary).
  Canvas src = source;
  const std::uint8_t *srcFirst, *srcLast, *dstFirst, *dstLast;
  Span(source, &srcFirst, &srcLast);
  Span(dst, &dstFirst, &dstLast);
  static thread_local std::vector<std::uint8_t> temporary;
  if (std::less<>{}(srcFirst, dstLast) && std::less<>{}(dstFirst, srcLast)) {
    temporary.assign(srcFirst, srcLast);
    src.pixels = temporary.data() + (source.pixels - srcFirst);
  }
  // Normalise: mirroring when the signs differ.
  bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
  if (dw < 0) {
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
  const int x0 = std::max<int>(dx, dst.clip.left), x1 = std::min<int>(dx + dw, dst.clip.right);
  const int y0 = std::max<int>(dy, dst.clip.top), y1 = std::min<int>(dy + dh, dst.clip.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  const bool plain = dw == sw && dh == sh && !mirrorX && !mirrorY;
  for (int y = y0; y < y1; ++y) {
    long long iy = y - dy;
    int syy = static_cast<int>(iy * sh / dh);
    if (mirrorY) syy = sh - 1 - syy;
    syy += sy;
    if (syy < 0 || syy >= src.height) continue;
    if (plain && dst.bitsPerPixel == 8 && src.bitsPerPixel == 8) {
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
  Canvas canvas;
  std::array<PALETTEENTRY, 256> colours{};
};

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
  std::ptrdiff_t stride = ((static_cast<std::ptrdiff_t>(c.width) * bpp + 31) / 32) * 4;
  auto* base = static_cast<std::uint8_t*>(const_cast<void*>(bits));
  if (h.biHeight > 0) {
    c.pixels = base + stride * (c.height - 1);
    c.pitch = -stride;
  } else {
    c.pixels = base;
    c.pitch = stride;
  }
  c.clip = win::RECT{0, 0, c.width, c.height};
  const std::uint8_t* table = reinterpret_cast<const std::uint8_t*>(info) + h.biSize;
  if (bpp == 8) {
    int n = h.biClrUsed ? static_cast<int>(std::min<win::DWORD>(h.biClrUsed, 256)) : 256;
    const PaletteObject* pal = DCPalette(dc);
    for (int i = 0; i < n; ++i) {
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
    std::memcpy(c.masks, table, 12);
  }
  DefaultMasks(bpp, c.masks);
  return true;
}

// Points of an ellipse outline inside [l, r) x [t, b), each visited once per octant pass.
template <class F>
void EllipsePoints(int l, int t, int r, int b, F plot) {
  if (r - l < 1 || b - t < 1) return;
  const double cx = (l + r - 1) / 2.0, cy = (t + b - 1) / 2.0;
  const double a = (r - l - 1) / 2.0, bb = (b - t - 1) / 2.0;
  if (a <= 0 || bb <= 0) {  // a line
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) plot(x, y);
    return;
  }
  // Columns: y from x; rows: x from y. Together they leave no gaps.
  for (int x = l; x < r; ++x) {
    double u = (x - cx) / a;
    double v = std::sqrt(std::max(0.0, 1.0 - u * u)) * bb;
    plot(x, static_cast<int>(std::lround(cy - v)));
    plot(x, static_cast<int>(std::lround(cy + v)));
  }
  for (int y = t; y < b; ++y) {
    double v = (y - cy) / bb;
    double u = std::sqrt(std::max(0.0, 1.0 - v * v)) * a;
    plot(static_cast<int>(std::lround(cx - u)), y);
    plot(static_cast<int>(std::lround(cx + u)), y);
  }
}

std::uint32_t BrushPixel(const Canvas& c, win::GdiObject* brush, bool* null) {
  auto* b = static_cast<BrushObject*>(brush);
  *null = b->null;
  return ColourToPixel(c, b->colour);
}

}  // namespace

const PALETTEENTRY* DefaultSystemPalette() {
  static const std::array<PALETTEENTRY, 256> table = [] {
    std::array<PALETTEENTRY, 256> p{};
    static constexpr unsigned kLow[10] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                          0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0};
    static constexpr unsigned kHigh[10] = {0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                           0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    auto e = [](unsigned rgb) {
      return PALETTEENTRY{static_cast<win::BYTE>(rgb >> 16), static_cast<win::BYTE>(rgb >> 8),
                          static_cast<win::BYTE>(rgb), 0};
    };
    for (int i = 0; i < 10; ++i) {
      p[i] = e(kLow[i]);
      p[246 + i] = e(kHigh[i]);
    }
    return p;
  }();
  return table.data();
}

int NearestIndex(const PALETTEENTRY* entries, int count, int r, int g, int b) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < count; ++i) {
    long dr = entries[i].peRed - r, dg = entries[i].peGreen - g, db = entries[i].peBlue - b;
    long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return best;
}

win::DeviceContext* CheckDC(win::HDC dc) {
  if (dc == nullptr) return nullptr;
  return S().dcs.count(dc) ? dc : nullptr;
}

win::GdiObject* CheckObject(win::HGDIOBJ object) {
  if (object == nullptr) return nullptr;
  return S().objects.count(object) ? object : nullptr;
}

Canvas Resolve(win::DeviceContext* dc) {
  Canvas c;
  c.dc = dc;
  switch (dc->kind) {
    case win::DeviceContext::Kind::Display: {
      c.pixels = display::Pixels();
      c.width = display::Width();
      c.height = display::Height();
      c.pitch = c.width;
      c.colours = display::Palette();
      c.colourCount = 256;
      c.desktop = true;
      c.clip = win::RECT{0, 0, c.width, c.height};
      if (dc->window) {
        win::RECT client;
        if (!winlink::ClientOnScreen(dc->window, &client)) return Canvas{};
        c.originX = client.left;
        c.originY = client.top;
        c.clip.left = std::max(c.clip.left, client.left);
        c.clip.top = std::max(c.clip.top, client.top);
        c.clip.right = std::min(c.clip.right, client.right);
        c.clip.bottom = std::min(c.clip.bottom, client.bottom);
      }
      break;
    }
    case win::DeviceContext::Kind::Memory: {
      auto* b = static_cast<BitmapObject*>(dc->bitmap);
      if (!b || b->bits.empty()) return c;
      c.width = b->width;
      c.height = b->height;
      c.bitsPerPixel = b->bitsPerPixel;
      std::memcpy(c.masks, b->masks, sizeof c.masks);
      if (b->bottomUp) {
        c.pixels = b->bits.data() + static_cast<std::ptrdiff_t>(b->stride) * (b->height - 1);
        c.pitch = -b->stride;
      } else {
        c.pixels = b->bits.data();
        c.pitch = b->stride;
      }
      c.colours = b->colours.data();
      c.colourCount = b->colourCount;
      c.clip = win::RECT{0, 0, c.width, c.height};
      break;
    }
    case win::DeviceContext::Kind::Target: {
      PixelTarget t = dc->target ? dc->target() : PixelTarget{};
      if (!t.pixels) return c;
      c.pixels = t.pixels;
      c.width = t.width;
      c.height = t.height;
      c.pitch = t.pitch;
      c.bitsPerPixel = t.bitsPerPixel;
      c.masks[0] = t.redMask;
      c.masks[1] = t.greenMask;
      c.masks[2] = t.blueMask;
      c.colours = t.palette ? t.palette : display::Palette();
      c.colourCount = 256;
      c.desktop = t.desktop;
      c.originX = t.originX;
      c.originY = t.originY;
      c.clip = win::RECT{0, 0, c.width, c.height};
      if (t.clip.right > t.clip.left && t.clip.bottom > t.clip.top) {
        c.clip.left = std::max(c.clip.left, t.clip.left);
        c.clip.top = std::max(c.clip.top, t.clip.top);
        c.clip.right = std::min(c.clip.right, t.clip.right);
        c.clip.bottom = std::min(c.clip.bottom, t.clip.bottom);
      }
      break;
    }
  }
  if (c.bitsPerPixel != 8) DefaultMasks(c.bitsPerPixel, c.masks);
  if (c.clip.right <= c.clip.left || c.clip.bottom <= c.clip.top) c.clip = win::RECT{};
  return c;
}

std::uint32_t ColourToPixel(const Canvas& c, COLORREF colour) {
  const unsigned flag = colour >> 24;
  if (flag == 1) {  // PALETTEINDEX
    unsigned i = colour & 0xFFFF;
    const PaletteObject* pal = c.dc ? DCPalette(c.dc) : nullptr;
    if (c.bitsPerPixel == 8) {
      if (c.dc && c.dc->kind == win::DeviceContext::Kind::Display && pal && i < pal->map.size() &&
          pal->realized)
        return pal->map[i];
      return i & 0xFF;
    }
    if (pal && i < pal->entries.size())
      colour = EntryColour(pal->entries[i]);
    else
      colour = 0;
  }
  int r = win::GetRValue(colour), g = win::GetGValue(colour), b = win::GetBValue(colour);
  if (c.bitsPerPixel == 8) {
    if (!c.colours || c.colourCount <= 0) return 0;
    if (!S().paletteDevice && c.colours == display::Palette() && !display::PaletteOwned())
      return TrueColourIndex(r, g, b);
    return static_cast<std::uint32_t>(NearestIndex(c.colours, c.colourCount, r, g, b));
  }
  auto pack = [](int v, std::uint32_t mask) -> std::uint32_t {
    int bits = MaskBits(mask), shift = MaskShift(mask);
    if (bits == 0) return 0;
    return (static_cast<std::uint32_t>(v) >> (8 - std::min(bits, 8))) << shift & mask;
  };
  return pack(r, c.masks[0]) | pack(g, c.masks[1]) | pack(b, c.masks[2]);
}

COLORREF PixelToColour(const Canvas& c, std::uint32_t v) {
  if (c.bitsPerPixel == 8) {
    if (!c.colours || static_cast<int>(v) >= c.colourCount) return 0;
    return EntryColour(c.colours[v]);
  }
  auto unpack = [&](std::uint32_t mask) -> int {
    int bits = MaskBits(mask), shift = MaskShift(mask);
    if (bits == 0) return 0;
    std::uint32_t x = (v & mask) >> shift;
    if (bits >= 8) return static_cast<int>(x >> (bits - 8));
    return static_cast<int>((x << (8 - bits)) | (x >> (2 * bits - 8 > 0 ? 2 * bits - 8 : 0)));
  };
  return win::RGB(static_cast<win::BYTE>(unpack(c.masks[0])), static_cast<win::BYTE>(unpack(c.masks[1])),
                  static_cast<win::BYTE>(unpack(c.masks[2])));
}

void PutPixel(const Canvas& c, int x, int y, std::uint32_t pixel) {
  if (x < c.clip.left || x >= c.clip.right || y < c.clip.top || y >= c.clip.bottom) return;
  WriteRaw(c, x, y, pixel);
}

void FillDeviceRect(const Canvas& c, int left, int top, int right, int bottom, std::uint32_t pixel) {
  left = std::max<int>(left, c.clip.left);
  top = std::max<int>(top, c.clip.top);
  right = std::min<int>(right, c.clip.right);
  bottom = std::min<int>(bottom, c.clip.bottom);
  if (left >= right || top >= bottom) return;
  for (int y = top; y < bottom; ++y) {
    if (c.bitsPerPixel == 8) {
      std::memset(c.Row(y) + left, static_cast<int>(pixel & 0xFF), static_cast<std::size_t>(right - left));
    } else {
      for (int x = left; x < right; ++x) WriteRaw(c, x, y, pixel);
    }
  }
}

void Touched(const Canvas& c) {
  if (c.desktop) display::Invalidate();
}

win::HDC CreateTargetDC(std::function<PixelTarget()> target) {
  win::DeviceContext* dc = NewDC(win::DeviceContext::Kind::Target);
  dc->target = std::move(target);
  dc->created = true;
  return dc;
}

void DeleteTargetDC(win::HDC dc) {
  if (auto* d = CheckDC(dc); d && d->kind == win::DeviceContext::Kind::Target) FreeDC(d);
}

int LiveObjects() {
  int n = static_cast<int>(S().dcs.size());
  for (auto* o : S().objects)
    if (!o->stock) ++n;
  return n;
}

void ResetForTests() {
  State& s = S();
  for (auto* dc : std::vector<win::DeviceContext*>(s.dcs.begin(), s.dcs.end())) FreeDC(dc);
  for (auto* o : std::vector<win::GdiObject*>(s.objects.begin(), s.objects.end()))
    if (!o->stock) {
      s.objects.erase(o);
      delete o;
    }
  s.use = ::gdi::SYSPAL_STATIC;
  s.paletteDevice = true;
  if (s.ready) SetStaticSlots();
}

void SetPaletteDeviceForTests(bool paletteDevice) { S().paletteDevice = paletteDevice; }

void UseTrueColourDesktop() {
  Ready();
  S().paletteDevice = false;
}

}  // namespace hako::gdi

namespace gdi {

using hako::gdi::BitmapObject;
using hako::gdi::BrushObject;
using hako::gdi::Canvas;
using hako::gdi::CheckDC;
using hako::gdi::CheckObject;
using hako::gdi::FontObject;
using hako::gdi::PaletteObject;
using hako::gdi::PenObject;
using Kind = win::GdiObject::Kind;

namespace {

hako::gdi::State& St() { return hako::gdi::S(); }

template <class T>
T* ObjectAs(HGDIOBJ h, Kind kind) {
  return hako::gdi::As<T>(h, kind);
}

bool IsDisplay(const win::DeviceContext* dc) { return dc->kind == win::DeviceContext::Kind::Display; }

// Logical to device coordinates of a DC.
int DevX(const Canvas& c, int x) { return x + c.originX; }
int DevY(const Canvas& c, int y) { return y + c.originY; }

}  // namespace

int GetDeviceCaps(HDC hdc, int index) {
  hako::gdi::Ready();
  win::DeviceContext* dc = CheckDC(hdc);
  if (!dc) return 0;
  switch (index) {
    case HORZRES:
    case VERTRES: {
      int w = hako::display::Width(), h = hako::display::Height();
      if (dc->kind != win::DeviceContext::Kind::Display) {
        Canvas c = hako::gdi::Resolve(dc);
        if (c.valid()) {
          w = c.width;
          h = c.height;
        }
      }
      return index == HORZRES ? w : h;
    }
    case BITSPIXEL:
      return St().paletteDevice ? 8 : 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
      if (!St().paletteDevice) return -1;
      return St().use == SYSPAL_STATIC ? 20 : 2;
    case RASTERCAPS:
      return RC_BITBLT | (St().paletteDevice ? RC_PALETTE : 0) | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case SIZEPALETTE:
      return St().paletteDevice ? 256 : 0;
    case NUMRESERVED:
      return St().use == SYSPAL_STATIC ? 20 : 2;
    case COLORRES:
      return 18;
    default:
      return 0;
  }
}

HDC GetDC(HWND window) {
  hako::gdi::Ready();
  hako::gdi::PixelTarget toolkit;
  if (window && hako::gdi::winlink::ToolkitCanvas(window, &toolkit)) {
    // A window the dialog toolkit shows: painting goes into the toolkit's picture of it, looked
    // up at each call so a dialog closed meanwhile takes no more drawing.
    win::DeviceContext* dc = hako::gdi::NewDC(win::DeviceContext::Kind::Target);
    dc->target = [window] {
      hako::gdi::PixelTarget t;
      hako::gdi::winlink::ToolkitCanvas(window, &t);
      return t;
    };
    dc->window = window;
    return dc;
  }
  win::DeviceContext* dc = hako::gdi::NewDC(win::DeviceContext::Kind::Display);
  dc->window = window;
  return dc;
}

int ReleaseDC(HWND, HDC hdc) {
  win::DeviceContext* dc = CheckDC(hdc);
  if (!dc || dc->created) return 0;
  if (dc->kind == win::DeviceContext::Kind::Target && dc->window)
    hako::gdi::winlink::ToolkitPainted(dc->window);
  hako::gdi::FreeDC(dc);
  return 1;
}

HDC CreateDC(const char* driver, const char*, const char*, const void*) {
  if (driver == nullptr) return nullptr;
  std::string name(driver);
  for (auto& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (name != "DISPLAY") return nullptr;
  HDC dc = GetDC(nullptr);
  dc->created = true;
  return dc;
}

HDC CreateCompatibleDC(HDC) {
  win::DeviceContext* dc = hako::gdi::NewDC(win::DeviceContext::Kind::Memory);
  dc->created = true;
  return dc;
}

BOOL DeleteDC(HDC hdc) {
  win::DeviceContext* dc = CheckDC(hdc);
  if (!dc || !dc->created || dc->kind == win::DeviceContext::Kind::Target) return FALSE;
  hako::gdi::FreeDC(dc);
  return TRUE;
}

HWND WindowFromDC(HDC hdc) {
  win::DeviceContext* dc = CheckDC(hdc);
  return dc ? dc->window : nullptr;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  win::DeviceContext* dc = CheckDC(hdc);
  win::GdiObject* o = CheckObject(object);
  if (!dc || !o) return nullptr;
  win::GdiObject** slot = nullptr;
  switch (o->kind) {
    case Kind::Pen:
      slot = &dc->pen;
      break;
    case Kind::Brush:
      slot = &dc->brush;
      break;
    case Kind::Font:
      slot = &dc->font;
      break;
    case Kind::Bitmap:
      if (dc->kind != win::DeviceContext::Kind::Memory) return nullptr;
      // A bitmap can be selected into one memory DC at a time.
      if (o->selectedCount > 0 && dc->bitmap != o) return nullptr;
      slot = &dc->bitmap;
      break;
    case Kind::Palette:
      return nullptr;
  }
  win::GdiObject* old = *slot;
  if (old) --old->selectedCount;
  *slot = o;
  ++o->selectedCount;
  if (!old && o->kind == Kind::Bitmap) return nullptr;  // the 1x1 stand-in has no handle of its own
  return old;
}

BOOL DeleteObject(HGDIOBJ object) {
  win::GdiObject* o = CheckObject(object);
  if (!o) return FALSE;
  if (o->stock) return TRUE;
  if (o->selectedCount > 0) return FALSE;
  St().objects.erase(o);
  delete o;
  return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* out) {
  win::GdiObject* o = CheckObject(object);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::Palette: {
      if (!out) return 2;
      if (size < 2) return 0;
      WORD n = static_cast<WORD>(static_cast<PaletteObject*>(o)->entries.size());
      std::memcpy(out, &n, 2);
      return 2;
    }
    case Kind::Bitmap: {
      auto* b = static_cast<BitmapObject*>(o);
      DIBSECTION ds;
      ds.dsBm.bmWidth = b->width;
      ds.dsBm.bmHeight = b->height;
      ds.dsBm.bmWidthBytes = b->stride;
      ds.dsBm.bmBitsPixel = static_cast<WORD>(b->bitsPerPixel);
      ds.dsBm.bmBits = b->bits.data();
      ds.dsBmih.biWidth = b->width;
      ds.dsBmih.biHeight = b->bottomUp ? b->height : -b->height;
      ds.dsBmih.biBitCount = static_cast<WORD>(b->bitsPerPixel);
      ds.dsBmih.biSizeImage = static_cast<DWORD>(b->bits.size());
      ds.dsBmih.biClrUsed = static_cast<DWORD>(b->colourCount);
      std::memcpy(ds.dsBitfields, b->masks, sizeof ds.dsBitfields);
      int n = size >= static_cast<int>(sizeof(DIBSECTION)) ? static_cast<int>(sizeof(DIBSECTION))
                                                           : static_cast<int>(sizeof(BITMAP));
      if (!out) return n;
      if (size < static_cast<int>(sizeof(BITMAP))) return 0;
      std::memcpy(out, &ds, static_cast<std::size_t>(n));
      return n;
    }
    case Kind::Pen: {
      if (!out) return sizeof(LOGPEN);
      if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
      LOGPEN p;
      p.lopnStyle = static_cast<UINT>(static_cast<PenObject*>(o)->style);
      p.lopnWidth.x = 1;
      p.lopnColor = static_cast<PenObject*>(o)->colour;
      std::memcpy(out, &p, sizeof p);
      return sizeof(LOGPEN);
    }
    case Kind::Brush: {
      if (!out) return sizeof(LOGBRUSH);
      if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
      LOGBRUSH b;
      b.lbStyle = static_cast<BrushObject*>(o)->null ? BS_NULL : BS_SOLID;
      b.lbColor = static_cast<BrushObject*>(o)->colour;
      std::memcpy(out, &b, sizeof b);
      return sizeof(LOGBRUSH);
    }
    case Kind::Font: {
      if (!out) return sizeof(LOGFONT);
      if (size < static_cast<int>(sizeof(LOGFONT))) return 0;
      std::memcpy(out, &static_cast<FontObject*>(o)->font, sizeof(LOGFONT));
      return sizeof(LOGFONT);
    }
  }
  return 0;
}

DWORD GetObjectType(HGDIOBJ object) {
  if (auto* dc = CheckDC(reinterpret_cast<HDC>(object)))
    return dc->kind == win::DeviceContext::Kind::Memory ? OBJ_MEMDC : OBJ_DC;
  win::GdiObject* o = CheckObject(object);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::Pen:
      return OBJ_PEN;
    case Kind::Brush:
      return OBJ_BRUSH;
    case Kind::Palette:
      return OBJ_PAL;
    case Kind::Font:
      return OBJ_FONT;
    case Kind::Bitmap:
      return OBJ_BITMAP;
  }
  return 0;
}

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= 18) return nullptr;
  return hako::gdi::Stock(index);
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  win::DeviceContext* dc = CheckDC(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return dc->pen;
    case OBJ_BRUSH:
      return dc->brush;
    case OBJ_FONT:
      return dc->font;
    case OBJ_PAL:
      return dc->palette;
    case OBJ_BITMAP:
      return dc->bitmap;
    default:
      return nullptr;
  }
}

// ---- Palettes

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) return nullptr;
  auto p = std::make_unique<PaletteObject>();
  const PALETTEENTRY* e = palette->palPalEntry;
  p->entries.assign(e, e + palette->palNumEntries);
  return hako::gdi::Register(std::move(p));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground) {
  win::DeviceContext* dc = CheckDC(hdc);
  auto* p = ObjectAs<PaletteObject>(palette, Kind::Palette);
  if (!dc || !p) return nullptr;
  win::GdiObject* old = dc->palette;
  --old->selectedCount;
  dc->palette = p;
  ++p->selectedCount;
  dc->paletteBackground = forceBackground != 0;
  return old;
}

UINT RealizePalette(HDC hdc) {
  win::DeviceContext* dc = CheckDC(hdc);
  if (!dc) return GDI_ERROR;
  auto* p = static_cast<PaletteObject*>(dc->palette);
  if (!IsDisplay(dc)) return 0;
  auto& st = St();
  const PALETTEENTRY* hw = hako::display::Palette();
  if (hako::display::PaletteOwned()) {
    // DirectDraw's palette stays as it is: each colour maps to the nearest entry.
    p->map.resize(p->entries.size());
    for (std::size_t i = 0; i < p->entries.size(); ++i) {
      const PALETTEENTRY& e = p->entries[i];
      p->map[i] = static_cast<std::uint8_t>(hako::gdi::NearestIndex(hw, 256, e.peRed, e.peGreen, e.peBlue));
    }
    p->realized = true;
    return 0;
  }
  std::array<PALETTEENTRY, 256> next;
  std::copy(hw, hw + 256, next.begin());
  if (!dc->paletteBackground && !p->stock) {
    for (int i = 0; i < 256; ++i)
      if (st.slots[i] == hako::gdi::kTaken) st.slots[i] = hako::gdi::kFree;
  }
  auto same = [](const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
  };
  auto freeSlot = [&]() -> int {
    for (int i = 0; i < 256; ++i)
      if (st.slots[i] == hako::gdi::kFree) return i;
    return -1;
  };
  UINT taken = 0;
  p->map.assign(p->entries.size(), 0);
  for (std::size_t i = 0; i < p->entries.size(); ++i) {
    const PALETTEENTRY& e = p->entries[i];
    if (e.peFlags & win::PC_EXPLICIT) {
      p->map[i] = static_cast<std::uint8_t>(e.peRed);
      continue;
    }
    if (!(e.peFlags & (win::PC_NOCOLLAPSE | win::PC_RESERVED))) {
      // Collapse onto an identical colour: the same index first, then the static colours, then the rest.
      int match = -1;
      if (i < 256 && st.slots[i] != hako::gdi::kFree && same(next[i], e)) match = static_cast<int>(i);
      for (int pass = 0; match < 0 && pass < 2; ++pass)
        for (int j = 0; j < 256 && match < 0; ++j)
          if (st.slots[j] == (pass == 0 ? hako::gdi::kStatic : hako::gdi::kTaken) && same(next[j], e))
            match = j;
      if (match >= 0) {
        p->map[i] = static_cast<std::uint8_t>(match);
        continue;
      }
    }
    int slot = freeSlot();
    if (slot >= 0) {
      st.slots[slot] = hako::gdi::kTaken;
      next[slot] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
      p->map[i] = static_cast<std::uint8_t>(slot);
      ++taken;
    } else {
      // No free slot: the nearest colour already in use.
      int best = 0;
      long bestD = -1;
      for (int j = 0; j < 256; ++j) {
        if (st.slots[j] == hako::gdi::kFree) continue;
        long dr = next[j].peRed - e.peRed, dg = next[j].peGreen - e.peGreen, db = next[j].peBlue - e.peBlue;
        long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) {
          bestD = d;
          best = j;
        }
      }
      p->map[i] = static_cast<std::uint8_t>(best);
    }
  }
  p->realized = true;
  hako::display::SetPalette(0, 256, next.data());
  return taken;
}

UINT SetSystemPaletteUse(HDC, UINT use) {
  hako::gdi::Ready();
  if (use != SYSPAL_STATIC && use != SYSPAL_NOSTATIC && use != SYSPAL_NOSTATIC256) return SYSPAL_ERROR;
  UINT old = St().use;
  St().use = use == SYSPAL_NOSTATIC256 ? SYSPAL_NOSTATIC : use;
  hako::gdi::SetStaticSlots();
  return old;
}

UINT GetSystemPaletteUse(HDC) {
  hako::gdi::Ready();
  return St().use;
}

UINT GetSystemPaletteEntries(HDC, UINT start, UINT count, PALETTEENTRY* entries) {
  hako::gdi::Ready();
  if (!entries) return 256;
  if (start >= 256) return 0;
  count = std::min<UINT>(count, 256 - start);
  const PALETTEENTRY* hw = hako::display::Palette();
  for (UINT i = 0; i < count; ++i) {
    entries[i] = hw[start + i];
    entries[i].peFlags = 0;
  }
  return count;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  auto* p = ObjectAs<PaletteObject>(palette, Kind::Palette);
  if (!p) return 0;
  if (!entries) return static_cast<UINT>(p->entries.size());
  if (start >= p->entries.size()) return 0;
  count = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
  std::copy_n(p->entries.begin() + start, count, entries);
  return count;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  auto* p = ObjectAs<PaletteObject>(palette, Kind::Palette);
  if (!p || !entries || p->stock || start >= p->entries.size()) return 0;
  count = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
  std::copy_n(entries, count, p->entries.begin() + start);
  return count;
}

BOOL ResizePalette(HPALETTE palette, UINT count) {
  auto* p = ObjectAs<PaletteObject>(palette, Kind::Palette);
  if (!p || p->stock || count == 0 || count > 1024) return FALSE;
  p->entries.resize(count, PALETTEENTRY{});
  if (p->map.size() > count) p->map.resize(count);
  return TRUE;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour) {
  auto* p = ObjectAs<PaletteObject>(palette, Kind::Palette);
  if (!p || p->entries.empty()) return CLR_INVALID;
  return static_cast<UINT>(hako::gdi::NearestIndex(p->entries.data(), static_cast<int>(p->entries.size()),
                                                   win::GetRValue(colour), win::GetGValue(colour),
                                                   win::GetBValue(colour)));
}

COLORREF GetNearestColor(HDC hdc, COLORREF colour) {
  win::DeviceContext* dc = CheckDC(hdc);
  if (!dc) return CLR_INVALID;
  Canvas c = hako::gdi::Resolve(dc);
  if (!c.colours && c.bitsPerPixel == 8) {
    c.colours = hako::display::Palette();
    c.colourCount = 256;
  }
  return hako::gdi::PixelToColour(c, hako::gdi::ColourToPixel(c, colour));
}

BOOL AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  auto* p = ObjectAs<PaletteObject>(palette, Kind::Palette);
  if (!p || !entries || start >= p->entries.size()) return FALSE;
  count = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
  for (UINT i = 0; i < count; ++i) {
    PALETTEENTRY& e = p->entries[start + i];
    if (!(e.peFlags & win::PC_RESERVED)) continue;
    e.peRed = entries[i].peRed;
    e.peGreen = entries[i].peGreen;
    e.peBlue = entries[i].peBlue;
    if (p->realized && start + i < p->map.size() && !hako::display::PaletteOwned()) {
      PALETTEENTRY hw{e.peRed, e.peGreen, e.peBlue, 0};
      hako::display::SetPalette(p->map[start + i], 1, &hw);
    }
  }
  return TRUE;
}

// ---- Bitmaps

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, win::HANDLE, DWORD) {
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
  if (usage == DIB_PAL_COLORS && !dc) return nullptr;
  auto b = std::make_unique<BitmapObject>();
  b->width = h.biWidth;
  b->height = std::abs(static_cast<int>(h.biHeight));
  b->bottomUp = h.biHeight > 0;
  b->bitsPerPixel = bpp;
  b->stride = ((b->width * bpp + 31) / 32) * 4;
  try {
    b->bits.assign(static_cast<std::size_t>(b->stride) * b->height, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  const std::uint8_t* table = reinterpret_cast<const std::uint8_t*>(info) + h.biSize;
  if (bpp <= 8) {
    int max = 1 << bpp;
    int n = h.biClrUsed ? static_cast<int>(std::min<DWORD>(h.biClrUsed, static_cast<DWORD>(max))) : max;
    b->colourCount = n;
    const PaletteObject* pal = dc ? hako::gdi::DCPalette(dc) : nullptr;
    for (int i = 0; i < n; ++i) {
      if (usage == DIB_PAL_COLORS) {
        WORD idx;
        std::memcpy(&idx, table + 2 * i, 2);
        if (pal && idx < pal->entries.size()) b->colours[i] = pal->entries[idx];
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
  if (bpp > 8) hako::gdi::DefaultMasks(bpp, b->masks);
  if (bits) *bits = b->bits.data();
  return hako::gdi::Register(std::move(b));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // The display's colours: a colour table that is the hardware palette, index for index.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[256];
  } info;
  info.h.biWidth = width;
  info.h.biHeight = -height;
  info.h.biBitCount = 8;
  const PALETTEENTRY* hw = hako::display::Palette();
  for (int i = 0; i < 256; ++i) info.colours[i] = RGBQUAD{hw[i].peBlue, hw[i].peGreen, hw[i].peRed, 0};
  return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, nullptr, nullptr, 0);
}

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
  if (!hako::gdi::Drawable(dc)) return dc.valid() ? FALSE : TRUE;
  if (rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY) {
    std::uint32_t v;
    if (rop == PATCOPY) {
      bool null = false;
      v = hako::gdi::BrushPixel(dc, d->brush, &null);
      if (null) return TRUE;
    } else {
      v = hako::gdi::ColourToPixel(dc, rop == BLACKNESS ? win::RGB(0, 0, 0) : win::RGB(255, 255, 255));
    }
    int l = DevX(dc, std::min(x, x + width)), r = DevX(dc, std::max(x, x + width));
    int t = DevY(dc, std::min(y, y + height)), b = DevY(dc, std::max(y, y + height));
    hako::gdi::FillDeviceRect(dc, l, t, r, b, v);
    hako::gdi::Touched(dc);
    return TRUE;
  }
  if (rop != SRCCOPY) return FALSE;
  win::DeviceContext* s = CheckDC(source);
  if (!s) return FALSE;
  Canvas sc = hako::gdi::Resolve(s);
  if (!hako::gdi::Drawable(sc)) return FALSE;
  hako::gdi::StretchCopy(dc, DevX(dc, x), DevY(dc, y), width, height, sc, sx + sc.originX, sy + sc.originY,
                         sw, sh);
  hako::gdi::Touched(dc);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
  if (width < 0 || height < 0) return FALSE;
  return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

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
  return std::abs(sh);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  win::DeviceContext* d = CheckDC(hdc);
  if (!d || !info || width > 65536 || height > 65536) return 0;
  hako::gdi::DibView view;
  if (!hako::gdi::MakeDibView(d, bits, info, usage, &view)) return 0;
  // Only the scan lines startScan .. startScan + lines - 1 are in bits (counted from the bottom for
  // bottom-up DIBs); the view covers them.
  Canvas& src = view.canvas;
  const bool bottomUp = info->bmiHeader.biHeight > 0;
  const int total = src.height;
  if (startScan >= static_cast<UINT>(total) || lines == 0) return 0;
  lines = std::min<UINT>(lines, static_cast<UINT>(total) - startScan);
  std::ptrdiff_t stride = std::abs(src.pitch);
  auto* base = static_cast<std::uint8_t*>(const_cast<void*>(bits));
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
  hako::gdi::StretchCopy(dc, DevX(dc, x), DevY(dc, y), w, h, src, sx, top, w, h);
  hako::gdi::Touched(dc);
  return static_cast<int>(lines);
}

// ---- Pixels and shapes

COLORREF GetPixel(HDC hdc, int x, int y) {
  win::DeviceContext* d = CheckDC(hdc);
  if (!d) return CLR_INVALID;
  Canvas c = hako::gdi::Resolve(d);
  if (!hako::gdi::Drawable(c)) return CLR_INVALID;
  int dx = DevX(c, x), dy = DevY(c, y);
  if (dx < c.clip.left || dx >= c.clip.right || dy < c.clip.top || dy >= c.clip.bottom) return CLR_INVALID;
  return hako::gdi::PixelToColour(c, hako::gdi::ReadRaw(c, dx, dy));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
  win::DeviceContext* d = CheckDC(hdc);
  if (!d) return CLR_INVALID;
  Canvas c = hako::gdi::Resolve(d);
  if (!hako::gdi::Drawable(c)) return CLR_INVALID;
  int dx = DevX(c, x), dy = DevY(c, y);
  if (dx < c.clip.left || dx >= c.clip.right || dy < c.clip.top || dy >= c.clip.bottom) return CLR_INVALID;
  std::uint32_t v = hako::gdi::ColourToPixel(c, colour);
  hako::gdi::WriteRaw(c, dx, dy, v);
  hako::gdi::Touched(c);
  return hako::gdi::PixelToColour(c, v);
}

HPEN CreatePen(int style, int, COLORREF colour) {
  if (style < 0 || style > 6) return nullptr;
  auto p = std::make_unique<PenObject>();
  p->style = style;
  p->colour = colour;
  return hako::gdi::Register(std::move(p));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  auto b = std::make_unique<BrushObject>();
  b->colour = colour;
  return hako::gdi::Register(std::move(b));
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  win::DeviceContext* d = CheckDC(hdc);
  if (!d) return FALSE;
  if (previous) *previous = d->position;
  d->position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  win::DeviceContext* d = CheckDC(hdc);
  if (!d) return FALSE;
  POINT from = d->position;
  d->position = POINT{x, y};
  auto* pen = static_cast<PenObject*>(d->pen);
  if (pen->style == PS_NULL) return TRUE;
  Canvas c = hako::gdi::Resolve(d);
  if (!hako::gdi::Drawable(c)) return TRUE;
  std::uint32_t v = hako::gdi::ColourToPixel(c, pen->colour);
  int x0 = DevX(c, from.x), y0 = DevY(c, from.y), x1 = DevX(c, x), y1 = DevY(c, y);
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1,
      err = dx + dy;
  while (!(x0 == x1 && y0 == y1)) {  // the end point is not drawn
    hako::gdi::PutPixel(c, x0, y0, v);
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  hako::gdi::Touched(c);
  return TRUE;
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  win::DeviceContext* d = CheckDC(hdc);
  if (!d) return FALSE;
  auto* pen = static_cast<PenObject*>(d->pen);
  if (pen->style == PS_NULL) return TRUE;
  Canvas c = hako::gdi::Resolve(d);
  if (!hako::gdi::Drawable(c)) return TRUE;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  std::uint32_t v = hako::gdi::ColourToPixel(c, pen->colour);
  const bool full = (xStart == xEnd && yStart == yEnd);
  const double cx = (left + right - 1) / 2.0, cy = (top + bottom - 1) / 2.0;
  // Angles counter-clockwise (y up) from the start radial to the end radial.
  const double pi2 = 6.283185307179586;
  double a0 = std::atan2(-(yStart - cy), xStart - cx), a1 = std::atan2(-(yEnd - cy), xEnd - cx);
  double span = std::fmod(a1 - a0 + 2 * pi2, pi2);
  hako::gdi::EllipsePoints(left, top, right, bottom, [&](int px, int py) {
    if (!full) {
      double a = std::atan2(-(py - cy), px - cx);
      if (std::fmod(a - a0 + 2 * pi2, pi2) > span) return;
    }
    hako::gdi::PutPixel(c, DevX(c, px), DevY(c, py), v);
  });
  hako::gdi::Touched(c);
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  win::DeviceContext* d = CheckDC(hdc);
  if (!d) return FALSE;
  Canvas c = hako::gdi::Resolve(d);
  if (!hako::gdi::Drawable(c)) return TRUE;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  bool null = false;
  std::uint32_t fill = hako::gdi::BrushPixel(c, d->brush, &null);
  if (!null && right - left > 0 && bottom - top > 0) {
    const double cy = (top + bottom - 1) / 2.0, cx = (left + right - 1) / 2.0;
    const double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
    for (int y = top; y < bottom; ++y) {
      double v = (y - cy) / b;
      double u = std::sqrt(std::max(0.0, 1.0 - v * v)) * a;
      int l = static_cast<int>(std::lround(cx - u)), r = static_cast<int>(std::lround(cx + u)) + 1;
      hako::gdi::FillDeviceRect(c, DevX(c, l), DevY(c, y), DevX(c, r), DevY(c, y) + 1, fill);
    }
  }
  Arc(hdc, left, top, right, bottom, 0, 0, 0, 0);
  hako::gdi::Touched(c);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  win::DeviceContext* d = CheckDC(hdc);
  if (!d) return FALSE;
  Canvas c = hako::gdi::Resolve(d);
  if (!hako::gdi::Drawable(c)) return TRUE;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  bool null = false;
  std::uint32_t fill = hako::gdi::BrushPixel(c, d->brush, &null);
  auto* pen = static_cast<PenObject*>(d->pen);
  const int inset = pen->style == PS_NULL ? 0 : 1;
  if (!null)
    hako::gdi::FillDeviceRect(c, DevX(c, left + inset), DevY(c, top + inset), DevX(c, right - inset),
                              DevY(c, bottom - inset), fill);
  if (inset) {
    std::uint32_t v = hako::gdi::ColourToPixel(c, pen->colour);
    int l = DevX(c, left), t = DevY(c, top), r = DevX(c, right), b = DevY(c, bottom);
    hako::gdi::FillDeviceRect(c, l, t, r, t + 1, v);
    hako::gdi::FillDeviceRect(c, l, b - 1, r, b, v);
    hako::gdi::FillDeviceRect(c, l, t, l + 1, b, v);
    hako::gdi::FillDeviceRect(c, r - 1, t, r, b, v);
  }
  hako::gdi::Touched(c);
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  win::DeviceContext* d = CheckDC(hdc);
  if (!d || !rect) return 0;
  win::GdiObject* b = CheckObject(brush);
  if (!b) {
    // A system colour index + 1 also names a brush; take the light grey of button faces.
    auto idx = reinterpret_cast<std::uintptr_t>(brush);
    if (idx == 0 || idx > 64) return 0;
    b = hako::gdi::Stock(LTGRAY_BRUSH);
  }
  if (b->kind != Kind::Brush) return 0;
  Canvas c = hako::gdi::Resolve(d);
  if (!hako::gdi::Drawable(c)) return 1;
  bool null = false;
  std::uint32_t v = hako::gdi::BrushPixel(c, b, &null);
  if (!null) {
    hako::gdi::FillDeviceRect(c, DevX(c, rect->left), DevY(c, rect->top), DevX(c, rect->right),
                              DevY(c, rect->bottom), v);
    hako::gdi::Touched(c);
  }
  return 1;
}

// ---- Text state (drawing is in text.cpp)

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
  win::DeviceContext* d = CheckDC(hdc);
  if (!d) return CLR_INVALID;
  COLORREF old = d->textColour;
  d->textColour = colour;
  return old;
}
COLORREF GetTextColor(HDC hdc) {
  win::DeviceContext* d = CheckDC(hdc);
  return d ? d->textColour : CLR_INVALID;
}
COLORREF SetBkColor(HDC hdc, COLORREF colour) {
  win::DeviceContext* d = CheckDC(hdc);
  if (!d) return CLR_INVALID;
  COLORREF old = d->bkColour;
  d->bkColour = colour;
  return old;
}
COLORREF GetBkColor(HDC hdc) {
  win::DeviceContext* d = CheckDC(hdc);
  return d ? d->bkColour : CLR_INVALID;
}
int SetBkMode(HDC hdc, int mode) {
  win::DeviceContext* d = CheckDC(hdc);
  if (!d || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  int old = d->bkMode;
  d->bkMode = mode;
  return old;
}
int GetBkMode(HDC hdc) {
  win::DeviceContext* d = CheckDC(hdc);
  return d ? d->bkMode : 0;
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return nullptr;
  auto f = std::make_unique<FontObject>();
  f->font = *font;
  f->font.lfFaceName[LF_FACESIZE - 1] = 0;
  return hako::gdi::Register(std::move(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const char* face) {
  LOGFONT f;
  f.lfHeight = height;
  f.lfWidth = width;
  f.lfEscapement = escapement;
  f.lfOrientation = orientation;
  f.lfWeight = weight;
  f.lfItalic = static_cast<BYTE>(italic);
  f.lfUnderline = static_cast<BYTE>(underline);
  f.lfStrikeOut = static_cast<BYTE>(strikeOut);
  f.lfCharSet = static_cast<BYTE>(charSet);
  f.lfOutPrecision = static_cast<BYTE>(outPrecision);
  f.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  f.lfQuality = static_cast<BYTE>(quality);
  f.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (face) {
    std::size_t n = std::min<std::size_t>(std::strlen(face), LF_FACESIZE - 1);
    std::memcpy(f.lfFaceName, face, n);
  }
  return CreateFontIndirect(&f);
}

}  // namespace gdi
