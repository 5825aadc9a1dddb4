// Timeline events and formations of the play scene: what each event code places, the formation
// members placed over time, the stage-1 scroll effects and the rising formation bonus picture.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gamelib/pi.h"
#include "qormgame/game_math.h"
#include "qormgame/midi_stream_player.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"

namespace {

// Display slot of formation i's bonus picture is kBonusDisplaySlot + i; its pictures 890..895.
constexpr int kBonusDisplaySlot = 374;
constexpr int kBonusPattern = 890;
// Frames the bonus picture rises (it goes when its age passes this).
constexpr std::int32_t kBonusShowFrames = 30;
// The param that aims a spawned object at the ship.
constexpr std::int32_t kAimAtShip = 123456;

// What a formation's later members are: how many frames apart and which kind.
struct MemberRule {
  std::int32_t code;
  std::int32_t wait;  // a member is placed when wait, after rising by 1, exceeds this
  std::int32_t kind;
};
constexpr MemberRule kMemberRules[] = {
    {6, 12, 6},   {8, 12, 8},   {9, 12, 9},  {11, 10, 11}, {15, 5, 15}, {23, 15, 23}, {25, 8, 25},
    {27, 24, 27}, {30, 22, 30}, {31, 8, 31}, {36, 13, 36}, {51, 8, 51}, {53, 8, 53},
};
// Code 51 with this y places sixteen members around a ring, two frames apart.
constexpr std::int32_t kRingVariant = 9999;

const MemberRule* FindMemberRule(std::int32_t code) {
  for (const MemberRule& rule : kMemberRules)
    if (rule.code == code) return &rule;
  return nullptr;
}

// Whether an event starts a formation, and so needs a free formation slot. Single objects and
// bosses run without one, so a full formation table can never hold up a stage's end.
bool StartsFormation(std::int32_t code, std::int32_t param) {
  switch (code) {
    case 5:
    case 6:
    case 13:
    case 23:
    case 25:
    case 27:
    case 30:
    case 31:
    case 36:
    case 51:
    case 53:
      return true;
    case 8:
    case 9:
    case 11:
    case 15:
      return param <= 640;
    case 10001:
    case 10002:
      return g_Qorm.currentStage == 1;
    default:
      return false;
  }
}

// A timeline event being placed: its code and param, and the formation slot it took (-1: none).
struct FormationEvent {
  std::int32_t code;
  std::int32_t param;
  int index;
};

// Sets the event's formation slot up; members are placed later unless the caller places them now.
FormationSlot& Start(CPlayScene& scene, const FormationEvent& e, std::int32_t members, std::int32_t bonus) {
  FormationSlot& f = scene.formations[e.index];
  f.code = e.code;
  f.members = members;
  f.bonus = bonus;
  f.killed = 0;
  f.escaped = 0;
  f.wait = 0;
  f.spawned = 0;
  return f;
}

// Places members at once. A member that finds no object slot is left out of the count, so the
// formation can still be completed or released.
template <std::size_t N>
void PlaceNow(CPlayScene& scene, const FormationEvent& e, FormationSlot& f, std::int32_t kind,
              const std::int32_t (&at)[N][2]) {
  std::int32_t placed = 0;
  for (const auto& [x, y] : at)
    if (scene.SpawnObject(x, y, kind, e.index, 0) != -1) ++placed;
  f.members = placed;
  if (placed == 0) f.code = 0;
}

// n objects of a kind in a row from the right edge, at random heights below yRange.
void Scatter(CPlayScene& scene, std::int32_t kind, std::int32_t n, std::int32_t yRange) {
  for (std::int32_t i = 0; i < n; ++i) scene.SpawnObject(639 + 16 * i, Rand() % yRange, kind, -1, 0);
}

// One object of a kind, in no formation.
void Single(CPlayScene& scene, std::int32_t kind, std::int32_t x, std::int32_t y) {
  scene.SpawnObject(x, y, kind, -1, 0);
}

// Codes 8, 9, 11 and 15: a formation along y = param, or with a param above 640 (which the timeline
// does not use) a row of n scattered like Scatter.
void LineOrScatter(CPlayScene& scene, const FormationEvent& e, std::int32_t members, std::int32_t bonus,
                   std::int32_t kind, std::int32_t n, std::int32_t yRange) {
  if (e.param <= 640)
    Start(scene, e, members, bonus).y = e.param;
  else
    Scatter(scene, kind, n, yRange);
}

// A boss with its tune.
void Boss(CPlayScene& scene, const char* tune, std::int32_t kind, std::int32_t x, std::int32_t y) {
  scene.PlayTune(tune);
  Single(scene, kind, x, y);
}

using FormationStep = void (*)(CPlayScene& scene, const FormationEvent& e);
struct FormationRow {
  std::int32_t code;
  FormationStep step;
};

// What each event code places.
constexpr FormationRow kFormationRows[] = {
    {5,
     [](CPlayScene& s, const FormationEvent& e) {
       const std::int32_t at[5][2] = {{760, e.param - 100},
                                      {700, e.param - 50},
                                      {640, e.param},
                                      {700, e.param + 50},
                                      {760, e.param + 100}};
       PlaceNow(s, e, Start(s, e, 5, 2000), 5, at);
     }},
    {6, [](CPlayScene& s, const FormationEvent& e) { Start(s, e, 6, 4000).x = 640 - e.param; }},
    {7, [](CPlayScene& s, const FormationEvent& e) { Single(s, 7, 640, e.param); }},
    {8, [](CPlayScene& s, const FormationEvent& e) { LineOrScatter(s, e, 6, 3000, 8, 6, 440); }},
    {9, [](CPlayScene& s,
           const FormationEvent& e) { LineOrScatter(s, e, 6, 3000, 9, WrapAdd(Div(s.rank, 4096), 6), 440); }},
    {10, [](CPlayScene& s, const FormationEvent&) { Single(s, 10, 660, 192); }},
    {11, [](CPlayScene& s, const FormationEvent& e) { LineOrScatter(s, e, 6, 5000, 11, 7, 591); }},
    {12, [](CPlayScene& s, const FormationEvent& e) { Single(s, 12, 640 - e.param, 480); }},
    {13,
     [](CPlayScene& s, const FormationEvent& e) {
       const std::int32_t at[6][2] = {{300, -30}, {400, -30}, {470, -30}, {300, 462}, {400, 462}, {470, 462}};
       PlaceNow(s, e, Start(s, e, 6, 20000), 13, at);
     }},
    {15, [](CPlayScene& s, const FormationEvent& e) { LineOrScatter(s, e, 5, 10000, 15, 7, 591); }},
    {20,
     [](CPlayScene& s, const FormationEvent& e) {
       if (e.param > 999)
         Single(s, 20, e.param - 1000, -63);
       else
         Single(s, 20, e.param, 480);
     }},
    {21, [](CPlayScene& s, const FormationEvent& e) { Single(s, 21, 640, e.param); }},
    {23, [](CPlayScene& s, const FormationEvent& e) { Start(s, e, 4, 5000).x = 640 - e.param; }},
    {25, [](CPlayScene& s, const FormationEvent& e) { Start(s, e, 12, 3000).y = e.param; }},
    {27, [](CPlayScene& s, const FormationEvent& e) { Start(s, e, 6, 4000).x = e.param; }},
    {28, [](CPlayScene& s, const FormationEvent& e) { Single(s, 28, e.param, 480); }},
    {30, [](CPlayScene& s, const FormationEvent& e) { Start(s, e, 8, 0).x = e.param; }},
    {31, [](CPlayScene& s, const FormationEvent& e) { Start(s, e, 12, 3000).y = e.param; }},
    {36, [](CPlayScene& s, const FormationEvent& e) { Start(s, e, 12, 0).y = e.param; }},
    {39, [](CPlayScene& s, const FormationEvent& e) { Single(s, 39, 640 - e.param, 480); }},
    {43, [](CPlayScene& s, const FormationEvent&) { Single(s, 43, 640, 416); }},
    {51,
     [](CPlayScene& s, const FormationEvent& e) {
       Start(s, e, e.param == kRingVariant ? 16 : WrapAdd(Div(s.rank, 32768), 8), 2000).y = e.param;
     }},
    {52, [](CPlayScene& s, const FormationEvent& e) { Single(s, 52, 640, e.param); }},
    {53, [](CPlayScene& s, const FormationEvent& e) { Start(s, e, 6, 4000); }},
    {54, [](CPlayScene& s, const FormationEvent& e) { Single(s, 54, 640, e.param); }},
    {55, [](CPlayScene& s, const FormationEvent&) { Single(s, 55, 640, 428); }},
    {59, [](CPlayScene& s, const FormationEvent& e) { Single(s, 59, 640, e.param); }},
    {62, [](CPlayScene& s,
            const FormationEvent& e) { s.SpawnObject(Div(e.param, 16) + 512, -31, 62, -1, e.param); }},
    {63,
     [](CPlayScene& s, const FormationEvent&) {
       Single(s, 63, 320, -31);
       Single(s, 64, 520, -31);
     }},
    {66, [](CPlayScene& s, const FormationEvent& e) { Single(s, 66, 640, e.param); }},
    {151, [](CPlayScene& s, const FormationEvent&) { Boss(s, "boss.mds", 151, 640, 320); }},
    {160,
     [](CPlayScene& s, const FormationEvent&) {
       if (s.stageMusic) s.stageMusic->Stop();
       Single(s, 160, -320, 400);
     }},
    {200, [](CPlayScene& s, const FormationEvent&) { Boss(s, "boss.mds", 200, 320, 480); }},
    {231, [](CPlayScene& s, const FormationEvent&) { Boss(s, "boss.mds", 231, 540, -128); }},
    {270, [](CPlayScene& s, const FormationEvent&) { Boss(s, "boss.mds", 270, 498, 480); }},
    {290, [](CPlayScene& s, const FormationEvent&) { Single(s, 290, 440, 220); }},
    {295,
     [](CPlayScene& s, const FormationEvent&) {
       s.PlayTune("lastboss.mds");
       for (std::int32_t i = 0; i < 127; ++i) s.SpawnObject(440 + i, 480 + 3 * i, 295, -1, i);
     }},
    {10001,
     [](CPlayScene& s, const FormationEvent& e) {
       if (e.index >= 0) Start(s, e, 1, 0);
     }},
    {10002,
     [](CPlayScene& s, const FormationEvent& e) {
       if (e.index >= 0) {
         g_Render.bgDrop = 400;
         Start(s, e, 1, 0);
       }
     }},
    {30001, [](CPlayScene& s, const FormationEvent& e) { Single(s, 21, e.param, -63); }},
    {30002, [](CPlayScene& s, const FormationEvent& e) { Single(s, 21, e.param, 480); }},
};

}  // namespace

