// GDI over the emulated palette desktop: the object and DC tables, the canvas a DC resolves to,
// the objects and DCs themselves, and the text colours and fonts.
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
#include "platform/gdi/gdi_names.h"
#include "platform/gdi/win_link.h"

using win::COLORREF;
using win::PALETTEENTRY;

namespace hako::gdi {

// The one GDI state for everything here, built on first use.
State& S() {
  static State state;
  return state;
}

void Ready() {
  State& s = S();
  // Runs before the ready check, so hooks cleared by display::ResetForTests are installed again on
  // the next GDI call even though the stock objects already exist.
  display::EnsureHooks();
  if (s.ready) return;
  s.ready = true;
  // The table has 18 slots. Slots that no stock object fills stay null; the flagging loop skips
  // them and GetStockObject returns null for them.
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
  // Seven stock fonts, all Shift-JIS. DEFAULT_GUI_FONT and ANSI_VAR_FONT are 12 high with variable
  // pitch; the others are 16 high with fixed pitch.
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
  // The default palette copies slots 0-9 and 246-255 of the system palette: 20 entries in all.
  for (int i = 0; i < 10; ++i) pal->entries.push_back(def[i]);
  for (int i = 246; i < 256; ++i) pal->entries.push_back(def[i]);
  // For each of the 20 entries, map gives the hardware slot it stands for: entry 10 maps to slot
  // 246. ColourToPixel uses it for PALETTEINDEX on a display DC once the palette is realized.
  pal->map = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255};
  s.stock[::gdi::DEFAULT_PALETTE] = std::move(pal);
  for (auto& o : s.stock)
    if (o) {
      // Stock objects are registered so CheckObject accepts them. The flag makes DeleteObject a
      // successful no-op for them and keeps LiveObjects and ResetForTests from counting or freeing
      // them.
      o->stock = true;
      s.objects.insert(o.get());
    }
  SetStaticSlots();
}

win::GdiObject* Stock(int i) {
  Ready();
  // No bounds check: the index must be one of the 18 slots, which GetStockObject checks for
  // callers.
  return S().stock[i].get();
}

win::HGDIOBJ Register(std::unique_ptr<win::GdiObject> o) {
  Ready();
  // The set now owns the object. The raw pointer is the handle, and it lives until DeleteObject or
  // ResetForTests deletes it.
  win::GdiObject* raw = o.release();
  S().objects.insert(raw);
  return raw;
}

win::DeviceContext* NewDC(win::DeviceContext::Kind kind) {
  Ready();
  auto* dc = new win::DeviceContext;
  dc->kind = kind;
  // Every DC starts with the black pen, the white brush, the system font and the default palette,
  // and no bitmap.
  dc->pen = Stock(::gdi::BLACK_PEN);
  dc->brush = Stock(::gdi::WHITE_BRUSH);
  dc->font = Stock(::gdi::SYSTEM_FONT);
  dc->palette = Stock(::gdi::DEFAULT_PALETTE);
  // Selection counts let DeleteObject refuse an object that some DC still holds.
  for (auto* o : {dc->pen, dc->brush, dc->font, dc->palette}) ++o->selectedCount;
  // Only DCs in this set pass CheckDC.
  S().dcs.insert(dc);
  return dc;
}

void FreeDC(win::DeviceContext* dc) {
  // The bitmap counts too, when one is selected. Once erased, the handle no longer passes CheckDC.
  for (auto* o : {dc->pen, dc->brush, dc->font, dc->palette, dc->bitmap})
    if (o) --o->selectedCount;
  S().dcs.erase(dc);
  delete dc;
}

const PaletteObject* DCPalette(const win::DeviceContext* dc) {
  // The cast relies on the slot holding a PaletteObject. SelectObject never puts a palette there.
  return static_cast<const PaletteObject*>(dc->palette);
}

// Colour of a palette entry as a COLORREF.
COLORREF EntryColour(const PALETTEENTRY& e) { return win::RGB(e.peRed, e.peGreen, e.peBlue); }

// Counts the trailing zero bits: 0x07E0 gives 5, and a zero mask gives 0.
int MaskShift(std::uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1u)) {
    mask >>= 1;
    ++s;
  }
  return s;
}
// Width of the lowest run of ones: 0x07E0 gives 6, 0xF800 gives 5, and 0 gives 0.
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
  // A mask set given by the caller is kept. Only all-zero masks get defaults: 5-6-5 at 16 bits and
  // 8-8-8 at any other depth.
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

