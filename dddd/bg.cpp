// The tiled background: chip table, map and the wrapped, clipped drawing.
#include "dddd/bg.h"

#include <algorithm>

#include "dddd/dddd.h"
#include "dddd/debug_log.h"
#include "platform/core/sjis.h"
#include "platform/vcl/forms.h"

namespace {

const std::string kMsgBadChip =
    hako::sjis::FromUtf8("DDDDBG BGチップ%d番は無効です。0..%dの範囲で指定してください");
const std::string kMsgNoSurface = hako::sjis::FromUtf8("DDDDBG BGチップ%d番に使うサーフェスが見付かりません");
// "DDDDBG 番号%dは範囲外です" (a map cell outside the map)
const std::string kMsgBadCell = hako::sjis::FromUtf8("DDDDBG 番号%dは範囲外です");

// value mod size brought into 0..size-1, in 64 bits so no scroll value can overflow.
std::int64_t Wrap(std::int64_t value, std::int64_t size) {
  // C++ % keeps the sign of the dividend, so Wrap(-5, 320) gives -5 + 320 = 315. size is at least
  // 1 because the constructor clamps every side to 1.
  const std::int64_t r = value % size;
  return r < 0 ? r + size : r;
}

}  // namespace

TDDDDBG::TDDDDBG(int mapWidth, int mapHeight, int chipWidth, int chipHeight)
    : MapHeight(std::max(mapHeight, 1)),
      MapWidth(std::max(mapWidth, 1)),
      ChipWidth(std::max(chipWidth, 1)),
      ChipHeight(std::max(chipHeight, 1)) {
  Map.assign(static_cast<std::size_t>(MapWidth) * static_cast<std::size_t>(MapHeight), kEmpty);
  // The pixel sizes are multiplied in 64 bits, so a large map with large chips cannot overflow
  // int.
  MapPixelWidth = static_cast<std::int64_t>(MapWidth) * ChipWidth;
  MapPixelHeight = static_cast<std::int64_t>(MapHeight) * ChipHeight;
}

void TDDDDBG::SetChip(int n, TDDDDGenSurface* surface, int x, int y, bool transparent) {
  if (n < 0 || n >= kChipCount) {
    DDDDErrorLog(vcl::Format(kMsgBadChip.c_str(), n, kChipCount - 1));
    return;
  }
  // The source rectangle starts at (x, y) on the surface and spans one chip. The surface pointer
  // is only stored; nothing in this class releases it.
  Chips[n] = {surface, {x, y, x + ChipWidth, y + ChipHeight}, transparent};
}

void TDDDDBG::SetMap(int col, int row, int chip) {
  if (col < 0 || col >= MapWidth || row < 0 || row >= MapHeight) {
    // Logs the column when the column is out of range, otherwise the row.
    DDDDErrorLog(vcl::Format(kMsgBadCell.c_str(), col < 0 || col >= MapWidth ? col : row));
    return;
  }
  // Cells are stored row by row: cell (3, 2) of a 10-wide map is Map[23].
  Map[static_cast<std::size_t>(col) + static_cast<std::size_t>(row) * static_cast<std::size_t>(MapWidth)] =
      static_cast<std::uint16_t>(chip);
}

int TDDDDBG::GetMap(int col, int row) const {
  if (col < 0 || col >= MapWidth || row < 0 || row >= MapHeight) {
    DDDDErrorLog(vcl::Format(kMsgBadCell.c_str(), col < 0 || col >= MapWidth ? col : row));
    return kEmpty;
  }
  return Map[static_cast<std::size_t>(col) +
             static_cast<std::size_t>(row) * static_cast<std::size_t>(MapWidth)];
}

void TDDDDBG::Draw() {
  if (!Visible) return;
  // Both scroll values wrap into the map. c0 and r0 are the first visible cell, and ox and oy are
  // the negative offset of that cell's left and top edges.
  const std::int64_t sx = Wrap(ScrollX, MapPixelWidth), sy = Wrap(ScrollY, MapPixelHeight);
  const int c0 = static_cast<int>(sx / ChipWidth), r0 = static_cast<int>(sy / ChipHeight);
  const int ox = -static_cast<int>(sx % ChipWidth), oy = -static_cast<int>(sy % ChipHeight);
  const std::int64_t screenW = vcl::Screen->Width(), screenH = vcl::Screen->Height();
  // This covers the screen plus the partly hidden first column. With a 640-pixel screen, 32-pixel
  // chips and sx % 32 = 10, (640 + 32 + 10 - 1) / 32 = 21 columns, reaching x = 662; with sx % 32
  // = 0 it is 20.
  const int cols = static_cast<int>((screenW + ChipWidth + sx % ChipWidth - 1) / ChipWidth);
  const int rows = static_cast<int>((screenH + ChipHeight + sy % ChipHeight - 1) / ChipHeight);
  int row = r0, y = oy;
  for (int j = 0; j < rows; ++j, y += ChipHeight) {
    int col = c0, x = ox;
    for (int i = 0; i < cols; ++i, x += ChipWidth) {
      const int n = Map[static_cast<std::size_t>(col) +
                        static_cast<std::size_t>(row) * static_cast<std::size_t>(MapWidth)];
      // Empty cells draw nothing. SetMap stores any number, so values from 1024 to 0xFFFE, and
      // chips without a surface, are logged on every frame they are visible.
      if (n != kEmpty) {
        if (n >= kChipCount) {
          DDDDErrorLog(vcl::Format(kMsgBadChip.c_str(), n, kChipCount - 1));
        } else if (!Chips[n].Surface) {
          DDDDErrorLog(vcl::Format(kMsgNoSurface.c_str(), n));
        } else {
          const Chip& c = Chips[n];
          const win::DWORD key = c.Transparent ? dd::DDBLTFAST_SRCCOLORKEY : dd::DDBLTFAST_NOCOLORKEY;
          // A non-zero result from the first blit makes it retry once with the wait flag added.
          if (BltFastToBackBuffer(c.Surface, x, y, c.Rect, key) != 0)
            BltFastToBackBuffer(c.Surface, x, y, c.Rect, key | dd::DDBLTFAST_WAIT);
        }
      }
      // Column and row go back to 0 at the map's edge, so a screen wider than the map shows it
      // repeated.
      if (++col == MapWidth) col = 0;
    }
    if (++row == MapHeight) row = 0;
  }
}
