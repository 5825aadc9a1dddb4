// The boss of stage 5 (type 240), which takes the form of a playable character, with its wave and
// ring satellites (241, 242) and what it throws out: drifting mines (243) and their burst (244),
// hunters (245), boomerangs (246) and edge bombs (247).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "gamelib/pi.h"
#include "vntr2/enemies/boss_common.h"
#include "vntr2/enemies/enemy_behaviours.h"

using namespace vntr2_enemy;
using namespace vntr2_boss;

namespace {

// Boss states (Work2).
enum : int { kChase = 0, kHop = 1, kChangeOver = 2, kFinal = 11 };

// Attack codes (Child) set by the state step; the form is added to them.
enum : int { kChaseAttack = 100, kHopAttack = 200, kFinalAttack = 300 };

// Length of a form change: Step240 counts Work4 down from here, drawing cells 753 down to 750 and
// back, and runs no state step or attack until it reaches 0.
constexpr int kTransformFrames = 16;

// The character of player 0 if in play, else of player 1.
int PlayerForm(const CGameScene& s) {
  // Falls back to player 1 whenever player 0's Visible is not 1, without checking player 1.
  return s.Players[0].Visible == 1 ? s.Players[0].Character : s.Players[1].Character;
}

// Work3 is the form in use and Work5 the form asked for; they start equal, and Work4 = 8 plays the
// second half of a form change first, so a start in form 2 or 3 spawns that form's satellite pair
// when it ends.
void Start240(CGameScene& s, Enemy& e) {
  e.Timer = e.Work1 = e.Work2 = 0;
  e.Work4 = 8;
  e.VX = e.VY = 0;
  e.Work5 = PlayerForm(s);
  e.Work3 = e.Work5;
}

// Work1 builds up by 24 + Rank / 3200 each frame and sets an attack on passing 290, after frame
// 60; at Rank 0 that is every 13 frames. Only VY is clamped. The Child set here is read by Attack
// later in the same Step240 call and by the satellites.
void Chase(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  e.Work1 = Add(e.Work1, 24 + s.Rank / 3200);
  e.VY = e.Y > s.AimY ? Sub(e.VY, 1024) : Add(e.VY, 1024);
  e.VX = e.X <= Px(500) ? Add(e.VX, 1024) : Sub(e.VX, 1024);
  e.VY = std::clamp(e.VY, -8192, 8192);
  if (e.Work1 > 290 && e.Timer > 60) {
    e.Child = kChaseAttack;
    e.Work1 = 0;
  }
  if (e.Timer > 240) {
    e.Work2 = kHop;
    e.Timer = 0;
  }
}

void Strike(Enemy& e) {
  e.Child = kHopAttack;
  e.Work1 = 0;
  e.VX = e.VY = 0;
}

void HopAndStrike(CGameScene& s, Enemy& e) {
  // k is taken before Timer advances. Every 30 frames the boss picks a random point and sets the
  // velocity that reaches it in 30 frames.
  const int k = Mod(e.Timer, 30);
  if (k == 0) {
    const std::int32_t x = Px(R(200) + 400);
    const std::int32_t y = Px(R(440) + 40);
    e.VX = Div(Sub(x, e.X), 30);
    e.VY = Div(Sub(y, e.Y), 30);
  } else if (k == 25 && e.Timer > 40) {
    Strike(e);
  }
  // Strikes on the last frames of each hop, stopping it: at Rank 0 only k = 29, at Rank 11000 k =
  // 28 and 29. With the strike at k = 25, a hop can attack more than once.
  if (k > 28 - Add(s.Rank, 14000) / 25000) Strike(e);
  e.Timer = Add(e.Timer, 1);
  if (e.Timer > 240) {
    e.Work2 = kChase;
    e.Timer = 0;
    // Asking for the next form here makes Step240 start a change of form on the next frame; its
    // Mod 4 wraps form 3 back to 0.
    e.Work5 = Add(e.Work5, 1);
  }
}

// Entered with Work4 = 16, so this runs only after the change animation. From Timer 1 it glides
// toward (400, 240) pixels over 30 frames and halts at 25.
void ChangeOver(CGameScene& s, Enemy& e) {
  if (e.Timer == 1) {
    e.VX = Div(Sub(Px(400), e.X), 30);
    e.VY = Div(Sub(Px(240), e.Y), 30);
  } else if (e.Timer == 25) {
    e.Work1 = 0;
    e.VX = e.VY = 0;
  }
  if (e.Timer > 29) {
    e.Work2 = kFinal;
    e.VX = 0;
    e.VY = 1600;
    e.Timer = 0;
    e.Work3 = 0;
    // Asking for the player's form again makes Step240 change into it if it differs from 0, and
    // since the state is then kFinal, that change spawns satellites for form 2 or 3.
    e.Work5 = PlayerForm(s);
  }
  // Setting Work3 to 0 drops any satellite pair, since each leaves once the boss's Work3 is no
  // longer its form.
  if (e.Timer == 29) e.Work3 = 0;
  e.Timer = Add(e.Timer, 1);
}

// Springs the boss around x 410 and between y 160 and 320 pixels, and sets kFinalAttack every
// `period` frames by form: form 0 every 14 frames at Rank 0, down to 6; form 1 every 40; form 2
// every 4, pulled toward y 220 to 260 for 200 of each 240 frames; form 3 every 20, down to 3.
void FinalForm(CGameScene& s, Enemy& e) {
  if (e.Y > Px(320)) e.VY = Sub(e.VY, 128);
  if (e.Y < Px(160)) e.VY = Add(e.VY, 128);
  e.VX = e.X <= Px(410) ? Add(e.VX, 128) : Sub(e.VX, 128);
  e.VY = std::clamp(e.VY, -1600, 1600);
  e.Timer = Add(e.Timer, 1);
  int period = 0;
  switch (e.Work3) {
    case 0:
      period = std::max(6, 14 - s.Rank / 6000);
      break;
    case 1:
      period = 40;
      break;
    case 2:
      period = 4;
      if (Mod(e.Timer, 240) < 200) {
        if (e.Y > Px(220)) e.VY = Sub(e.VY, 256);
        if (e.Y < Px(260)) e.VY = Add(e.VY, 256);
      }
      break;
    case 3:
      period = std::max(3, 20 - s.Rank / 4000);
      break;
    default:
      break;
  }
  if (period > 0 && Mod(e.Timer, period) == 0) e.Child = kFinalAttack;
}

void Attack(CGameScene& s, Enemy& e) {
  // m grows with rank: 1 at Rank 0, 3 at Rank 28000.
  const int m = Add(s.Rank, 2000) / 15000 + 1;
  // Child is 0 on frames without an attack, and 0 plus a form of 0 to 3 matches no case.
  switch (Add(e.Child, e.Work3)) {
    case kChaseAttack:
      Bullet(s, e, 0, 0, s.RankSpeed, 109, 2 * m + 3, 0.2, gamelib::kPiTenDecimals);
      break;
    case kChaseAttack + 1:
      Spawn(s, e, 64, 0, 0, 8, 128);
      // With m = 1 the loop is empty and only the seeker is thrown.
      for (int i = 0; i < m / 2; ++i) {
        const double spread = R(8192) / 65536.0;
        Bullet(s, e, 0, 0, Add(s.RankSpeed, 1098 * i), 105, 2, spread, AIM_AT_TARGET);
      }
      break;
    case kChaseAttack + 2:
      for (int i = 0; i < m; ++i)
        Bullet(s, e, 0, 0, Add(s.RankSpeed, 218 * i), 207, 1, 1.0, gamelib::kPiTenDecimals);
      break;
    case kHopAttack:
      Spawn(s, e, 243, 0, 0, 0, 0);
      break;
    case kHopAttack + 1:
      Spawn(s, e, 245, 0, 0, 0, 0);
      break;
    case kHopAttack + 3:
      if (Mod(e.Timer, 30) != 29) break;
      // 2m boomerangs with vertical speeds from -1400m up to 1400(m - 1).
      for (int i = -m; i < m; ++i) Spawn(s, e, 246, 0, 0, 300 * i + R(1200), 1400 * i);
      break;
    case kFinalAttack: {
      s.Play(26, 0);
      const int k = s.Rank / 2048 + 16;
      const double a = R(65536);
      // A ring of k bullets spread by a turn over k from a random start; 16 bullets at Rank 0.
      Bullet(s, e, 0, 0, Add(s.RankSpeed, s.Rank / 16), 109, k, 6.28318 / k, a);
      break;
    }
    case kFinalAttack + 1: {
      const int k = s.Rank / 3200 + 12;
      const int w = s.Rank / 1600 + 24;
      const double b = Aim(s, e);
      for (int i = 0; i < k; ++i) {
        // Two jittered streams around the aim b, the second five times tighter, each bullet faster
        // by its index.
        const double a1 = b + (R(w) - k) * 0.01;
        Bullet(s, e, 0, 0, Add(s.RankSpeed, 128 * i), 105, 1, 1.0, a1);
        const double a2 = b + (R(w) - k) * 0.002;
        Bullet(s, e, 0, 0, Add(s.RankSpeed, 256 * i), 105, 1, 1.0, a2);
      }
      double c = b;
      // Then k bullets stepping by half a turn over k from the aim, fastest at the ends: for k =
      // 12 the speed factor runs from 1.6 at i = 0 down to 1.0 at i = 6.
      for (int i = 0; i < k; ++i) {
        Bullet(s, e, 0, 0, Trunc(s.RankSpeed * (std::abs(k / 2 - i) + 10) * 0.1), 103, 2,
               gamelib::kPiTenDecimals, c);
        c += gamelib::kPiTenDecimals / k;
      }
      break;
    }
    default:
      break;  // forms 2 and 3 leave their attacks to the satellites
  }
}

void Step240(CGameScene& s, int slot, Enemy& e) {
  // Cleared each frame, so an attack code lasts only the frame a state step sets it.
  e.Child = 0;
  if (e.Work4 < 1) {
    // Form cells 232, 236, 240 and 244, taken from the form in use before any change this frame.
    e.Cell = 232 + 4 * e.Work3;
    e.Work5 = Mod(e.Work5, 4);
    if (e.Work3 != e.Work5) {
      e.Work3 = e.Work5;
      e.Work4 = kTransformFrames;
    }
    switch (e.Work2) {
      case kChase:
        Chase(s, e);
        break;
      case kHop:
        HopAndStrike(s, e);
        break;
      case kChangeOver:
        ChangeOver(s, e);
        break;
      case kFinal:
        FinalForm(s, e);
        break;
      default:
        break;
    }
    Attack(s, e);
  } else {
    e.Work4 -= 1;
    // The cell runs from 753 down to 750 as Work4 falls from 15 to 8, then back up to 753 at 0.
    e.Cell = e.Work4 >= 8 ? 746 + e.Work4 / 2 : 753 - e.Work4 / 2;
    // Satellites come only at the end of a change outside kChangeOver: a pair of 241 for form 2 or
    // of 242 for form 3, with phases 0 and 32, half a cycle apart.
    if (e.Work4 == 0 && e.Work2 != kChangeOver) {
      const int satellite = e.Work3 == 2 ? 241 : e.Work3 == 3 ? 242 : 0;
      if (satellite != 0) {
        Spawn(s, e, satellite, 0, 0, 0, 0, slot);
        Spawn(s, e, satellite, 0, 0, 32, 0, slot);
      }
    }
  }
  // Below 10050 HP, from chase or hop only, the change-over starts with a full change animation,
  // which spawns no satellites because Work2 is kChangeOver when it ends.
  if (e.Work2 < kChangeOver && e.Hp < 10050) {
    e.Work4 = kTransformFrames;
    e.Timer = 0;
    e.Work2 = kChangeOver;
  }
}

// The wave pair bobs above and below the boss and answers its chase, hop and final attacks.
void Step241(CGameScene& s, Enemy& e) {
  const Enemy& boss = s.EnemyAt(e.Parent);
  // Leaving still runs the rest of this frame.
  if (boss.Work3 != 2 || boss.Type != 240) e.Type = 0;
  // One bob per 64 frames; the pair started at 0 and 32 sits on opposite sides of the boss.
  e.Timer = Mod(Add(e.Timer, 1), 64);
  // Bob depth is 32768 before the final state, then Rank / 4 + 3200.
  const double r = boss.Work2 < kFinal ? 32768 : s.Rank / 4 + 3200;
  e.X = Sub(boss.X, Px(32));
  e.Y = Trunc(boss.Y + std::cos(e.Timer * gamelib::kPiTenDecimals / 32) * r);
  switch (boss.Child) {
    case kChaseAttack:
      Bullet(s, e, 0, 0, Add(s.RankSpeed, 96 * e.Timer), 107, 1, 1.0, gamelib::kPiTenDecimals);
      break;
    case kHopAttack:
      // The seekers get vx 18..23, which StartSeeker reads as mode 1 at speeds 6144..11264, and
      // headings 112..143 of 256, pointing left.
      Spawn(s, e, 64, 0, 0, e.Timer % 6 + 18, e.Timer % 32 + 112);
      break;
    case kFinalAttack: {
      // Work2 turns the stream heading Work3 up (1), down (2) or not at all (0). After 33 attacks
      // it is redrawn from AimY and FrameCounter, and Work4 restarts at a varying count, so later
      // redraws come at uneven times.
      if (e.Work2 == 1) e.Work3 = Add(e.Work3, 1);
      if (e.Work2 == 2) e.Work3 = Sub(e.Work3, 1);
      e.Work4 = Add(e.Work4, 1);
      if (e.Work4 > 32) {
        e.Work2 = Mod(Add(s.AimY, s.FrameCounter), 3);
        e.Work4 = Mod(boss.Timer, Mod(s.FrameCounter, 13) + 3);
      }
      // Work3 counts 128 to a turn, so its start value of 64 points left.
      e.Work3 = Mod(e.Work3, 128);
      const int k = s.Rank / 8192 + 4;
      if (Mod(boss.Timer, 240) < 200) {
        Bullet(s, e, 0, 0, Trunc(s.RankSpeed * 3.6), 107, k, 2.0 / k + 0.2,
               e.Work3 / 64.0 * gamelib::kPiTenDecimals);
        s.Play(26, 0);
      } else {
        // For 40 of each 240 frames it holds fire and faces the target: 0 when the target is to
        // the right, 64 when it is to the left.
        e.Work3 = e.X < s.AimX ? 0 : 64;
      }
      break;
    }
    default:
      break;
  }
}

// The ring pair circles the boss, throwing bullets and bombs outward and edge bombs at random.
void Step242(CGameScene& s, Enemy& e) {
  const Enemy& boss = s.EnemyAt(e.Parent);
  // Circles every 64 frames at 64 times a cos/sin scaled by 1024 around the boss, the two members
  // half a turn apart.
  e.Timer = Add(e.Timer, 1);
  if (boss.Work3 != 3 || boss.Type != 240) e.Type = 0;
  const double a = e.Timer * gamelib::kPiTenDecimals / 32;
  const std::int32_t c = Trunc(std::cos(a) * 1024);
  const std::int32_t sn = Trunc(std::sin(a) * 1024);
  e.X = Add(boss.X, Mul(64, c));
  e.Y = Add(boss.Y, Mul(64, sn));
  if (boss.Child == kChaseAttack) {
    // Bullets leave along the ring angle, more of them with rank, and a bomb is thrown outward at
    // a random multiple k = R(8) + 4 of the ring direction.
    Bullet(s, e, 0, 0, s.RankSpeed, 104, Add(s.Rank, 10000) / 20000 + 1, 0.2, a);
    const int k = R(8) + 4;
    Spawn(s, e, 63, 0, 0, Mul(c, k), Mul(sn, k));
  } else if (boss.Child == kFinalAttack) {
    const double r = R(65536);
    // An edge bomb goes in a random direction at 8192; Step247 turns it into a burst once it
    // leaves the 640 by 480 pixel area.
    Spawn(s, e, 247, 0, 0, Trunc(std::cos(r) * 8192), Trunc(std::sin(r) * 8192));
  }
}

// The hunter swerves toward the target, then darts at it at 10000 a frame.
void Step245(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // At frame Work1 (R(8) + 32 from the start) distances are cut by 128 before squaring, and a
  // length of 0 becomes 1 so the division holds; after that frame the velocity is kept.
  if (e.Timer == e.Work1) {
    const std::int64_t dx = Div(Sub(s.AimX, e.X), 128);
    const std::int64_t dy = Div(Sub(s.AimY, e.Y), 128);
    std::int64_t d = static_cast<std::int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    if (d == 0) d = 1;
    e.VX = Trunc(static_cast<double>(dx * 10000 / d));
    e.VY = Trunc(static_cast<double>(dy * 10000 / d));
  } else if (e.Timer < e.Work1) {
    e.VX = e.X > s.AimX ? Sub(e.VX, 224) : Add(e.VX, 224);
    e.VY = e.Y > s.AimY ? Sub(e.VY, 224) : Add(e.VY, 224);
  }
}

void Step244(CGameScene& s, Enemy& e) {
  e.Timer = Add(e.Timer, 1);
  // The cell advances every 3 frames; at frame 6 a ring of 8 bullets goes out from a random start,
  // and the burst is removed at frame 18.
  if (Mod(e.Timer, 3) == 0) e.Cell = Add(e.Cell, 1);
  if (e.Timer == 6) {
    const double a = R(65536);
    Bullet(s, e, 0, 0, s.RankSpeed, 106, 8, 1.0, a);
  }
  if (e.Timer >= 18) e.Type = 0;
}

void Step247(CGameScene& s, Enemy& e) {
  if (e.X < 0 || e.Y < 0 || e.X > Px(640) || e.Y > Px(480)) {
    Spawn(s, e, 244, 0, 0, 0, 0);
    e.Type = 0;
  }
}

}  // namespace

