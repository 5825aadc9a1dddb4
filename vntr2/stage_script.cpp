// CGameScene's stage script: the walker that hands each due command to PutStage, and PutStage
// itself with the commands that change the scene (waits, scenery, titles, warning, clear, bosses).
#include <cstdint>
#include <cstdlib>

#include "gamelib/bgm_player.h"
#include "platform/core/debug.h"
#include "vntr2/game_scene.h"
#include "vntr2/stage_commands.h"
#include "vntr2/stage_scripts.h"
#include "vntr2/vntr2.h"

namespace {

// A boss (or the last boss of stage 6) is placed from its search start and, when the pool is full
// there, from slot 0, so that a script held by a negative wait is always released by its death.
void PlaceHolding(EnemyPlacer& placer, int type, int searchStart, int x, int y, int vx) {
  if (placer.Place(x * 1024, y * 1024, type, vx, 0, searchStart, -1) < 0)
    placer.Place(x * 1024, y * 1024, type, vx, 0, -1, -1);
}

// A stage boss: the boss music starts, the boss picture replaces the stage's enemy picture, and
// the boss is placed.
void PlaceBoss(CGameScene& scene, EnemyPlacer& placer, int type, int searchStart, int x, int y) {
  if (g_pBgm) g_pBgm->Play(19, 9);
  // Cell 1023 is a scratch cell that command 190000 also redefines. Here it spans the 640x480 of
  // slot 10, where LoadStage puts the boss picture, and it is put into slot 3.
  scene.SetCell(1023, 0, 0, 640, 480, 10);
  scene.PutCell(0, 0, 1023, 3, 0);
  PlaceHolding(placer, type, searchStart, x, y, 0);
}

// "STAGE@1" with its digit replaced by the stage's number.
void StageTitle(CGameScene& scene, int x, int y) {
  char title[] = "STAGE@1";
  // Index 6 holds the digit: stage 0 shows 1 and stage 5 shows 6. The % 10 keeps it to one
  // character.
  title[6] = static_cast<char>('0' + (scene.Stage + 1) % 10);
  scene.PutText(x, y, 7, title, 60);
}

}  // namespace

void CGameScene::StageRutine() {
  // The select has no script and steps no formations here.
  if (Stage == STAGE_SELECT) return;
  SceneEnemyPlacer placer(*this);
  // A stage without a script still counts down its wait and steps its formations.
  if (Stage >= 0 && Stage < STAGE_SCRIPT_COUNT)
    StageRutineWith(*this, placer, kStageScripts[Stage].data(), STAGE_SCRIPT_LENGTH);
  else
    StageRutineWith(*this, placer, nullptr, 0);
}

void StageRutineWith(CGameScene& s, EnemyPlacer& placer, const StageScriptEntry* script, int length) {
  if (s.ScriptWait != 0) {
    // The wait counts down in unsigned arithmetic, so a negative wait keeps falling past INT_MIN
    // without signed overflow. While any wait is left, neither the script, the formations nor the
    // clear sequence advance.
    s.ScriptWait = static_cast<int>(static_cast<std::uint32_t>(s.ScriptWait) - 1u);
    return;
  }
  // The walk never leaves the script, even for a script without its end mark.
  while (s.ScriptIndex >= 0 && s.ScriptIndex < length && script[s.ScriptIndex].Delay == s.ScriptFrames) {
    const StageScriptEntry& entry = script[s.ScriptIndex];
    if (entry.MinDifficulty <= s.Difficulty) PutStageWith(s, placer, entry.Command, entry.X, entry.Y);
    s.ScriptIndex += 1;
    s.ScriptFrames = 0;
  }
  s.ScriptFrames += 1;
  FormationRutineWith(s, placer);
}

void CGameScene::PutStage(int command, int x, int y) {
  SceneEnemyPlacer placer(*this);
  PutStageWith(*this, placer, command, x, y);
}

void CGameScene::FormationRutine() {
  SceneEnemyPlacer placer(*this);
  FormationRutineWith(*this, placer);
}

