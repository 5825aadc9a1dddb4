// vntr2's stand-in pictures painted from their layout tables: numbered shapes, readable glyphs,
// labelled regions and strips, in the colour range each picture draws with.
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "standin/glyphs.h"
#include "standin/palette.h"
#include "standin/vntr2_picture_tables.h"
#include "standin/vntr2_tree.h"

namespace hako::standin {

namespace {

using vntr2::CellRun;
using vntr2::Kind;
using vntr2::PictureSpec;

// Every picture is painted at this fixed size, whatever its spec lists; cells or regions outside
// it are not clipped here.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// One cell unrolled from a run, with its drawing kind, glyph code and label already worked out.
struct PaintedCell {
  Vntr2Cell cell;
  Kind kind = Kind::Shape;
  int glyph = 0;
  const char* label = nullptr;
  int labelWidth = 0;
};

// Searches the front, play and enemy lists in that order and returns the first spec with this
// name, or null when no picture has it.
const PictureSpec* FindSpec(std::string_view name) {
  for (auto list : {vntr2::FrontPictures(), vntr2::PlayPictures(), vntr2::EnemyPictures()})
    for (const PictureSpec& spec : list)
      if (name == spec.name) return &spec;
  return nullptr;
}

// Unrolls each run into single cells; cell i of a run is number first + step i. With a non-empty
// picks list, only cells whose number falls inside some pick's lo..hi are kept.
void Expand(std::span<const CellRun> runs, std::vector<PaintedCell>& out,
            std::span<const vntr2::Pick> picks = {}) {
  for (const CellRun& r : runs)
    for (int i = 0; i < r.count; ++i) {
      PaintedCell c;
      c.cell = {r.first + r.step * i, r.x + r.dx * i, r.y + r.dy * i, r.w + r.dw * i, r.h + r.dh * i};
      if (!picks.empty() && std::none_of(picks.begin(), picks.end(), [&](const vntr2::Pick& p) {
            return c.cell.number >= p.lo && c.cell.number <= p.hi;
          }))
        continue;
      // Cells with zero or negative width or height are dropped before they are painted or listed.
      if (c.cell.w <= 0 || c.cell.h <= 0) continue;  // an empty cell (a bar of length 0) cuts nothing
      c.kind = r.kind;
      // A shape no more than 3 pixels thick has no room for a border or number, so it is drawn as
      // a strip instead; a 640 by 2 row is one case.
      if (c.kind == Kind::Shape && std::min(c.cell.w, c.cell.h) <= 3) c.kind = Kind::Strip;
      // The glyph code is the cell number less the run's base: cell 848 with base 800 gives 48,
      // the character '0'.
      c.glyph = c.cell.number - r.glyphBase;
      c.label = r.label;
      // A label width of 0 means the whole cell; a larger width is clamped to the cell, so 64 in a
      // 48-wide cell gives 48.
      c.labelWidth = r.labelWidth > 0 ? std::min(r.labelWidth, c.cell.w) : c.cell.w;
      out.push_back(c);
    }
}

// Cells are gathered in order: the picture's own, then the shared enemy cells, then the picked
// enemy cells. The painter's stable sort keeps this order among cells of equal area.
std::vector<PaintedCell> CellsOf(const PictureSpec& spec) {
  std::vector<PaintedCell> cells;
  Expand(spec.cells, cells);
  if (spec.sharedEnemyCells) Expand(vntr2::SharedEnemyCells(), cells);
  if (!spec.picks.empty()) Expand(vntr2::EnemyCells(), cells, spec.picks);
  return cells;
}

// Colours of a picture, all inside its palette range: bright shape colours well apart, a light
// border and a dark text colour.
struct Colours {
  std::vector<std::uint8_t> shapes;
  std::uint8_t light = kWhite, dark = kGreyFirst;
};

// Weights red, green and blue 3:6:1, so white scores 2550.
int Luma(const win::PALETTEENTRY& e) { return 3 * e.peRed + 6 * e.peGreen + e.peBlue; }

// Light and dark are the brightest and darkest indexes in the range; on a tie the lowest index
// wins because the tests are strict. Shape colours are every other index at least two fifths of
// the way up: with darkest 0 and lightest 2550, the threshold is 1020.
Colours ColoursOf(const PictureSpec& spec) {
  const Palette pal = MasterPalette(Game::Vntr2);
  Colours c;
  int lightest = -1, darkest = 1 << 30;
  for (int i = spec.colourLo; i <= spec.colourHi; ++i) {
    const int l = Luma(pal[i]);
    if (l > lightest) lightest = l, c.light = static_cast<std::uint8_t>(i);
    if (l < darkest) darkest = l, c.dark = static_cast<std::uint8_t>(i);
  }
  for (int i = spec.colourLo; i <= spec.colourHi; ++i) {
    const int l = Luma(pal[i]);
    if (i != c.light && l >= darkest + (lightest - darkest) * 2 / 5)
      c.shapes.push_back(static_cast<std::uint8_t>(i));
  }
  // If no index clears the threshold, the light colour is the only shape colour, so Pick never
  // divides by zero.
  if (c.shapes.empty()) c.shapes.push_back(c.light);
  return c;
}

// Spreads neighbouring numbers across the shape list: with 10 colours, n = 1 takes entry 7 and n =
// 2 takes entry 4.
std::uint8_t Pick(const Colours& c, int n) {
  return c.shapes[static_cast<std::size_t>(n * 37 + n / 7) % c.shapes.size()];
}

// Finds the largest scale from 4 down to 1 at which each character, 6 scale wide and 7 scale tall,
// fits with a 2-pixel side margin and a 1-pixel top margin. "EXIT" in 160 by 48 gets scale 4.
// Returns 0 when nothing fits.
int TextScale(std::string_view text, int w, int h) {
  const int len = static_cast<int>(text.size());
  for (int scale = 4; scale >= 1; --scale)
    if (len * 6 * scale <= w - 4 && 7 * scale <= h - 2) return scale;
  return 0;
}

void DrawLabel(Picture8& p, int x, int y, int w, int h, std::string_view text, std::uint8_t colour) {
  const int scale = TextScale(text, w, h);
  if (scale == 0) return;
  // Drops the gap after the last character so the text is centred on its ink.
  const int tw = static_cast<int>(text.size()) * 6 * scale - scale;
  DrawText(p, x + (w - tw) / 2, y + (h - 7 * scale) / 2, text, colour, scale);
}

// A scenery backdrop: horizontal bands of the picture's colours, darker at the top.
void PaintScenery(Picture8& p, const Colours& c) {
  // The band colour changes every 24 rows. Blocks where (x / 40 + y / 24) is a multiple of 5 take
  // the dark colour, which gives diagonal dark steps.
  for (int y = 0; y < p.height; ++y) {
    const std::uint8_t colour = c.shapes[static_cast<std::size_t>(y / 24 * 5) % c.shapes.size()];
    for (int x = 0; x < p.width; ++x) p.At(x, y) = ((x / 40 + y / 24) % 5 == 0) ? c.dark : colour;
  }
}

// Letters of the game's name-entry set that the shared font lacks, 5x7 as there; '@' is the blank
// of names and banners and draws nothing, '^' is the back-space field and draws a left arrow.
constexpr Glyph kFontGlyphs[] = {
    {'@', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}}, {';', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}}, {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    {'[', {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E}}, {']', {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E}},
    {'^', {0x00, 0x04, 0x08, 0x1F, 0x08, 0x04, 0x00}},
};

// Character c of the game font at (x, y), each font pixel scale x scale.
void DrawFontGlyph(Picture8& p, int x, int y, char c, std::uint8_t colour, int scale) {
  // Glyphs in the table above take precedence; any other character goes to the shared font.
  const auto own =
      std::find_if(std::begin(kFontGlyphs), std::end(kFontGlyphs), [c](const Glyph& g) { return g.c == c; });
  if (own == std::end(kFontGlyphs)) return DrawGlyph(p, x, y, c, colour, scale);
  DrawGlyphRows(p, x, y, own->rows, colour, scale);
}

void PaintGlyph(Picture8& p, const PaintedCell& pc, const Colours& c) {
  const Vntr2Cell& r = pc.cell;
  // The scale fits a 6 by 8 glyph box inside the cell less 1 pixel each side, and is at least 1: a
  // 16 by 16 cell gives min(2, 1) = 1.
  const int scale = std::max(1, std::min((r.w - 2) / 6, (r.h - 2) / 8));
  const int x = r.x + (r.w - 5 * scale) / 2, y = r.y + (r.h - 7 * scale) / 2;
  const char ch = static_cast<char>(pc.glyph);
  // The dark copies at the four diagonal offsets form an outline behind the light glyph.
  for (int d = 0; d < 4; ++d) DrawFontGlyph(p, x + (d & 1 ? 1 : -1), y + (d & 2 ? 1 : -1), ch, c.dark, scale);
  DrawFontGlyph(p, x, y, ch, c.light, scale);
}

}  // namespace

