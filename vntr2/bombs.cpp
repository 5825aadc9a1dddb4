// The bombs: the manual bomb on button 2 paid from the power gauge, the automatic bomb of type A
// players with a full gauge, and the invulnerability a running bomb gives both players.
#include "gamelib/input_device.h"
#include "platform/core/debug.h"
#include "vntr2/game_scene.h"
#include "vntr2/weapon_tables.h"

namespace {

// Sets the bomb running and creates its objects at the player.
void FireBomb(CGameScene& s, int n) {
  Player& p = s.Players[n];
  if (p.Character < 0 || p.Character > 3) return;
  const BombRule& rule = kBombRules[p.Character];
  p.BombTimer = rule.BombTimer;
  p.GaugeRate = 0;
  if (rule.KindA) s.CreateBuki(n, rule.KindA, POSITION_MARKER, POSITION_MARKER, 0);
  if (rule.KindB) s.CreateBuki(n, rule.KindB, POSITION_MARKER, POSITION_MARKER, 0);
  for (int k = 0; k < rule.RingCount; ++k)
    s.CreateBuki(n, rule.RingKind, (rule.RingFirst + k) * rule.RingStep, POSITION_MARKER, 0);
}

}  // namespace

int CGameScene::Bomber(int playerno) {
  if (playerno != 0 && playerno != 1) {
    win::OutputDebugString("VN2ERROR:Bomber-playerno err!\n");
    return 0;
  }
  Player& p = Players[playerno];
  const bool typeB = p.Type == 1;
  const int cost = kBombCost[typeB ? 1 : 0];
  // Characters 2 and 3 of type B have specials on button 2 instead of a bomb.
  const bool noBomb = typeB && (p.Character == 2 || p.Character == 3);
  if (!noBomb) {
    if (Fresh(HOLD_BUTTON2, playerno) && p.BombTimer == 0 && p.Gauge >= cost) {
      p.Gauge -= cost;
      FireBomb(*this, playerno);
    }
  } else if (p.Character == 3) {
    --p.AuxGauge;
  }
  if (p.BombTimer > 0) {
    --p.BombTimer;
    if (!noBomb) {
      for (Player& q : Players)
        if (q.Invulnerable < p.BombTimer) q.Invulnerable = 1;
    }
  }
  if (p.AuxGauge < 1024) ++p.AuxGauge;
  return 1;
}

int CGameScene::AutoBomber(int playerno) {
  if (playerno != 0 && playerno != 1) {
    win::OutputDebugString("VN2ERROR:Bomber-playerno err!\n");
    return 0;
  }
  Player& p = Players[playerno];
  if (p.State == PLAYER_ACTIVE && p.Gauge >= 1024 && p.Invulnerable < 1) {
    p.Gauge -= 1024;
    FireBomb(*this, playerno);
    p.Invulnerable = 1;
  }
  return 1;
}