// Assembles bitsPerPixel/8 bytes, lowest first. Any depth other than 8, 16 or 24 is read as four
// bytes. Nothing is bounds-checked, so x and y must lie inside the canvas.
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

// No clipping here; PutPixel and FillDeviceRect clip before calling it.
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
  // Exactly the depths ReadRaw and WriteRaw handle.
  return c.valid() &&
         (c.bitsPerPixel == 8 || c.bitsPerPixel == 16 || c.bitsPerPixel == 24 || c.bitsPerPixel == 32);
}

win::DeviceContext* CheckDC(win::HDC dc) {
  if (dc == nullptr) return nullptr;
  // A null handle or one not in the table gives null, so every API below returns its failure value
  // instead of touching it.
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
    // The whole framebuffer, drawn with the hardware palette.
    case win::DeviceContext::Kind::Display: {
      c.pixels = display::Pixels();
      c.width = display::Width();
      c.height = display::Height();
      c.pitch = c.width;
      c.colours = display::Palette();
      c.colourCount = 256;
      c.desktop = true;
      c.clip = win::RECT{0, 0, c.width, c.height};
      // A window DC draws from the client's top-left corner and is clipped to the part of the
      // client that lies on the desktop. A window whose client cannot be found gives an empty
      // Canvas.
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
      // No bitmap, or empty bits: returns early with only dc set, skipping the mask and clip
      // fix-ups below.
      if (!b || b->bits.empty()) return c;
      c.width = b->width;
      c.height = b->height;
      c.bitsPerPixel = b->bitsPerPixel;
      std::memcpy(c.masks, b->masks, sizeof c.masks);
      // Bottom-up: pixels starts at the last stored row, which is the image's top row, and the
      // pitch is negative. With height 4 and stride 8, the top row is at byte 24 and the next at
      // 16.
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
      // The callback is asked again at each Resolve, so the canvas follows the target's current
      // buffer. No pixels gives a canvas with only dc set.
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
      // A target without its own palette draws with the hardware palette.
      c.colours = t.palette ? t.palette : display::Palette();
      c.colourCount = 256;
      c.desktop = t.desktop;
      c.originX = t.originX;
      c.originY = t.originY;
      c.clip = win::RECT{0, 0, c.width, c.height};
      // An empty target clip means the whole target; otherwise it is intersected with the target's
      // bounds.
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
  // An empty or inverted clip becomes the all-zero rectangle, so every clip test rejects.
  if (c.clip.right <= c.clip.left || c.clip.bottom <= c.clip.top) c.clip = win::RECT{};
  return c;
}

std::uint32_t ColourToPixel(const Canvas& c, COLORREF colour) {
  // High byte 1 marks a palette index in the low 16 bits. Any other high byte falls through and is
  // read as plain RGB from the low three bytes.
  const unsigned flag = colour >> 24;
  if (flag == 1) {  // PALETTEINDEX
    unsigned i = colour & 0xFFFF;
    const PaletteObject* pal = c.dc ? DCPalette(c.dc) : nullptr;
    if (c.bitsPerPixel == 8) {
      // On a display DC whose palette is realized, the index goes through map: PALETTEINDEX(12) on
      // the default palette gives slot 248. Otherwise the low byte is used as the pixel itself.
      if (c.dc && c.dc->kind == win::DeviceContext::Kind::Display && pal && i < pal->map.size() &&
          pal->realized)
        return pal->map[i];
      return i & 0xFF;
    }
    // Deeper canvases look the index up in the DC's palette; an index out of range becomes black.
    if (pal && i < pal->entries.size())
      colour = EntryColour(pal->entries[i]);
    else
      colour = 0;
  }
  int r = win::GetRValue(colour), g = win::GetGValue(colour), b = win::GetBValue(colour);
  if (c.bitsPerPixel == 8) {
    if (!c.colours || c.colourCount <= 0) return 0;
    // On a true-colour desktop, the hardware palette is drawn through TrueColourIndex unless a
    // DirectDraw palette owns it; otherwise the nearest entry in the canvas's colours is used.
    if (!S().paletteDevice && c.colours == display::Palette() && !display::PaletteOwned())
      return TrueColourIndex(r, g, b);
    return static_cast<std::uint32_t>(NearestIndex(c.colours, c.colourCount, r, g, b));
  }
  auto pack = [](int v, std::uint32_t mask) -> std::uint32_t {
    int bits = MaskBits(mask), shift = MaskShift(mask);
    if (bits == 0) return 0;
    // Keeps each channel's top bits and shifts them into the mask: for red with mask 0xF800 and r
    // = 200, 200 >> 3 = 25, and 25 << 11 = 0xC800.
    return (static_cast<std::uint32_t>(v) >> (8 - std::min(bits, 8))) << shift & mask;
  };
  return pack(r, c.masks[0]) | pack(g, c.masks[1]) | pack(b, c.masks[2]);
}

COLORREF PixelToColour(const Canvas& c, std::uint32_t v) {
  if (c.bitsPerPixel == 8) {
    // No colour table, or an index past colourCount, reads as black.
    if (!c.colours || static_cast<int>(v) >= c.colourCount) return 0;
    return EntryColour(c.colours[v]);
  }
  auto unpack = [&](std::uint32_t mask) -> int {
    int bits = MaskBits(mask), shift = MaskShift(mask);
    if (bits == 0) return 0;
    std::uint32_t x = (v & mask) >> shift;
    if (bits >= 8) return static_cast<int>(x >> (bits - 8));
    // Widens a short channel by repeating its top bits: for 5-bit x = 25, (25 << 3) | (25 >> 2) =
    // 200 | 6 = 206. Channels of eight bits or more keep their top eight bits.
    return static_cast<int>((x << (8 - bits)) | (x >> (2 * bits - 8 > 0 ? 2 * bits - 8 : 0)));
  };
  return win::RGB(static_cast<win::BYTE>(unpack(c.masks[0])), static_cast<win::BYTE>(unpack(c.masks[1])),
                  static_cast<win::BYTE>(unpack(c.masks[2])));
}

void PutPixel(const Canvas& c, int x, int y, std::uint32_t pixel) {
  // Pixels outside the clip are dropped without notice.
  if (x < c.clip.left || x >= c.clip.right || y < c.clip.top || y >= c.clip.bottom) return;
  WriteRaw(c, x, y, pixel);
}

// Right and bottom are exclusive. The rectangle is cut to the clip first, and nothing is drawn if
// the cut leaves it empty.
void FillDeviceRect(const Canvas& c, int left, int top, int right, int bottom, std::uint32_t pixel) {
  left = std::max<int>(left, c.clip.left);
  top = std::max<int>(top, c.clip.top);
  right = std::min<int>(right, c.clip.right);
  bottom = std::min<int>(bottom, c.clip.bottom);
  if (left >= right || top >= bottom) return;
  for (int y = top; y < bottom; ++y) {
    if (c.bitsPerPixel == 8) {
      // At 8 bits a row is a single memset; deeper formats go pixel by pixel.
      std::memset(c.Row(y) + left, static_cast<int>(pixel & 0xFF), static_cast<std::size_t>(right - left));
    } else {
      for (int x = left; x < right; ++x) WriteRaw(c, x, y, pixel);
    }
  }
}

void Touched(const Canvas& c) {
  // Only desktop canvases mark the display changed; drawing into memory bitmaps presents nothing.
  if (c.desktop) display::Invalidate();
}

win::HDC CreateTargetDC(std::function<PixelTarget()> target) {
  win::DeviceContext* dc = NewDC(win::DeviceContext::Kind::Target);
  dc->target = std::move(target);
  // Marked as created, so ReleaseDC refuses it; DeleteDC refuses target DCs too, so only
  // DeleteTargetDC frees this one.
  dc->created = true;
  return dc;
}

void DeleteTargetDC(win::HDC dc) {
  // Handles that are not target DCs are ignored.
  if (auto* d = CheckDC(dc); d && d->kind == win::DeviceContext::Kind::Target) FreeDC(d);
}

int LiveObjects() {
  int n = static_cast<int>(S().dcs.size());
  // Every live DC counts, stock ones included, plus every object that is not stock.
  for (auto* o : S().objects)
    if (!o->stock) ++n;
  return n;
}

void ResetForTests() {
  State& s = S();
  // Both sets are first copied into vectors, because FreeDC and erase change them during the walk.
  // Stock objects survive.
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
  // From here on, GetDeviceCaps reports 32 bits with no palette, and colours on the hardware
  // palette go through TrueColourIndex.
  S().paletteDevice = false;
}

}  // namespace hako::gdi

