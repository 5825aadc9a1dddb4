// CSpriteTable: cells, the sprite list and immediate cell blits on a QormDD screen.
#include "gamelib/sprite_table.h"

#include <algorithm>
#include <limits>

namespace hako::sprites {

// Works in 64 bits so x plus the cell size cannot overflow, then cuts the destination by how far
// each side lies outside the clip; for example a 32-wide cell at x = -10 with clip left 0 gives
// cutL = 10, dest 0..22 and source 10..32, or, mirrored, source 0..22, since the screen's left
// edge then shows the cell's right side.
ClippedBlit ClipBlit(const win::RECT& source, std::int64_t x, std::int64_t y, const win::RECT& clip,
                     bool mirrorX, bool mirrorY) {
  std::int64_t sl = source.left, st = source.top, sr = source.right, sb = source.bottom;
  std::int64_t dl = x, dt = y, dr = x + (sr - sl), db = y + (sb - st);
  const std::int64_t cutL = dl < clip.left ? clip.left - dl : 0;
  const std::int64_t cutT = dt < clip.top ? clip.top - dt : 0;
  const std::int64_t cutR = dr >= clip.right ? dr - clip.right : 0;
  const std::int64_t cutB = db >= clip.bottom ? db - clip.bottom : 0;
  dl += cutL;
  dt += cutT;
  dr -= cutR;
  db -= cutB;
  if (!mirrorX) {
    sl += cutL;
    sr -= cutR;
  } else {
    sr -= cutL;
    sl += cutR;
  }
  if (!mirrorY) {
    st += cutT;
    sb -= cutB;
  } else {
    sb -= cutT;
    st += cutB;
  }
  ClippedBlit out{};
  // Any side collapsed to zero or less means nothing is left, as with a cell lying wholly left of
  // the clip, where dr ends at or before dl.
  out.empty = dr <= dl || db <= dt || sr <= sl || sb <= st;
  if (!out.empty) {
    // Inside the clip rectangle now, so every value fits.
    out.source = {static_cast<win::LONG>(sl), static_cast<win::LONG>(st), static_cast<win::LONG>(sr),
                  static_cast<win::LONG>(sb)};
    out.dest = {static_cast<win::LONG>(dl), static_cast<win::LONG>(dt), static_cast<win::LONG>(dr),
                static_cast<win::LONG>(db)};
  }
  return out;
}

}  // namespace hako::sprites

