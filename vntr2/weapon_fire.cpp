// The players' firing: the main shot of each character and type while the shot button is held,
// the specials paid from the power gauge, and the gauge's refill.
#include <algorithm>

#include "gamelib/input_device.h"
#include "platform/core/debug.h"
#include "vntr2/enemies/enemy_math.h"
#include "vntr2/game_scene.h"
#include "vntr2/vntr2.h"
#include "vntr2/weapon_tables.h"

using vntr2_enemy::Mod;

int CGameScene::ShotRutine(int playerno) {
  if (playerno != 0 && playerno != 1) {
    win::OutputDebugString("VN2ERROR:ShotRutine-playerno err!\n");
    return 0;
  }
  const Player& p = Players[playerno];
  const int f = p.ShotFrame;
  for (const MainShotRule& rule : kMainShotRules) {
    if (rule.Character != p.Character || (rule.Type != -1 && rule.Type != p.Type)) continue;
    const bool due = rule.Modulus == 0 ? f > 1 : Mod(f, rule.Modulus) == rule.Remainder;
    if (!due) continue;
    if (rule.Sound >= 0) Play(rule.Sound, 0);
    const int x = rule.XOffset == 0 ? POSITION_MARKER : vntr2_enemy::Add(p.X, rule.XOffset);
    const int y = rule.Jitter ? vntr2_enemy::Add(p.Y, -16384 + Rand() % 32768) : POSITION_MARKER;
    CreateBuki(playerno, rule.KindA, x, y, 0);
    if (rule.KindB != 0) CreateBuki(playerno, rule.KindB, x, y, 0);
  }
  return 1;
}

int CGameScene::SubShotRutine(int playerno) {
  if (playerno != 0 && playerno != 1) {
    win::OutputDebugString("VN2ERROR:ShotRutine-playerno err!\n");
    return 0;
  }
  const int n = playerno;
  Player& p = Players[n];
  // Firing means the shot button was held up to the previous frame.
  const bool firing = p.ShotHold > 0;
  const bool fresh = Fresh(HOLD_BUTTON1, n);
  const int held = Held(HOLD_BUTTON1, n);
  switch (p.Character * 2 + (p.Type == 1 ? 1 : 0)) {
    case 1:  // character 0 type B: the charge shot for 64 on a quick re-press
      if (p.Gauge > 64 && firing && fresh) {
        p.Gauge -= 64;
        CreateBuki(n, 20, POSITION_MARKER, POSITION_MARKER, 0);
        p.GaugeRate = 88;
      }
      break;
    case 0:  // character 0 type A: a free charge shot every 20 frames of holding
      if (Mod(held, 20) == 19) CreateBuki(n, 20, POSITION_MARKER, POSITION_MARKER, 0);
      break;
    case 3:  // character 1 type B: three missiles for 64 on a quick re-press
      if (p.Gauge > 64 && firing && fresh) {
        p.Gauge -= 64;
        CreateBuki(n, 36, 1024, -6000, 0);
        CreateBuki(n, 36, 1024, 6000, 0);
        CreateBuki(n, 36, 2048, 0, 0);
        p.GaugeRate = std::min(p.GaugeRate, 90);
      }
      break;
    case 2:  // character 1 type A: two missiles every 14 frames of holding
      if (Mod(held, 14) == 12) {
        CreateBuki(n, 36, 4096, -4096, 0);
        CreateBuki(n, 36, 4096, 4096, 0);
      }
      break;
    case 5:  // character 2 type B: the lock shot, and the companions' laser burst
      if (p.Gauge > 128 && Held(HOLD_BUTTON2, n) == 2) {
        CreateBuki(n, 60, POSITION_MARKER, POSITION_MARKER, 0);
        p.GaugeRate = std::min(p.GaugeRate, 88);
      }
      if ((p.Gauge > 512 || p.BombTimer > 1) && firing && fresh) {
        p.BombTimer = p.Gauge < 17 ? 0 : 32;
        p.GaugeRate = 0;
      }
      break;
    case 7:  // character 3 type B: a tap opens an 8-frame window of power shots
      if (firing && fresh) {
        p.AuxGauge = std::min(p.AuxGauge + 1024, 1024);
      } else {
        p.AuxGauge = std::max(p.AuxGauge - 128, 0);
      }
      break;
    default:
      break;
  }
  if (p.GaugeRate < 128) ++p.GaugeRate;
  p.Gauge += p.GaugeRate / 32;
  if (p.ShotHold == 0) p.Gauge += p.GaugeRate / 32;
  if (p.Gauge > 1024) p.Gauge = 1024;
  return 1;
}
