// The four enemy types of zelkou: harmless themselves, each fires its own pattern of shots.
#include "gamelib/pi.h"
#include "minigames/zelkou/objects.h"
#include "minigames/zelkou/zelkou.h"

// Each enemy type takes its starting motion in the constructor and fires its own pattern in Step
// through SpawnBullet, with shot counts, speeds and spreads drawn from the global difficulty T.
// Types 0 and 1 animate on a loop of four pictures; types 2 and 3 set no velocity here, fire once
// at a set counter value and remove themselves once the counter passes 90.
CEnemy::CEnemy(std::int32_t x, std::int32_t y, int type) : m_Type(type) {
  SetPosition(x, y, 0);
  const int T = g_Zelkou.T;
  switch (type) {
    case 0: {
      std::int32_t vx = 2048 + Rand() % 1024;
      const std::int32_t vy = Rand() % 128;
      // Type 0 heads toward the middle: spawned right of 160 pixels, it moves left.
      if (x > 160 * PIXEL) vx = -vx;
      SetVelocity(vx, vy, 0);
      break;
    }
    case 1: {
      const std::int32_t vx = 512 - Rand() % 256;
      // Type 1 comes only once T is 3200 or more; below 10 the draw adds nothing.
      const int r = Rand();
      std::int32_t vy = 4096 + (T / 10 > 0 ? r % (T / 10) : 0);
      if (vy > 6400) vy = 6400;
      SetVelocity(vx, vy, 0);
      m_Counter = 0;
      break;
    }
    case 2:
      m_Side = x < 160 * PIXEL ? 1 : -1;
      break;
    default:
      break;
  }
  // The bounds reach 32 pixels past each side, so enemies spawned just off screen are not killed
  // at once.
  SetBounds({-32 * PIXEL, 0, 0, 352 * PIXEL, 240 * PIXEL, 0, BOUND_DIE});
  m_Frame = 0;
  m_State = 1;
}

int CEnemy::Step() {
  const int T = g_Zelkou.T;
  const std::int32_t x = m_Position.x, y = m_Position.y;
  switch (m_Type) {
    case 0:
      // At T 0 the meter first passes 180000 on frame 16 and then every 15 frames; a higher T
      // shortens the gap.
      m_Fire += T + 12000;
      if (m_Fire > 180000) {
        const int n = T / 100 + 1;
        const double angle = (Rand() % n) * 0.015625 + 1.5707963267948966 - n * 0.008333333333333333;
        const int speed = Rand() % (T / 36 + 1) + 1440;
        SpawnBullet(x, y, speed, angle, 0);
        m_Fire -= 180000;
      }
      break;
    case 1:
      m_Velocity.y -= 96;
      // Vertical speed falls by 96 a frame; on the first frame it turns upward the enemy fires its
      // fan, once.
      if (m_Velocity.y < 0 && m_Counter == 0) {
        const int a = Rand() % 2400;
        const int b = Rand();
        const int n = T / 3600 + 4, m = T / 1200;
        int speed = 1024;
        for (int i = -n; i < n; i += 2) {
          SpawnBullet(x, y, speed, i * a * 0.00015625 + 1.5707963267948966, 0);
          // b is drawn only once, so each later shot in the fan is faster by the same amount.
          speed += (b % (m + 1)) * 2;
        }
        m_Counter = 1;
      }
      break;
    case 2:
    case 3:
      if (m_Type == 2 && m_Counter == 24) {
        const int r = Rand() % (T + 1);
        const int n = T / 4800 + 4;
        const int unit = r / 256 + 48;
        const double step = 0.05 + 1.1415926535 / n;
        double a = 0;
        for (int k = 0; k < n; ++k) {
          // Speeds fall from 32 units toward 16 across the spread.
          const int speed = (32 - 16 * k / n) * unit;
          if (m_Side == 1) {
            SpawnBullet(x, y, speed, a, 1);
            a -= step;
          } else {
            SpawnBullet(x, y, speed, a + gamelib::kPiTenDecimals, 1);
            a += step;
          }
        }
      }
      if (m_Type == 3 && m_Counter == 48) {
        const int r = Rand() % (T + 1);
        const int n = T / 3800 + 7;
        int s = 0;
        for (int k = 0; k < n; ++k) {
          const double angle = (Rand() % 16000 * 0.0000625 + 1) * gamelib::kPiTenDecimals;  // upwards
          SpawnBullet(x, y, s / 32 + 1024, angle, 1);
          s += r / 32 + 256;
        }
      }
      if (m_Counter > 90) Kill();
      ++m_Counter;
      break;
    default:
      break;
  }
  Move();
  return 1;
}

int CEnemy::Draw() {
  int shape;
  std::uint32_t flags = FLAGS_KEYED_CENTRED;
  switch (m_Type) {
    case 0:
    case 1:
      m_Frame = (m_Frame + 1) % 16;
      shape = SHAPE_ENEMY01 + m_Frame / 4;
      break;
    case 2:
      shape = SHAPE_ENEMY2 + m_Counter / 8;
      if (shape > SHAPE_ENEMY2 + 3) shape = SHAPE_ENEMY2 + 3;
      if (m_Side == -1) flags |= FLAGS_MIRROR_LR;
      break;
    default:
      shape = m_Counter <= 44 ? SHAPE_ENEMY3 : SHAPE_ENEMY3 + 1;
      break;
  }
  g_Zelkou.screen->RequestDraw(PRIORITY_ENEMY, m_Position.x / PIXEL, m_Position.y / PIXEL, shape, flags);
  return 1;
}
