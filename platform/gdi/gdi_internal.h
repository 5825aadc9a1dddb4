// Internal to the GDI family: the objects behind the handles, the drawing surface a DC resolves to
// at each call, and the helpers shared by the drawing, text and palette code.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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

}  // namespace hako::gdi
