// Rime256 drawing onto layer 0: keyed, mirrored and blended rectangle blits, opaque copies, the
// older edition's stretched blit, fills, and the palette set-up with its two blend tables.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gamelib/dd_helpers.h"
#include "minigames/rime256/rime256.h"
#include "platform/core/clones.h"
#include "platform/core/debug.h"
#include "platform/ddraw/pixel_rows.h"

namespace {

constexpr int kRowBytes = CRime16::kLayerWidth;

// The pixels a rectangle of w x h reads, stepping sx and sy from (x, y), lie inside a layer buffer
// (guard rows included; a column past 639 runs on into the next row, as the buffer is one block).
bool SourceInside(int x, int y, int w, int h, int sx, int sy) {
  const long long lastX = x + static_cast<long long>(w - 1) * sx;
  const long long lastY = y + static_cast<long long>(h - 1) * sy;
  const long long lo =
      (std::min<long long>(y, lastY) + CRime16::kGuardRows) * kRowBytes + std::min<long long>(x, lastX);
  const long long hi =
      (std::max<long long>(y, lastY) + CRime16::kGuardRows) * kRowBytes + std::max<long long>(x, lastX);
  return lo >= 0 && hi < CRime16::kLayerBytes;
}

// One blit's rows: Table null copies; Keyed skips source pixels equal to key; Step is the source
// column step (1, or -1 for a mirrored rectangle). Source and destination may both be on layer 0
// and overlap: a plain row is moved as a whole.
template <bool Keyed, int Step>
void BlitRows(std::uint8_t* dst, const std::uint8_t* src, std::ptrdiff_t srcRowStep, int w, int h,
              std::uint8_t key, const std::uint8_t* table) {
  for (int row = 0; row < h; ++row, dst += kRowBytes, src += srcRowStep) {
    if (!table) {
      if constexpr (!Keyed && Step == 1) {
        std::memmove(dst, src, static_cast<std::size_t>(w));
      } else {
        for (int i = 0; i < w; ++i) {
          const std::uint8_t s = src[i * Step];
          if (!Keyed || s != key) dst[i] = s;
        }
      }
    } else {
      for (int i = 0; i < w; ++i) {
        const std::uint8_t s = src[i * Step];
        const std::uint8_t blended = table[s << 8 | dst[i]];
        if constexpr (Keyed)
          dst[i] = s != key ? blended : dst[i];
        else
          dst[i] = blended;
      }
    }
  }
}

}  // namespace

// Clips one axis of a blit to 0..limit: d is the destination start, w the length, s the source
// start moving step per pixel, worked in 64 bits as shapes may hold any values. Returns 0 when
// nothing is left or the source start lies beyond any layer.
int Rime256::ClipSpan(int& d, long long& w, int& s, int step, int limit) const {
  long long start = d, source = s;
  if (start < 0) {
    source -= step * start;
    w += start;
    start = 0;
  }
  if (start + w >= limit) w = limit - start;
  if (w <= 0 || source < INT32_MIN || source > INT32_MAX) return 0;
  d = static_cast<int>(start);
  s = static_cast<int>(source);
  return 1;
}

int Rime256::Bltlayer(int x, int y, int destinationLayer, int x1, int y1, int x2, int y2, int sourceLayer,
                      std::uint32_t flags) {
  if (!CheckInitialised()) return 0;
  if (sourceLayer < 0 || sourceLayer >= kLayers || destinationLayer < 0 || destinationLayer >= kLayers) {
    win::OutputDebugString("error Rime256::Bltlayer() : Source Layer No Over");
    return 0;
  }
  long long width = static_cast<long long>(x2) - x1, height = static_cast<long long>(y2) - y1;
  const int sx = width < 0 ? -1 : 1, sy = height < 0 ? -1 : 1;
  width *= sx;
  height *= sy;
  if (width == 0 || height == 0) return 1;
  const bool older = m_Edition == Rime256Edition::Older;
  if (!ClipSpan(x, width, x1, sx, older ? 640 : m_Width) ||
      !ClipSpan(y, height, y1, sy, older ? 480 : m_Height))
    return 1;
  const int w = static_cast<int>(width), h = static_cast<int>(height);

  const std::uint32_t blend = flags & BLT_BLEND_MASK;
  const std::uint8_t* table = nullptr;
  if (blend == BLT_BLEND_HALF)
    table = m_BlendHalf;
  else if (blend == BLT_BLEND_ADD && !older)
    table = m_BlendAdd;
  else if (blend != 0)
    return 1;  // nothing is drawn
  if (!SourceInside(x1, y1, w, h, sx, sy)) return 0;

  std::uint8_t* dst = LayerRow(0, y) + x;
  const std::uint8_t* src = LayerRow(sourceLayer, y1) + x1;
  const std::ptrdiff_t srcStep = static_cast<std::ptrdiff_t>(sy) * kRowBytes;
  const auto key = static_cast<std::uint8_t>(flags & BLT_KEY_MASK);
  const bool keyed = (flags & BLT_KEY_ON) != 0;
  if (keyed) {
    if (sx == 1 && !table && sourceLayer != 0)  // another layer's buffer: no overlap
      hako::ddraw::KeyedRows(dst, kRowBytes, src, srcStep, w, h, 1, key, key);
    else if (sx == 1)
      BlitRows<true, 1>(dst, src, srcStep, w, h, key, table);
    else
      BlitRows<true, -1>(dst, src, srcStep, w, h, key, table);
  } else {
    if (sx == 1)
      BlitRows<false, 1>(dst, src, srcStep, w, h, key, table);
    else
      BlitRows<false, -1>(dst, src, srcStep, w, h, key, table);
  }
  return 1;
}