void PutStageWith(CGameScene& s, EnemyPlacer& placer, int command, int x, int y) {
  // The first record with command 0 is used. When all records are busy the command is dropped,
  // waits and boss placements included.
  int slot = -1;
  for (int i = 0; i < STAGE_EVENT_COUNT && slot < 0; ++i)
    if (s.StageEvents[i].Command == 0) slot = i;
  if (slot < 0) {
    win::OutputDebugString("VN2ERROR:PUTSTAGE_FAIRED");
    return;
  }
  StageEvent& ev = s.StageEvents[slot];
  QormDD* screen = s.GetScreen();
  // Placements and formations are chosen first by range. Negative commands also go to the
  // placements, which place nothing for them.
  if (command < 300) {
    PlaceStageEnemies(placer, command, x, y);
  } else if (command >= 5001 && command <= 5038) {
    StartFormation(s, placer, slot, command, x, y);
  } else {
    switch (command) {
      case 25001:
        s.BgPhase = 3;
        break;
      case 90000:
        s.ScriptWait = x;
        break;
      case 190000:
        s.BgPhase = 4;
        s.SetCell(1023, 0, 272, 640, 208, 8);
        s.PutCell(0, 0, 1023, 4, 0);
        s.BgObjects[9].VX = -3200;
        s.BgObjects[9].VY = -384;
        // 491520 is 480 * 1024, so both objects start 480 pixels down in the placements' fixed
        // point.
        s.BgObjects[9].Y = 491520;
        s.BgObjects[8].VX = -2400;
        s.BgObjects[8].VY = -288;
        s.BgObjects[8].Y = 491520;
        break;
      case 290002:
        s.BgObjects[8].VY = 0;
        break;
      case 290003:
        s.BgObjects[8].VY = -2048;
        s.BgObjects[9].VY = -4096;
        break;
      case 290004:
        // 655360 is 640 * 1024.
        s.BgObjects[12].X = 655360;
        break;
      case 290005:
        s.BgObjects[7].VX = s.BgObjects[7].VY = 0;
        break;
      case 400001:
        s.BgObjects[2].X = 655360;
        s.BgObjects[2].VX = -2000;
        s.BgPhase = 1;
        break;
      case 400002:
        s.BgPhase = 3;
        s.Play(44, 0);
        break;
      case 400003:
        s.BgPhase = 4;
        s.BgObjects[14].VX = 1;
        break;
      case 600001:
        // Pairs and trios of type 190: x is their pixel position along the edge and y is their vx,
        // with the others offset by -22 or +22.
        placer.Place(x * 1024, -24 * 1024, 190, y, 0, -1, -1);
        placer.Place(x * 1024, -84 * 1024, 190, y + 22, 0, -1, -1);
        break;
      case 600002:
        placer.Place(664 * 1024, x * 1024, 190, y, 0, -1, -1);
        placer.Place(694 * 1024, x * 1024, 190, y - 22, 0, -1, -1);
        placer.Place(764 * 1024, x * 1024, 190, y + 22, 0, -1, -1);
        break;
      case 600003:
        placer.Place(x * 1024, 504 * 1024, 190, y, 0, -1, -1);
        placer.Place(x * 1024, 564 * 1024, 190, y - 22, 0, -1, -1);
        break;
      case 600005:
        s.BgPhase += 1;
        break;
      case 600018:
        if (g_pBgm) g_pBgm->QueueStream(18, 8);
        break;
      case 1399999:
        s.AllInvulnerable = 1;
        break;
      case 1400000:
        StageTitle(s, 216, 210);
        break;
      case 1400001:
        if (g_pBgm) g_pBgm->Stop();
        s.WarningTimer = 256;
        s.WarningScroll = 0;
        break;
      case 1400002:
        if (g_pBgm) g_pBgm->Stop();
        s.PlayAtBgmVolume(62, 0);
        if (s.Stage >= FINAL_STAGE)
          s.PutText(168, 210, 11, "FINAL-STAGE", 60);
        else
          StageTitle(s, 216, 210);
        s.PutText(240, 256, 5, "CLEAR", 60);
        // Claiming the record starts the clear sequence on it, and the Tick reset below starts
        // that sequence at 0.
        ev.Command = 1400002;
        ev.Total = 1;
        break;
      case 1500001:
        s.BgPhase = 4;
        PlaceBoss(s, placer, 201, 360, x, y);
        break;
      case 1500002:
        PlaceBoss(s, placer, 210, 330, x, y);
        break;
      case 1500003:
        PlaceBoss(s, placer, 220, 360, x, y);
        break;
      case 1500004:
        PlaceBoss(s, placer, 230, 360, x, y);
        break;
      case 1500005:
        PlaceBoss(s, placer, 240, 320, x, y);
        break;
      case 1500006:
        if (screen) screen->SetPaletteFade(224, 0, 0, 0, 224, 239);
        // The last boss gets vx 1 and the pool retry of PlaceHolding.
        PlaceHolding(placer, 254, 320, x, y, 1);
        break;
      case 1500016:
        if (g_pBgm) g_pBgm->Play(10, -1);
        if (screen) {
          screen->LoadSlotFile("bm\\boss_st6.bmp", 3, 1, 1, 224, 16);
          screen->SetPaletteFade(224, 0, 0, 0, 224, 239);
        }
        // 56 enemies of type 256, spaced 2 pixels apart from x and placed 320 pixels above. vx is
        // i and vy is |i - 28|, which falls from 28 to 0 at i = 28 and rises again to 27.
        for (int i = 0; i < 56; ++i)
          placer.Place((x + 2 * i) * 1024, -320 * 1024, 256, i, std::abs(i - 28), -1, -1);
        s.BgObjects[9].VX = 1;
        break;
      default:
        break;  // 115, 120, 390001, 600008 and any other value do nothing
    }
  }
  // These counters reset on the chosen record whatever the command was, even when the command
  // leaves the record free.
  ev.Killed = ev.Gone = ev.Tick = ev.Spawned = 0;
}
