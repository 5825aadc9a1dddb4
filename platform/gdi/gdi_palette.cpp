// GDI palettes: the system palette's static slots, logical palettes and their realisation on the
// desktop, and the nearest-colour look-ups.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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

// Marks the static slots and writes their colours, unless a DirectDraw palette owns the display.
void SetStaticSlots() {
  // Every slot is reset to free first, so colours taken by earlier realisations lose their
  // reservation.
  State& s = S();
  const PALETTEENTRY* def = DefaultSystemPalette();
  for (int i = 0; i < 256; ++i) s.slots[i] = kFree;
  // SYSPAL_STATIC reserves 10 entries at each end. Otherwise only entries 0 and 255 stay static.
  const int low = s.use == ::gdi::SYSPAL_STATIC ? 10 : 1;
  for (int i = 0; i < low; ++i) s.slots[i] = s.slots[255 - i] = kStatic;
  // When the display palette is owned, the slots are still reset, but its colours are not
  // overwritten.
  if (display::PaletteOwned()) return;
  display::SetPalette(0, low, def);
  display::SetPalette(256 - low, low, def + 256 - low);
}

// A true-colour desktop held in the 256-entry framebuffer: each colour drawn gets an entry of its own
// (a free slot of the hardware palette, kept from then on); only when all are in use is the nearest
// one taken. Entries not in use are never matched, so a colour drawn earlier never changes later.
std::uint32_t TrueColourIndex(int r, int g, int b) {
  // The search covers only slots in use, static or taken, with squared RGB distance as the
  // measure. For example, (255,0,0) against (128,0,0) gives 127² = 16129.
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
  // An exact match reuses that slot without writing the hardware palette.
  if (best >= 0 && bestD == 0) return static_cast<std::uint32_t>(best);
  // The first free slot becomes taken and is written to the hardware palette, so the colour shows
  // exactly from now on.
  for (int i = 0; i < 256; ++i) {
    if (s.slots[i] != kFree) continue;
    s.slots[i] = kTaken;
    const PALETTEENTRY e{static_cast<win::BYTE>(r), static_cast<win::BYTE>(g), static_cast<win::BYTE>(b), 0};
    display::SetPalette(i, 1, &e);
    return static_cast<std::uint32_t>(i);
  }
  return static_cast<std::uint32_t>(best < 0 ? 0 : best);
}

// Applies only to an 8-bit canvas drawn through the hardware palette when the display is not a
// palette device, the display palette is not owned, and the colour has a zero top byte.
// TrueColourIndex may take a free slot here, which gives an exact entry and no mix.
bool TrueColourMix(const Canvas& c, win::COLORREF colour, ColourMix* mix) {
  if (c.bitsPerPixel != 8 || S().paletteDevice || c.colours != display::Palette() ||
      display::PaletteOwned() || (colour >> 24) != 0)
    return false;
  const int r = win::GetRValue(colour), g = win::GetGValue(colour), b = win::GetBValue(colour);
  const std::uint32_t first = TrueColourIndex(r, g, b);
  const PALETTEENTRY* hw = display::Palette();
  const long tr = r - hw[first].peRed, tg = g - hw[first].peGreen, tb = b - hw[first].peBlue;
  if (tr == 0 && tg == 0 && tb == 0) return false;  // an entry of its own
  // The nearest entry on the colour's far side of the first one, and how far along the way to it the
  // colour lies.
  int second = -1;
  long bestD = 0;
  double t = 0;
  for (int i = 0; i < 256; ++i) {
    if (S().slots[i] == kFree || i == static_cast<int>(first)) continue;
    const long dr = hw[i].peRed - hw[first].peRed, dg = hw[i].peGreen - hw[first].peGreen,
               db = hw[i].peBlue - hw[first].peBlue;
    // A positive dot product of (colour - first) and (entry - first) means the entry lies on the
    // colour's side of first. The candidate nearest the colour wins, and t is the colour's
    // projection along first-to-entry, capped at 1.
    const long along = tr * dr + tg * dg + tb * db;
    if (along <= 0) continue;
    const long er = r - hw[i].peRed, eg = g - hw[i].peGreen, eb = b - hw[i].peBlue;
    const long d = er * er + eg * eg + eb * eb;
    if (second < 0 || d < bestD) {
      second = i;
      bestD = d;
      // For example, with first (0,0,0), colour (64,0,0) and entry (128,0,0): along = 8192 and the
      // squared length is 16384, so t = 0.5 and share = 8.
      t = std::min(1.0, static_cast<double>(along) / static_cast<double>(dr * dr + dg * dg + db * db));
    }
  }
  // A t below 1/32 rounds to a share of 0, and then first is used alone.
  const int share = second < 0 ? 0 : static_cast<int>(std::lround(t * 16));
  if (share == 0) return false;
  *mix = ColourMix{first, static_cast<std::uint32_t>(second), share};
  return true;
}

