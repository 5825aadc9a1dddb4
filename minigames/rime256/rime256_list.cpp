// Rime256 shapes, bitmap font and draw list: numbered rectangles on the picture layers, text drawn
// from a 16 x 16 glyph sheet, and per-frame requests drawn back to front by priority.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "gamelib/wrap_math.h"
#include "minigames/rime256/rime256.h"
#include "minigames/rime256/sprite_list.h"
#include "platform/core/debug.h"

// Validates the layer and the index, then stores the four edges as given with used set to 1,
// without ordering or clipping them. With useIndex other than 1, the passed index is only
// range-checked and then replaced by the first unused slot, and -1 comes back when every slot is
// taken. Otherwise the slot at index is overwritten whether it is used or not.
int Rime256::Shape(int index, int left, int top, int right, int bottom, int layer, int useIndex) {
  if (!CheckInitialised()) return 0;
  if (layer < 0 || layer >= kLayers) {
    win::OutputDebugString("error Rime256::Bltlayer() : Source Layer No Over");
    return 0;
  }
  if (index < 0 || index >= kShapes) {
    win::OutputDebugString("error Rime256::Shape() : Shape No Over");
    return 0;
  }
  if (useIndex != 1) {
    index = -1;
    for (int i = 0; i < kShapes; ++i) {
      if (!m_Shapes[i].used) {
        index = i;
        break;
      }
    }
    if (index < 0) return -1;
  }
  m_Shapes[index] = ShapeEntry{left, top, right, bottom, layer, 1};
  return index;
}

// Turns a size into exclusive far edges: left 10 with width 16 gives right 26, which Bltlayer
// reads as a 16-pixel span. The index is always taken as given.
int Rime256::ShapeSize(int index, int left, int top, int width, int height, int layer) {
  return Shape(index, left, top, left + width, top + height, layer, 1);
}

// Only stores the settings, with no checks; PutChar reads them on every call, so a change affects
// all later text.
int Rime256::SetFont(int layer, int originX, int originY, int cellWidth, int cellHeight) {
  m_FontLayer = layer;
  m_FontOriginX = originX;
  m_FontOriginY = originY;
  m_FontCellWidth = cellWidth;
  m_FontCellHeight = cellHeight;
  return 1;
}

// The low four bits of c pick the glyph's column on the sheet and bits 4 to 7 its row. With 8 x 8
// cells at origin (0, 0), c = 0x41 reads the sheet from (8, 32) to (16, 40). The glyph is drawn
// keyed onto layer 0, and 1 is returned whatever Bltlayer reports.
int Rime256::PutChar(int x, int y, int c) {
  const int sourceX = (c & 15) * m_FontCellWidth + m_FontOriginX;
  const int sourceY = ((c & 255) >> 4) * m_FontCellHeight + m_FontOriginY;
  Bltlayer(x, y, 0, sourceX, sourceY, sourceX + m_FontCellWidth, sourceY + m_FontCellHeight, m_FontLayer,
           BLT_KEY_ON);
  return 1;
}

// Byte 10 returns to the starting column one cell lower; every other byte is drawn and advances
// one cell. Nothing wraps at the screen edge, as clipping is left to Bltlayer.
int Rime256::PutString(int x, int y, const char* text) {
  if (!text) return 1;
  const int startX = x;
  for (int i = 0; i < 256 && text[i] != 0; ++i) {  // at most 256 bytes, terminated or not
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 10) {
      x = startX;
      y += m_FontCellHeight;
    } else {
      PutChar(x, y, c);
      x += m_FontCellWidth;
    }
  }
  return 1;
}

