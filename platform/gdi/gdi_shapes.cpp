// GDI pixels and shapes: GetPixel/SetPixel, pens and brushes, lines, arcs, ellipses and rectangles.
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

// The cast assumes the object is a brush, and the pixel is converted even when the brush is null,
// so callers must test *null before using the returned value.
std::uint32_t BrushPixel(const Canvas& c, win::GdiObject* brush, bool* null) {
  auto* b = static_cast<BrushObject*>(brush);
  *null = b->null;
  return ColourToPixel(c, b->colour);
}

namespace {

// Points of an ellipse outline inside [l, r) x [t, b), each visited once per octant pass.
template <class F>
void EllipsePoints(int l, int t, int r, int b, F plot) {
  // A box with no width or no height plots nothing.
  if (r - l < 1 || b - t < 1) return;
  // The centre and radii span the pixels inside the half-open box: l=0, r=5 gives cx=2 and a=2, so
  // the outline reaches columns 0 and 4.
  const double cx = (l + r - 1) / 2.0, cy = (t + b - 1) / 2.0;
  const double a = (r - l - 1) / 2.0, bb = (b - t - 1) / 2.0;
  // A box one pixel wide or high gives a zero radius, which the divisions below cannot take, so
  // the whole box is plotted as a line.
  if (a <= 0 || bb <= 0) {  // a line
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) plot(x, y);
    return;
  }
  // Columns: y from x; rows: x from y. Together they leave no gaps.
  for (int x = l; x < r; ++x) {
    // u runs from -1 at the left edge to 1 at the right; at x=l, v is 0 and both calls plot the
    // same pixel at row round(cy).
    double u = (x - cx) / a;
    double v = std::sqrt(std::max(0.0, 1.0 - u * u)) * bb;
    plot(x, static_cast<int>(std::lround(cy - v)));
    plot(x, static_cast<int>(std::lround(cy + v)));
  }
  // This pass covers the steep parts where one column step jumps several rows; a pixel can be
  // plotted by both passes, so plot must not rely on seeing each pixel once.
  for (int y = t; y < b; ++y) {
    double v = (y - cy) / bb;
    double u = std::sqrt(std::max(0.0, 1.0 - v * v)) * a;
    plot(static_cast<int>(std::lround(cx - u)), y);
    plot(static_cast<int>(std::lround(cx + u)), y);
  }
}

// The opening the filled shapes share: the DC's canvas, the box put in order and the brush's pixel.
// False when the DC has nothing to draw into.
bool BeginShape(win::DeviceContext* d, int* left, int* top, int* right, int* bottom, Canvas* c,
                std::uint32_t* fill, bool* null) {
  *c = Resolve(d);
  // With nothing to draw into, the box and brush are left unresolved and the caller returns at
  // once.
  if (!Drawable(*c)) return false;
  // The box is put in order so callers can rely on left <= right and top <= bottom.
  if (*left > *right) std::swap(*left, *right);
  if (*top > *bottom) std::swap(*top, *bottom);
  *fill = BrushPixel(*c, d->brush, null);
  return true;
}

}  // namespace

}  // namespace hako::gdi

