// The kind table and object placing: the table and the object patterns set up at every stage
// start, and the spawn routine with every kind's start values and the boss parts' fixed slots.
#include <cmath>

#include "qormgame/game_math.h"
#include "qormgame/object_kinds.h"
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
std::int32_t AlongX(std::int32_t a, std::int32_t v) { return TruncToInt(std::cos(a * kPi / 4096.0) * v); }
std::int32_t AlongY(std::int32_t a, std::int32_t v) { return TruncToInt(std::sin(a * kPi / 4096.0) * v); }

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

  // The aim of a row: param, or the angle toward the ship's hit centre.
  auto aim = [&](std::int32_t p) {
    if (p != AIM_PARAM) return p;
    return TruncToInt(GetPointAngle(x, y, playerCentreX, playerCentreY) * 4096.0 / kPi);
  };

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

  switch (known ? kind : 0) {
    case 1:
      o.dx = Rand() - 20480;
      o.dy = Rand() - 20480;
      o.p0 = 10;
      break;
    case 2:
      o.dx = Rand() - 40960;
      o.dy = Rand() - 40960;
      o.p0 = 10;
      break;
    case 3:
      o.dx = 2 * Rand() - 40960;
      o.dy = 3 * Rand() - 61440;
      o.p0 = 8;
      break;
    case 4:
      o.dx = 3 * Rand() - 61140;
      o.dy = 2 * Rand() - 40960;
      o.p0 = 8;
      break;
    case 5:
      o.dx = WrapNeg(WrapAdd(12288, Div(R, 16)));
      o.dy = WrapAdd(16384, Div(R, 16));
      o.p0 = Div(R, 8);
      o.p1 = y;
      break;
    case 6:
      o.dx = -8192 - Rand() % 8192;
      o.dy = 0;
      o.p1 = 0;
      break;
    case 7:
      o.dx = -7516;
      o.dy = 0;
      o.p0 = 0;
      break;
    case 8:
      o.dx = WrapNeg(WrapAdd(4096, Div(R, 16)));
      o.dy = 0;
      o.p0 = 0;
      break;
    case 9:
      o.dx = WrapNeg(WrapAdd(16384, Div(R, 16)));
      o.dy = 0;
      o.p0 = Div(R, 16);
      o.p1 = y > playerY ? -1 : 1;
      break;
    case 10:
      o.dx = WrapNeg(WrapAdd(65536, Div(R, 4)));
      o.dy = 0;
      o.p0 = 0;
      o.p1 = 0;
      break;
    case 11:
      o.dx = WrapNeg(WrapAdd(32768, Div(R, 16)));
      o.dy = 0;
      o.p0 = Div(R, 12);
      o.p1 = 0;
      break;
    case 12:
      o.dx = 0;
      o.dy = 0;
      o.p0 = WrapAdd(4096, Div(R, 8));
      o.p1 = 0;
      o.p2 = 0;
      break;
    case 13:
      o.dx = 32768;
      o.dy = (Mod(x, 3) + 1) * 8192;
      if (y > 320) o.dy = -o.dy;
      o.p0 = o.p1 = o.p2 = 0;
      break;
    case 14:
      o.dx = Rand() - 16384;
      o.dy = Rand() - 16384;
      o.p0 = WrapAdd(param, 20);
      break;
    case 15:
      o.dx = WrapSub(-40000 - Rand() % 8192, Div(R, 10));
      o.dy = 0;
      o.p0 = o.p1 = o.p2 = 0;
      break;
    case 20:
      o.dx = 32768;
      o.dy = y > 320 ? -16384 : 16384;
      o.p0 = o.p1 = o.p2 = 0;
      break;
    case 21:
      o.dx = -16384;
      o.dy = y > 260 ? -4096 : 4096;
      if (x < 400) {
        o.dx = -12288;
        o.dy = TruncToInt(o.dy * 1.5);
      }
      o.p0 = -16;
      o.p1 = WrapAdd(Div(R, 16384), 2);
      o.p2 = 0;
      break;
    case 22:
      o.dx = 0;
      o.dy = y > playerY ? -8192 : 8192;
      o.p0 = o.p1 = o.p2 = 0;
      break;
    case 23:
      o.dx = 0;
      o.dy = -120000;
      o.p0 = o.p1 = o.p2 = 0;
      break;
    case 24:
      o.dx = -Rand() - 32768;
      o.dy = -Rand() - 8192;
      o.p0 = o.p1 = o.p2 = 0;
      break;
    case 25:
      o.dx = WrapSub(-16384, Div(R, 24));
      o.dy = WrapSub(-32768, Div(R, 12));
      o.p0 = o.p1 = 0;
      break;
    case 26:
      o.dx = 32768;
      o.dy = 16384;
      o.p0 = 0;
      break;
    case 27:
      o.dx = 0;
      o.dy = -16384;
      o.p0 = o.p1 = 0;
      break;
    case 28:
      o.dx = -8192;
      o.dy = -32768;
      o.p0 = o.p1 = o.p2 = o.p3 = 0;
      break;
    case 29:
      o.dx = Rand() - 32768;
      o.dy = -Rand();
      o.p0 = Rand() % 8;
      break;
    case 30:
      o.dx = -8192;
      o.dy = -2768;
      o.p0 = WrapAdd(Div(R, 16384), 96);
      o.p1 = WrapAdd(Div(R, 512), 4096);
      o.p3 = 0;
      break;
    case 31:
      o.dx = WrapSub(-16384, Div(R, 32));
      o.dy = 0;
      o.p0 = 8;
      o.p1 = WrapAdd(Div(R, 256), 1024);
      break;
    case 36:
    case 37:
    case 38: {
      std::int32_t v = 0;
      if (kind == 36) {
        v = WrapAdd(Div(R, 16), 6718);
      } else if (kind == 37) {
        v = WrapAdd(Div(R, 12), 12443);
      } else {
        kinds[38].hitPoints = WrapAdd(Div(R, 16384), 1);
        v = WrapAdd(Div(R, 8), 5384);
      }
      o.p0 = aim(param);
      o.dx = AlongX(o.p0, v);
      o.dy = AlongY(o.p0, v);
      break;
    }
    case 39:
      o.dx = -8192;
      o.dy = -32768;
      o.p0 = 181;
      o.p1 = 0;
      break;
    case 40:
      o.dx = WrapSub(-32768, Div(R, 8));
      o.dy = 0;
      o.p0 = param;
      break;
    case 42:
      o.dx = -2048;
      o.dy = 0;
      o.p0 = WrapNeg(WrapAdd(Div(R, 4096), 512));
      o.q0 = kinds[42].hitPoints;
      break;
    case 43:
      o.dx = -8192;
      o.dy = o.p0 = o.p1 = o.p2 = 0;
      o.p3 = Rand() % 400 + 200;
      break;
    case 44: {
      o.dx = -Rand();
      const std::int32_t a = Rand() - 16384;
      const std::int32_t b = Rand() - 16384;
      o.dy = a + b;
      o.p0 = Rand() % 12 + 32;
      o.p1 = o.p2 = 0;
      break;
    }
    case 45:
      o.dx = o.dy = 0;
      o.p0 = aim(param);
      o.p1 = 16;
      break;
    case 46:
      o.dx = Rand() + 16384;
      o.dy = Rand() - 16384;
      o.p0 = Mod(Rand(), WrapAdd(Div(R, 200), 12)) + 1024;
      o.p1 = Rand() % 7 - 3;
      o.p2 = 0;
      break;
    case 47:
      o.dx = o.dy = o.p0 = o.p1 = 0;
      break;
    case 48:
      if (param == 0) {
        o.dx = 0;
        o.dy = -4096;
      } else if (param == 1) {
        o.dx = -32768;
        o.dy = 32768;
      } else {
        const std::int32_t a = Rand();
        o.dx = TruncToInt(std::cos(a * 0.0002) * WrapAdd(Div(R, 16), 32768));
        o.dy = TruncToInt(std::sin(a * 0.0002) * WrapAdd(Div(R, 16), 16384));
      }
      o.p0 = 0;
      o.p1 = param;
      break;
    case 49:
      o.dx = WrapSub(WrapSub(-(Rand() % 16384), Div(R, 16)), 16384);
      o.dy = Rand() - 16384;
      o.p0 = 0;
      break;
    case 50:
      o.dx = o.dy = o.p0 = 0;
      break;
    case 51: {
      o.dx = o.dy = o.p0 = o.p1 = 0;
      const std::int32_t a = aim(AIM_PARAM);
      const std::int32_t v = WrapAdd(Div(R, 8), 4096);
      o.q0 = AlongX(a, v);
      o.q1 = AlongY(a, v);
      break;
    }
    case 52:
      o.dx = -16384;
      o.dy = o.p0 = o.p1 = o.p2 = o.p3 = o.q0 = o.q1 = 0;
      break;
    case 53:
      o.dx = 5698;
      o.dy = 0;
      o.p0 = WrapAdd(Div(R, 384), 512);
      o.p1 = Rand() % 320 + 160;
      o.p2 = 0;
      break;
    case 54:
      o.dx = -6218;
      o.dy = 266;
      o.p0 = 112;
      o.p1 = 0;
      break;
    case 55:
      o.dx = -17141;
      o.dy = 0;
      break;
    case 56:
      o.dx = -17141;
      o.dy = o.p0 = o.p1 = o.p2 = o.p3 = 0;
      break;
    case 57:
      o.dx = o.dy = o.q0 = 0;
      o.p0 = WrapSub(WrapNeg(Div(R, 128)), 6953);
      o.p1 = o.p2 = 0;
      o.p3 = param;
      break;
    case 58:
      o.dx = 0;
      o.dy = WrapNeg(Div(R, 32));
      o.q0 = 0;
      o.p0 = WrapAdd(Div(R, 312), 1024);
      o.p1 = o.p2 = 0;
      break;
    case 59:
      o.dx = -9516;
      o.dy = 0;
      o.p0 = 0;
      break;
    case 60:
      o.dx = Rand() % 8192 - 4096;
      o.dy = Rand() % 8192 - 4096;
      o.p0 = 0;
      o.p1 = 400;
      o.p2 = 8;
      break;
    case 61:
      o.dx = o.dy = o.p0 = 0;
      o.p1 = WrapAdd(Div(R, 12343), 12);
      o.p2 = 0;
      break;
    case 62:
      o.pattern = 311;
      o.dx = -2515;
      o.dy = WrapAdd(WrapMul(128, param), 8387);
      o.p0 = o.p1 = o.p2 = 0;
      o.p3 = param;
      break;
    case 63:
      o.dx = 0;
      o.dy = 17192;
      o.p0 = 135;
      o.p1 = o.p2 = 0;
      break;
    case 64:
      o.dx = 0;
      o.dy = 27192;
      o.p0 = 45;
      o.p1 = o.p2 = 0;
      break;
    case 65:
      o.dx = param;
      o.dy = o.p0 = o.p1 = o.p2 = 0;
      break;
    case 66:
      o.dx = -28595;
      o.dy = o.p0 = o.p1 = 0;
      o.p2 = 1;
      break;
    case 151:
      o.dx = -40000;
      o.dy = o.p0 = o.p1 = o.p2 = o.p3 = 0;
      o.age = 4000;
      break;
    case 152:
      o.dx = o.dy = o.p0 = o.p1 = o.p2 = 0;
      break;
    case 153:
      bossClock = 1;
      o.dx = o.dy = o.p0 = o.p1 = o.p2 = 0;
      o.age = 4800;
      o.q0 = 0;
      o.q1 = 9000;
      break;
    case 154:
      o.dy = o.p0 = o.p1 = o.p2 = 0;
      break;
    case 160:
      o.dx = -45056;
      o.dy = o.p0 = o.p1 = o.p2 = o.p3 = 0;
      break;
    case 161:
      x = x < 0 ? 0 : (x > 608 ? 608 : x);
      y = y < 16 ? 16 : (y > 448 ? 448 : y);
      o.dx = 0;
      o.dy = -11222;
      o.p0 = 40;
      o.p1 = param;
      break;
    case 180:
      o.dx = 4326;
      o.dy = 7092;
      o.p0 = 0;
      o.pattern = param;
      break;
    case 181: {
      const double a = Rand();
      o.dx = TruncToInt(Rand() * std::cos(a) * 3.0);
      o.dy = TruncToInt(Rand() * std::sin(a) * 3.0);
      o.p0 = Rand() % 256 + 32;
      if (Rand() % 2 != 0) o.p0 = -o.p0;
      o.p1 = 5000;
      o.pattern = 392;
      break;
    }
    case 200:
      bossClock = 1;
      o.dx = o.dy = o.p0 = o.p1 = o.p2 = 0;
      o.age = 4800;
      o.q0 = 0;
      break;
    case 201:
    case 202:
      o.dx = o.dy = o.p0 = o.p1 = o.p2 = 0;
      o.age = 0;
      o.q0 = 0;
      break;
    case 205:
      o.dx = WrapSub(-Mod(Rand(), WrapAdd(Div(R, 612), 1)), 221);
      o.dy = -Rand() - 25536;
      o.p0 = o.p1 = o.p2 = 0;
      break;
    case 231:
      bossClock = 1;
      o.dx = -8192;
      o.dy = 45768;
      o.p0 = o.p1 = o.p2 = o.q0 = 0;
      o.age = 6000;
      break;
    case 270:
      bossClock = 1;
      o.dx = o.dy = o.p0 = o.p1 = o.p2 = o.p3 = 0;
      o.age = 6000;
      break;
    case 271:
      o.dx = 0;
      o.dy = 8192;
      o.age = 2400;
      o.p0 = o.p1 = o.p2 = o.p3 = 0;
      break;
    case 272:
    case 273:
      o.dx = o.dy = o.p0 = o.p1 = o.p2 = o.p3 = 0;
      o.age = 0;
      break;
    case 290:
      o.dx = o.dy = 0;
      o.age = 12400;
      o.p0 = o.p1 = o.p2 = o.p3 = 0;
      break;
    case 291:
      bossClock = 1;
      o.dx = 0;
      o.dy = -31231;
      o.age = 12400;
      o.p0 = o.p1 = o.p2 = o.p3 = 0;
      break;
    case 292:
      o.dx = o.dy = o.p0 = o.p1 = o.p2 = 0;
      break;
    case 294:
      o.dx = o.dy = 0;
      o.p0 = 180;
      o.p1 = o.p2 = 0;
      o.p3 = Rand() % 96 + 64;
      break;
    case 295:
      o.dx = 0;
      o.dy = WrapMul(-256, param);
      o.p0 = 0;
      o.p1 = param;
      o.p2 = 0;
      break;
    default:
      break;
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