void CPlayScene::SpawnFormation(std::int32_t code, std::int32_t param) {
  int index = -1;
  if (StartsFormation(code, param)) {
    for (int i = 0; i < FORMATION_SLOTS && index < 0; ++i)
      if (formations[i].code == 0 && formations[i].showing != 1) index = i;
    if (index < 0) return;  // every slot taken: the event is dropped
  }
  for (const FormationRow& row : kFormationRows) {
    if (row.code == code) return row.step(*this, {code, param, index});
  }
}

// Counts formation i's wait and, once it has run out, tries to place one member; returns whether
// it tried. A member that finds no object slot is tried again in the following frames.
bool CPlayScene::PlaceFormationMember(int i) {
  FormationSlot& f = formations[i];
  const MemberRule* rule = FindMemberRule(f.code);
  if (!rule) return false;
  const bool ring = f.code == 51 && f.y == kRingVariant;
  f.wait = WrapAdd(f.wait, 1);
  if (f.wait <= (ring ? 1 : rule->wait)) return false;

  std::int32_t x = 640;
  std::int32_t y = 0;
  std::int32_t formation = i;
  std::int32_t param = 0;
  switch (f.code) {
    case 6:
      x = f.x - Rand() % 96;
      break;
    case 8:
    case 11:
    case 15:
      y = f.y - 20 + Rand() % 40;
      break;
    case 9:
      y = f.y - 30 + Rand() % 60;
      break;
    case 23:
      x = f.x - Rand() % 96;
      y = 480;
      break;
    case 25:
      x = 160 + Rand() % 480;
      y = 480;
      break;
    case 27:
      x = f.x + Rand() % 120;
      y = 480;
      break;
    case 30:
      y = 40 + Rand() % 400;
      break;
    case 31:
      y = f.y;
      break;
    case 36:
      y = f.y + (f.spawned % 3) * 64;
      formation = -1;
      param = kAimAtShip;
      break;
    case 51:
      if (ring) {
        const double a = f.spawned / 8.0 * gamelib::kPiTenDecimals;
        x = TruncToInt(std::cos(a) * 240 + 320);
        y = TruncToInt(std::sin(a) * 220 + 240);
      } else {
        x = 40 + Rand() % 560;
        y = 40 + Rand() % 400;
      }
      break;
    case 53: {
      x = -28;
      y = 40 + Rand() % 400;
      // Never straight at the ship's height: moved 200 pixels away from it.
      if (std::abs(y - playerCentreY) <= 127) y = y < 240 ? y + 200 : y - 200;
      break;
    }
    default:
      break;
  }
  if (SpawnObject(x, y, rule->kind, formation, param) != -1) {
    f.wait = 0;
    f.spawned = WrapAdd(f.spawned, 1);
    if (f.code == 15) f.y = WrapAdd(f.y, 40);
  }
  return true;
}

