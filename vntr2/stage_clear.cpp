// The stage-clear sequence of the game scene: the players fly out, a voice, the white-out, the
// no-miss bonus and the change to the following stage or, after the last stage, the game's end.
#include <algorithm>
#include <cstdint>

#include "vntr2/stage_commands.h"
#include "vntr2/vntr2.h"

namespace {

// The continue menu adds 1 to the score for each continue taken (unless the last digit is already
// 9), so a last digit of 0 means this player never continued.
bool NoContinue(const Player& p) { return p.Score % 10 == 0; }

}  // namespace

int ClearVoiceSlot(const Player& p0, const Player& p1) {
  // The tally picks the speaker: p0 when it ends at 6 or more, p1 below. Both visible, neither
  // continued, p0 ahead: 10 - 4 + 1 = 7, so p0 speaks. Both without continues and equal scores: 10
  // - 4 + 2 - 2 - 1 = 5, so p1 speaks.
  int v = p0.Visible == 1 ? 10 : 6;
  if (p1.Visible == 1) v -= 4;
  if (NoContinue(p0)) v += 2;
  if (NoContinue(p1)) v -= 2;
  v += p0.Score > p1.Score ? 1 : -1;
  const Player& speaker = v < 6 ? p1 : p0;
  return 67 + 4 * speaker.Character;
}

// Each call advances Tick by one, and the tick picks the step: fly-out at 120, flash and sound at
// 136, the voice at 166, the white-out from 541, and bonus and stage change at 604.
void StepClearSequence(CGameScene& s, StageEvent& ev) {
  ev.Tick += 1;
  const int tick = ev.Tick;
  if (tick == 120) {
    for (Player& p : s.Players)
      if (p.Visible == 1) {
        p.State = PLAYER_STAGE_CLEAR;
        p.VX = -6400;
      }
  }
  if (tick == 136) {
    for (Player& p : s.Players)
      if (p.Visible == 1) {
        p.Flash = 4;
        s.Play(22, 0);
      }
  }
  if (tick == 166) s.Play(ClearVoiceSlot(s.Players[0], s.Players[1]), 0);
  QormDD* screen = s.GetScreen();
  // The first argument rises by 4 a tick: 4 at tick 541 and 252 at tick 603.
  if (tick >= 541 && screen) screen->SetPaletteFade(4 * tick - 2160, 255, 255, 255, 0, 255);
  if (tick != 604) return;

  // The 64-bit product keeps StageBonus * 100000 from overflowing int. Only visible players with
  // no continue and some bonus left are paid.
  for (Player& p : s.Players)
    if (p.StageBonus > 0 && NoContinue(p) && p.Visible == 1)
      AddScore(p, static_cast<std::int64_t>(p.StageBonus) * 100000);
  // A zero command frees this record for PutStage's free-slot search.
  ev.Command = 0;
  if (s.Stage < FINAL_STAGE) {
    s.SetFillColor(255);
    s.Clear();
    s.Present(1);
    s.Stage += 1;
    s.LoadStage(s.Stage);
    s.LoadBackground(s.Stage);
    for (int n = 0; n < 2; ++n)
      if (s.Players[n].Visible == 1) s.ResetPlayer(n);
  } else {
    for (Player& p : s.Players) {
      if (p.Visible == 1 && NoContinue(p)) p.NoContinueClear = 1;
    }
    for (Player& p : s.Players) p.State = PLAYER_OUT;
    s.PlayPhase = PLAY_GAMEOVER;
    s.PhaseCounter = 400;
  }
}
