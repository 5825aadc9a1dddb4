// The kind table and object placing: the table and the object patterns set up at every stage
// start, and the spawn routine with the boss parts' fixed slots and every kind's start values: a
// row of constants per kind and, where values are worked out at the spawn, a step of its own.
#include <array>
#include <climits>
#include <cmath>

#include "gamelib/pi.h"
#include "qormgame/game_math.h"
#include "qormgame/object_kinds.h"
#include "qormgame/pattern_tables.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"

namespace {

// The value of a spawn's param that aims the object at the ship.
constexpr std::int32_t AIM_PARAM = 123456;

const FixedSlot* FindFixedSlot(std::int32_t kind) {
  for (const FixedSlot& f : kFixedSlots) {
    if (f.kind == kind) return &f;
  }
  return nullptr;
}

// A speed v along angle a (units of pi/4096).
std::int32_t AlongX(std::int32_t a, std::int32_t v) {
  return TruncToInt(std::cos(a * gamelib::kPiTenDecimals / 4096.0) * v);
}
std::int32_t AlongY(std::int32_t a, std::int32_t v) {
  return TruncToInt(std::sin(a * gamelib::kPiTenDecimals / 4096.0) * v);
}

// One spawn as a kind's start step sees it; a step may move the spawn point.
struct SpawnCall {
  CPlayScene& scene;
  GameObject& o;
  std::int32_t& x;
  std::int32_t& y;
  std::int32_t kind;
  std::int32_t param;
  std::int32_t rank;
};

// The aim of a spawn: p, or the angle from the spawn point toward the ship's hit centre.
std::int32_t Aim(const SpawnCall& s, std::int32_t p) {
  if (p != AIM_PARAM) return p;
  return TruncToInt(GetPointAngle(s.x, s.y, s.scene.playerCentreX, s.scene.playerCentreY) * 4096.0 /
                    gamelib::kPiTenDecimals);
}

// A leftward speed of base, faster by the rank / divisor.
std::int32_t LeftByRank(const SpawnCall& s, std::int32_t base, std::int32_t divisor) {
  return WrapNeg(WrapAdd(base, Div(s.rank, divisor)));
}

// A start value that a row leaves as the slot's previous object had it.
constexpr std::int32_t KEEP = INT32_MIN;

// A kind's start: constant values (KEEP: not written), whether it starts the boss clock, the field
// that keeps the spawn's param, and the step that works out the rest, run after those are written.
struct StartRow {
  std::int32_t kind = 0;
  std::int32_t dx = KEEP, dy = KEEP, p0 = KEEP, p1 = KEEP, p2 = KEEP, p3 = KEEP, q0 = KEEP, q1 = KEEP;
  std::int32_t age = KEEP, pattern = KEEP;
  bool bossClock = false;
  std::int32_t GameObject::*param = nullptr;  // the field that keeps the spawn's param
  void (*start)(SpawnCall&) = nullptr;
};

// Explosion fragment (1): flies off at a random speed.
void StartExplosionFragment1(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = Rand() - 20480;
  o.dy = Rand() - 20480;
}

// Explosion fragment (2): flies off at a random speed.
void StartExplosionFragment2(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = Rand() - 40960;
  o.dy = Rand() - 40960;
}

// Explosion fragment (3): flies off at a random speed.
void StartExplosionFragment3(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = 2 * Rand() - 40960;
  o.dy = 3 * Rand() - 61440;
}

// Explosion fragment (4): flies off at a random speed.
void StartExplosionFragment4(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = 3 * Rand() - 61140;
  o.dy = 2 * Rand() - 40960;
}

// Wave flier (5): left and down faster with the rank; p1 keeps its start height.
void StartWaveFlier5(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = LeftByRank(s, 12288, 16);
  o.dy = WrapAdd(16384, Div(s.rank, 16));
  o.p0 = Div(s.rank, 8);
  o.p1 = s.y;
}

// Diver (6): a random speed leftward.
void StartDiver6(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = -8192 - Rand() % 8192;
}

// Homer (8): left faster with the rank.
void StartHomer8(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = LeftByRank(s, 4096, 16);
}

// Curver (9): left faster with the rank; p1 the side of the ship it starts on.
void StartCurver9(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = LeftByRank(s, 16384, 16);
  o.p0 = Div(s.rank, 16);
  o.p1 = s.y > s.scene.playerY ? -1 : 1;
}

// Hovering battery (10): left faster with the rank.
void StartHoveringBattery10(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = LeftByRank(s, 65536, 4);
}

// Turner (11): left faster with the rank; p0 by the rank.
void StartTurner11(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = LeftByRank(s, 32768, 16);
  o.p0 = Div(s.rank, 12);
}

// Ceiling battery (12): p0 grows with the rank.
void StartCeilingBattery12(SpawnCall& s) {
  GameObject& o = s.o;
  o.p0 = WrapAdd(4096, Div(s.rank, 8));
}

// Stopper (13): climbs or dives by its x and height.
void StartStopper13(SpawnCall& s) {
  GameObject& o = s.o;
  o.dy = (Mod(s.x, 3) + 1) * 8192;
  if (s.y > 320) o.dy = -o.dy;
}

// Debris piece (14): flies off at a random speed; p0 is param + 20.
void StartDebrisPiece14(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = Rand() - 16384;
  o.dy = Rand() - 16384;
  o.p0 = WrapAdd(s.param, 20);
}

// Braker (15): fast and random leftward, faster with the rank.
void StartBraker15(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = WrapSub(-40000 - Rand() % 8192, Div(s.rank, 10));
}

// Twin gunner (20): climbs or dives by its height.
void StartTwinGunner20(SpawnCall& s) {
  GameObject& o = s.o;
  o.dy = s.y > 320 ? -16384 : 16384;
}

// Pod carrier (21): climbs or dives by its height, slower and steeper when it starts left of x 400; p1 by the
// rank.
void StartPodCarrier21(SpawnCall& s) {
  GameObject& o = s.o;
  o.dy = s.y > 260 ? -4096 : 4096;
  if (s.x < 400) {
    o.dx = -12288;
    o.dy = TruncToInt(o.dy * 1.5);
  }
  o.p1 = WrapAdd(Div(s.rank, 16384), 2);
}

// Pod (22): moves toward the ship's height.
void StartPod22(SpawnCall& s) {
  GameObject& o = s.o;
  o.dy = s.y > s.scene.playerY ? -8192 : 8192;
}

// Shell (24): thrown left and up at a random speed.
void StartShell24(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = -Rand() - 32768;
  o.dy = -Rand() - 8192;
}

// Trail flier (25): up and left faster with the rank.
void StartTrailFlier25(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = WrapSub(-16384, Div(s.rank, 24));
  o.dy = WrapSub(-32768, Div(s.rank, 12));
}

// Spark (29): a random speed; p0 random.
void StartSpark29(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = Rand() - 32768;
  o.dy = -Rand();
  o.p0 = Rand() % 8;
}

// Bullet shield (30): p0 and p1 grow with the rank.
void StartBulletShield30(SpawnCall& s) {
  GameObject& o = s.o;
  o.p0 = WrapAdd(Div(s.rank, 16384), 96);
  o.p1 = WrapAdd(Div(s.rank, 512), 4096);
}

// Zigzag (31): left faster with the rank; p1 grows with it.
void StartZigzag31(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = WrapSub(-16384, Div(s.rank, 32));
  o.p1 = WrapAdd(Div(s.rank, 256), 1024);
}

// Splitting mine (36, 37, 38): a speed by kind and rank along param, or at the ship; kind 38 gets hit points
// by the rank.
void StartSplittingMine36(SpawnCall& s) {
  GameObject& o = s.o;
  std::int32_t v = 0;
  if (s.kind == 36) {
    v = WrapAdd(Div(s.rank, 16), 6718);
  } else if (s.kind == 37) {
    v = WrapAdd(Div(s.rank, 12), 12443);
  } else {
    s.scene.kinds[38].hitPoints = WrapAdd(Div(s.rank, 16384), 1);
    v = WrapAdd(Div(s.rank, 8), 5384);
  }
  o.p0 = Aim(s, s.param);
  o.dx = AlongX(o.p0, v);
  o.dy = AlongY(o.p0, v);
}

// Fast shot (40): left faster with the rank.
void StartFastShot40(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = WrapSub(-32768, Div(s.rank, 8));
}

// Armoured drone (42): p0 by the rank; q0 keeps its full hit points.
void StartArmouredDrone42(SpawnCall& s) {
  GameObject& o = s.o;
  o.p0 = WrapNeg(WrapAdd(Div(s.rank, 4096), 512));
  o.q0 = s.scene.kinds[42].hitPoints;
}

// Hopper (43): p3 random.
void StartHopper43(SpawnCall& s) {
  GameObject& o = s.o;
  o.p3 = Rand() % 400 + 200;
}

// Bomb (44): a random drift; p0 random.
void StartBomb44(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = -Rand();
  const std::int32_t a = Rand() - 16384;
  const std::int32_t b = Rand() - 16384;
  o.dy = a + b;
  o.p0 = Rand() % 12 + 32;
}

// Beam emitter (45): aims along param, or at the ship.
void StartBeamEmitter45(SpawnCall& s) {
  GameObject& o = s.o;
  o.p0 = Aim(s, s.param);
}

// Boomerang (46): a random speed; p0 and p1 random.
void StartBoomerang46(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = Rand() + 16384;
  o.dy = Rand() - 16384;
  o.p0 = Mod(Rand(), WrapAdd(Div(s.rank, 200), 12)) + 1024;
  o.p1 = Rand() % 7 - 3;
}

// Trail spark (48): param 0 rises, 1 falls away, others burst at a random angle.
void StartTrailSpark48(SpawnCall& s) {
  GameObject& o = s.o;
  if (s.param == 0) {
    o.dx = 0;
    o.dy = -4096;
  } else if (s.param == 1) {
    o.dx = -32768;
    o.dy = 32768;
  } else {
    const std::int32_t a = Rand();
    o.dx = TruncToInt(std::cos(a * 0.0002) * WrapAdd(Div(s.rank, 16), 32768));
    o.dy = TruncToInt(std::sin(a * 0.0002) * WrapAdd(Div(s.rank, 16), 16384));
  }
}

// Fireball (49): left faster with the rank, a random height drift.
void StartFireball49(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = WrapSub(WrapSub(-(Rand() % 16384), Div(s.rank, 16)), 16384);
  o.dy = Rand() - 16384;
}

// Materialising dart (51): its launch speed toward the ship, faster with the rank.
void StartMaterialisingDart51(SpawnCall& s) {
  GameObject& o = s.o;
  const std::int32_t a = Aim(s, AIM_PARAM);
  const std::int32_t v = WrapAdd(Div(s.rank, 8), 4096);
  o.q0 = AlongX(a, v);
  o.q1 = AlongY(a, v);
}

// Stopping sniper (53): p0 by the rank, p1 random.
void StartStoppingSniper53(SpawnCall& s) {
  GameObject& o = s.o;
  o.p0 = WrapAdd(Div(s.rank, 384), 512);
  o.p1 = Rand() % 320 + 160;
}

// Deck gunner (57): p0 by the rank.
void StartDeckGunner57(SpawnCall& s) {
  GameObject& o = s.o;
  o.p0 = WrapSub(WrapNeg(Div(s.rank, 128)), 6953);
}

// Rocket (58): rises faster with the rank.
void StartRocket58(SpawnCall& s) {
  GameObject& o = s.o;
  o.dy = WrapNeg(Div(s.rank, 32));
  o.p0 = WrapAdd(Div(s.rank, 312), 1024);
}

// Homing missile (60): a small random drift.
void StartHomingMissile60(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = Rand() % 8192 - 4096;
  o.dy = Rand() % 8192 - 4096;
}

// Missile trail (61): p1 by the rank.
void StartMissileTrail61(SpawnCall& s) {
  GameObject& o = s.o;
  o.p1 = WrapAdd(Div(s.rank, 12343), 12);
}

// Diving battery (62): falls faster for a larger param.
void StartDivingBattery62(SpawnCall& s) {
  GameObject& o = s.o;
  o.dy = WrapAdd(WrapMul(128, s.param), 8387);
}

// Quick-kill bonus display (161): kept inside the field.
void StartQuickKillBonusDisplay161(SpawnCall& s) {
  s.x = s.x < 0 ? 0 : (s.x > 608 ? 608 : s.x);
  s.y = s.y < 16 ? 16 : (s.y > 448 ? 448 : s.y);
}

// Shock particle (181): a random speed and angle; p0 random, either sign.
void StartShockParticle181(SpawnCall& s) {
  GameObject& o = s.o;
  const double a = Rand();
  o.dx = TruncToInt(Rand() * std::cos(a) * 3.0);
  o.dy = TruncToInt(Rand() * std::sin(a) * 3.0);
  o.p0 = Rand() % 256 + 32;
  if (Rand() % 2 != 0) o.p0 = -o.p0;
}

// Thrown rock (205): thrown up and left at a random speed, further with the rank.
void StartThrownRock205(SpawnCall& s) {
  GameObject& o = s.o;
  o.dx = WrapSub(-Mod(Rand(), WrapAdd(Div(s.rank, 612), 1)), 221);
  o.dy = -Rand() - 25536;
}

// Satellite (294): p3 random.
void StartSatellite294(SpawnCall& s) {
  GameObject& o = s.o;
  o.p3 = Rand() % 96 + 64;
}

// Arrival column (295): rises by param.
void StartArrivalColumn295(SpawnCall& s) {
  GameObject& o = s.o;
  o.dy = WrapMul(-256, s.param);
}

constexpr StartRow kStartRows[] = {
    {.kind = 1, .p0 = 10, .start = StartExplosionFragment1},                           // explosion fragment
    {.kind = 2, .p0 = 10, .start = StartExplosionFragment2},                           // explosion fragment
    {.kind = 3, .p0 = 8, .start = StartExplosionFragment3},                            // explosion fragment
    {.kind = 4, .p0 = 8, .start = StartExplosionFragment4},                            // explosion fragment
    {.kind = 5, .start = StartWaveFlier5},                                             // wave flier
    {.kind = 6, .dy = 0, .p1 = 0, .start = StartDiver6},                               // diver
    {.kind = 7, .dx = -7516, .dy = 0, .p0 = 0},                                        // gunboat
    {.kind = 8, .dy = 0, .p0 = 0, .start = StartHomer8},                               // homer
    {.kind = 9, .dy = 0, .start = StartCurver9},                                       // curver
    {.kind = 10, .dy = 0, .p0 = 0, .p1 = 0, .start = StartHoveringBattery10},          // hovering battery
    {.kind = 11, .dy = 0, .p1 = 0, .start = StartTurner11},                            // turner
    {.kind = 12, .dx = 0, .dy = 0, .p1 = 0, .p2 = 0, .start = StartCeilingBattery12},  // ceiling battery
    {.kind = 13, .dx = 32768, .p0 = 0, .p1 = 0, .p2 = 0, .start = StartStopper13},     // stopper
    {.kind = 14, .start = StartDebrisPiece14},                                         // debris piece
    {.kind = 15, .dy = 0, .p0 = 0, .p1 = 0, .p2 = 0, .start = StartBraker15},          // braker
    {.kind = 20, .dx = 32768, .p0 = 0, .p1 = 0, .p2 = 0, .start = StartTwinGunner20},  // twin gunner
    {.kind = 21, .dx = -16384, .p0 = -16, .p2 = 0, .start = StartPodCarrier21},        // pod carrier
    {.kind = 22, .dx = 0, .p0 = 0, .p1 = 0, .p2 = 0, .start = StartPod22},             // pod
    {.kind = 23, .dx = 0, .dy = -120000, .p0 = 0, .p1 = 0, .p2 = 0},                   // mortar
    {.kind = 24, .p0 = 0, .p1 = 0, .p2 = 0, .start = StartShell24},                    // shell
    {.kind = 25, .p0 = 0, .p1 = 0, .start = StartTrailFlier25},                        // trail flier
    {.kind = 26, .dx = 32768, .dy = 16384, .p0 = 0},                                   // exhaust puff
    {.kind = 27, .dx = 0, .dy = -16384, .p0 = 0, .p1 = 0},                             // two-way turret
    {.kind = 28, .dx = -8192, .dy = -32768, .p0 = 0, .p1 = 0, .p2 = 0, .p3 = 0},       // lift
    {.kind = 29, .start = StartSpark29},                                               // spark
    {.kind = 30, .dx = -8192, .dy = -2768, .p3 = 0, .start = StartBulletShield30},     // bullet shield
    {.kind = 31, .dy = 0, .p0 = 8, .start = StartZigzag31},                            // zigzag
    {.kind = 36, .start = StartSplittingMine36},                                       // splitting mine
    {.kind = 37, .start = StartSplittingMine36},                                       // splitting mine
    {.kind = 38, .start = StartSplittingMine36},                                       // splitting mine
    {.kind = 39, .dx = -8192, .dy = -32768, .p0 = 181, .p1 = 0},                       // beam turret
    {.kind = 40, .dy = 0, .param = &GameObject::p0, .start = StartFastShot40},         // fast shot
    {.kind = 42, .dx = -2048, .dy = 0, .start = StartArmouredDrone42},                 // armoured drone
    {.kind = 43, .dx = -8192, .dy = 0, .p0 = 0, .p1 = 0, .p2 = 0, .start = StartHopper43},  // hopper
    {.kind = 44, .p1 = 0, .p2 = 0, .start = StartBomb44},                                   // bomb
    {.kind = 45, .dx = 0, .dy = 0, .p1 = 16, .start = StartBeamEmitter45},                  // beam emitter
    {.kind = 46, .p2 = 0, .start = StartBoomerang46},                                       // boomerang
    {.kind = 47, .dx = 0, .dy = 0, .p0 = 0, .p1 = 0},                                       // needle
    {.kind = 48, .p0 = 0, .param = &GameObject::p1, .start = StartTrailSpark48},            // trail spark
    {.kind = 49, .p0 = 0, .start = StartFireball49},                                        // fireball
    {.kind = 50, .dx = 0, .dy = 0, .p0 = 0},                                                // portal
    {.kind = 51, .dx = 0, .dy = 0, .p0 = 0, .p1 = 0, .start = StartMaterialisingDart51},    // materialising
                                                                                            // dart
    {.kind = 52, .dx = -16384, .dy = 0, .p0 = 0, .p1 = 0, .p2 = 0, .p3 = 0, .q0 = 0, .q1 = 0},  // hoverer
    {.kind = 53, .dx = 5698, .dy = 0, .p2 = 0, .start = StartStoppingSniper53},  // stopping sniper
    {.kind = 54, .dx = -6218, .dy = 266, .p0 = 112, .p1 = 0},                    // floating fortress
    {.kind = 55, .dx = -17141, .dy = 0},                                         // transport
    {.kind = 56, .dx = -17141, .dy = 0, .p0 = 0, .p1 = 0, .p2 = 0, .p3 = 0},     // turret
    {.kind = 57,
     .dx = 0,
     .dy = 0,
     .p1 = 0,
     .p2 = 0,
     .q0 = 0,
     .param = &GameObject::p3,
     .start = StartDeckGunner57},                                                    // deck gunner
    {.kind = 58, .dx = 0, .p1 = 0, .p2 = 0, .q0 = 0, .start = StartRocket58},        // rocket
    {.kind = 59, .dx = -9516, .dy = 0, .p0 = 0},                                     // gunboat with a beam
    {.kind = 60, .p0 = 0, .p1 = 400, .p2 = 8, .start = StartHomingMissile60},        // homing missile
    {.kind = 61, .dx = 0, .dy = 0, .p0 = 0, .p2 = 0, .start = StartMissileTrail61},  // missile trail
    {.kind = 62,
     .dx = -2515,
     .p0 = 0,
     .p1 = 0,
     .p2 = 0,
     .pattern = 311,
     .param = &GameObject::p3,
     .start = StartDivingBattery62},                                                        // diving battery
    {.kind = 63, .dx = 0, .dy = 17192, .p0 = 135, .p1 = 0, .p2 = 0},                        // circler
    {.kind = 64, .dx = 0, .dy = 27192, .p0 = 45, .p1 = 0, .p2 = 0},                         // circler
    {.kind = 65, .dy = 0, .p0 = 0, .p1 = 0, .p2 = 0, .param = &GameObject::dx},             // dust puff
    {.kind = 66, .dx = -28595, .dy = 0, .p0 = 0, .p1 = 0, .p2 = 1},                         // dasher
    {.kind = 151, .dx = -40000, .dy = 0, .p0 = 0, .p1 = 0, .p2 = 0, .p3 = 0, .age = 4000},  // stage 1 boss,
                                                                                            // first form
    {.kind = 152, .dx = 0, .dy = 0, .p0 = 0, .p1 = 0, .p2 = 0},  // the first form's exhaust
    {.kind = 153,
     .dx = 0,
     .dy = 0,
     .p0 = 0,
     .p1 = 0,
     .p2 = 0,
     .q0 = 0,
     .q1 = 9000,
     .age = 4800,
     .bossClock = true},                                                       // stage 1 boss, second form
    {.kind = 154, .dy = 0, .p0 = 0, .p1 = 0, .p2 = 0},                         // the second form's gun arm
    {.kind = 160, .dx = -45056, .dy = 0, .p0 = 0, .p1 = 0, .p2 = 0, .p3 = 0},  // warning pass
    {.kind = 161,
     .dx = 0,
     .dy = -11222,
     .p0 = 40,
     .param = &GameObject::p1,
     .start = StartQuickKillBonusDisplay161},  // quick-kill bonus display
    {.kind = 180, .dx = 4326, .dy = 7092, .p0 = 0, .param = &GameObject::pattern},  // boss wreck
    {.kind = 181, .p1 = 5000, .pattern = 392, .start = StartShockParticle181},      // shock particle
    {.kind = 200,
     .dx = 0,
     .dy = 0,
     .p0 = 0,
     .p1 = 0,
     .p2 = 0,
     .q0 = 0,
     .age = 4800,
     .bossClock = true},                                                            // stage 2 walker
    {.kind = 201, .dx = 0, .dy = 0, .p0 = 0, .p1 = 0, .p2 = 0, .q0 = 0, .age = 0},  // the walker's shield
    {.kind = 202, .dx = 0, .dy = 0, .p0 = 0, .p1 = 0, .p2 = 0, .q0 = 0, .age = 0},  // the walker's rear part
    {.kind = 205, .p0 = 0, .p1 = 0, .p2 = 0, .start = StartThrownRock205},          // thrown rock
    {.kind = 231,
     .dx = -8192,
     .dy = 45768,
     .p0 = 0,
     .p1 = 0,
     .p2 = 0,
     .q0 = 0,
     .age = 6000,
     .bossClock = true},  // stage 3 boss
    {.kind = 270,
     .dx = 0,
     .dy = 0,
     .p0 = 0,
     .p1 = 0,
     .p2 = 0,
     .p3 = 0,
     .age = 6000,
     .bossClock = true},                                                                  // stage 4 main body
    {.kind = 271, .dx = 0, .dy = 8192, .p0 = 0, .p1 = 0, .p2 = 0, .p3 = 0, .age = 2400},  // stage 4 carrier
    {.kind = 272, .dx = 0, .dy = 0, .p0 = 0, .p1 = 0, .p2 = 0, .p3 = 0, .age = 0},        // engine pod
    {.kind = 273, .dx = 0, .dy = 0, .p0 = 0, .p1 = 0, .p2 = 0, .p3 = 0, .age = 0},        // engine pod
    {.kind = 290, .dx = 0, .dy = 0, .p0 = 0, .p1 = 0, .p2 = 0, .p3 = 0, .age = 12400},    // last boss core,
                                                                                          // first form
    {.kind = 291,
     .dx = 0,
     .dy = -31231,
     .p0 = 0,
     .p1 = 0,
     .p2 = 0,
     .p3 = 0,
     .age = 12400,
     .bossClock = true},                                         // last boss, second form
    {.kind = 292, .dx = 0, .dy = 0, .p0 = 0, .p1 = 0, .p2 = 0},  // flame
    {.kind = 294, .dx = 0, .dy = 0, .p0 = 180, .p1 = 0, .p2 = 0, .start = StartSatellite294},  // satellite
    {.kind = 295,
     .dx = 0,
     .p0 = 0,
     .p2 = 0,
     .param = &GameObject::p1,
     .start = StartArrivalColumn295},  // arrival column
};

constexpr int kKindCount = 296;

// The row of each kind, or -1.
constexpr std::array<std::int16_t, kKindCount> kStartIndex = [] {
  std::array<std::int16_t, kKindCount> index{};
  index.fill(-1);
  for (std::size_t i = 0; i < std::size(kStartRows); ++i)
    index[kStartRows[i].kind] = static_cast<std::int16_t>(i);
  return index;
}();

void Start(const StartRow& row, SpawnCall& s) {
  GameObject& o = s.o;
  for (auto [field, value] : {std::pair{&o.dx, row.dx},
                              {&o.dy, row.dy},
                              {&o.p0, row.p0},
                              {&o.p1, row.p1},
                              {&o.p2, row.p2},
                              {&o.p3, row.p3},
                              {&o.q0, row.q0},
                              {&o.q1, row.q1},
                              {&o.age, row.age},
                              {&o.pattern, row.pattern}}) {
    if (value != KEEP) *field = value;
  }
  if (row.bossClock) s.scene.bossClock = 1;
  if (row.param) o.*row.param = s.param;
  if (row.start) row.start(s);
}

}  // namespace

