// The enemy framework of the game scene: creation into the 400-slot pool, the per-frame routine
// with the common tail of every enemy (movement, removal, contact, weapon hits, death, score,
// explosions, item drops, death links, wrecks, boss gauge), item drops and explosions.
#include <algorithm>
#include <cstdint>

#include "gamelib/bgm_player.h"
#include "platform/core/debug.h"
#include "vntr2/enemies/enemy_behaviours.h"
#include "vntr2/enemies/enemy_math.h"
#include "vntr2/game_scene.h"
#include "vntr2/vntr2.h"

using namespace vntr2_enemy;

namespace {

constexpr int kEnemySpriteBase = 896;
constexpr int kHighestBehaviourType = 263;

// Play area in fixed point: -32..799 pixels across, -64..543 down.
bool Outside(const Enemy& e) { return e.X < -32768 || e.X > 818176 || e.Y < -65536 || e.Y > 556032; }

StageEvent* EventOf(CGameScene& s, int event) {
  return event >= 0 && event < STAGE_EVENT_COUNT ? &s.StageEvents[event] : nullptr;
}

// A member of a stage event is gone (shot down or lost): the event is freed with its last member.
void CountGone(StageEvent& ev) {
  ev.Gone = Add(ev.Gone, 1);
  if (ev.Gone >= ev.Total) ev.Command = 0;
}

int BonusPopupType(int bonus) {
  switch (bonus) {
    case 2000:
      return 26;
    case 3000:
      return 27;
    case 4000:
      return 28;
    case 5000:
      return 29;
    case 10000:
      return 34;
    case 20000:
      return 35;
    default:
      return 0;
  }
}

// The death of the enemy in slot, shot down by player owner (pays) or timed out (pays nothing).
// hx, hy is its hit-box centre.
void Die(CGameScene& s, int slot, int owner, bool pays, std::int32_t hx, std::int32_t hy) {
  Enemy& e = s.Enemies[slot];
  const std::int32_t flags = e.Flags;
  Player& player = s.Players[owner];
  if (flags & EF_HOLDSCRIPT) s.ScriptWait = 0;
  // A boss that dies ends any time stop it began, so the players are never left frozen.
  if (flags & EF_BOSS) s.TimeStop = 0;
  if (StageEvent* ev = EventOf(s, e.Event)) {
    ev->Killed = Add(ev->Killed, 1);
    ev->Gone = Add(ev->Gone, 1);
    if (ev->Killed == ev->Total) {
      ev->Tick = 0;
      if (pays) {
        AddScore(player, ev->Bonus);
        s.Play(21, 0);
        if (const int popup = BonusPopupType(ev->Bonus)) s.CreateEnemy(hx, hy, popup, 0, 0, -1, -1);
      }
    }
    if (ev->Gone >= ev->Total) ev->Command = 0;
  }
  e.Event = -1;
  if (pays) {
    AddScore(player, e.Score);
    if (flags & EF_SPEEDBONUS) {
      const std::int32_t b = ((flags & EF_BOSS) ? 128 : 8) + e.MaxHp / 200;
      std::int32_t k = Div(Sub(e.Age, Mul(3, b)), b);
      if (k < 0) k = 0;
      if (k > 9) k = 9;
      const std::int32_t m = 9 - k;
      s.CreateEnemy(e.X, e.Y, 40, m, 0, -1, -1);
      AddScore(player, static_cast<std::int64_t>(e.Score) * m);
    }
  }
  if (flags & EF_BIGBLAST) {
    s.Play(1, 0);
    s.CreateExplosion(e.X, e.Y, (flags & EF_ALTBLAST) ? 11 : 10);
  } else {
    s.Play(0, 0);
    s.CreateExplosion(e.X, e.Y, (flags & EF_ALTBLAST) ? 101 : 0);
    s.KillCount = Add(s.KillCount, 1);
    if (!(flags & EF_NODROP) && s.KillCount >= 8) {
      s.DropItem(e.X, e.Y);
      s.KillCount = 0;
    }
  }
  if (flags & EF_CLEARBULLETS) s.BulletClearTimer = 10;
  e.Type = 0;
  switch (const std::int32_t link = e.Link) {
    case -1:
      break;
    case 110:
      e.Cell = 272;
      break;
    case 190: {
      e.Work5 = Add(e.Work5, 1);
      const std::int32_t w4 = e.Work4, w5 = e.Work5, x = e.X, y = e.Y;
      s.CreateEnemy(x, y, 190, w4, w5, -1, -1);
      s.CreateEnemy(x, y, 190, Add(w4, 32), w5, -1, -1);
      s.CreateEnemy(x, y, 190, Sub(w4, 32), w5, -1, -1);
      s.CreateEnemy(x, y, 190, Add(w4, 64), Add(w5, 2), -1, -1);
      s.CreateEnemy(x, y, 190, Sub(w4, 64), Add(w5, 2), -1, -1);
      break;
    }
    case 192:
      if (e.Work4 > 0)
        s.CreateEnemyBullet(e.X, e.Y, s.RankSpeed, 105, e.Work4, 6.283185306 / e.Work4, AIM_AT_TARGET);
      break;
    case 228:
    case 229:
    case 257:
      // The parent loses 10 hit points; only a parent inside the pool is written.
      if (e.Parent >= 0 && e.Parent < ENEMY_COUNT) {
        Enemy& parent = s.Enemies[e.Parent];
        parent.Hp = Sub(parent.Hp, 10);
        s.BossHp = parent.Hp;
      }
      break;
    default:
      if (link & 0x1000) {
        s.Play(link & 0x7F, 0);
      } else {
        // An enemy turning into a wreck keeps its slot: the linked enemy goes elsewhere instead of
        // being overwritten by the wreck.
        if (flags & EF_WRECK) {
          e.Type = (flags & EF_WRECK49) ? 49 : 48;
          s.CreateEnemy(e.X, e.Y, link, 0, 0, e.Parent, -1);
          e.Type = 0;
        } else {
          s.CreateEnemy(e.X, e.Y, link, 0, 0, e.Parent, -1);
        }
      }
      break;
  }
  if (flags & EF_WRECK) {
    e.VX = e.VY = 0;
    e.Timer = e.Work1 = e.Work2 = 0;
    if (flags & EF_WRECK49) {
      e.Type = 49;
    } else {
      e.Timer = 1;
      e.Type = 48;
      if (flags & EF_BOSS) {
        e.VX = 1024;
        e.VY = 2048;
        e.Work2 = 1;
        if (g_pBgm) g_pBgm->Stop();
      }
    }
    e.Flags = EF_NOTARGET | EF_NOCONTACT | EF_OFFSCREEN;
  }
}

// The weapon records in play, in table order, for the weapon hits of one pass over the enemies:
// listed once and listed again only when a record has been filled since (BukiSerial moved on).
// A listed record freed since is skipped by its Kind as before.
class LiveBukis {
 public:
  int First(const CGameScene& s) {
    if (!listed_ || serial_ != s.BukiSerial) {
      serial_ = s.BukiSerial;
      listed_ = true;
      int next = 2 * BUKI_COUNT;
      for (int j = 2 * BUKI_COUNT - 1; j >= 0; --j) {
        next_[j] = static_cast<std::uint8_t>(next);
        if (s.BukiTable[j / BUKI_COUNT][j % BUKI_COUNT].Kind != 0) next = j;
      }
      first_ = next;
    }
    return first_;
  }
  // A record filled during this enemy's hits may lie anywhere: the rest of the table is scanned.
  int Next(const CGameScene& s, int j) const { return serial_ == s.BukiSerial ? next_[j] : j + 1; }