namespace vntr2 {

// Keeps the cells on the slot in the order given, except those in a leaveOut range. The first note
// whose range holds a cell sets its drawing; a cell matched by no note stays an unlabelled shape.
std::vector<CellRun> Cut(std::span<const GameCell> cells, int slot, std::span<const CellNote> notes,
                         std::span<const Pick> leaveOut) {
  auto within = [](int n, int lo, int hi) { return n >= lo && n <= hi; };
  std::vector<CellRun> out;
  for (const GameCell& c : cells) {
    if (c.slot != slot || std::any_of(leaveOut.begin(), leaveOut.end(),
                                      [&](const Pick& p) { return within(c.number, p.lo, p.hi); }))
      continue;
    CellRun run = One(c.number, c.x, c.y, c.w, c.h);
    for (const CellNote& note : notes)
      if (within(c.number, note.lo, note.hi)) {
        run.kind = note.kind;
        run.glyphBase = note.glyphBase;
        run.label = note.label;
        run.labelWidth = note.labelWidth;
        break;
      }
    out.push_back(run);
  }
  return out;
}

}  // namespace vntr2

// Names come out in the same list order that FindSpec searches.
std::vector<std::string> Vntr2PictureNames() {
  std::vector<std::string> names;
  for (auto list : {vntr2::FrontPictures(), vntr2::PlayPictures(), vntr2::EnemyPictures()})
    for (const PictureSpec& spec : list) names.emplace_back(spec.name);
  return names;
}