void CPlayScene::InitKindTable() {
  for (GameObject& o : objects) {
    o.kind = 0;
    o.x = 0;
    o.y = 0;
    o.dx = 0;
    o.dy = 0;
    o.formation = 0;
    o.flags = OBJF_INERT;
    o.age = 0;
  }
  for (KindInfo& k : kinds) k = kDefaultKindRow;
  DefinePatterns(kObjectPatterns);
  for (const KindRow& row : kKindRows) kinds[row.kind] = row.info;
}

std::int32_t CPlayScene::SpawnObject(std::int32_t x, std::int32_t y, std::int32_t kind,
                                     std::int32_t formation, std::int32_t param) {
  std::int32_t free = -1;
  for (std::int32_t i = 0; i < OBJECT_SLOTS; ++i) {
    if (objects[i].kind == 0) {
      free = i;
      break;
    }
  }
  if (free < 0) return -1;
  // A member destroyed earlier in this pass still owes its formation the count the next pass
  // would give it; settle it now, or reusing the slot would keep the formation's slot forever.
  if (objects[free].x == OBJECT_PARKED_X) SettleFormation(formations, objects[free]);
  objects[free].slot = free;
  objects[free].age = 0;

  const bool known = kind >= 1 && kind <= 295;
  std::int32_t target = free;
  const FixedSlot* fixed = known ? FindFixedSlot(kind) : nullptr;
  if (fixed != nullptr) {
    target = fixed->objectSlot;
    objects[target].slot = fixed->displaySlot;
  } else if (kind == 290) {
    target = round <= 1 ? LASTBOSS_SLOT_ROUND1 : LASTBOSS_SLOT_LATER;
    objects[target].slot = target;
  }
  GameObject& o = objects[target];
  // A formation member in a boss's fixed slot is gone once the boss takes the slot.
  if (target != free) SettleFormation(formations, o);
  const std::int32_t R = rank;

  if (fixed != nullptr && fixed->kindFirst) {
    o.kind = kind;
    if (kind == 151) {
      SpawnObject(0, 0, 152, -1, 0);
    } else if (kind == 153) {
      SpawnObject(0, 0, 154, -1, 0);
      SpawnObject(0, 0, 155, -1, 0);
    } else if (kind == 200) {
      SpawnObject(320, 480, 201, -1, 0);
      SpawnObject(320, 480, 202, -1, 0);
    }
  }

  if (known && kStartIndex[kind] >= 0) {
    SpawnCall call{*this, o, x, y, kind, param, R};
    Start(kStartRows[kStartIndex[kind]], call);
  }

  // The values every kind takes from its row and the call.
  const KindInfo& row = kinds[known ? kind : 0];
  o.score = row.score;
  o.hitPoints = row.hitPoints;
  o.x = WrapMul(x, OBJECT_UNIT);
  o.y = WrapMul(y, OBJECT_UNIT);
  o.kind = kind;
  o.formation = formation;
  o.flags = row.flags;

  if (kind == 41) {
    // A gathering spark: up to 192 pixels left of and 128 above or below the point, flying back.
    const std::int32_t a = Rand() % 256 - 192;
    const std::int32_t b = Rand() % 256 - 128;
    o.x = WrapMul(WrapAdd(x, a), OBJECT_UNIT);
    o.y = WrapMul(WrapAdd(y, b), OBJECT_UNIT);
    o.dx = -a * 1024;
    o.dy = -b * 1024;
    o.p0 = 0;
  }

  // The main body of stage 4 brings its carrier, and the carrier its two pods, after their values.
  if (kind == 270) {
    SpawnObject(WrapSub(x, 8), WrapAdd(y, 88), 271, -1, 0);
  } else if (kind == 271) {
    SpawnObject(WrapSub(x, 8), WrapAdd(y, 88), 272, -1, 0);
    SpawnObject(WrapSub(x, 8), WrapAdd(y, 88), 273, -1, 0);
  }
  return target;
}
