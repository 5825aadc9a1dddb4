// CGhostGame: wispo's one game object. It is the layered screen and the sound player, holds the
// two-stick input, and runs the title, the play with its thrown ghosts, swings, combos and misses,
// and the fall after the last life.
#pragma once
#include <array>
#include <cstdint>

#include "gamelib/game_random.h"
#include "gamelib/sound_player.h"
#include "minigames/rime256/rime256.h"
#include "minigames/rime256/twin_stick_input.h"

// Sound slots (slot = wave index).
enum GhostSound : int {
  SOUND_MISS = 0,
  SOUND_LAST_LIFE = 1,
  SOUND_GAME_OVER = 2,
  SOUND_MUSIC = 3,
  SOUND_TITLE = 4,
};

enum GhostState : int { GHOST_TITLE = 1, GHOST_PLAY = 2 };
enum GhostPose : int { POSE_IDLE = 0, POSE_HIT = 1, POSE_MISS = 2, POSE_SWING = 3 };
enum GhostEffectKind : std::int32_t {
  EFFECT_REMOVE = 0,
  EFFECT_GHOST = 1,
  EFFECT_HIT = 10,
  EFFECT_MISS = 11
};

// One effect: positions and speeds in 1/1024 pixel.
struct GhostEffect {
  std::int32_t kind = EFFECT_REMOVE;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t vx = 0;
  std::int32_t vy = 0;
  std::int32_t gravity = 0;  // ghosts; the frame counter of flashes
  std::int32_t shape = 0;
};

class CGhostGame : public Rime256, public CSoundPlayer {
 public:
  static constexpr int kEffectSlots = 256;

  CGhostGame(win::HWND window, int mode);
  ~CGhostGame() override = default;

  int LoadPictures();
  int InitCounters();
  int ResetPlay();
  int Frame();
  int StepTitle();
  int StepPlay();
  int SpawnEffect(int kind, int x, int y, int vx, int vy, int gravityOrCounter, int shape);
  int StepEffects();
  int DrawEffects();

  // What tests read.
  CTwinStickInput& Input() { return m_Input; }
  const GhostEffect* EffectAt(int slot) const { return m_Used[slot] ? &m_Effects[slot] : nullptr; }

  int m_State = GHOST_TITLE;
  int m_Pose = POSE_IDLE;
  int m_ThrowerCounter = 0;
  int m_PoseTimer = 0;
  int m_ThrowTimer = 0;
  int m_Arrival = 0;
  int m_Swing = 0;  // 9..1 swinging, 0 ready, -16..-1 recovering
  int m_Difficulty = 0;
  int m_Phase = 0;
  int m_Score = 0;
  int m_HiScore = 0;
  int m_Combo = 0;
  int m_BestCombo = 0;
  int m_Lives = 0;
  int m_FallTimer = 0;
  int m_FallOffset = 0;
  int m_TitleFrames = 0;

 private:
  void Throw();
  void Arrive();

  CTwinStickInput m_Input;
  CGameRandom m_Random;
  std::array<GhostEffect, kEffectSlots> m_Effects{};
  std::array<bool, kEffectSlots> m_Used{};
};