 private:
  std::uint32_t serial_ = 0;
  bool listed_ = false;
  int first_ = 0;
  std::uint8_t next_[2 * BUKI_COUNT] = {};
};
static_assert(2 * BUKI_COUNT <= 255);

// The common tail of one slot; sets hitSound when a weapon hit without killing.
void CommonTail(CGameScene& s, int slot, bool& hitSound, LiveBukis& live) {
  Enemy& e = s.Enemies[slot];
  e.Age = Add(e.Age, 1);
  // A free slot never moves and releases nothing: it only hides its sprite.
  if (e.Type != 0 && Outside(e)) {
    if (e.Type >= 1 && e.Type <= 7) s.SmallItemType = 1;
    if (e.Type >= 8 && e.Type <= 17) {
      s.LargeItemType = 8 + (s.LargeItemType - 8) / 2;
      if (s.LargeItemType < 8) s.LargeItemType = 8;
    }
    if (!(e.Flags & EF_OFFSCREEN)) {
      e.Type = 0;
      if (e.Flags & EF_HOLDSCRIPT) s.ScriptWait = 0;
      if (StageEvent* ev = EventOf(s, e.Event)) CountGone(*ev);
      e.Event = -1;
    }
  }
  if (e.Type == 0) {
    s.SetSprite(kEnemySpriteBase + slot, 0, 0, 0, 0, 0);
    return;
  }
  e.X = Add(e.X, e.VX);
  e.Y = Add(e.Y, e.VY);
  s.SetSprite(kEnemySpriteBase + slot, e.X / 1024, e.Y / 1024, e.Cell, 1, 0);
  const std::int32_t hx = Add(e.X, e.HitDX);
  const std::int32_t hy = Add(e.Y, e.HitDY);
  bool timedOut = false;
  if ((e.Flags & EF_TIMEOUT) && e.Age > e.MaxHp / 20 + 4800) {
    e.MaxHp = Sub(e.MaxHp, 16);
    if (e.Hp > e.MaxHp) e.Hp = e.MaxHp;
    timedOut = e.Hp < 0;
  }
  std::int32_t f = 8;
  if (e.Flags & EF_BOSS) {
    s.BossHp = e.Hp;
    if (s.TwoPlayers == 1) f = 5;
  }
  for (int p = 0; p < 2 && e.Type != 0; ++p) {
    Player& player = s.Players[p];
    if (player.State != PLAYER_ACTIVE || (e.Flags & EF_NOCONTACT)) continue;
    if (Distance(hx, player.X) >= e.HitW || Distance(hy, player.Y) >= e.HitH) continue;
    if (e.Flags & EF_ITEM) {
      s.Play(23, 0);
      AddScore(player, e.Score);
      if (s.SmallItemType <= e.Type && e.Type < 7) s.SmallItemType = e.Type + 1;
      if (s.LargeItemType <= e.Type && e.Type < 17) s.LargeItemType = e.Type + 1;
      if (e.Type < 8) {
        player.SmallItems = Add(player.SmallItems, 1);
      } else {
        player.LargeItems = Add(player.LargeItems, 1);
      }
      s.CreateEnemy(e.X, e.Y, e.Type + 17, 0, 0, -1, -1);
      e.Type = 0;
    } else {
      if (player.Type == 0) s.AutoBomber(p);
      s.KillPlayer(p);
    }
  }
  if (e.Flags & EF_NOTARGET) return;
  e.Hp = Mul(e.Hp, 8);
  bool died = false;
  if (timedOut) {
    Die(s, slot, 0, false, hx, hy);
    died = true;
  } else {
    for (int j = live.First(s); j < 2 * BUKI_COUNT; j = live.Next(s, j)) {
      const int p = j / BUKI_COUNT;
      Buki& b = s.BukiTable[p][j % BUKI_COUNT];
      if (b.Kind == 0) continue;
      const std::int32_t bx = Add(b.X, b.HitDX);
      const std::int32_t by = Add(b.Y, b.HitDY);
      if (Distance(hx, bx) >= static_cast<std::int64_t>(e.HitW) + b.HitW ||
          Distance(hy, by) >= static_cast<std::int64_t>(e.HitH) + b.HitH) {
        continue;
      }
      e.Hp = Sub(e.Hp, Mul(b.Damage, f));
      if (b.Chain == 1) {
        switch (b.Kind) {
          case 20:
          case 36:
          case 78:
          case 80:
            s.CreateBuki(p, b.Kind + 1, b.X, b.Y, 0);
            break;
          case 76:
            if (b.Work0 == 1) {
              b.Pierce = 0;
            } else {
              b.Work0 = Add(b.Work0, 1);
            }
            break;
          case 60:
            if (e.Hp > 48) {
              s.Players[p].LockOn = 1;
              s.Players[p].LockSlot = slot;
              s.CreateBuki(p, 61, e.X, e.Y, 0);
            }
            break;
          default:
            break;
        }
      }
      {
        const std::int32_t vy = R(16384) - 8192;
        const std::int32_t vx = R(16384) - 8192;
        s.CreateEnemy(bx, by, 38, vx, vy, -1, -1);
      }
      if (b.Pierce != 1) {
        const std::int32_t vy = R(32768) - 16384;
        const std::int32_t vx = R(32768) - 16384;
        s.CreateEnemy(bx, by, 39, vx, vy, -1, -1);
        if (e.Hp > -80) b.Kind = 0;
      }
      if (e.Hp <= 0) {
        // Dead: no further weapon reaches it this frame.
        Die(s, slot, p, true, hx, hy);
        died = true;
        break;
      }
      hitSound = true;
      if (b.Cancel == 0) AddScore(s.Players[p], 10);
    }
  }
  // A death link may have put a new enemy (age 0) into this very slot: its hit points were never
  // scaled and it is not the enemy that was tested.
  if (died && e.Type != 0 && e.Age == 0) return;
  e.Hp /= 8;
  if (e.Flags & EF_BOSS) {
    if (s.BossHp != e.Hp && s.BossFlash < 1) s.BossFlash = 2;
    s.BossHp = e.Hp;
  }
}

}  // namespace