int Rime256::BltlayerOpaque(int x, int y, int destinationLayer, int x1, int y1, int x2, int y2,
                            int sourceLayer) {
  if (!CheckInitialised()) return 0;
  if (sourceLayer < 0 || sourceLayer >= kLayers || destinationLayer < 0 || destinationLayer >= kLayers) {
    win::OutputDebugString("error Rime256::Bltlayer() : Source Layer No Over");
    return 0;
  }
  long long width = std::llabs(static_cast<long long>(x2) - x1),
            height = std::llabs(static_cast<long long>(y2) - y1);
  if (width == 0 || height == 0) return 1;
  if (!ClipSpan(x, width, x1, 1, m_Width) || !ClipSpan(y, height, y1, 1, m_Height)) return 1;
  const int w =
      (static_cast<int>(width) + 3) & ~3;  // whole four-byte groups: up to 3 more pixels on the right
  const int h = static_cast<int>(height);
  if (!SourceInside(x1, y1, w, h, 1, 1)) return 0;
  std::uint8_t* dst = LayerRow(0, y) + x;
  const std::uint8_t* src = LayerRow(sourceLayer, y1) + x1;
  for (int row = 0; row < h; ++row, dst += kRowBytes, src += kRowBytes)
    std::memmove(dst, src, static_cast<std::size_t>(w));  // layer 0 onto itself may overlap
  return 1;
}

int Rime256::StretchBltlayer(int dx1, int dy1, int dx2, int dy2, int destinationLayer, int sx1, int sy1,
                             int sx2, int sy2, int sourceLayer, std::uint32_t flags) {
  if (m_Edition != Rime256Edition::Older) return 0;
  if (!CheckInitialised()) return 0;
  if (sourceLayer < 0 || sourceLayer >= kLayers || destinationLayer < 0 || destinationLayer >= kLayers) {
    win::OutputDebugString("error Rime256::Bltlayer() : Source Layer No Over");
    return 0;
  }
  int dw = dx2 - dx1, dh = dy2 - dy1, sw = sx2 - sx1, sh = sy2 - sy1;
  int dx = dx1, dy = dy1, sx = sx1, sy = sy1;
  if (dw < 0) {
    dx = dx2;
    sx = sx2;
    sw = -sw;
    dw = -dw;
  }
  if (dh < 0) {
    dy = dy2;
    sy = sy2;
    sh = -sh;
    dh = -dh;
  }
  if (dw == 0 || dh == 0) return 1;
  const std::uint32_t blend = flags & BLT_BLEND_MASK;
  if (blend != 0 && blend != BLT_BLEND_HALF) return 1;
  // 16.16 fixed point in wrapping 32-bit arithmetic.
  const auto stepX = static_cast<std::int32_t>(static_cast<std::uint32_t>(sw) * 65536u) / dw;
  const auto stepY = static_cast<std::int32_t>(static_cast<std::uint32_t>(sh) * 65536u) / dh;
  std::uint32_t posX = static_cast<std::uint32_t>(sx) << 16;
  std::uint32_t posY = static_cast<std::uint32_t>(sy) << 16;
  if (dx < 0) {
    posX += static_cast<std::uint32_t>(-dx) * static_cast<std::uint32_t>(stepX);
    dw += dx;
    dx = 0;
  }
  if (dx + dw > 639) dw = 640 - dx;
  if (dy < 0) {
    posY += static_cast<std::uint32_t>(-dy) * static_cast<std::uint32_t>(stepY);
    dh += dy;
    dy = 0;
  }
  if (dy + dh > 479) dh = 480 - dy;
  if (dw <= 0 || dh <= 0) return 1;

  const std::uint8_t* source = m_pLayer[sourceLayer];
  for (int row = 0; row < dh; ++row, posY += static_cast<std::uint32_t>(stepY)) {
    std::uint8_t* dst = LayerRow(destinationLayer, dy + row) + dx;
    const long long srcRow = (static_cast<std::int32_t>(posY) >> 16) + kGuardRows;
    std::uint32_t x = posX;
    for (int i = 0; i < dw; ++i, x += static_cast<std::uint32_t>(stepX)) {
      // A source position outside the layer buffer draws nothing.
      const long long at = srcRow * kRowBytes + (static_cast<std::int32_t>(x) >> 16);
      if (at < 0 || at >= kLayerBytes) continue;
      const std::uint8_t s = source[at];
      dst[i] = blend ? m_BlendHalf[s << 8 | dst[i]] : s;
    }
  }
  return 1;
}

