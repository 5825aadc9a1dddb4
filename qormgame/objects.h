// The play scene's game objects: the object record, the kind-table row, the formation record and
// the flag bits that the kind table gives each object.
#pragma once
#include <cstdint>

constexpr int OBJECT_SLOTS = 320;
constexpr int KIND_ROWS = 300;
constexpr int FORMATION_SLOTS = 32;

// Positions and speeds are in 1/4096 pixel (per frame).
constexpr std::int32_t OBJECT_UNIT = 4096;
// Where a slot freed during play is parked: far outside the field.
constexpr std::int32_t OBJECT_PARKED_X = 10000000;

// Flag bits of KindInfo::flags and GameObject::flags.
constexpr std::int32_t OBJF_HARMLESS = 1;       // never hurts the ship by contact
constexpr std::int32_t OBJF_UNSHOOTABLE = 2;    // shots pass through; never a homing target
constexpr std::int32_t OBJF_LARGE = 8;          // debris and the quick-kill bonus when destroyed
constexpr std::int32_t OBJF_KEEP_OUTSIDE = 16;  // not removed when it leaves the field
constexpr std::int32_t OBJF_TIMED = 32;         // age counts down; destroyed without score at 0
constexpr std::int32_t OBJF_WRECK = 64;         // leaves a kind-180 wreck with its last pattern
// Neither hurts the ship nor can be shot: effects, bonus displays and free slots.
constexpr std::int32_t OBJF_INERT = OBJF_HARMLESS | OBJF_UNSHOOTABLE;

// One slot of CPlayScene::objects; kind 0 is a free slot.
struct GameObject {
  std::int32_t kind;
  std::int32_t x;
  std::int32_t y;
  std::int32_t dx;
  std::int32_t dy;
  std::int32_t p0;
  std::int32_t p1;
  std::int32_t p2;
  std::int32_t p3;
  std::int32_t p4;
  std::int32_t score;
  std::int32_t hitPoints;
  std::int32_t slot;       // drawn as display slot 600 + slot
  std::int32_t formation;  // 0..31, or -1 for none
  std::int32_t flags;
  std::int32_t q0;
  std::int32_t q1;
  std::int32_t age;
  std::int32_t pattern;
};

// One row of CPlayScene::kinds (index = kind).
struct KindInfo {
  std::int32_t score;
  std::int32_t hitPoints;
  std::int32_t flags;
  std::int32_t hitX;  // hit-box centre from the sprite's top-left corner, pixels
  std::int32_t hitY;
  std::int32_t hitHalfW;
  std::int32_t hitHalfH;
};

// One of the 32 formations: a group whose complete destruction pays its bonus.
struct FormationSlot {
  std::int32_t code;  // timeline event code running the group; 0 = free
  std::int32_t members;
  std::int32_t killed;
  std::int32_t escaped;
  std::int32_t x;  // spawn position; while the bonus shows, its display position
  std::int32_t y;
  std::int32_t wait;     // frames since the last member; while the bonus shows, its age
  std::int32_t spawned;  // members placed; while the bonus shows, the bonus picture 0..5
  std::int32_t bonus;
  std::int32_t showing;
};

// Frees a slot from inside its behaviour: the loop's removal step then hides its sprite and
// settles its formation.
inline void FreeObject(GameObject& o) {
  o.kind = 0;
  o.x = OBJECT_PARKED_X;
}

// Counts a member gone from the field, or destroyed, as gone; once every member has gone the
// formation's slot is released.
inline void CountFormationEscape(FormationSlot& f) {
  f.escaped = static_cast<std::int32_t>(static_cast<std::uint32_t>(f.escaped) + 1u);
  if (f.escaped >= f.members) f.code = 0;
}

// An object leaves its formation as gone (it left the field, or its slot is taken over).
inline void SettleFormation(FormationSlot (&formations)[FORMATION_SLOTS], GameObject& o) {
  if (o.formation >= 0 && o.formation < FORMATION_SLOTS) CountFormationEscape(formations[o.formation]);
  o.formation = -1;
}

// The speed and position terms a kind's behaviour gets from the object loop for one slot.
struct ObjectStep {
  std::int32_t index;  // the slot in CPlayScene::objects
  std::int32_t px;     // x / 4096 at the start of the frame
  std::int32_t py;     // y / 4096 at the start of the frame
  std::int32_t S;      // base speed rank / 32 + 12288, once per pass
};
