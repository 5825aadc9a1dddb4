// Enemy bullets: the timed volleys of each mode fired from the pool of registers 100..399, their
// angles (aimed, scattered, rotating), and their flight, off-screen removal, hit test and score.
#include <cmath>

#include "pelune/bullet_patterns.h"
#include "pelune/form_main.h"
#include "pelune/random.h"

namespace {

using pelune::AngleRule;
using pelune::kPi;

constexpr int kFirstBullet = 100, kLastBullet = 399, kPlayer = 50;

// The direction from (x, y) to the player's centre; `none` when they coincide.
bool AimAt(TFormMain& f, int x, int y, long double& angle) {
  TDDDDSprReg* player = f.Reg(kPlayer);
  const long double dx = player->X + player->GetWidth() / 2 - x;
  const long double dy = player->Y + player->GetHeight() / 2 - y;
  if (dx > 0) {
    angle = std::atan(dy / dx);
  } else if (dx < 0) {
    angle = std::atan(dy / dx) + kPi;
  } else if (dy > 0) {
    angle = kPi / 2;
  } else if (dy < 0) {
    angle = 3 * kPi / 2;
  } else {
    return false;
  }
  return true;
}

// The angle of bullet k of a row fired from (x, y). `previous` is the angle of the bullet fired
// before it in this frame.
long double VolleyAngle(TFormMain& f, const pelune::VolleyRow& row, int k, int x, int y,
                        long double previous) {
  long double angle = 0;
  switch (row.rule) {
    case AngleRule::Aimed:
      if (!AimAt(f, x, y, angle)) angle = previous;
      break;
    case AngleRule::AimedRandom:
      if (!AimAt(f, x, y, angle)) {
        // On the player's centre: pi / r + 1, straight down where r = 0 would divide by zero.
        const std::int32_t r = pelune::Random(180);
        angle = r == 0 ? kPi / 2 : kPi / r + 1;
      }
      break;
    case AngleRule::Scattered:
      angle = 10 * kPi / (pelune::Random(18) + 1);
      break;
    case AngleRule::Rotating:
      angle = f.SpinAngle * kPi / 180;
      f.SpinAngle = static_cast<std::int32_t>(static_cast<std::uint32_t>(f.SpinAngle) + 12u);
      break;
  }
  return angle + row.offset[k];
}

// The first hidden bullet register, 0 when all are in flight.
int FreeBullet(TFormMain& f) {
  for (int i = kFirstBullet; i <= kLastBullet; ++i)
    if (!f.Reg(i)->Visible) return i;
  return 0;
}

}  // namespace

void TFormMain::FirePatterns() {
  const std::int32_t t = Work[69];
  const bool arrange = (Mode & 1) != 0;
  const pelune::VolleyRow* rows = arrange ? pelune::kArrangeVolleys : pelune::kOriginalVolleys;
  const std::size_t count =
      arrange ? std::size(pelune::kArrangeVolleys) : std::size(pelune::kOriginalVolleys);
  long double previous = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const pelune::VolleyRow& row = rows[i];
    if (t <= row.after || t % row.period != row.phase) continue;
    for (int e = 71; e <= 73; ++e) {
      TDDDDSprReg* enemy = Reg(e);
      if (!enemy->Visible) continue;
      for (int k = 0; k < row.count; ++k) {
        const int reg = FreeBullet(*this);
        if (reg == 0) break;  // the pool is full: the rest of this volley is dropped
        TDDDDSprReg* bullet = Reg(reg);
        bullet->X = enemy->X + enemy->GetWidth() / 2 - bullet->GetWidth() / 2;
        bullet->Y = enemy->Y + enemy->GetHeight() / 2 - bullet->GetHeight() / 2;
        BulletRecord& b = Bullets[reg - kFirstBullet];
        b.OriginX = bullet->X;
        b.OriginY = bullet->Y;
        if (row.spreadOrigins && k > 0) {
          b.OriginX = bullet->X + (k == 1 ? 6 : -6);
          b.OriginY = bullet->Y - 8;
        }
        b.TravelX = 0;
        b.TravelY = 0;
        const long double angle = VolleyAngle(*this, row, k, bullet->X, bullet->Y, previous);
        long double v = row.speed[k];
        if (row.randomSpeed) v += 0.1L * pelune::Random(5);
        b.SpeedX = v * std::cos(angle);
        b.SpeedY = v * std::sin(angle);
        previous = angle;
        bullet->Z = 1;
        bullet->Show();
      }
    }
  }
}

void TFormMain::MoveBullets() {
  BulletCount = 0;
  for (int i = kFirstBullet; i <= kLastBullet; ++i) {
    TDDDDSprReg* bullet = Reg(i);
    if (!bullet->Visible) continue;
    BulletRecord& b = Bullets[i - kFirstBullet];
    b.TravelX += b.SpeedX;
    bullet->X = b.OriginX + static_cast<std::int32_t>(b.TravelX);
    b.TravelY += b.SpeedY;
    bullet->Y = b.OriginY + static_cast<std::int32_t>(b.TravelY);
    if (bullet->Y + bullet->GetHeight() <= 0 || bullet->Y >= 480 || bullet->X >= 640 ||
        bullet->X + bullet->GetWidth() <= 0)
      bullet->Hide();
    ++BulletCount;  // counted in this frame even when it has just left the screen
    if (State != 200) continue;
    if (BulletHitsPlayer(i)) PlayerHit();
    ScoreBullet(i);
  }
}
