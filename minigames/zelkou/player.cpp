// The player of zelkou: walking, the jump's rise, the fall with its flap, and the death sequence.
#include "gamelib/wrap_math.h"
#include "minigames/zelkou/objects.h"
#include "minigames/zelkou/zelkou.h"

// Frame i of the player is cut from x = 128 + 24 i, top 0, 24 x 32 pixels; the handle kept in
// m_Shapes is what Draw passes on.
void CPlayer::Reset() {
  const ShapeRow& row = kPlayerShapes;
  for (int i = 0; i < row.count; ++i)
    m_Shapes[i] =
        g_Zelkou.screen->ShapeSize(row.first + i, row.left + row.step * i, row.top, row.width, row.height, 1);
  SetPosition(0, 0, 0, 0);
  SetVelocity(0, 0, 0, 0);
  SetPosition(160 * PIXEL, 200 * PIXEL, 0);
  // Box 0 is a 4 x 6 pixel graze-type core and box 1 a 24 x 24 pixel hit-type box; Step turns box
  // 0 off while rising or dying.
  m_HitExtent[0] = CentredBox(4 * PIXEL, 6 * PIXEL);
  m_HitType[0] = HITBOX_GRAZE;
  m_HitExtent[1] = CentredBox(24 * PIXEL, 24 * PIXEL);
  m_HitType[1] = HITBOX_HIT;
  // Clamped to x 8..312 and y 0..200 pixels, so y 200 is the ground that ends a fall.
  SetBounds({8 * PIXEL, 0, 0, 312 * PIXEL, 200 * PIXEL, 0, BOUND_CLAMP});
  m_Frame = 0;
  m_Jump = JUMP_WALK;
  m_Counter = m_Rise = m_Flap = m_Death = 0;
  m_Gravity = 0;
  m_State = PLAYER_WALKING;
}

int CPlayer::Step() {
  const CTwinStickInput& in = *g_Zelkou.input;
  // Used as a count: 1 starts a jump, 1..23 flaps in a fall, and 0 counts as released.
  const std::int32_t button = in.Hold(HOLD_BUTTON1, 0);
  std::int32_t vx = 0;
  if (in.Hold(HOLD_LEFT, 0) > 0) vx = -2;
  if (in.Hold(HOLD_RIGHT, 0) > 0) vx = 2;
  m_HitType[0] = HITBOX_GRAZE;
  if (m_State == PLAYER_HIT) {
    m_Jump = JUMP_DYING;
    m_Death = 0;
    g_Zelkou.sound->Play(SOUND_HIT, 0);
    g_Zelkou.sound->Stop(SOUND_BGM);
  }
  m_State = PLAYER_WALKING;
  switch (m_Jump) {
    case JUMP_WALK: {
      m_Velocity.x = vx * 1024;
      // A 48-frame walk cycle: p = m_Counter / 6 runs 0..7, with 1 and 5 bumped to 2 and 6, so the
      // frames shown are 0,1,1,1,2,3,3,3, six steps each.
      m_Counter = (m_Counter + 1) % 48;
      int p = m_Counter / 6;
      if (p == 1) p = 2;
      if (p == 5) p = 6;
      m_Frame = p / 2;
      if (button == 1) {
        g_Zelkou.sound->Play(SOUND_JUMP, 0);
        m_Jump = JUMP_RISE;
        m_Rise = 0;
        m_HitType[0] = HITBOX_NONE;
        // Up 6 pixels a frame; no gravity is added while rising.
        m_Velocity.y = -6144;
      }
      g_Zelkou.score = AddHeld(g_Zelkou.score, g_Zelkou.rate);
      break;
    }
    case JUMP_RISE:
      m_State = PLAYER_RISING;
      m_HitType[0] = HITBOX_NONE;
      m_Counter = (m_Counter + 1) % 16;
      m_Frame = m_Counter / 4 + 4;
      m_Velocity.x = vx * 128;
      ++m_Rise;
      // The rise lasts at least 16 frames; a release ends it only when the 16-frame counter wraps,
      // while reaching y 40 pixels ends it at once.
      if ((button == 0 && m_Counter == 0 && m_Rise > 15) || m_Position.y <= 40 * PIXEL) {
        m_Velocity.y = 512;
        m_Gravity = 64;
        m_Jump = JUMP_FALL;
        m_Flap = 1;
      }
      break;
    case JUMP_FALL:
      m_State = PLAYER_FALLING;
      m_Frame = 3;
      m_Velocity.x = vx * 1024;
      // Each frame with a count of 1..23 resets the climb to 2.5 pixels a frame; after a release
      // the flap is spent for this fall.
      if (button >= 1 && button <= 23 && m_Flap == 1) {
        m_Velocity.y = -2560;
        m_Gravity = 160;
      }
      if (button == 0 && m_Gravity == 160) m_Flap = 0;
      m_Velocity.y += m_Gravity;
      if (m_Velocity.y > 3200) m_Velocity.y = 3200;
      if (m_Position.y >= 200 * PIXEL) {
        m_Velocity.y = 0;
        m_Jump = JUMP_WALK;
      }
      g_Zelkou.score = AddHeld(g_Zelkou.score, g_Zelkou.rate);
      break;
    case JUMP_DYING:
      m_HitType[0] = HITBOX_NONE;
      m_State = PLAYER_DEAD;
      m_Velocity.x = m_Velocity.y = 0;
      // Returns 0 instead of 1 on the 241st dying frame.
      if (++m_Death > 240) return 0;
      break;
    default:
      break;
  }
  Move();
  return 1;
}

int CPlayer::Draw() {
  // Hidden while m_Death % 12 is 0..6, seven frames of every twelve.
  if (m_Jump == JUMP_DYING && m_Death % 12 <= 6) return 1;  // blinking
  g_Zelkou.screen->RequestDraw(PRIORITY_PLAYER, m_Position.x / PIXEL, m_Position.y / PIXEL, m_Shapes[m_Frame],
                               FLAGS_KEYED_CENTRED);
  return 1;
}
