// CGhostGame's effect table: thrown ghosts and the hit and miss flashes, moved and drawn once a
// frame from 256 slots.
#include "minigames/wispo/ghost_game.h"
#include "minigames/wispo/ghost_shapes.h"

namespace {

std::int32_t Add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

int CGhostGame::SpawnEffect(int kind, int x, int y, int vx, int vy, int gravityOrCounter, int shape) {
  for (int i = 0; i < kEffectSlots; ++i) {
    if (m_Used[i]) continue;
    m_Effects[i] = GhostEffect{kind, x, y, vx, vy, gravityOrCounter, shape};
    m_Used[i] = true;
    return 1;
  }
  return 0;  // a full table drops the effect
}

int CGhostGame::StepEffects() {
  for (int i = 0; i < kEffectSlots; ++i) {
    if (!m_Used[i]) continue;
    GhostEffect& e = m_Effects[i];
    switch (e.kind) {
      case EFFECT_REMOVE:
        m_Used[i] = false;
        continue;
      case EFFECT_GHOST:
        e.vy = Add(e.vy, e.gravity);
        // The catch zone reaches 64 pixels during a swing, 56 otherwise.
        if (e.x < (m_Swing >= 1 ? 65536 : 57344)) {
          e.x = 65536;
          m_Arrival = 1;
          e.vx = -e.vx;
        }
        if (e.vy > 262144) e.kind = EFFECT_REMOVE;
        break;
      case EFFECT_HIT:
        if (++e.gravity > 4) e.kind = EFFECT_REMOVE;
        break;
      case EFFECT_MISS:
        ++e.shape;
        if (++e.gravity > 4) e.kind = EFFECT_REMOVE;
        break;
      default:
        continue;
    }
    e.x = Add(e.x, e.vx);
    e.y = Add(e.y, e.vy);
  }
  return 1;
}

int CGhostGame::DrawEffects() {
  for (int i = 0; i < kEffectSlots; ++i) {
    const GhostEffect& e = m_Effects[i];
    if (!m_Used[i] || e.kind == EFFECT_REMOVE) continue;
    // The miss flash's shape has advanced once before each of its four frames: they show the
    // four registered pictures 50..53.
    const int shape = e.kind == EFFECT_MISS ? e.shape - 1 : e.shape;
    RequestDraw(PRIORITY_EFFECT, e.x / 1024, e.y / 1024, shape, kGhostEffectFlags);
  }
  return 1;
}