Enemy& CGameScene::EnemyAt(int slot) {
  if (slot >= 0 && slot < ENEMY_COUNT) return Enemies[slot];
  // Outside the pool: a fresh empty record each time, so writes to it go nowhere.
  static Enemy none;
  none = Enemy{};
  return none;
}

int CGameScene::CreateEnemy(int x, int y, int type, int vx, int vy, int parent, int event) {
  if (type < 1 || type >= ENEMY_TYPE_COUNT) {
    win::OutputDebugString("VN2ERROR:CREATEENEMY_FAIRED\n");
    return -1;
  }
  int start = parent != -1 ? parent + 1 : 0;
  if (start < 0) start = 0;
  int slot = -1;
  for (int i = start; i < ENEMY_COUNT && slot < 0; ++i) {
    if (Enemies[i].Type == 0) slot = i;
  }
  for (int i = start; i < ENEMY_COUNT && slot < 0; ++i) {
    if (Enemies[i].Flags & EF_REPLACEABLE) slot = i;
  }
  if (slot < 0) {
    win::OutputDebugString("VN2ERROR:CREATEENEMY_FAIRED\n");
    return -1;
  }
  const EnemyType& t = EnemyTypes[type];
  Enemy& e = Enemies[slot];
  e.Cell = t.Cell;
  e.Parent = parent;
  e.Event = event >= -1 && event < STAGE_EVENT_COUNT ? event : -1;
  e.Type = type;
  e.X = x;
  e.Y = y;
  e.Age = 0;
  e.Score = t.Score;
  e.MaxHp = e.Hp = t.Hp;
  e.VX = e.VY = e.Timer = 0;
  e.Work1 = e.Work2 = e.Work3 = e.Work4 = e.Work5 = e.Work6 = e.Work7 = 0;
  e.Child = 0;
  // The type's box, flags and link come before the start case, which may change them.
  e.HitDX = t.HitDX;
  e.HitDY = t.HitDY;
  e.HitW = t.HitW;
  e.HitH = t.HitH;
  e.Flags = t.Flags;
  e.Link = t.Link;
  if (EnemyStart(slot, vx, vy) < 0 || e.Type == 0) return -1;
  if (e.Flags & EF_BOSS) {
    BossGaugeOn = 1;
    BossHp = BossMaxHp = e.Hp;
  }
  return slot;
}