// Writes one byte per pixel. Because a pixel takes second when its threshold is below share, each
// aligned 4x4 block holds exactly share pixels of second. An empty or fully clipped rectangle
// writes nothing.
void FillDeviceRectMixed(const Canvas& c, int left, int top, int right, int bottom, const ColourMix& mix) {
  // An ordered 4x4 pattern on the device grid, so that neighbouring fills join without seams.
  static constexpr int kOrder[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  left = std::max<int>(left, c.clip.left);
  top = std::max<int>(top, c.clip.top);
  right = std::min<int>(right, c.clip.right);
  bottom = std::min<int>(bottom, c.clip.bottom);
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* row = c.Row(y);
    for (int x = left; x < right; ++x)
      row[x] = static_cast<std::uint8_t>(kOrder[y & 3][x & 3] < mix.share ? mix.second : mix.first);
  }
}

// The table is built once. Ten fixed colours fill each end, 0–9 and 246–255, and every other entry
// is zero. Each constant is read as 0xRRGGBB.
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

// Ties go to the lowest index: the first index in a block, and a later block only with a strictly
// smaller distance. A count of 0 returns 0. A squared distance is at most 3 * 255² = 195075, which
// fits in int32.
int NearestIndex(const PALETTEENTRY* entries, int count, int r, int g, int b) {
  // The distances of a block of entries are worked out together (the loop vectorises), then the
  // block's least distance and its first index; a later block wins only with a smaller distance.
  constexpr int kBlock = 256;
  std::int32_t distance[kBlock];
  int best = 0;
  std::int32_t bestDistance = -1;
  for (int start = 0; start < count; start += kBlock) {
    const int n = std::min(kBlock, count - start);
    const PALETTEENTRY* e = entries + start;
    for (int i = 0; i < n; ++i) {
      const std::int32_t dr = e[i].peRed - r, dg = e[i].peGreen - g, db = e[i].peBlue - b;
      distance[i] = dr * dr + dg * dg + db * db;
    }
    std::int32_t least = distance[0];
    for (int i = 1; i < n; ++i) least = std::min(least, distance[i]);
    if (bestDistance >= 0 && least >= bestDistance) continue;
    int i = 0;
    while (distance[i] != least) ++i;
    best = start + i;
    bestDistance = least;
    if (least == 0) break;
  }
  return best;
}

}  // namespace hako::gdi

namespace gdi {

// ---- Palettes

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  // Requires version 0x300 and at least one entry. The entries are copied into the new object.
  if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) return nullptr;
  auto p = std::make_unique<PaletteObject>();
  const PALETTEENTRY* e = palette->palPalEntry;
  p->entries.assign(e, e + palette->palNumEntries);
  return hako::gdi::Register(std::move(p));
}

