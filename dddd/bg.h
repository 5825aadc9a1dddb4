// The tiled background: equal-sized chips laid out on a small map that repeats endlessly in both
// directions, drawn onto the display's back buffer at a scroll position in pixels.
#pragma once
#include <cstdint>
#include <vector>

#include "dddd/surface.h"

class TDDDDBG : public vcl::TObject {
 public:
  static constexpr int kChipCount = 1024;
  static constexpr std::uint16_t kEmpty = 0xFFFF;
  struct Chip {
    TDDDDGenSurface* Surface = nullptr;
    win::RECT Rect{0, 0, 0, 0};
    bool Transparent = false;
  };

  // Every cell starts empty; sizes below 1 become 1.
  TDDDDBG(int mapWidth, int mapHeight, int chipWidth, int chipHeight);

  // Chip numbers outside 0..1023 and cells outside the map are refused with a log line; GetMap
  // answers 0xFFFF for them.
  void SetChip(int n, TDDDDGenSurface* surface, int x, int y, bool transparent);
  void SetMap(int col, int row, int chip);
  int GetMap(int col, int row) const;
  // Draws onto the back buffer of the display of the first chip's surface.
  void Draw();

  Chip Chips[kChipCount];
  std::vector<std::uint16_t> Map;
  std::int32_t MapHeight, MapWidth, ChipWidth, ChipHeight;
  bool Visible = true;
  std::int32_t ScrollX = 0, ScrollY = 0;
  std::int64_t MapPixelWidth, MapPixelHeight;
};
