// CSpriteTable: the drawing base of the scenes. A table of cells (source rectangles on the
// screen's picture slots) and a sprite list drawn back to front onto the back buffer, plus
// immediate cell blits and decimal numbers, all clipped to one clip rectangle.
#pragma once
#include <array>
#include <cstdint>

#include "gamelib/qorm_dd.h"
#include "platform/ddraw/ddraw.h"

struct SpriteCell {
  std::int32_t x;
  std::int32_t y;
  std::int32_t height;
  std::int32_t width;
  std::int32_t slot;
};

struct SpriteEntry {
  std::int32_t x;  // top-left corner on the back buffer
  std::int32_t y;
  std::int32_t cell;
  std::int32_t visible;  // drawn only when exactly 1
  std::int32_t flags;
};

// PutCell target meaning the back buffer rather than a picture slot.
constexpr int TARGET_BACKBUFFER = 3295347;

// Sprite flags.
constexpr int SPRITE_MIRROR_LEFTRIGHT = 0x08;
constexpr int SPRITE_MIRROR_UPDOWN = 0x10;
// Anchor flags of the table forms that place by anchor (otherwise x, y is the top-left corner).
constexpr int SPRITE_ANCHOR_CENTRE_X = 0x100;
constexpr int SPRITE_ANCHOR_RIGHT = 0x400;
constexpr int SPRITE_ANCHOR_CENTRE_Y = 0x1000;
constexpr int SPRITE_ANCHOR_BOTTOM = 0x4000;

// The sizes and habits of a sprite table form.
struct SpriteTableForm {
  int cellCount;
  int entryCount;
  int digitBase;       // DrawNumber draws digit d with cell digitBase + d
  bool anchorFlags;    // SetSprite: true places by the anchor flags, false centres the cell
  bool clearOnAttach;  // Attach clears both tables
};
// vntr2's scenes.
inline constexpr SpriteTableForm kSpriteFormVntr2{1200, 1440, 960, false, true};
// The later mini games.
inline constexpr SpriteTableForm kSpriteFormMini{1024, 1600, 900, true, false};

// The algorithms, over tables that the derived class holds.
class CSpriteTableBase {
 public:
  virtual ~CSpriteTableBase() = default;
  CSpriteTableBase(const CSpriteTableBase&) = delete;
  CSpriteTableBase& operator=(const CSpriteTableBase&) = delete;

  void Attach(QormDD* screen);
  int SetCell(int cell, int x, int y, int width, int height, int slot);
  int SetSprite(int entry, int x, int y, int cell, int visible, int flags);
  void DrawList();
  int DrawListRestore();
  void PutCell(int x, int y, int cell, int target, int keyed);
  // Negative values draw as 0; the digits are counted in 64 bits.
  void DrawNumber(std::int64_t value, int x, int y, int step);
  int SetClipRect(int left, int top, int right, int bottom);
  int SetFillColor(int colour);
  int Clear();
  int Present(int wait);
  // The later games' form: a flip that waits.
  int Present() { return Present(1); }

  const SpriteCell& GetCell(int cell) const { return m_pCells[cell]; }
  const SpriteEntry& GetSprite(int entry) const { return m_pSprites[entry]; }
  const win::RECT& GetClipRect() const { return m_ClipRect; }
  const SpriteTableForm& GetForm() const { return m_Form; }
  QormDD* GetScreen() const { return m_pScreen; }

 protected:
  CSpriteTableBase(const SpriteTableForm& form, SpriteCell* cells, SpriteEntry* sprites);
  void ClearTables();

  int m_Mode = 0;
  dd::DDBLTFX m_BltFx;
  int m_ScreenWidth = 0;
  int m_ScreenHeight = 0;
  win::RECT m_ClipRect{};
  const SpriteTableForm m_Form;
  SpriteCell* const m_pCells;
  SpriteEntry* const m_pSprites;
  QormDD* m_pScreen = nullptr;
};

// A sprite table of one form: both tables are fixed arrays inside the object.
template <SpriteTableForm Form>
class CSpriteTableOf : public CSpriteTableBase {
 public:
  static constexpr int kCells = Form.cellCount;
  static constexpr int kSprites = Form.entryCount;

  CSpriteTableOf() : CSpriteTableBase(Form, m_Cells.data(), m_Sprites.data()) {}
  explicit CSpriteTableOf(QormDD* screen) : CSpriteTableOf() {
    ClearTables();
    Attach(screen);
  }

 private:
  std::array<SpriteCell, Form.cellCount> m_Cells{};
  std::array<SpriteEntry, Form.entryCount> m_Sprites{};
};

// vntr2's form: 1,200 cells, 1,440 entries, digits at cell 960, cells centred on their point.
using CSpriteTable = CSpriteTableOf<kSpriteFormVntr2>;
// The later mini games' form (zlmx, zofina, rollomon): 1,024 cells, 1,600 entries, digits at 900.
using CSpriteTableMini = CSpriteTableOf<kSpriteFormMini>;

namespace hako::sprites {

// A blit cut to a clip rectangle: the destination moved onto the clip edges and the source cut
// by the same amounts on the side the picture shows there (mirrored cells lose the opposite side).
struct ClippedBlit {
  win::RECT source;
  win::RECT dest;
  bool empty;
};
ClippedBlit ClipBlit(const win::RECT& source, std::int64_t x, std::int64_t y, const win::RECT& clip,
                     bool mirrorX, bool mirrorY);

}  // namespace hako::sprites