namespace gdi {

int GetDeviceCaps(HDC hdc, int index) {
  hako::gdi::Ready();
  win::DeviceContext* dc = CheckDC(hdc);
  if (!dc) return 0;
  switch (index) {
    case HORZRES:
    case VERTRES: {
      int w = hako::display::Width(), h = hako::display::Height();
      // Memory and target DCs report their own canvas size when it resolves; otherwise the desktop
      // size is reported.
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
      // A true-colour device has no colour count to report, so NUMCOLORS gives -1; a palette
      // device gives 20 under SYSPAL_STATIC and 2 otherwise.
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
    // Any index not handled here gives 0.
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
  // A null window gives a DC over the whole desktop. It is not created, so ReleaseDC frees it and
  // DeleteDC refuses it.
  win::DeviceContext* dc = hako::gdi::NewDC(win::DeviceContext::Kind::Display);
  dc->window = window;
  return dc;
}

int ReleaseDC(HWND, HDC hdc) {
  win::DeviceContext* dc = CheckDC(hdc);
  // The window argument is not used. DCs made by a Create call are refused with 0 and left alive.
  if (!dc || dc->created) return 0;
  if (dc->kind == win::DeviceContext::Kind::Target && dc->window)
    hako::gdi::winlink::ToolkitPainted(dc->window);
  hako::gdi::FreeDC(dc);
  return 1;
}

HDC CreateDC(const char* driver, const char*, const char*, const void*) {
  if (driver == nullptr) return nullptr;
  std::string name(driver);
  // The driver name is matched without regard to case, so "display" is accepted; any other name
  // gives null.
  for (auto& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (name != "DISPLAY") return nullptr;
  HDC dc = GetDC(nullptr);
  // Marked as created, so only DeleteDC frees it.
  dc->created = true;
  return dc;
}

HDC CreateCompatibleDC(HDC) {
  // The argument is not used. The new DC has no bitmap, so it resolves to an empty canvas until
  // one is selected.
  win::DeviceContext* dc = hako::gdi::NewDC(win::DeviceContext::Kind::Memory);
  dc->created = true;
  return dc;
}

BOOL DeleteDC(HDC hdc) {
  win::DeviceContext* dc = CheckDC(hdc);
  // Refuses unknown handles, DCs from GetDC (not created) and target DCs.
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
      // Palettes cannot be selected here; the DC keeps the one it has.
      return nullptr;
  }
  win::GdiObject* old = *slot;
  // When the same object is selected again, the count drops and rises, leaving it unchanged.
  if (old) --old->selectedCount;
  *slot = o;
  ++o->selectedCount;
  if (!old && o->kind == Kind::Bitmap) return nullptr;  // the 1x1 stand-in has no handle of its own
  return old;
}

BOOL DeleteObject(HGDIOBJ object) {
  win::GdiObject* o = CheckObject(object);
  if (!o) return FALSE;
  // Stock objects report success but stay alive.
  if (o->stock) return TRUE;
  // An object still selected into some DC is refused.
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
      // With no buffer, the size needed comes back. A palette reports only its entry count, as a
      // two-byte WORD.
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
      // A buffer too small for a DIBSECTION gets only the leading BITMAP part: size ==
      // sizeof(BITMAP) copies just dsBm.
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
      // Pens always report a width of 1.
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
  // DC handles are checked first: memory DCs report OBJ_MEMDC, while display and target DCs report
  // OBJ_DC.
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
  // Indices outside 0..17 give null before the table is touched.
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
      // Null until a bitmap is selected, which only memory DCs allow.
      return dc->bitmap;
    default:
      return nullptr;
  }
}

// ---- Text state (drawing is in text.cpp)

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
  win::DeviceContext* d = CheckDC(hdc);
  // An unknown DC gives CLR_INVALID and changes nothing.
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
  // A mode other than OPAQUE or TRANSPARENT is refused with 0, and the DC keeps its mode.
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
  // The last byte of the face name is forced to 0, so the stored name always ends within the
  // array.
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
    // A face name longer than LF_FACESIZE - 1 characters is cut to fit.
    std::size_t n = std::min<std::size_t>(std::strlen(face), LF_FACESIZE - 1);
    std::memcpy(f.lfFaceName, face, n);
  }
  return CreateFontIndirect(&f);
}

}  // namespace gdi