namespace gdi {

// ---- Pixels and shapes

namespace {
// The canvas of a DC and the device position of logical x, y on it; false when the DC is not
// valid, cannot be drawn on, or the position is outside its clip.
bool PixelOf(HDC hdc, int x, int y, Canvas* c, int* dx, int* dy) {
  // An invalid handle fails here, and GetPixel and SetPixel then return CLR_INVALID.
  win::DeviceContext* d = CheckDC(hdc);
  if (!d) return false;
  *c = hako::gdi::Resolve(d);
  if (!hako::gdi::Drawable(*c)) return false;
  *dx = DevX(*c, x);
  *dy = DevY(*c, y);
  // The clip is half-open in device coordinates: the right and bottom edges are outside.
  return *dx >= c->clip.left && *dx < c->clip.right && *dy >= c->clip.top && *dy < c->clip.bottom;
}
}  // namespace

COLORREF GetPixel(HDC hdc, int x, int y) {
  Canvas c;
  int dx = 0, dy = 0;
  if (!PixelOf(hdc, x, y, &c, &dx, &dy)) return CLR_INVALID;
  return hako::gdi::PixelToColour(c, hako::gdi::ReadRaw(c, dx, dy));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
  Canvas c;
  int dx = 0, dy = 0;
  if (!PixelOf(hdc, x, y, &c, &dx, &dy)) return CLR_INVALID;
  // The returned colour is converted back from the stored pixel value, not taken from the
  // requested colour.
  std::uint32_t v = hako::gdi::ColourToPixel(c, colour);
  hako::gdi::WriteRaw(c, dx, dy, v);
  hako::gdi::Touched(c);
  return hako::gdi::PixelToColour(c, v);
}

HPEN CreatePen(int style, int, COLORREF colour) {
  // Styles outside 0 to 6 give no pen, and the width argument is ignored.
  if (style < 0 || style > 6) return nullptr;
  auto p = std::make_unique<PenObject>();
  p->style = style;
  p->colour = colour;
  // Register takes ownership of the object and hands back its handle.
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
  // The old position is copied out before it is overwritten.
  if (previous) *previous = d->position;
  d->position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  win::DeviceContext* d = CheckDC(hdc);
  if (!d) return FALSE;
  POINT from = d->position;
  // The current position moves even when nothing is drawn (null pen or no canvas).
  d->position = POINT{x, y};
  auto* pen = static_cast<PenObject*>(d->pen);
  if (pen->style == PS_NULL) return TRUE;
  Canvas c = hako::gdi::Resolve(d);
  if (!hako::gdi::Drawable(c)) return TRUE;
  std::uint32_t v = hako::gdi::ColourToPixel(c, pen->colour);
  int x0 = DevX(c, from.x), y0 = DevY(c, from.y), x1 = DevX(c, x), y1 = DevY(c, y);
  // Bresenham over device coordinates. For (0,0) to (3,1): dx=3, dy=-1, err=2, which plots (0,0),
  // (1,0) and (2,1) and then stops at (3,1).
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1,
      err = dx + dy;
  // Leaving out the end point means a zero-length line draws nothing, and a following LineTo does
  // not draw the joint twice.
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
  // Equal start and end points select the whole ellipse, so no angle test is made.
  const bool full = (xStart == xEnd && yStart == yEnd);
  const double cx = (left + right - 1) / 2.0, cy = (top + bottom - 1) / 2.0;
  // Angles counter-clockwise (y up) from the start radial to the end radial.
  const double pi2 = 6.283185307179586;
  // y is negated because device y grows downward, so the angles grow counter-clockwise on screen.
  double a0 = std::atan2(-(yStart - cy), xStart - cx), a1 = std::atan2(-(yEnd - cy), xEnd - cx);
  // Adding 2*pi2 keeps the fmod argument positive, so span lies in [0, 2π). For a0=π/2 and a1=0,
  // span is 3π/2.
  double span = std::fmod(a1 - a0 + 2 * pi2, pi2);
  hako::gdi::EllipsePoints(left, top, right, bottom, [&](int px, int py) {
    if (!full) {
      double a = std::atan2(-(py - cy), px - cx);
      // A point is drawn only when its angle, measured from the start radial, falls within span.
      if (std::fmod(a - a0 + 2 * pi2, pi2) > span) return;
    }
    // EllipsePoints yields logical coordinates, so each point is mapped to the device here.
    hako::gdi::PutPixel(c, DevX(c, px), DevY(c, py), v);
  });
  hako::gdi::Touched(c);
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  win::DeviceContext* d = CheckDC(hdc);
  if (!d) return FALSE;
  Canvas c;
  std::uint32_t fill = 0;
  bool null = false;
  if (!hako::gdi::BeginShape(d, &left, &top, &right, &bottom, &c, &fill, &null)) return TRUE;
  // With a null brush or an empty box only the outline is drawn.
  if (!null && right - left > 0 && bottom - top > 0) {
    const double cy = (top + bottom - 1) / 2.0, cx = (left + right - 1) / 2.0;
    const double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
    for (int y = top; y < bottom; ++y) {
      double v = (y - cy) / b;
      double u = std::sqrt(std::max(0.0, 1.0 - v * v)) * a;
      // One is added because the fill's right edge is exclusive, so the pixel at round(cx + u) is
      // included.
      int l = static_cast<int>(std::lround(cx - u)), r = static_cast<int>(std::lround(cx + u)) + 1;
      hako::gdi::FillDeviceRect(c, DevX(c, l), DevY(c, y), DevX(c, r), DevY(c, y) + 1, fill);
    }
  }
  // The outline uses the current pen through a full Arc, which itself skips a null pen.
  Arc(hdc, left, top, right, bottom, 0, 0, 0, 0);
  hako::gdi::Touched(c);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  win::DeviceContext* d = CheckDC(hdc);
  if (!d) return FALSE;
  Canvas c;
  std::uint32_t fill = 0;
  bool null = false;
  if (!hako::gdi::BeginShape(d, &left, &top, &right, &bottom, &c, &fill, &null)) return TRUE;
  auto* pen = static_cast<PenObject*>(d->pen);
  // With a visible pen the fill stays one pixel inside the border that the pen draws.
  const int inset = pen->style == PS_NULL ? 0 : 1;
  if (!null)
    hako::gdi::FillDeviceRect(c, DevX(c, left + inset), DevY(c, top + inset), DevX(c, right - inset),
                              DevY(c, bottom - inset), fill);
  if (inset) {
    std::uint32_t v = hako::gdi::ColourToPixel(c, pen->colour);
    // The edges lie on the half-open box: left=0 and right=4 put the side lines in columns 0 and
    // 3.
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
    // Only values 1 to 64 are accepted, and each of them gives the same stock brush.
    if (idx == 0 || idx > 64) return 0;
    b = hako::gdi::Stock(LTGRAY_BRUSH);
  }
  // A valid handle to an object that is not a brush fails with 0.
  if (b->kind != Kind::Brush) return 0;
  Canvas c = hako::gdi::Resolve(d);
  // An undrawable canvas still counts as success.
  if (!hako::gdi::Drawable(c)) return 1;
  bool null = false;
  std::uint32_t v = hako::gdi::BrushPixel(c, b, &null);
  if (!null) {
    // Unlike Rectangle, the rectangle is not put in order first.
    const int left = DevX(c, rect->left), top = DevY(c, rect->top);
    const int right = DevX(c, rect->right), bottom = DevY(c, rect->bottom);
    hako::gdi::ColourMix mix;
    // When TrueColourMix yields a mix for the brush colour, that mix fills the rectangle in place
    // of the single pixel v.
    if (hako::gdi::TrueColourMix(c, static_cast<hako::gdi::BrushObject*>(b)->colour, &mix))
      hako::gdi::FillDeviceRectMixed(c, left, top, right, bottom, mix);
    else
      hako::gdi::FillDeviceRect(c, left, top, right, bottom, v);
    hako::gdi::Touched(c);
  }
  return 1;
}

}  // namespace gdi
