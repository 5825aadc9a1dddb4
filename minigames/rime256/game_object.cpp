// CGameObject: linking and killing, movement with the bound rules, and the hit-box test.
#include "minigames/rime256/game_object.h"

#include <cstdlib>

namespace {

// Link hands out this value and then increments it, skipping 0 when it wraps, so 0 is left for
// objects that Kill has cleared.
std::uint32_t g_SerialCounter = 1;

// The sums are done in unsigned arithmetic, so they wrap instead of overflowing: Add(INT32_MAX, 1)
// gives INT32_MIN, and Negate(INT32_MIN) gives INT32_MIN.
std::int32_t Add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t Negate(std::int32_t a) { return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a)); }
long long Abs(long long v) { return v < 0 ? -v : v; }

}  // namespace

std::uint32_t CGameObject::SerialCounter() { return g_SerialCounter; }
// A value of 0 is stored as 1, which keeps the counter from ever handing out 0.
void CGameObject::SetSerialCounter(std::uint32_t value) { g_SerialCounter = value ? value : 1; }

CGameObject::CGameObject() { Link(nullptr); }

CGameObject::CGameObject(CGameObject* after) { Link(after); }

CGameObject::~CGameObject() { Kill(); }

// With a non-null after, this object is spliced in between after and its old successor. Either
// way, it takes a new serial and its motion, bounds and hit boxes are reset.
void CGameObject::Link(CGameObject* after) {
  m_SerialId = g_SerialCounter;
  if (++g_SerialCounter == 0) g_SerialCounter = 1;
  if (after) {
    m_pPrev = after;
    m_pNext = after->m_pNext;
    if (m_pNext) m_pNext->m_pPrev = this;
    after->m_pNext = this;
  }
  m_Position = {};
  m_Velocity = {};
  m_Bounds = {};
  for (int i = 0; i < kHitBoxes; ++i) {
    m_HitExtent[i] = {};
    m_HitOffset[i] = {};
    m_HitType[i] = HITBOX_NONE;
  }
  m_Alive = 1;
  m_Active = 1;
}

// The neighbours are joined to each other before this object's links are cleared. The destructor
// calls Kill, so an object that is destroyed leaves the list.
void CGameObject::Kill() {
  m_SerialId = 0;
  if (m_pPrev) m_pPrev->m_pNext = m_pNext;
  if (m_pNext) m_pNext->m_pPrev = m_pPrev;
  m_pPrev = m_pNext = nullptr;
  m_Alive = 0;
}

void CGameObject::SetPosition(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t w) {
  m_Position = {x, y, z, w};
}
void CGameObject::SetPosition(std::int32_t x, std::int32_t y, std::int32_t z) {
  m_Position = {x, y, z, m_Position.w};
}
void CGameObject::SetVelocity(std::int32_t vx, std::int32_t vy, std::int32_t vz, std::int32_t vw) {
  m_Velocity = {vx, vy, vz, vw};
}
void CGameObject::SetVelocity(std::int32_t vx, std::int32_t vy, std::int32_t vz) {
  m_Velocity = {vx, vy, vz, m_Velocity.w};
}

// The velocity is added on x, y and z only (w is untouched), and then the bound mode is applied.
// BOUND_DIE returns 2 even when the object stays inside its bounds; every other mode returns 0.
int CGameObject::Move() {
  if (m_Active != 1 || m_Alive != 1) return 0;
  m_Position.x = Add(m_Position.x, m_Velocity.x);
  m_Position.y = Add(m_Position.y, m_Velocity.y);
  m_Position.z = Add(m_Position.z, m_Velocity.z);
  std::int32_t* position[3] = {&m_Position.x, &m_Position.y, &m_Position.z};
  std::int32_t* velocity[3] = {&m_Velocity.x, &m_Velocity.y, &m_Velocity.z};
  const std::int32_t lower[3] = {m_Bounds.x1, m_Bounds.y1, m_Bounds.z1};
  const std::int32_t upper[3] = {m_Bounds.x2, m_Bounds.y2, m_Bounds.z2};
  switch (m_Bounds.mode) {
    // Only the velocity flips, and the position stays outside. For example, x=105, upper=100 and
    // vx=10 give vx=-10 with x still 105; the next Move brings it back to 95.
    case BOUND_BOUNCE:
      for (int a = 0; a < 3; ++a)
        if (*position[a] > upper[a] || *position[a] < lower[a]) *velocity[a] = Negate(*velocity[a]);
      return 0;
    case BOUND_DIE:
      for (int a = 0; a < 3; ++a)
        if (*position[a] < lower[a] || *position[a] > upper[a]) m_Alive = 0;
      return 2;
    case BOUND_CLAMP:
      for (int a = 0; a < 3; ++a) {
        if (*position[a] > upper[a])
          *position[a] = upper[a];
        else if (*position[a] < lower[a])
          *position[a] = lower[a];
      }
      return 0;
    default:
      return 0;
  }
}

// A null other falls back to m_pTarget. Every pair of boxes is tried, and each matching pair ORs
// its bit into the result.
int CGameObject::HitTest(CGameObject* other) {
  if (!other) other = m_pTarget;
  if (!other) return 0;
  int result = 0;
  for (int i = 0; i < kHitBoxes; ++i) {
    for (int j = 0; j < kHitBoxes; ++j) {
      const int own = m_HitType[i];
      const int theirs = other->m_HitType[j];
      const bool touch = own == HITBOX_TOUCH && theirs == HITBOX_TOUCH;
      const bool graze = own == HITBOX_GRAZE && theirs == HITBOX_HIT;
      const bool hit = own == HITBOX_HIT && theirs == HITBOX_GRAZE;
      if (!touch && !graze && !hit) continue;
      const HitExtent& a = m_HitExtent[i];
      const HitExtent& b = other->m_HitExtent[j];
      // The boxes overlap when their centres are closer than the mean of the widths. Widths 10 and
      // 6 give 8: centres 7 apart overlap, and 8 apart do not. long long keeps the sums from
      // overflowing.
      const long long halfWidth =
          (Abs(static_cast<long long>(a.x2) - a.x1) + Abs(static_cast<long long>(b.x2) - b.x1)) / 2;
      const long long halfHeight =
          (Abs(static_cast<long long>(a.y2) - a.y1) + Abs(static_cast<long long>(b.y2) - b.y1)) / 2;
      const long long ownX = static_cast<long long>(m_Position.x) + m_HitOffset[i].x;
      const long long ownY = static_cast<long long>(m_Position.y) + m_HitOffset[i].y;
      const long long otherX = static_cast<long long>(other->m_Position.x) + other->m_HitOffset[j].x;
      const long long otherY = static_cast<long long>(other->m_Position.y) + other->m_HitOffset[j].y;
      if (Abs(ownX - otherX) >= halfWidth || Abs(ownY - otherY) >= halfHeight) continue;
      // The midpoint of the two centres is stored, and a later overlapping pair of the same kind
      // overwrites it.
      const GameVector middle = {static_cast<std::int32_t>((ownX + otherX) / 2),
                                 static_cast<std::int32_t>((ownY + otherY) / 2), 0, 0};
      if (touch) {
        result |= HITBOX_TOUCH;
      } else if (graze) {
        result |= HITBOX_GRAZE;
        m_GrazePoint.x = middle.x;
        m_GrazePoint.y = middle.y;
      } else {
        result |= HITBOX_HIT;
        m_HitPoint.x = middle.x;
        m_HitPoint.y = middle.y;
      }
    }
  }
  return result;
}
