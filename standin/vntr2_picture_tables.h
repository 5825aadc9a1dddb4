// Layout tables of vntr2's stand-in pictures: the cell rectangles the game cuts from each picture
// (as runs of numbered cells), labelled regions it cuts through its scratch cell, and the colour
// range each picture draws with.
#pragma once
#include <span>
#include <vector>

namespace hako::standin::vntr2 {

enum class Kind {
  Shape,  // a numbered shape with a border (the label instead of the number when given)
  Glyph,  // a font cell: the character (cell number - glyph base) drawn readable
  Strip,  // a row or column too thin for a shape: filled with a colour of its own
  Slice,  // a slice of a picture that an enclosing cell draws: listed, not painted
};

// Cells first, first + step, ... (count of them); cell i lies at x + dx i, y + dy i, w + dw i by
// h + dh i.
struct CellRun {
  int first = 0;
  int count = 1;
  int step = 1;
  int x = 0, dx = 0, y = 0, dy = 0, w = 0, dw = 0, h = 0, dh = 0;
  Kind kind = Kind::Shape;
  int glyphBase = 0;
  const char* label = nullptr;
  int labelWidth = 0;  // the label is centred in this many pixels from the cell's left (0: all)
};

constexpr CellRun One(int cell, int x, int y, int w, int h, const char* label = nullptr, int labelWidth = 0) {
  return {cell, 1, 1, x, 0, y, 0, w, 0, h, 0, Kind::Shape, 0, label, labelWidth};
}
// Cells first..last stepping dx, dy.
constexpr CellRun Run(int first, int last, int x, int dx, int y, int dy, int w, int h,
                      Kind kind = Kind::Shape) {
  return {first, last - first + 1, 1, x, dx, y, dy, w, 0, h, 0, kind, 0, nullptr};
}

// A rectangle the game cuts through its scratch cell (a banner, a picture part), drawn with its
// label.
struct Region {
  int x = 0, y = 0, w = 0, h = 0;
  const char* label = "";
};

// Cell numbers lo..hi taken from a shared run table.
struct Pick {
  int lo = 0, hi = 0;
};

// A cell as the game defines it: its number, the picture slot it is cut from and its rectangle.
struct GameCell {
  int number = 0, slot = 0, x = 0, y = 0, w = 0, h = 0;
};

// How the stand-in draws the game's cells lo..hi: their kind, glyph base and label (a plain
// numbered shape when no note names a cell).
struct CellNote {
  int lo = 0, hi = 0;
  Kind kind = Kind::Shape;
  int glyphBase = 0;
  const char* label = nullptr;
  int labelWidth = 0;
};
constexpr CellNote Label(int cell, const char* label, int labelWidth = 0) {
  return {cell, cell, Kind::Shape, 0, label, labelWidth};
}
constexpr CellNote Glyphs(int lo, int hi, int base) { return {lo, hi, Kind::Glyph, base, nullptr, 0}; }
constexpr CellNote Strips(int lo, int hi) { return {lo, hi, Kind::Strip, 0, nullptr, 0}; }

// The cells of the game's list on one slot, in the game's order, but those in leaveOut, each
// drawn as its note says.
std::vector<CellRun> Cut(std::span<const GameCell> cells, int slot, std::span<const CellNote> notes,
                         std::span<const Pick> leaveOut = {});

enum class Backdrop { None, Scenery };

struct PictureSpec {
  const char* name = "";
  int colourLo = 10, colourHi = 245;  // palette indexes the picture draws with
  Backdrop backdrop = Backdrop::None;
  std::span<const CellRun> cells;
  bool sharedEnemyCells = false;  // also cut: the shared enemy cells (SharedEnemyCells)
  std::span<const Region> regions;
  std::span<const Pick> picks;      // cells of the enemy table (EnemyCells) that lie on this picture
  std::span<const CellNote> notes;  // how the game's cells of this picture are drawn (see Cut)
};

// Pictures of the title, ending, loading screen and shared game pictures.
std::span<const PictureSpec> FrontPictures();
// Character pictures, the character-select picture and the stage backgrounds.
std::span<const PictureSpec> PlayPictures();
// Enemy and boss pictures of the six stages.
std::span<const PictureSpec> EnemyPictures();
// The enemy cells cut from the stage's enemy or boss picture (one table for every stage).
std::span<const CellRun> EnemyCells();
// The enemy cells cut from the shared game picture default.bmp.
std::span<const CellRun> SharedEnemyCells();

}  // namespace hako::standin::vntr2
