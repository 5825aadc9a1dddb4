// CGameScene's stage script: the walker that hands each due command to PutStage, the commands
// that change the scene itself (waits, titles, the boss warning), and the formation step.
#include <cstdint>

#include "gamelib/bgm_player.h"
#include "platform/core/debug.h"
#include "vntr2/game_scene.h"
#include "vntr2/stage_scripts.h"
#include "vntr2/vntr2.h"

void CGameScene::StageRutine() {
  if (Stage == STAGE_SELECT) return;
  if (ScriptWait != 0) {
    ScriptWait = static_cast<int>(static_cast<std::uint32_t>(ScriptWait) - 1u);
    return;
  }
  if (Stage >= 0 && Stage < STAGE_SCRIPT_COUNT) {
    const StageScriptEntry* script = kStageScripts[Stage];
    // The walk never leaves the script, even from a start entry past its end mark.
    while (ScriptIndex >= 0 && ScriptIndex < STAGE_SCRIPT_LENGTH &&
           script[ScriptIndex].Delay == ScriptFrames) {
      const StageScriptEntry& entry = script[ScriptIndex];
      if (entry.MinDifficulty <= Difficulty) PutStage(entry.Command, entry.X, entry.Y);
      ScriptIndex += 1;
      ScriptFrames = 0;
    }
  }
  ScriptFrames += 1;
  FormationRutine();
}

void CGameScene::PutStage(int command, int x, int y) {
  StageEvent* event = nullptr;
  for (StageEvent& e : StageEvents)
    if (e.Command == 0) {
      event = &e;
      break;
    }
  if (!event) {
    win::OutputDebugString("VN2ERROR:PUTSTAGE_FAIRED");
    return;
  }
  (void)y;
  switch (command) {
    case 90000:
      ScriptWait = x;
      break;
    case 1399999:
      AllInvulnerable = 1;
      break;
    case 1400000: {
      char title[] = "STAGE@1";
      title[6] = static_cast<char>('0' + Stage + 1);
      PutText(216, 210, 7, title, 60);
      break;
    }
    case 1400001:
      if (g_pBgm) g_pBgm->Stop();
      WarningTimer = 256;
      WarningScroll = 0;
      break;
    default:
      break;  // enemies, formations, bosses and scenery come with the stage data
  }
  event->Killed = event->Gone = event->Tick = event->Spawned = 0;
}

void CGameScene::FormationRutine() {}
