// Master palettes of the stand-in pictures and the painting of numbered cells.
#include "standin/palette.h"

#include <algorithm>

namespace hako::standin {

namespace {

// The display's 20 static colours, the first ten and the last ten entries of the palette.
constexpr std::uint8_t kStaticLow[10][3] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                                            {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                                            {192, 220, 192}, {166, 202, 240}};
constexpr std::uint8_t kStaticHigh[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                             {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                             {0, 255, 255},   {255, 255, 255}};

// Channel order of the cube per game: which cube axis becomes red, green, blue.
constexpr int kOrders[8][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0},
                               {2, 0, 1}, {2, 1, 0}, {0, 1, 2}, {2, 0, 1}};

// Cube and grey levels avoid every static colour and each other: a realised palette whose
// entries all differ maps each one to its own index (an identity palette).
std::uint8_t CubeLevel(int level) { return static_cast<std::uint8_t>(8 + level * 48); }

const int* Order(Game game) { return kOrders[static_cast<int>(game) & 7]; }

// 3x5 digit glyphs, one row a byte, bit 2 the left column.
constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

void Plot(Picture8& p, int x, int y, std::uint8_t c) {
  if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.At(x, y) = c;
}

}  // namespace

Palette MasterPalette(Game game) {
  Palette pal{};
  for (int i = 0; i < 10; ++i) {
    pal[i] = {kStaticLow[i][0], kStaticLow[i][1], kStaticLow[i][2], 0};
    pal[246 + i] = {kStaticHigh[i][0], kStaticHigh[i][1], kStaticHigh[i][2], 0};
  }
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) {
        const int axis[3] = {r, g, b};
        const int* o = Order(game);
        auto& e = pal[kCubeFirst + r * 36 + g * 6 + b];
        e.peRed = CubeLevel(axis[o[0]]);
        e.peGreen = CubeLevel(axis[o[1]]);
        e.peBlue = CubeLevel(axis[o[2]]);
      }
  for (int i = 0; i < 20; ++i) {
    const auto v = static_cast<std::uint8_t>(10 + i * 12);
    pal[kGreyFirst + i] = {v, v, v, 0};
  }
  return pal;
}

std::uint8_t CubeIndex(Game game, int r, int g, int b) {
  // Find the cube entry whose colour is (r, g, b) in this game's channel order.
  const int want[3] = {r, g, b};
  const int* o = Order(game);
  int axis[3];
  for (int c = 0; c < 3; ++c) axis[o[c]] = std::clamp(want[c], 0, 5);
  return static_cast<std::uint8_t>(kCubeFirst + axis[0] * 36 + axis[1] * 6 + axis[2]);
}

std::uint8_t CellColour(Game game, int n) {
  // Saturated colours with at least one full channel: distinct from black and from each other.
  static constexpr int kHues[12][3] = {{5, 1, 1}, {1, 5, 1}, {1, 1, 5}, {5, 5, 1}, {5, 1, 5}, {1, 5, 5},
                                       {5, 3, 0}, {0, 5, 3}, {3, 0, 5}, {5, 0, 3}, {3, 5, 0}, {0, 3, 5}};
  const auto& h = kHues[static_cast<unsigned>(n) % 12];
  return CubeIndex(game, h[0], h[1], h[2]);
}

void FillRect(Picture8& picture, int x, int y, int w, int h, std::uint8_t colour) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, picture.width), y1 = std::min(y + h, picture.height);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) picture.At(xx, yy) = colour;
}

void FrameRect(Picture8& picture, int x, int y, int w, int h, std::uint8_t colour) {
  if (w <= 0 || h <= 0) return;
  for (int i = 0; i < w; ++i) {
    Plot(picture, x + i, y, colour);
    Plot(picture, x + i, y + h - 1, colour);
  }
  for (int i = 0; i < h; ++i) {
    Plot(picture, x, y + i, colour);
    Plot(picture, x + w - 1, y + i, colour);
  }
}

int DigitsWidth(unsigned value) {
  int n = 1;
  while (value >= 10) {
    value /= 10;
    ++n;
  }
  return n * 4 - 1;
}

void DrawDigits(Picture8& picture, int x, int y, unsigned value, std::uint8_t colour) {
  const int width = DigitsWidth(value);
  int right = x + width - 3;  // left column of the last digit
  do {
    const auto& glyph = kDigits[value % 10];
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (glyph[row] & (4 >> col)) Plot(picture, right + col, y + row, colour);
    value /= 10;
    right -= 4;
  } while (value != 0);
}

void PaintCell(Picture8& picture, int x, int y, int w, int h, unsigned number, std::uint8_t shape,
               std::uint8_t border, std::uint8_t text) {
  if (w <= 0 || h <= 0) return;
  // Ellipse inscribed in the cell's inside (integer test, so every run paints the same pixels).
  const long long rx2 = static_cast<long long>(w) * w;  // (2 rx)^2 with rx = w / 2
  const long long ry2 = static_cast<long long>(h) * h;
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      const long long dx = 2LL * xx + 1 - w;  // doubled distance from the centre
      const long long dy = 2LL * yy + 1 - h;
      if (dx * dx * ry2 + dy * dy * rx2 <= rx2 * ry2) Plot(picture, x + xx, y + yy, shape);
    }
  FrameRect(picture, x, y, w, h, border);
  const int tw = DigitsWidth(number);
  if (tw <= w - 2 && 5 <= h - 2) DrawDigits(picture, x + (w - tw) / 2, y + (h - 5) / 2, number, text);
}

void PaintCell(Picture8& picture, Game game, int x, int y, int w, int h, unsigned number) {
  PaintCell(picture, x, y, w, h, number, CellColour(game, static_cast<int>(number)), kWhite,
            static_cast<std::uint8_t>(kGreyFirst));  // dark grey digits on the bright shape
}

}  // namespace hako::standin