void Rime256::FillLayer(int first, std::uint32_t second) {
  if (m_Edition == Rime256Edition::Older) {
    // (layer, colour): the whole buffer, guard rows included; a layer outside 0..8 is refused.
    std::uint8_t* layer = Layer(first);
    if (layer) std::memset(layer, static_cast<int>(second & 255), kLayerBytes);
    return;
  }
  if (!m_pLayer[0]) return;
  const auto colour = static_cast<std::uint8_t>(first & 255);
  const std::uint32_t blend = second & BLT_BLEND_MASK;
  const std::uint8_t* table = blend == BLT_BLEND_HALF  ? m_BlendHalf
                              : blend == BLT_BLEND_ADD ? m_BlendAdd
                                                       : nullptr;
  if (blend == BLT_BLEND_NONE) return;
  for (int row = 0; row < m_Height; ++row) {
    std::uint8_t* d = LayerRow(0, row);
    if (!table) {
      std::memset(d, colour, static_cast<std::size_t>(m_Width));
    } else {
      const std::uint8_t* line = table + (colour << 8);
      for (int i = 0; i < m_Width; ++i) d[i] = line[d[i]];
    }
  }
}

namespace {

// A palette's colours, one array per channel, for searches many entries at a time.
struct PaletteChannels {
  std::int32_t red[256], green[256], blue[256];
};

// The lowest palette index nearest to (r, g, b); 0 when no entry lies within squared distance 160,000.
// All distances are taken first, then their least, then the first entry at it.
[[gnu::always_inline]] inline std::uint8_t Nearest(const PaletteChannels& p, int r, int g, int b) {
  std::int32_t distance[256];
  std::int32_t best = 160000;
  for (int k = 0; k < 256; ++k) {
    const std::int32_t dr = p.red[k] - r, dg = p.green[k] - g, db = p.blue[k] - b;
    distance[k] = dr * dr + dg * dg + db * db;
    best = std::min(best, distance[k]);
  }
  if (best == 160000) return 0;
  int index = 0;
  while (distance[index] != best) ++index;
  return static_cast<std::uint8_t>(index);
}

// The half table (mean colour of two entries), and the add table (sum, each channel at most 255)
// when add is given. Both are symmetric in (i, j): each pair is searched once.
HAKO_AVX2_CLONES void BuildBlendTables(const win::PALETTEENTRY* palette, std::uint8_t* half,
                                       std::uint8_t* add) {
  PaletteChannels p;
  for (int k = 0; k < 256; ++k) {
    p.red[k] = palette[k].peRed;
    p.green[k] = palette[k].peGreen;
    p.blue[k] = palette[k].peBlue;
  }
  for (int i = 0; i < 256; ++i) {
    for (int j = i; j < 256; ++j) {
      half[i << 8 | j] = half[j << 8 | i] = Nearest(
          p, (p.red[i] + p.red[j]) >> 1, (p.green[i] + p.green[j]) >> 1, (p.blue[i] + p.blue[j]) >> 1);
      if (!add) continue;
      add[i << 8 | j] = add[j << 8 | i] =
          Nearest(p, std::min(255, p.red[i] + p.red[j]), std::min(255, p.green[i] + p.green[j]),
                  std::min(255, p.blue[i] + p.blue[j]));
    }
  }
}

}  // namespace

int Rime256::SetupPalette(int buildTables) {
  for (int i = 0; i < 256; ++i) {
    m_Palette[i].peFlags = m_FullScreen ? win::PC_NOCOLLAPSE : gamelib::WindowedPaletteFlags(i);
  }
  if (m_DirectDraw && m_pDirectDraw && m_pPrimary) {
    dd::IDirectDrawPalette* palette = nullptr;
    if (win::SUCCEEDED(m_pDirectDraw->CreatePalette(dd::DDPCAPS_8BIT | dd::DDPCAPS_ALLOW256, m_Palette,
                                                    &palette, nullptr)) &&
        palette) {
      m_pPrimary->SetPalette(palette);
      palette->Release();  // the primary surface holds it
    }
  }
  if (buildTables != 1) return 1;
  BuildBlendTables(m_Palette, m_BlendHalf, m_Edition == Rime256Edition::Current ? m_BlendAdd : nullptr);
  return 1;
}
