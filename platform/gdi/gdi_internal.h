// Internal to the GDI family: the objects behind the handles, the drawing surface a DC resolves to
// at each call, and the helpers shared by the drawing, text and palette code.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/gdi/gdi.h"

namespace win {

// Every GDI handle points at one of these; handles are checked against the live set before use.
struct GdiObject {
  enum class Kind { Palette, Bitmap, Pen, Brush, Font };
  explicit GdiObject(Kind k) : kind(k) {}
  virtual ~GdiObject() = default;
  const Kind kind;
  bool stock = false;
  int selectedCount = 0;  // DCs that hold it selected
};

struct DeviceContext {
  enum class Kind { Display, Memory, Target };
  Kind kind = Kind::Display;
  HWND window = nullptr;  // Display: null = the whole desktop
  bool created = false;   // CreateDC / CreateCompatibleDC (DeleteDC) rather than GetDC (ReleaseDC)
  std::function<hako::gdi::PixelTarget()> target;  // Target
  GdiObject* pen = nullptr;
  GdiObject* brush = nullptr;
  GdiObject* font = nullptr;
  GdiObject* bitmap = nullptr;
  GdiObject* palette = nullptr;
  bool paletteBackground = false;
  COLORREF textColour = 0x000000;
  COLORREF bkColour = 0xFFFFFF;
  int bkMode = 2;  // OPAQUE
  int stretchMode = 1;
  POINT position;
};

}  // namespace win

namespace hako::gdi {

struct PaletteObject : win::GdiObject {
  PaletteObject() : GdiObject(Kind::Palette) {}
  std::vector<win::PALETTEENTRY> entries;
  std::vector<std::uint8_t> map;  // logical index -> hardware index after the last realisation
  bool realized = false;
};

struct BitmapObject : win::GdiObject {
  BitmapObject() : GdiObject(Kind::Bitmap) {}
  int width = 0;
  int height = 0;  // rows, always positive
  bool bottomUp = false;
  int bitsPerPixel = 8;
  int stride = 0;
  std::uint32_t masks[3] = {};
  std::vector<std::uint8_t> bits;
  std::array<win::PALETTEENTRY, 256> colours{};  // colour table (flags unused)
  int colourCount = 0;
};

struct PenObject : win::GdiObject {
  PenObject() : GdiObject(Kind::Pen) {}
  int style = 0;
  win::COLORREF colour = 0;
};

struct BrushObject : win::GdiObject {
  BrushObject() : GdiObject(Kind::Brush) {}
  bool null = false;
  win::COLORREF colour = 0;
};

struct FontObject : win::GdiObject {
  FontObject() : GdiObject(Kind::Font) {}
  ::gdi::LOGFONT font;
};

// What a DC draws into during one call: pixel rows (pitch may be negative for bottom-up DIBs),
// the device origin of logical (0,0), the clip rectangle in device pixels and the colour table.
struct Canvas {
  std::uint8_t* pixels = nullptr;
  std::ptrdiff_t pitch = 0;
  int width = 0;
  int height = 0;
  int bitsPerPixel = 8;
  std::uint32_t masks[3] = {};
  int originX = 0;
  int originY = 0;
  win::RECT clip;
  const win::PALETTEENTRY* colours = nullptr;
  int colourCount = 0;
  bool desktop = false;
  win::DeviceContext* dc = nullptr;
  bool valid() const { return pixels != nullptr && width > 0 && height > 0; }
  std::uint8_t* Row(int y) const { return pixels + pitch * y; }
};

// Live-handle checks; null when the handle is not a live object of that kind.
win::DeviceContext* CheckDC(win::HDC dc);
win::GdiObject* CheckObject(win::HGDIOBJ object);

// The canvas of a DC now (invalid when it has nothing to draw into).
Canvas Resolve(win::DeviceContext* dc);
// Colour to pixel value for the canvas; index semantics for 8-bit canvases.
std::uint32_t ColourToPixel(const Canvas& canvas, win::COLORREF colour);
win::COLORREF PixelToColour(const Canvas& canvas, std::uint32_t pixel);
// Writes a pixel (device coordinates), clipped.
void PutPixel(const Canvas& canvas, int x, int y, std::uint32_t pixel);
// Fills device rows [top, bottom) columns [left, right), clipped.
void FillDeviceRect(const Canvas& canvas, int left, int top, int right, int bottom, std::uint32_t pixel);
// Marks the desktop changed when the canvas is the desktop.
void Touched(const Canvas& canvas);

// Text: font files and rendering (text.cpp).
void CloseFonts();

// The tables behind the handles (gdi.cpp): live objects and DCs, the stock objects, and the use of
// the hardware palette's slots.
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

State& S();
// Creates the stock objects and the static slots on first use.
void Ready();
win::GdiObject* Stock(int i);

template <class T>
T* As(win::HGDIOBJ h, win::GdiObject::Kind kind) {
  win::GdiObject* o = CheckObject(h);
  return (o && o->kind == kind) ? static_cast<T*>(o) : nullptr;
}

win::HGDIOBJ Register(std::unique_ptr<win::GdiObject> o);
win::DeviceContext* NewDC(win::DeviceContext::Kind kind);
void FreeDC(win::DeviceContext* dc);
const PaletteObject* DCPalette(const win::DeviceContext* dc);
// Colour of a palette entry as a COLORREF.
win::COLORREF EntryColour(const win::PALETTEENTRY& e);

// Raw pixels of a canvas (gdi.cpp).
int MaskShift(std::uint32_t mask);
int MaskBits(std::uint32_t mask);
void DefaultMasks(int bpp, std::uint32_t* m);
std::uint32_t ReadRaw(const Canvas& c, int x, int y);
void WriteRaw(const Canvas& c, int x, int y, std::uint32_t v);
bool Drawable(const Canvas& c);

// The pixel of a DC's brush on the canvas; *null when the brush paints nothing (gdi_shapes.cpp).
std::uint32_t BrushPixel(const Canvas& c, win::GdiObject* brush, bool* null);

// The system palette (gdi_palette.cpp).
void SetStaticSlots();
std::uint32_t TrueColourIndex(int r, int g, int b);
// A colour the full true-colour desktop has no entry for, shown as Windows shows a solid brush of a
// colour a palette display lacks: a dither of the two entries it lies between, `share` pixels in 16
// taking `second`. False (nothing to mix) for a colour with an entry of its own and for other canvases.
struct ColourMix {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  int share = 0;
};
bool TrueColourMix(const Canvas& canvas, win::COLORREF colour, ColourMix* mix);
// Fills device rows [top, bottom) columns [left, right) of an 8-bit canvas with the mix, clipped.
void FillDeviceRectMixed(const Canvas& canvas, int left, int top, int right, int bottom,
                         const ColourMix& mix);

// Shorthands of the API functions.
inline hako::gdi::State& St() { return hako::gdi::S(); }

template <class T>
T* ObjectAs(win::HGDIOBJ h, win::GdiObject::Kind kind) {
  return hako::gdi::As<T>(h, kind);
}

inline bool IsDisplay(const win::DeviceContext* dc) { return dc->kind == win::DeviceContext::Kind::Display; }

// Logical to device coordinates of a DC.
inline int DevX(const Canvas& c, int x) { return x + c.originX; }
inline int DevY(const Canvas& c, int y) { return y + c.originY; }

}  // namespace hako::gdi
