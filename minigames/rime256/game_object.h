// CGameObject: the base of zelkou's moving things: fixed-point position and velocity, a bounding
// box with a rule at its edges, five typed hit boxes, a serial id and an optional object chain.
#pragma once
#include <cstdint>

struct GameVector {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
  std::int32_t w = 0;
};

// Bound modes.
constexpr std::int32_t BOUND_BOUNCE = 1;
constexpr std::int32_t BOUND_DIE = 2;
constexpr std::int32_t BOUND_CLAMP = 4;

struct BoundBox {
  std::int32_t x1 = 0, y1 = 0, z1 = 0;
  std::int32_t x2 = 0, y2 = 0, z2 = 0;
  std::int32_t mode = 0;
};

// Hit box types; HitTest reports touch 1, graze 2 (own graze box on a hit box) and hit 4 (own hit
// box on a graze box).
constexpr std::int32_t HITBOX_NONE = 0;
constexpr std::int32_t HITBOX_TOUCH = 1;
constexpr std::int32_t HITBOX_GRAZE = 2;
constexpr std::int32_t HITBOX_HIT = 4;

struct HitExtent {
  std::int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

class CGameObject {
 public:
  static constexpr int kHitBoxes = 5;

  CGameObject();
  // Made and linked into the chain right after `after`.
  explicit CGameObject(CGameObject* after);
  virtual ~CGameObject();
  CGameObject(const CGameObject&) = delete;
  CGameObject& operator=(const CGameObject&) = delete;

  virtual void Reset() {}
  // 1 while the object goes on, 0 when it has ended.
  virtual int Step() { return 1; }
  virtual int Draw() { return 1; }

  void Link(CGameObject* after);
  void Kill();
  void SetPosition(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t w);
  void SetPosition(std::int32_t x, std::int32_t y, std::int32_t z);
  void GetPosition(GameVector* out) const { *out = m_Position; }
  void SetVelocity(std::int32_t vx, std::int32_t vy, std::int32_t vz, std::int32_t vw);
  void SetVelocity(std::int32_t vx, std::int32_t vy, std::int32_t vz);
  void GetVelocity(GameVector* out) const { *out = m_Velocity; }
  void SetBounds(BoundBox bounds) { m_Bounds = bounds; }
  void GetBounds(BoundBox* out) const { *out = m_Bounds; }
  // Adds the velocity and applies the bound mode: 2 in mode BOUND_DIE, else 0.
  int Move();
  // Touch, graze and hit bits against other (the target when null).
  int HitTest(CGameObject* other = nullptr);
  void SetTarget(CGameObject* target) { m_pTarget = target; }
  int IsAlive() const { return m_Alive; }

  // The serial-id counter shared by all objects (1 at start, never 0).
  static std::uint32_t SerialCounter();
  static void SetSerialCounter(std::uint32_t value);

  GameVector m_Position;
  GameVector m_Velocity;
  BoundBox m_Bounds;
  std::uint32_t m_SerialId = 0;
  std::int32_t m_State = 0;
  CGameObject* m_pNext = nullptr;
  CGameObject* m_pPrev = nullptr;
  CGameObject* m_pTarget = nullptr;
  HitExtent m_HitExtent[kHitBoxes];
  GameVector m_HitOffset[kHitBoxes];
  std::int32_t m_HitType[kHitBoxes] = {};
  std::int32_t m_Pattern = 0;
  std::int32_t m_Alive = 1;
  std::int32_t m_Active = 1;
  GameVector m_HitPoint;
  GameVector m_GrazePoint;
};