int StartStage5Boss(CGameScene& s, int slot, int vx, int vy) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 240:
      Start240(s, e);
      break;
    case 241:
      e.Timer = vx;
      e.VX = e.VY = e.Work1 = e.Work2 = e.Work4 = 0;
      // Work3 = 64 starts the stream facing left, since Step241 counts 128 to a turn.
      e.Work3 = 64;
      break;
    case 242:
      e.Timer = vx;
      e.VX = e.VY = e.Work1 = e.Work2 = 0;
      break;
    case 243:
      e.VX = R(2512) + 2590;
      e.VY = 2048 - R(4096);
      // A random Timer start means the mines reach frame 100 at different times.
      e.Timer = R(16);
      break;
    case 245:
      e.VX = R(8192) - 4096;
      e.VY = R(8192) - 4096;
      e.Timer = 0;
      e.Work1 = R(8) + 32;
      break;
    case 246:
    case 247:
      e.Timer = 0;
      e.VX = vx;
      e.VY = vy;
      break;
    default:
      break;
  }
  return e.Type == 0 ? -1 : 0;
}

void StepStage5Boss(CGameScene& s, int slot) {
  Enemy& e = s.EnemyAt(slot);
  switch (e.Type) {
    case 240:
      Step240(s, slot, e);
      break;
    case 241:
      Step241(s, e);
      break;
    case 242:
      Step242(s, e);
      break;
    case 243:
      e.VX = Sub(e.VX, 172);
      e.Timer = Add(e.Timer, 1);
      // After 100 frames of drifting while braking by 172 per frame, its Age is set to 99999999.
      if (e.Timer > 100) e.Age = 99999999;
      break;
    case 244:
      Step244(s, e);
      break;
    case 245:
      Step245(s, e);
      break;
    case 246:
      // Braking by 216 per frame turns the boomerang back; Timer cycles its cells through
      // 254..257.
      e.VX = Sub(e.VX, 216);
      e.Timer = Mod(Add(e.Timer, 1), 4);
      e.Cell = 254 + e.Timer;
      break;
    case 247:
      Step247(s, e);
      break;
    default:
      break;
  }
}