int CGameScene::EnemyStart(int slot, int vx, int vy) {
  const int type = EnemyAt(slot).Type;
  if (type >= 1 && type <= 100) return StartCommonEnemy(*this, slot, vx, vy);
  if (type >= 101 && type <= 122) return StartStage1Enemy(*this, slot, vx, vy);
  if (type >= 123 && type <= 135) return StartStage2Enemy(*this, slot, vx, vy);
  if (type >= 136 && type <= 169) return StartStage34Enemy(*this, slot, vx, vy);
  if (type >= 170 && type <= 199) return StartStage56Enemy(*this, slot, vx, vy);
  if (type >= 200 && type <= 219) return StartStage12Boss(*this, slot, vx, vy);
  if (type == 228 || type == 229 || type == 254 || (type >= 257 && type <= 259))
    return StartFinalBoss(*this, slot, vx, vy);
  if (type == 255 || type == 256 || (type >= 260 && type <= 263))
    return StartFinalBossEffect(*this, slot, vx, vy);
  if (type >= 250 && type <= 252) return StartStage6Walker(*this, slot, vx, vy);
  if (type >= 220 && type <= 227) return StartStage3Boss(*this, slot, vx, vy);
  if (type >= 230 && type <= 239) return StartStage4Boss(*this, slot, vx, vy);
  if (type >= 240 && type <= 249) return StartStage5Boss(*this, slot, vx, vy);
  return 0;
}