void CPlayScene::UpdateFormations() {
  for (int i = 0; i < FORMATION_SLOTS; ++i) {
    FormationSlot& f = formations[i];
    if (f.spawned < f.members && f.showing == 0) {
      switch (f.code) {
        case 10001:
          // Stage 1: the scroll speeds up until the drop has run past 200.
          scrollSpeed = std::min(scrollSpeed + 1, 16);
          g_Render.bgDrop = WrapAdd(g_Render.bgDrop, 1);
          if (g_Render.bgDrop > 200) f.code = 0;
          break;
        case 10002:
          // Stage 1: the fast section, its background rising for 120 frames.
          scrollSpeed = 10;
          g_Render.bgTop = 0;
          g_Render.bgDrop = WrapSub(g_Render.bgDrop, 1);
          if (g_Render.bgDrop <= 280) f.code = 0;
          break;
        default:
          // The mines of code 36 belong to no formation: the slot goes once all of them are out.
          if (PlaceFormationMember(i) && f.code == 36 && f.spawned >= f.members) f.code = 0;
          break;
      }
    } else if (f.showing == 1) {
      f.wait = WrapAdd(f.wait, 1);
      f.y = WrapSub(f.y, 1);
      SetSprite(kBonusDisplaySlot + i, f.x, f.y, kBonusPattern + f.spawned, 1);
      if (f.wait > kBonusShowFrames) {
        f.showing = 0;
        f.code = 0;
        SetSprite(kBonusDisplaySlot + i, 0, 0, 0, 0);
      }
    }
  }
}
