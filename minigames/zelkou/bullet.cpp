// Enemy shots of zelkou: graze scoring by the player's state, items from grazes while rising, hits.
#include <cmath>

#include "gamelib/wrap_math.h"
#include "minigames/zelkou/objects.h"
#include "minigames/zelkou/zelkou.h"

// A shot moves at a fixed velocity split from its speed and angle and dies on leaving the 320 x
// 240 field. Each Step tests its 16-pixel graze box and 2-pixel hit box against the player: a
// graze scores or becomes an item depending on the player's state, and a hit marks the player as
// hit.
CBullet::CBullet(std::int32_t x, std::int32_t y, std::int32_t speed, double angle, int variant)
    : m_Variant(variant) {
  SetPosition(x, y, 0);
  SetVelocity(static_cast<std::int32_t>(speed * std::cos(angle)),
              static_cast<std::int32_t>(speed * std::sin(angle)), 0);
  SetBounds({0, 0, 0, 320 * PIXEL, 240 * PIXEL, 0, BOUND_DIE});
  m_HitExtent[0] = CentredBox(16 * PIXEL, 16 * PIXEL);
  m_HitType[0] = HITBOX_GRAZE;
  m_HitExtent[1] = CentredBox(2 * PIXEL, 2 * PIXEL);
  m_HitType[1] = HITBOX_HIT;
  // 16 frames over a half turn; the remainder keeps the sign of the dividend.
  const int turn = static_cast<int>(std::trunc(angle * -5.092958179086218));
  m_Direction = (16 - turn) % 16 + SHAPE_SHOT;
}

int CBullet::Step() {
  CPlayer* player = g_Zelkou.player;
  const int r = HitTest(player);
  if (r & HITBOX_GRAZE) {
    switch (player->m_State) {
      case PLAYER_WALKING:
        g_Zelkou.score = AddHeld(g_Zelkou.score, g_Zelkou.rate);
        break;
      case PLAYER_RISING: {
        // Higher grazes give bigger items: y 0 clamps to 9, y 135 gives 3, y 195 and below gives
        // 0, and the shot is used up.
        int value = 12 - (m_Position.y / PIXEL) / 15;
        if (value < 0) value = 0;
        if (value > 9) value = 9;
        SpawnItem(m_Position.x, m_Position.y, value);
        Kill();
        break;
      }
      case PLAYER_FALLING:
        g_Zelkou.score = AddHeld(g_Zelkou.score, AddHeld(g_Zelkou.rate, g_Zelkou.rate));
        break;
      default:
        break;
    }
  }
  if (r & HITBOX_HIT) player->m_State = PLAYER_HIT;
  Move();
  return 1;
}

int CBullet::Draw() {
  if (m_Variant == 1)
    g_Zelkou.screen->RequestDraw(PRIORITY_SHOT, m_Position.x / PIXEL, m_Position.y / PIXEL, m_Direction + 16,
                                 g_Zelkou.glowFlags);
  else
    g_Zelkou.screen->RequestDraw(PRIORITY_SHOT, m_Position.x / PIXEL, m_Position.y / PIXEL, m_Direction,
                                 FLAGS_KEYED_CENTRED);
  return 1;
}