// Mirroring swaps the stored edges, so Bltlayer sees a negative span and steps the source
// backwards. Anchors move the point by the shape's size: with a shape 32 pixels wide, right
// anchoring turns x = 100 into 69, so the last column lands on 100, and centring turns it into 84.
// A full list or a shape number outside the table drops the request with 0.
int Rime256::RequestDraw(int priority, int x, int y, int shape, std::uint32_t flags) {
  if (m_DrawCount >= DrawListCapacity()) return 0;
  if (shape < 0 || shape >= kShapes) return 0;
  const ShapeEntry& s = m_Shapes[shape];
  DrawRequest r;
  r.kind = DRAW_SHAPE;
  r.priority = priority;
  r.layer = s.layer;
  r.x1 = (flags & BLT_MIRROR_LR) ? s.right : s.left;
  r.x2 = (flags & BLT_MIRROR_LR) ? s.left : s.right;
  r.y1 = (flags & BLT_MIRROR_TB) ? s.bottom : s.top;
  r.y2 = (flags & BLT_MIRROR_TB) ? s.top : s.bottom;
  // 32-bit machine arithmetic: a shape from a state file may hold any values.
  const std::int32_t w = WrapSub(s.right, s.left), h = WrapSub(s.bottom, s.top);
  const std::uint32_t ax = flags & BLT_ANCHOR_X_MASK, ay = flags & BLT_ANCHOR_Y_MASK;
  if (ax == BLT_ANCHOR_RIGHT)
    x = WrapAdd(x, WrapSub(1, w));
  else if (ax == BLT_ANCHOR_CENTRE_X)
    x = WrapSub(x, w / 2);
  if (ay == BLT_ANCHOR_BOTTOM)
    y = WrapAdd(y, WrapSub(1, h));
  else if (ay == BLT_ANCHOR_CENTRE_Y)
    y = WrapSub(y, h / 2);
  r.x = x;
  r.y = y;
  r.flags = flags;
  m_DrawList[m_DrawCount++] = r;
  return 1;
}

int Rime256::RequestCopy(int priority, int x, int y, int shape, std::uint32_t flags) {
  if (m_Edition != Rime256Edition::Current) return 0;
  // Anchored as a draw request, then stored unmirrored and without flags.
  if (!RequestDraw(priority, x, y, shape, flags & (BLT_ANCHOR_X_MASK | BLT_ANCHOR_Y_MASK))) return 0;
  // The record RequestDraw has just appended is changed in place into an opaque copy.
  m_DrawList[m_DrawCount - 1].kind = DRAW_SHAPE_OPAQUE;
  m_DrawList[m_DrawCount - 1].flags = 0;
  return 1;
}

// Sorts stably so that higher priorities come first and are drawn first, leaving lower priorities
// on top. workBuffer must hold count records; one buffer serves every level, as each merge copies
// its result back before returning.
void Rime256::MergeDrawList(DrawRequest* records, int count, DrawRequest* workBuffer) {
  if (count < 2) return;
  const int left = count / 2;
  MergeDrawList(records, left, workBuffer);
  MergeDrawList(records + left, count - left, workBuffer);
  int a = 0, b = left, out = 0;
  while (a < left && b < count) {
    // The left record goes first unless its priority is lower: equal priorities keep request order.
    if (records[a].priority < records[b].priority)
      workBuffer[out++] = records[b++];
    else
      workBuffer[out++] = records[a++];
  }
  while (a < left) workBuffer[out++] = records[a++];
  // Records still left in the right half are already in their final place, so only the merged part
  // is copied back.
  std::copy(workBuffer, workBuffer + out, records);
}

void Rime256::SortDrawList() {
  // The work buffer is allocated on the first sort and kept for later frames.
  if (!m_SortWork) m_SortWork.reset(new (std::nothrow) DrawRequest[kDrawListCurrent]);
  if (!m_SortWork) return;  // the list stays in request order
  MergeDrawList(m_DrawList, m_DrawCount, m_SortWork.get());
}

// A null buffer sends the sprite to the class-wide default plane, and the request's layer field is
// passed as the image index.
void Rime256::DrawSpriteRequest(const DrawRequest& request) {
  if (request.sprite)
    request.sprite->DrawToPlane(request.x, request.y, request.layer, request.flags, nullptr, 0, 0);
}

// The older edition draws every request with Bltlayer whatever its kind. The count is reset
// afterwards, so each request is drawn in one flush only.
int Rime256::FlushDrawList() {
  SortDrawList();
  const bool older = m_Edition == Rime256Edition::Older;
  for (int i = 0; i < m_DrawCount; ++i) {
    const DrawRequest& r = m_DrawList[i];
    if (older || r.kind == DRAW_SHAPE)
      Bltlayer(r.x, r.y, 0, r.x1, r.y1, r.x2, r.y2, r.layer, r.flags);
    else if (r.kind == DRAW_SHAPE_OPAQUE)
      BltlayerOpaque(r.x, r.y, 0, r.x1, r.y1, r.x2, r.y2, r.layer);
    else if (r.kind == DRAW_SPRITE_LIST)
      DrawSpriteRequest(r);
  }
  m_DrawCount = 0;
  return 1;
}

// Resets every record up to the capacity but leaves m_DrawCount as it is.
void Rime256::ClearDrawList() {
  for (int i = 0; i < DrawListCapacity(); ++i) m_DrawList[i] = DrawRequest{};
}