namespace {

// Wrapping 32-bit subtraction (positions far off the screen must not overflow).
std::int32_t Sub(std::int32_t a, std::int32_t b) {
  // Subtracting as unsigned wraps instead of overflowing, so INT_MIN minus 1 gives INT_MAX.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

CSpriteTableBase::CSpriteTableBase(const SpriteTableForm& form, SpriteCell* cells, SpriteEntry* sprites)
    : m_Form(form), m_pCells(cells), m_pSprites(sprites) {}

void CSpriteTableBase::ClearTables() {
  std::fill(m_pCells, m_pCells + m_Form.cellCount, SpriteCell{});
  std::fill(m_pSprites, m_pSprites + m_Form.entryCount, SpriteEntry{});
}

void CSpriteTableBase::Attach(QormDD* screen) {
  m_pScreen = screen;
  // Without a screen the mode is 0, which takes the 320 by 240 size.
  m_Mode = screen ? screen->GetMode() : 0;
  const bool large = m_Mode == QORMDD_640x480_FULLSCREEN || m_Mode == QORMDD_640x480_WINDOW;
  m_ScreenWidth = large ? 640 : 320;
  m_ScreenHeight = large ? 480 : 240;
  m_ClipRect = {0, 0, m_ScreenWidth, m_ScreenHeight};
  m_BltFx = dd::DDBLTFX{};
  // DrawList sets only dwDDFX before each mirrored Blt, so the size field set here must stay in
  // place.
  m_BltFx.dwSize = 100;
  // In the vntr2 form every Attach wipes the cells and sprites, so reattaching a screen loses what
  // was set up.
  if (m_Form.clearOnAttach) ClearTables();
}

int CSpriteTableBase::SetCell(int cell, int x, int y, int width, int height, int slot) {
  if (cell < 0 || cell >= m_Form.cellCount || slot < 0 || slot >= QormDD::kSlots || !m_pScreen) return 0;
  dd::IDirectDrawSurface3* surface = m_pScreen->GetSlotSurface(slot);
  if (!surface) return 0;
  dd::DDSURFACEDESC desc;
  if (win::FAILED(surface->GetSurfaceDesc(&desc))) return 0;
  const std::int64_t surfaceWidth = desc.dwWidth;
  const std::int64_t surfaceHeight = desc.dwHeight;
  // A rectangle must start on the surface and keep a size above 0 once cut to it.
  if (x < 0 || y < 0 || x >= surfaceWidth || y >= surfaceHeight) return 0;
  const std::int64_t w = std::min<std::int64_t>(width, surfaceWidth - x);
  const std::int64_t h = std::min<std::int64_t>(height, surfaceHeight - y);
  if (w <= 0 || h <= 0) return 0;
  // The order matches SpriteCell, which holds height before width.
  m_pCells[cell] = {x, y, static_cast<std::int32_t>(h), static_cast<std::int32_t>(w), slot};
  return 1;
}

int CSpriteTableBase::SetSprite(int entry, int x, int y, int cell, int visible, int flags) {
  if (entry < 0 || entry >= m_Form.entryCount || cell < 0 || cell >= m_Form.cellCount) return 0;
  const SpriteCell& c = m_pCells[cell];
  // The offset uses the cell's size now, so a later SetCell on that cell does not move sprites
  // already placed. Unanchored, a 32 by 16 cell at (100, 50) is stored at (84, 42). Anchored, a
  // centre flag wins over right or bottom, and no flag keeps x, y as the corner.
  if (!m_Form.anchorFlags) {
    x = Sub(x, c.width / 2);
    y = Sub(y, c.height / 2);
  } else {
    if (flags & SPRITE_ANCHOR_CENTRE_X) {
      x = Sub(x, c.width / 2);
    } else if (flags & SPRITE_ANCHOR_RIGHT) {
      x = Sub(x, c.width);
    }
    if (flags & SPRITE_ANCHOR_CENTRE_Y) {
      y = Sub(y, c.height / 2);
    } else if (flags & SPRITE_ANCHOR_BOTTOM) {
      y = Sub(y, c.height);
    }
  }
  m_pSprites[entry] = {x, y, cell, visible, flags};
  return 1;
}

void CSpriteTableBase::DrawList() {
  if (!m_pScreen) return;
  dd::IDirectDrawSurface3* back = m_pScreen->GetBackBuffer();
  if (!back) return;
  // Drawn from the last entry down, so entry 0 lands on top of the rest.
  for (int i = m_Form.entryCount - 1; i >= 0; --i) {
    const SpriteEntry& e = m_pSprites[i];
    if (e.visible != 1 || e.cell < 0 || e.cell >= m_Form.cellCount) continue;
    const SpriteCell& c = m_pCells[e.cell];
    dd::IDirectDrawSurface3* source = m_pScreen->GetSlotSurface(c.slot);
    if (!source) continue;
    const bool mirrorX = (e.flags & SPRITE_MIRROR_LEFTRIGHT) != 0;
    const bool mirrorY = (e.flags & SPRITE_MIRROR_UPDOWN) != 0;
    const win::RECT cellRect{c.x, c.y, static_cast<win::LONG>(static_cast<std::int64_t>(c.x) + c.width),
                             static_cast<win::LONG>(static_cast<std::int64_t>(c.y) + c.height)};
    auto clipped = hako::sprites::ClipBlit(cellRect, e.x, e.y, m_ClipRect, mirrorX, mirrorY);
    if (clipped.empty) continue;  // the blit would be refused: nothing drawn
    // BltFast cannot mirror, so mirrored sprites take Blt with the mirror effects in m_BltFx.
    if (!mirrorX && !mirrorY) {
      back->BltFast(static_cast<win::DWORD>(clipped.dest.left), static_cast<win::DWORD>(clipped.dest.top),
                    source, &clipped.source, dd::DDBLTFAST_SRCCOLORKEY | dd::DDBLTFAST_WAIT);
    } else {
      m_BltFx.dwDDFX = (mirrorX ? dd::DDBLTFX_MIRRORLEFTRIGHT : 0) | (mirrorY ? dd::DDBLTFX_MIRRORUPDOWN : 0);
      back->Blt(&clipped.dest, source, &clipped.source, dd::DDBLT_DDFX | dd::DDBLT_KEYSRC | dd::DDBLT_WAIT,
                &m_BltFx);
    }
  }
}

int CSpriteTableBase::DrawListRestore() {
  DrawList();
  // Returns 1 when there is no screen or primary surface. A lost primary is restored and the list
  // drawn once more, and 0 comes only from a failed Restore.
  if (!m_pScreen || !m_pScreen->GetPrimary()) return 1;
  if (m_pScreen->GetPrimary()->IsLost() == dd::DDERR_SURFACELOST) {
    if (!m_pScreen->Restore()) return 0;
    DrawList();
  }
  return 1;
}

void CSpriteTableBase::PutCell(int x, int y, int cell, int target, int keyed) {
  if (!m_pScreen || cell < 0 || cell >= m_Form.cellCount) return;
  // Any target other than TARGET_BACKBUFFER is used as a picture slot, and the blit is cut to
  // m_ClipRect even there.
  dd::IDirectDrawSurface3* dest =
      target == TARGET_BACKBUFFER ? m_pScreen->GetBackBuffer() : m_pScreen->GetSlotSurface(target);
  if (!dest) return;
  const SpriteCell& c = m_pCells[cell];
  dd::IDirectDrawSurface3* source = m_pScreen->GetSlotSurface(c.slot);
  if (!source) return;
  const win::RECT cellRect{c.x, c.y, static_cast<win::LONG>(static_cast<std::int64_t>(c.x) + c.width),
                           static_cast<win::LONG>(static_cast<std::int64_t>(c.y) + c.height)};
  auto clipped = hako::sprites::ClipBlit(cellRect, x, y, m_ClipRect, false, false);
  if (clipped.empty) return;
  dest->BltFast(static_cast<win::DWORD>(clipped.dest.left), static_cast<win::DWORD>(clipped.dest.top), source,
                &clipped.source, dd::DDBLTFAST_WAIT | (keyed == 1 ? dd::DDBLTFAST_SRCCOLORKEY : 0));
}

void CSpriteTableBase::DrawNumber(std::int64_t value, int x, int y, int step) {
  // Zero and every negative value draw the single cell digitBase.
  if (value <= 0) {
    PutCell(x, y, m_Form.digitBase, TARGET_BACKBUFFER, 1);
    return;
  }
  auto v = static_cast<std::uint64_t>(value);
  int digits = 1;
  // For 305 the loop goes 10 → 2 digits, 100 → 3 digits, and stops at 1000. The cap of 20 stops
  // power before it passes 10^19, since 64-bit values have at most 20 digits.
  for (std::uint64_t power = 10; power <= v && digits < 20; power *= 10) ++digits;
  for (int i = 0; i < digits; ++i) {
    // The lowest digit is drawn at x and each higher one step further left, so 305 at x = 100 with
    // step 8 puts 5 at 100, 0 at 92 and 3 at 84.
    const std::int64_t at = static_cast<std::int64_t>(x) - static_cast<std::int64_t>(i) * step;
    if (at < std::numeric_limits<int>::min() || at > std::numeric_limits<int>::max()) break;
    PutCell(static_cast<int>(at), y, m_Form.digitBase + static_cast<int>(v % 10), TARGET_BACKBUFFER, 1);
    v /= 10;
  }
}

int CSpriteTableBase::SetClipRect(int left, int top, int right, int bottom) {
  if (left < 0 || top < 0 || right > m_ScreenWidth || bottom > m_ScreenHeight) return 0;
  // The range check comes first, so 0 passes it and then stands for the screen's right or bottom
  // edge.
  if (right == 0) right = m_ScreenWidth;
  if (bottom == 0) bottom = m_ScreenHeight;
  m_ClipRect = {left, top, right, bottom};
  return 1;
}

int CSpriteTableBase::SetFillColor(int colour) {
  // Only colours 0 to 255 reach the screen, and there is no effect without a screen.
  if (colour < 0 || colour > 255 || !m_pScreen) return 0;
  m_pScreen->SetFillColor(colour);
  return 1;
}

int CSpriteTableBase::Clear() {
  if (!m_pScreen) return 0;
  // Clears only inside the clip rectangle.
  return m_pScreen->Clear(m_ClipRect.left, m_ClipRect.top, m_ClipRect.right, m_ClipRect.bottom, -1);
}

// Without a screen nothing is shown and 0 comes back.
int CSpriteTableBase::Present(int wait) { return m_pScreen ? m_pScreen->Present(wait) : 0; }