// Regions are appended as cells numbered 0. An unknown name gives an empty list.
std::vector<Vntr2Cell> Vntr2PictureCells(std::string_view name) {
  std::vector<Vntr2Cell> out;
  const PictureSpec* spec = FindSpec(name);
  if (!spec) return out;
  for (const PaintedCell& pc : CellsOf(*spec)) out.push_back(pc.cell);
  for (const vntr2::Region& r : spec->regions) out.push_back({0, r.x, r.y, r.w, r.h});
  return out;
}

// An unknown name gives a default-constructed picture.
Picture8 MakeVntr2Picture(std::string_view name) {
  const PictureSpec* spec = FindSpec(name);
  if (!spec) return {};
  Picture8 p(kWidth, kHeight);
  const Colours colours = ColoursOf(*spec);
  if (spec->backdrop == vntr2::Backdrop::Scenery) PaintScenery(p, colours);
  // Regions first (pictures the game cuts as a whole), then strips, then shapes largest first so
  // that small cells drawn over large ones stay visible, then glyphs.
  int n = 0;
  for (const vntr2::Region& r : spec->regions) {
    // Regions take colours from a separate counter starting at 100, so neighbouring regions differ
    // in colour.
    FillRect(p, r.x, r.y, r.w, r.h, Pick(colours, 100 + n++));
    FrameRect(p, r.x, r.y, r.w, r.h, colours.light);
    DrawLabel(p, r.x, r.y, r.w, r.h, r.label, colours.dark);
  }
  std::vector<PaintedCell> cells = CellsOf(*spec);
  // Strips are filled before the sort, so they sit under every shape.
  for (const PaintedCell& pc : cells)
    if (pc.kind == Kind::Strip)
      FillRect(p, pc.cell.x, pc.cell.y, pc.cell.w, pc.cell.h, Pick(colours, pc.cell.number));
  // A stable sort, so cells of equal area keep their gathering order.
  std::stable_sort(cells.begin(), cells.end(), [](const PaintedCell& a, const PaintedCell& b) {
    return a.cell.w * a.cell.h > b.cell.w * b.cell.h;
  });
  for (const PaintedCell& pc : cells) {
    const Vntr2Cell& r = pc.cell;
    if (pc.kind != Kind::Shape) continue;
    // A label is used only if it fits in its label width. A labelled cell's interior is then
    // refilled, keeping the 1-pixel frame, and the label is centred in the left labelWidth pixels.
    const bool labelled = pc.label && TextScale(pc.label, pc.labelWidth, r.h) > 0;
    PaintCell(p, r.x, r.y, r.w, r.h, static_cast<unsigned>(r.number), Pick(colours, r.number), colours.light,
              labelled ? 0 : colours.dark);
    if (labelled) {
      FillRect(p, r.x + 1, r.y + 1, r.w - 2, r.h - 2, Pick(colours, r.number));
      DrawLabel(p, r.x, r.y, pc.labelWidth, r.h, pc.label, colours.dark);
    }
  }
  // Glyphs are drawn last, over everything else.
  for (const PaintedCell& pc : cells)
    if (pc.kind == Kind::Glyph) PaintGlyph(p, pc, colours);
  return p;
}

}  // namespace hako::standin