// Moves the selected counts from the old palette to the new one and returns the old palette. The
// background flag is read by RealizePalette.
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
  // A DC that is not a display DC returns 0 without building a map.
  if (!IsDisplay(dc)) return 0;
  auto& st = St();
  const PALETTEENTRY* hw = hako::display::Palette();
  // The cache holds a single result, keyed on both the display palette and the logical palette's
  // colours as compared by SameColour.
  if (hako::display::PaletteOwned()) {
    // DirectDraw's palette stays as it is: each colour maps to the nearest entry. The map depends
    // only on the two palettes' colours, so the last one worked out serves a palette realised
    // again over the same display palette (each picture a scene loads brings its own).
    static struct {
      std::array<PALETTEENTRY, 256> display{};
      std::vector<PALETTEENTRY> entries;
      std::vector<std::uint8_t> map;
    } last;
    auto sameColours = [](const PALETTEENTRY* a, const PALETTEENTRY* b, std::size_t n) {
      return std::equal(a, a + n, b, SameColour);
    };
    const std::size_t n = p->entries.size();
    // The check that map is not empty keeps the initial empty cache, or an empty palette, from
    // counting as a hit.
    if (last.entries.size() == n && !last.map.empty() && sameColours(last.display.data(), hw, 256) &&
        sameColours(last.entries.data(), p->entries.data(), n)) {
      p->map = last.map;
    } else {
      p->map.resize(n);
      for (std::size_t i = 0; i < n; ++i) {
        const PALETTEENTRY& e = p->entries[i];
        p->map[i] = static_cast<std::uint8_t>(hako::gdi::NearestIndex(hw, 256, e.peRed, e.peGreen, e.peBlue));
      }
      std::copy(hw, hw + 256, last.display.begin());
      last.entries = p->entries;
      last.map = p->map;
    }
    p->realized = true;
    return 0;
  }
  // A working copy that collects new colours. The hardware palette is written once, at the end.
  std::array<PALETTEENTRY, 256> next;
  std::copy(hw, hw + 256, next.begin());
  // A foreground realisation of a non-stock palette frees every taken slot, so it can use all
  // non-static ones. Background realisation keeps the colours others took.
  if (!dc->paletteBackground && !p->stock) {
    for (int i = 0; i < 256; ++i)
      if (st.slots[i] == hako::gdi::kTaken) st.slots[i] = hako::gdi::kFree;
  }
  auto freeSlot = [&]() -> int {
    for (int i = 0; i < 256; ++i)
      if (st.slots[i] == hako::gdi::kFree) return i;
    return -1;
  };
  UINT taken = 0;
  p->map.assign(p->entries.size(), 0);
  for (std::size_t i = 0; i < p->entries.size(); ++i) {
    const PALETTEENTRY& e = p->entries[i];
    // For PC_EXPLICIT, peRed is itself the hardware index; no slot is taken.
    if (e.peFlags & win::PC_EXPLICIT) {
      p->map[i] = static_cast<std::uint8_t>(e.peRed);
      continue;
    }
    // PC_NOCOLLAPSE and PC_RESERVED entries skip collapsing and get a slot of their own while one
    // is free.
    if (!(e.peFlags & (win::PC_NOCOLLAPSE | win::PC_RESERVED))) {
      // Collapse onto an identical colour: the same index first, then the static colours, then the rest.
      int match = -1;
      // Slots taken earlier in this loop count as taken too, so duplicate colours in one palette
      // share a slot.
      if (i < 256 && st.slots[i] != hako::gdi::kFree && SameColour(next[i], e)) match = static_cast<int>(i);
      for (int pass = 0; match < 0 && pass < 2; ++pass)
        for (int j = 0; j < 256 && match < 0; ++j)
          if (st.slots[j] == (pass == 0 ? hako::gdi::kStatic : hako::gdi::kTaken) && SameColour(next[j], e))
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
  // Counts only the slots newly taken by this call.
  return taken;
}

UINT SetSystemPaletteUse(HDC, UINT use) {
  hako::gdi::Ready();
  if (use != SYSPAL_STATIC && use != SYSPAL_NOSTATIC && use != SYSPAL_NOSTATIC256) return SYSPAL_ERROR;
  UINT old = St().use;
  // SYSPAL_NOSTATIC256 is stored as SYSPAL_NOSTATIC, so GetSystemPaletteUse never returns it.
  // Resetting the slots drops colours taken by realisations.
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
  // A null buffer asks for the size, which is always 256.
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
  // A null buffer returns the entry count.
  if (!entries) return static_cast<UINT>(p->entries.size());
  if (start >= p->entries.size()) return 0;
  count = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
  std::copy_n(p->entries.begin() + start, count, entries);
  return count;
}

// Stock palettes are read-only. The new colours reach the hardware only through a later
// RealizePalette, which remaps them.
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  auto* p = ObjectAs<PaletteObject>(palette, Kind::Palette);
  if (!p || !entries || p->stock || start >= p->entries.size()) return 0;
  count = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
  std::copy_n(entries, count, p->entries.begin() + start);
  return count;
}

BOOL ResizePalette(HPALETTE palette, UINT count) {
  auto* p = ObjectAs<PaletteObject>(palette, Kind::Palette);
  // New entries are zero. The map is shrunk but never grown, so it never lists more entries than
  // the palette has.
  if (!p || p->stock || count == 0 || count > 1024) return FALSE;
  p->entries.resize(count, PALETTEENTRY{});
  if (p->map.size() > count) p->map.resize(count);
  return TRUE;
}

// Returns CLR_INVALID for a dead handle or an empty palette.
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour) {
  auto* p = ObjectAs<PaletteObject>(palette, Kind::Palette);
  if (!p || p->entries.empty()) return CLR_INVALID;
  return static_cast<UINT>(hako::gdi::NearestIndex(p->entries.data(), static_cast<int>(p->entries.size()),
                                                   win::GetRValue(colour), win::GetGValue(colour),
                                                   win::GetBValue(colour)));
}

// The colour to pixel to colour round trip gives the colour the canvas can actually show. An 8-bit
// canvas without a table uses the hardware palette.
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
    // The existing entry's flags decide whether it may change, and they are kept as they were.
    if (!(e.peFlags & win::PC_RESERVED)) continue;
    e.peRed = entries[i].peRed;
    e.peGreen = entries[i].peGreen;
    e.peBlue = entries[i].peBlue;
    // The hardware slot is written directly only for a realised palette whose map covers the
    // entry, and only while the display palette is not owned.
    if (p->realized && start + i < p->map.size() && !hako::display::PaletteOwned()) {
      PALETTEENTRY hw{e.peRed, e.peGreen, e.peBlue, 0};
      hako::display::SetPalette(p->map[start + i], 1, &hw);
    }
  }
  return TRUE;
}

}  // namespace gdi
