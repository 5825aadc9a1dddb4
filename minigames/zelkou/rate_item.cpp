// RATE items of zelkou: thrown up from a grazed shot, collected by the player's core for RATE.
#include "gamelib/wrap_math.h"
#include "minigames/zelkou/objects.h"
#include "minigames/zelkou/zelkou.h"

CRateItem::CRateItem(std::int32_t x, std::int32_t y, int value) : m_Value(value) {
  SetPosition(x, y, 0);
  // Thrown up at 4800 units a frame with a drift of -128..127; Step's gravity of 108 turns it down
  // after about 44 frames.
  SetVelocity(Rand() % 256 - 128, -4800, 0);
  SetBounds({-32 * PIXEL, -128 * PIXEL, 0, 352 * PIXEL, 240 * PIXEL, 0, BOUND_DIE});
  // Value 0 gives a 12288 x 16384 unit box (12 x 16 pixels), value 9 a 25248 x 34816 one.
  m_HitExtent[0] = CentredBox(1440 * value + 12288, 2 * (value + 8) * PIXEL);
  m_HitType[0] = HITBOX_HIT;
  m_State = 1;
}

int CRateItem::Step() {
  m_Velocity.y += 108;
  if (!m_Collected) {
    if (HitTest(g_Zelkou.player) == HITBOX_HIT) {
      // Adds value + 1 to RATE, held at the limit.
      g_Zelkou.rate = AddHeld(g_Zelkou.rate, m_Value + 1);
      m_HitType[0] = HITBOX_NONE;
      m_Collected = 1;
    }
  } else {
    m_Velocity.y = -512;
    // Once collected it rises half a pixel a frame and is killed on the 17th frame.
    if (++m_Counter > 16) Kill();
  }
  Move();
  return 1;
}

int CRateItem::Draw() {
  const int shape = (m_Collected ? SHAPE_ITEM_COLLECTED : SHAPE_ITEM) + m_Value;
  g_Zelkou.screen->RequestDraw(PRIORITY_ITEM, m_Position.x / PIXEL, m_Position.y / PIXEL, shape,
                               FLAGS_KEYED_CENTRED);
  return 1;
}