void CGameScene::EnemyStep(int slot) {
  const int type = EnemyAt(slot).Type;
  if (type >= 1 && type <= 100) StepCommonEnemy(*this, slot);
  if (type >= 101 && type <= 122) StepStage1Enemy(*this, slot);
  if (type >= 123 && type <= 135) StepStage2Enemy(*this, slot);
  if (type >= 136 && type <= 169) StepStage34Enemy(*this, slot);
  if (type >= 170 && type <= 199) StepStage56Enemy(*this, slot);
  if (type >= 200 && type <= 219) StepStage12Boss(*this, slot);
  if (type == 228 || type == 229 || type == 254 || (type >= 257 && type <= 259)) StepFinalBoss(*this, slot);
  if (type == 255 || type == 256 || (type >= 260 && type <= 263)) StepFinalBossEffect(*this, slot);
  if (type >= 250 && type <= 252) StepStage6Walker(*this, slot);
  if (type >= 220 && type <= 227) StepStage3Boss(*this, slot);
  if (type >= 230 && type <= 239) StepStage4Boss(*this, slot);
  if (type >= 240 && type <= 249) StepStage5Boss(*this, slot);
}

int CGameScene::EnemyRutine() {
  if (BossFlash == 2) {
    if (QormDD* screen = GetScreen()) screen->SetPaletteFade(128, 255, 255, 255, 224, 239);
    BossFlash = 1;
  } else if (BossFlash == 1) {
    BossFlash = 0;
    if (QormDD* screen = GetScreen()) screen->SetPaletteFade(0, 255, 255, 255, 224, 239);
  }
  const Player& target = Players[TargetPlayer == 1 ? 1 : 0];
  AimX = target.X;
  AimY = target.Y;
  FastBulletSpeed = Rank / 32 + 12288;
  bool hitSound = false;
  LiveBukis live;
  for (int slot = 0; slot < ENEMY_COUNT; ++slot) {
    const int type = Enemies[slot].Type;
    if (type >= 1 && type <= kHighestBehaviourType) EnemyStep(slot);
    CommonTail(*this, slot, hitSound, live);
  }
  if (hitSound) Play(2, 0);
  return 0;
}

int CGameScene::DropItem(int x, int y) {
  DropCount = Add(DropCount, 1);
  if (DropCount >= 4) {
    CreateEnemy(x, y, LargeItemType, 0, 0, -1, -1);
    DropCount = 0;
  } else {
    CreateEnemy(x, y, SmallItemType, 0, 0, -1, -1);
  }
  return 1;
}

int CGameScene::CreateExplosion(int x, int y, int kind) {
  // Each burst: count enemies of type, speeds r(rangeX) - rangeX / 2 and r(rangeY) - rangeY / 2,
  // the y speed drawn first.
  auto burst = [&](int count, int type, int rangeX, int rangeY) {
    for (int i = 0; i < count; ++i) {
      const std::int32_t vy = R(rangeY) - rangeY / 2;
      const std::int32_t vx = R(rangeX) - rangeX / 2;
      CreateEnemy(x, y, type, vx, vy, -1, -1);
    }
  };
  switch (kind) {
    case 0:
      burst(2, 36, 16384, 16384);
      burst(1, 37, 8192, 8192);
      break;
    case 10:
      burst(3, 37, 16384, 16384);
      burst(4, 36, 14000, 16384);
      break;
    case 11:
      for (int i = 0; i < 6; ++i) CreateEnemy(x, y, 36, 10240 - 4096 * i, 16384 * i - 40960, -1, -1);
      for (int i = 0; i < 6; ++i) CreateEnemy(x, y, 37, 5000 * i - 12500, 2500 - 6250 * i, -1, -1);
      break;
    case 100:
      burst(6, 61, 8192, 6000);
      break;
    case 101:
      burst(7, 61, 20000, 16000);
      burst(2, 37, 32768, 16384);
      break;
    default:
      break;
  }
  return 1;
}
