// zelkou's objects: the player, enemy shots, the four enemy types and RATE items.
#pragma once
#include <cstdint>

#include "minigames/rime256/game_object.h"

// Jump states of the player.
constexpr int JUMP_WALK = 0;
constexpr int JUMP_RISE = 1;
constexpr int JUMP_FALL = 2;
constexpr int JUMP_DYING = 255;
// CGameObject states the player sets for the shots and reads back.
constexpr std::int32_t PLAYER_WALKING = 0;
constexpr std::int32_t PLAYER_RISING = 1;
constexpr std::int32_t PLAYER_FALLING = 2;
constexpr std::int32_t PLAYER_HIT = 10;
constexpr std::int32_t PLAYER_DEAD = 111;

class CPlayer : public CGameObject {
 public:
  void Reset() override;
  int Step() override;
  int Draw() override;

  int m_Jump = JUMP_WALK;
  int m_Counter = 0;  // walk or rise frames
  int m_Rise = 0;
  int m_Flap = 0;
  std::int32_t m_Gravity = 0;
  int m_Death = 0;
  int m_Frame = 0;
  int m_Shapes[8] = {};
};

class CBullet : public CGameObject {
 public:
  CBullet(std::int32_t x, std::int32_t y, std::int32_t speed, double angle, int variant);
  int Step() override;
  int Draw() override;

  int m_Variant = 0;
  int m_Direction = 0;  // shape of the plain shot, 64..79
};

class CEnemy : public CGameObject {
 public:
  CEnemy(std::int32_t x, std::int32_t y, int type);
  int Step() override;
  int Draw() override;

  int m_Type = 0;
  std::int32_t m_Fire = 0;  // type 0
  int m_Counter = 0;        // shot counter (types 2, 3) or fired flag (type 1)
  int m_Side = 1;           // type 2: 1 left, -1 right
  int m_Frame = 0;
};

class CRateItem : public CGameObject {
 public:
  CRateItem(std::int32_t x, std::int32_t y, int value);
  int Step() override;
  int Draw() override;

  int m_Value = 0;
  int m_Collected = 0;
  int m_Counter = 0;
};

// Hit-box extents of a box w x h units centred on the object.
inline HitExtent CentredBox(std::int32_t w, std::int32_t h) { return {-w / 2, w / 2, -h / 2, h / 2}; }
