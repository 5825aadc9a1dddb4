// Tests of the stage flow: the timeline table's soundness, the stage start, the timeline step, the
// stage-clear clock, the event codes, formation members over time and the banners.
#include "qormgame/stage_timeline.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "qormgame/play_scene.h"
#include "qormgame/tests/play_fixture.h"

namespace qormgame_test {
namespace {

// ---- The timeline table ----------------------------------------------------------------------

struct StageShape {
  int events;
  std::int32_t lastFrame;
  std::set<std::int32_t> codes;
  std::int32_t bossCode;
  std::int32_t musicStopLead;  // frames from code 160 to the boss event; 0 when there is none
};
const StageShape kShapes[5] = {
    {51, 4080, {5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 151, 160, 10001, 10002}, 151, 320},
    {45, 3720, {5, 13, 15, 51, 52, 53, 54, 55, 160, 200}, 200, 280},
    {58, 4670, {5, 8, 11, 15, 20, 21, 23, 39, 63, 160, 231, 30001, 30002}, 231, 230},
    {65, 5613, {5, 13, 15, 25, 27, 28, 30, 31, 43, 62, 160, 270}, 270, 310},
    {41, 3780, {5, 15, 36, 59, 66, 290, 295}, 290, 0},
};

// Codes that take a formation slot when fired (param at most 640 for 8, 9, 11, 15).
bool TakesFormation(const TimelineEntry& e) {
  static const std::set<std::int32_t> always = {5, 6, 13, 23, 25, 27, 30, 31, 36, 51, 53, 10001, 10002};
  static const std::set<std::int32_t> low = {8, 9, 11, 15};
  return always.count(e.code) || (low.count(e.code) && e.param <= 640);
}

TEST(StageTimelineTable, EveryStageRunsFromItsStartToItsEndMarker) {
  std::vector<bool> reached(TIMELINE_ENTRIES, false);
  for (int s = 0; s < 5; ++s) {
    SCOPED_TRACE(s + 1);
    const int start = kStageTimelineStart[s];
    const int end = kStageTimelineEnd[s];
    ASSERT_LT(start, end);
    ASSERT_LT(end, TIMELINE_ENTRIES);
    EXPECT_EQ(g_Timeline[end].code, TIMELINE_END);
    EXPECT_EQ(end - start, kShapes[s].events);
    // A first delay of 0 would never fire: the wait is 1 when the step first looks at it.
    EXPECT_GT(g_Timeline[start].delay, 0);
    std::int32_t frame = 0;
    std::set<std::int32_t> codes;
    for (int i = start; i < end; ++i) {
      reached[i] = true;
      const TimelineEntry& e = g_Timeline[i];
      EXPECT_NE(e.code, TIMELINE_END) << i;
      EXPECT_GE(e.delay, 0) << i;
      frame += e.delay;
      codes.insert(e.code);
    }
    reached[end] = true;
    EXPECT_EQ(frame, kShapes[s].lastFrame);
    EXPECT_EQ(codes, kShapes[s].codes);
    // The boss is the stage's last event, announced by the music stop.
    EXPECT_EQ(g_Timeline[end - 1].code, kShapes[s].bossCode);
    if (kShapes[s].musicStopLead) {
      EXPECT_EQ(g_Timeline[end - 2].code, 160);
      EXPECT_EQ(g_Timeline[end - 1].delay, kShapes[s].musicStopLead);
    }
  }
  // The rows between stages are never reached; they hold end markers all the same.
  for (int i = 0; i < TIMELINE_ENTRIES; ++i)
    if (!reached[i]) {
      EXPECT_EQ(g_Timeline[i].code, TIMELINE_END) << i;
    }
}

TEST(StageTimelineTable, TellingRowsHoldTheirValues) {
  struct Row {
    int index;
    TimelineEntry entry;
  };
  const Row rows[] = {
      {0, {120, 5, 90}},     {1, {90, 5, 320}},    {2, {60, 5, 240}},     {25, {10, 10001, 0}},
      {29, {280, 8, 50}},    {30, {0, 10002, 0}},  {31, {0, 8, 400}},     {49, {240, 160, 0}},
      {50, {320, 151, 50}},  {51, {0, 99999, 0}},  {109, {80, 20, 1280}}, {289, {520, 295, 50}},
      {290, {400, 290, 50}}, {291, {1, 99999, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    EXPECT_EQ(g_Timeline[r.index].delay, r.entry.delay);
    EXPECT_EQ(g_Timeline[r.index].code, r.entry.code);
    EXPECT_EQ(g_Timeline[r.index].param, r.entry.param);
  }
  for (int i : {71, 80, 87, 91}) {
    EXPECT_EQ(g_Timeline[i].code, 51) << i;
    EXPECT_EQ(g_Timeline[i].param, 9999) << i;
  }
}

// Level design that is fair: what an event places starts where the player can meet it, and the
// formations of a stage never need more than the 32 formation slots at once.
TEST(StageTimelineTable, EventsPlaceOnTheFieldAndFormationsFit) {
  for (int s = 0; s < 5; ++s) {
    std::vector<std::int32_t> formationFrames;
    std::int32_t frame = 0;
    for (int i = kStageTimelineStart[s]; i < kStageTimelineEnd[s]; ++i) {
      const TimelineEntry& e = g_Timeline[i];
      SCOPED_TRACE(i);
      frame += e.delay;
      if (TakesFormation(e)) formationFrames.push_back(frame);
      switch (e.code) {
        case 5:  // the wedge spans param - 100 .. param + 100 (48 pixels high)
          EXPECT_GE(e.param - 100, -24);
          EXPECT_LE(e.param + 100, 456);
          break;
        case 15:  // five members 40 pixels apart downward
          if (e.param <= 640) {
            EXPECT_GE(e.param, 20);
            EXPECT_LE(e.param + 4 * 40 + 20, 440);
          }
          break;
        case 8:
        case 9:
        case 11:
        case 7:
        case 21:
        case 52:
        case 54:
        case 59:
        case 66:
          if (e.param <= 640) {
            EXPECT_GE(e.param, 20);
            EXPECT_LE(e.param, 420);
          }
          break;
        case 6:
        case 12:
        case 23:
        case 39:
        case 27:
        case 28:
        case 20:
        case 30001:
        case 30002:
          EXPECT_GE(e.param % 1000, 0);
          EXPECT_LE(e.param % 1000, 560);
          break;
        default:
          break;
      }
    }
    // A formation keeps its slot while its members fly; 32 in any 900 frames cannot run out.
    for (std::size_t k = 0; k < formationFrames.size(); ++k) {
      const auto last =
          std::upper_bound(formationFrames.begin(), formationFrames.end(), formationFrames[k] + 900);
      EXPECT_LT(last - (formationFrames.begin() + static_cast<long>(k)), FORMATION_SLOTS)
          << "stage " << s + 1;
    }
  }
}

// ---- The scene -------------------------------------------------------------------------------

class StageTest : public PlayTest {
 protected:
  void Start(int stage) {
    g_Qorm.currentStage = stage;
    play->InitKindTable();
    play->StartStage(stage);
    play->playerState = SHIP_PLAY;
    play->playerCentreY = 240;
  }
  std::vector<const GameObject*> OfKind(std::int32_t kind) const {
    std::vector<const GameObject*> out;
    for (const GameObject& o : play->objects)
      if (o.kind == kind) out.push_back(&o);
    return out;
  }
  // Fills every free object slot with a kind that does nothing.
  void FillObjects() {
    for (GameObject& o : play->objects)
      if (o.kind == 0) o.kind = 99;
  }
};

TEST_F(StageTest, StartStageSetsEachStagesTimelineAndBackground) {
  struct Case {
    int stage;
    std::int32_t index, scroll, backColor, bgTop, bgDrop;
    int sprites;  // background sprites set up
  };
  const Case cases[] = {
      {1, 0, 1, 55, 200, 0, 3},   {2, 54, 1, 23, 200, 240, 3}, {3, 102, 1, 44, 200, 240, 3},
      {4, 165, 1, 0, 200, 0, 32}, {5, 250, 0, 0, 16, 0, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    play->formations[3] = {8, 6, 2, 1, 5, 6, 7, 3, 3000, 1};
    play->timelineWait = 55;
    play->bossClock = 9;
    for (BgSprite& b : play->bgSprites) b = {-999, -999, -999};
    Start(c.stage);
    EXPECT_EQ(play->timelineIndex, c.index);
    EXPECT_EQ(play->timelineWait, 0);
    EXPECT_EQ(play->bossClock, 0);
    EXPECT_EQ(play->noMiss, 1);
    EXPECT_EQ(play->scrollSpeed, c.scroll);
    EXPECT_EQ(g_Render.backColor, c.backColor);
    EXPECT_EQ(g_Render.bgTop, c.bgTop);
    EXPECT_EQ(g_Render.bgDrop, c.bgDrop);
    EXPECT_EQ(g_Render.bgEnabled, 1);
    EXPECT_EQ(play->stageBannerTimer, 80);
    // Formations are emptied but keep their place fields.
    const FormationSlot& f = play->formations[3];
    EXPECT_EQ(f.code + f.killed + f.escaped + f.bonus + f.showing, 0);
    EXPECT_EQ(f.members, 6);
    EXPECT_EQ(f.x, 5);
    for (int i = 0; i < BG_SPRITES; ++i) {
      const bool set = i < c.sprites;
      EXPECT_EQ(play->bgSprites[i].y != -999, set) << i;
      if (set) {
        EXPECT_GE(play->bgSprites[i].y, 0);
      }
    }
  }
  // A stage outside 1..5 gets none of the settings.
  play->timelineIndex = 77;
  Start(6);
  EXPECT_EQ(play->timelineIndex, 77);
  EXPECT_EQ(play->noMiss, 1);
}

TEST_F(StageTest, FirstEventFiresOnThe120thStepAndSameFrameEventsFireTogether) {
  Start(1);
  for (int i = 0; i < 119; ++i) play->UpdateStage();
  EXPECT_EQ(LiveObjects(5), 0);
  play->UpdateStage();
  // The first wedge: five kind-5 members of formation 0 around y 90.
  auto wedge = OfKind(5);
  ASSERT_EQ(wedge.size(), 5u);
  const std::int32_t expect[5][2] = {{760, -10}, {700, 40}, {640, 90}, {700, 140}, {760, 190}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(wedge[k]->x, expect[k][0] * 4096);
    EXPECT_EQ(wedge[k]->y, expect[k][1] * 4096);
    EXPECT_EQ(wedge[k]->formation, 0);
  }
  EXPECT_EQ(play->formations[0].code, 5);
  EXPECT_EQ(play->formations[0].members, 5);
  EXPECT_EQ(play->formations[0].bonus, 2000);
  EXPECT_EQ(play->timelineIndex, 1);

  // Entries 29 to 31 share a frame: one step fires all three, in table order.
  play->timelineIndex = 29;
  play->timelineWait = 279;
  play->UpdateStage();
  EXPECT_EQ(play->timelineIndex, 32);
  std::vector<std::int32_t> codes;
  for (const FormationSlot& f : play->formations)
    if (f.code == 8 || f.code == 10002) codes.push_back(f.code);
  EXPECT_EQ(codes, (std::vector<std::int32_t>{8, 10002, 8}));
  EXPECT_EQ(g_Render.bgDrop, 399);  // the 10002 effect ran once already
  EXPECT_EQ(play->scrollSpeed, 10);

  // The end marker holds the index for the rest of the stage.
  play->timelineIndex = 51;
  for (int i = 0; i < 1000; ++i) play->UpdateStage();
  EXPECT_EQ(play->timelineIndex, 51);
}

TEST_F(StageTest, ClearClockRunsOnlyWithTheBossGoneAndTheShipInPlay) {
  OpenWindow();
  ASSERT_EQ(InitDirectDraw(), 1);
  ASSERT_EQ(InitDirectSound(), 1);
  auto playing = [](int slot) {
    ds::DWORD status = 0;
    g_Sound.buffers[slot]->GetStatus(&status);
    return (status & ds::DSBSTATUS_PLAYING) != 0;
  };
  struct Case {
    int stage;
    int frames;
    int sound;
  };
  for (const Case c : {Case{1, 209, 50}, Case{2, 209, 50}, Case{5, 239, 52}}) {
    SCOPED_TRACE(c.stage);
    for (int slot : {50, 52}) g_Sound.buffers[slot]->Stop();
    Start(c.stage);
    play->bossClock = 1;
    play->objects[310].kind = 200;  // the boss still lives: the timeline runs
    play->UpdateStage();
    EXPECT_EQ(play->bossClock, 1);
    EXPECT_EQ(play->timelineWait, 1);
    play->objects[310].kind = 0;
    // A ship out of play holds the clock; the timeline runs on meanwhile.
    play->playerState = SHIP_FALL;
    play->UpdateStage();
    EXPECT_EQ(play->bossClock, 1);
    EXPECT_EQ(play->timelineWait, 2);
    play->playerState = SHIP_PLAY;
    const std::int32_t index = play->timelineIndex;
    for (int i = 1; i < c.frames; ++i) {
      play->UpdateStage();
      ASSERT_EQ(play->playerState, SHIP_PLAY) << i;
      EXPECT_EQ(play->playerTimer, 2);
    }
    EXPECT_EQ(play->timelineWait, 2);  // stood still
    EXPECT_EQ(play->timelineIndex, index);
    play->UpdateStage();
    EXPECT_EQ(play->playerState, SHIP_STAGEEXIT);
    EXPECT_EQ(play->playerTimer, -64);
    EXPECT_EQ(play->exitSpeed, -32);
    EXPECT_EQ(play->clearBannerTimer, 270);
    EXPECT_TRUE(playing(c.sound));
    EXPECT_FALSE(playing(c.sound == 50 ? 52 : 50));
  }
}

TEST_F(StageTest, NameEntryAndRankingMoveOnlyTheBackground) {
  Start(1);
  for (std::int32_t state : {SHIP_NAMEENTRY, SHIP_RANKING}) {
    play->playerState = state;
    const BgSprite before = play->bgSprites[0];
    for (int i = 0; i < 300; ++i) play->UpdateStage();
    EXPECT_EQ(play->timelineWait, 0);
    EXPECT_EQ(play->timelineIndex, 0);
    EXPECT_EQ(LiveObjects(5), 0);
    EXPECT_NE(play->bgSprites[0].x, before.x);
    EXPECT_EQ(g_Slots[984].visible, 1);
  }
  // In game over the timeline still runs.
  play->playerState = SHIP_GAMEOVER;
  for (int i = 0; i < 120; ++i) play->UpdateStage();
  EXPECT_EQ(LiveObjects(5), 5);
}

TEST_F(StageTest, SingleObjectCodesPlaceTheirKindWithoutAFormation) {
  struct Case {
    std::int32_t code, param, kind, x, y;
  };
  const Case cases[] = {
      {7, 200, 7, 640, 200},      {10, 0, 10, 660, 192},      {12, 200, 12, 440, 480},
      {20, 1280, 20, 280, -63},   {20, 300, 20, 300, 480},    {21, 120, 21, 640, 120},
      {28, 380, 28, 380, 480},    {39, 140, 39, 500, 480},    {43, 0, 43, 640, 416},
      {52, 120, 52, 640, 120},    {54, 140, 54, 640, 140},    {55, 0, 55, 640, 428},
      {59, 160, 59, 640, 160},    {62, 160, 62, 522, -31},    {66, 120, 66, 640, 120},
      {30001, 300, 21, 300, -63}, {30002, 420, 21, 420, 480}, {160, 0, 160, -320, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Start(3);
    play->SpawnFormation(c.code, c.param);
    auto placed = OfKind(c.kind);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->x, c.x * 4096);
    EXPECT_EQ(placed[0]->y, c.y * 4096);
    EXPECT_EQ(placed[0]->formation, -1);
    for (const FormationSlot& f : play->formations) EXPECT_EQ(f.code, 0);
  }
  // Code 62 hands its param on: the battery stops at that height.
  Start(4);
  play->SpawnFormation(62, 160);
  EXPECT_EQ(OfKind(62)[0]->p3, 160);
  // Code 63 places the pair of circlers.
  play->SpawnFormation(63, 0);
  EXPECT_EQ(LiveObjects(63), 1);
  EXPECT_EQ(LiveObjects(64), 1);
  // Unknown codes place nothing.
  const int before = 320 - LiveObjects(0);
  play->SpawnFormation(4242, 0);
  EXPECT_EQ(320 - LiveObjects(0), before);
}

TEST_F(StageTest, ScatteredVariantsAndTheLastBossColumns) {
  Start(1);
  play->rank = 0;
  play->SpawnFormation(9, 1000);
  auto nine = OfKind(9);
  ASSERT_EQ(nine.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(nine[i]->x, (639 + 16 * i) * 4096);
    EXPECT_GE(nine[i]->y, 0);
    EXPECT_LT(nine[i]->y, 440 * 4096);
    EXPECT_EQ(nine[i]->formation, -1);
  }
  for (const FormationSlot& f : play->formations) EXPECT_EQ(f.code, 0);
  // The count follows the rank.
  play->rank = 3 * 4096;
  play->SpawnFormation(9, 1000);
  EXPECT_EQ(LiveObjects(9), 6 + 9);
  for (std::int32_t code : {11, 15}) {
    play->SpawnFormation(code, 700);
    EXPECT_EQ(LiveObjects(code), 7);
  }

  Start(5);
  play->round = 1;
  play->SpawnFormation(295, 50);
  auto columns = OfKind(295);
  ASSERT_EQ(columns.size(), 127u);
  EXPECT_EQ(columns[126]->x, (440 + 126) * 4096);
  EXPECT_EQ(columns[126]->y, (480 + 3 * 126) * 4096);
  EXPECT_EQ(columns[126]->p1, 126);
}

TEST_F(StageTest, FormationMembersArePlacedOverTime) {
  Start(1);
  play->SpawnFormation(8, 240);
  const FormationSlot& f = play->formations[0];
  EXPECT_EQ(f.code, 8);
  EXPECT_EQ(f.members, 6);
  EXPECT_EQ(f.y, 240);
  // A member every 13 frames (the wait must exceed 12).
  std::vector<int> frames;
  for (int frame = 1; frame <= 100; ++frame) {
    const int before = LiveObjects(8);
    play->UpdateFormations();
    if (LiveObjects(8) > before) frames.push_back(frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{13, 26, 39, 52, 65, 78}));
  for (const GameObject* o : OfKind(8)) {
    EXPECT_EQ(o->x, 640 * 4096);
    EXPECT_GE(o->y, 220 * 4096);
    EXPECT_LT(o->y, 260 * 4096);
    EXPECT_EQ(o->formation, 0);
  }
  EXPECT_EQ(f.spawned, 6);

  // Code 15 steps its members 40 pixels down.
  play->SpawnFormation(15, 60);
  for (int i = 0; i < 40; ++i) play->UpdateFormations();
  auto brakers = OfKind(15);
  ASSERT_EQ(brakers.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_GE(brakers[k]->y, (40 + 40 * k) * 4096);
    EXPECT_LT(brakers[k]->y, (80 + 40 * k) * 4096);
  }
}

TEST_F(StageTest, MembersWaitForAFreeObjectSlot) {
  Start(1);
  play->SpawnFormation(8, 240);
  FillObjects();
  for (int i = 0; i < 40; ++i) play->UpdateFormations();
  EXPECT_EQ(play->formations[0].spawned, 0);
  play->objects[17].kind = 0;
  play->UpdateFormations();
  EXPECT_EQ(play->objects[17].kind, 8);
  EXPECT_EQ(play->formations[0].spawned, 1);
  EXPECT_EQ(play->formations[0].wait, 0);

  // A wedge placed into a nearly full table counts only the members that found a slot.
  Start(1);
  FillObjects();
  play->objects[3].kind = 0;
  play->objects[9].kind = 0;
  play->SpawnFormation(5, 200);
  EXPECT_EQ(LiveObjects(5), 2);
  EXPECT_EQ(play->formations[0].members, 2);
  // None at all: the formation slot stays free.
  play->SpawnFormation(13, 0);
  EXPECT_EQ(play->formations[1].code, 0);
}

TEST_F(StageTest, RingOfDartsGoesClockwiseTwoFramesApart) {
  Start(2);
  play->SpawnFormation(51, 9999);
  EXPECT_EQ(play->formations[0].members, 16);
  std::vector<const GameObject*> order;
  std::vector<int> frames;
  for (int frame = 1; frame <= 40; ++frame) {
    play->UpdateFormations();
    for (const GameObject& o : play->objects)
      if (o.kind == 51 && std::find(order.begin(), order.end(), &o) == order.end()) {
        order.push_back(&o);
        frames.push_back(frame);
      }
  }
  ASSERT_EQ(order.size(), 16u);
  for (std::size_t k = 0; k < 16; ++k) {
    EXPECT_EQ(frames[k], 2 * static_cast<int>(k + 1));
    const double a = static_cast<double>(k) / 8.0 * 3.1415926535;
    EXPECT_EQ(order[k]->x, static_cast<std::int32_t>(std::cos(a) * 240 + 320) * 4096) << k;
    EXPECT_EQ(order[k]->y, static_cast<std::int32_t>(std::sin(a) * 220 + 240) * 4096) << k;
  }
  EXPECT_EQ(order[0]->x, 560 * 4096);
  EXPECT_EQ(order[0]->y, 240 * 4096);
  EXPECT_GT(order[1]->y, order[0]->y);  // clockwise on a screen whose y grows downward

  // Otherwise the count follows the rank.
  play->rank = 2 * 32768;
  play->SpawnFormation(51, 200);
  EXPECT_EQ(play->formations[1].members, 10);
}

TEST_F(StageTest, MinesAndSnipersFollowTheirOwnRules) {
  Start(5);
  play->SpawnFormation(36, 100);
  for (int i = 0; i < 14 * 12 - 1; ++i) play->UpdateFormations();
  EXPECT_EQ(LiveObjects(36), 11);
  EXPECT_EQ(play->formations[0].code, 36);
  play->UpdateFormations();
  EXPECT_EQ(LiveObjects(36), 12);
  EXPECT_EQ(play->formations[0].code, 0);  // released once all are out
  for (const GameObject* o : OfKind(36)) {
    EXPECT_EQ(o->formation, -1);
    const std::int32_t row = (o->y / 4096 - 100) / 64;
    EXPECT_EQ((o->y / 4096 - 100) % 64, 0);
    EXPECT_GE(row, 0);
    EXPECT_LE(row, 2);
  }

  // Snipers never enter at the ship's height.
  Start(2);
  play->playerCentreY = 240;
  play->SpawnFormation(53, 0);
  for (int i = 0; i < 60; ++i) play->UpdateFormations();
  ASSERT_EQ(LiveObjects(53), 6);
  for (const GameObject* o : OfKind(53)) {
    EXPECT_EQ(o->x, -28 * 4096);
    EXPECT_GT(std::abs(o->y / 4096 - 240), 72);  // moved 200 pixels when within 127
  }
}

TEST_F(StageTest, ScrollEffectsRunOnStageOneOnly) {
  Start(2);
  play->SpawnFormation(10001, 0);
  play->SpawnFormation(10002, 0);
  for (const FormationSlot& f : play->formations) EXPECT_EQ(f.code, 0);
  EXPECT_EQ(g_Render.bgDrop, 240);

  Start(1);
  play->SpawnFormation(10001, 0);
  int frames = 0;
  while (play->formations[0].code == 10001 && frames < 1000) {
    play->UpdateFormations();
    ++frames;
  }
  EXPECT_EQ(frames, 201);
  EXPECT_EQ(play->scrollSpeed, 16);
  play->SpawnFormation(10002, 0);
  EXPECT_EQ(g_Render.bgDrop, 400);
  frames = 0;
  while (play->formations[0].code == 10002 && frames < 1000) {
    play->UpdateFormations();
    ++frames;
  }
  EXPECT_EQ(frames, 120);
  EXPECT_EQ(play->scrollSpeed, 10);
  EXPECT_EQ(g_Render.bgTop, 0);
}

TEST_F(StageTest, FullFormationTableDropsFormationsButNeverABoss) {
  Start(1);
  for (FormationSlot& f : play->formations) f.code = 8;
  play->SpawnFormation(5, 200);
  EXPECT_EQ(LiveObjects(5), 0);
  play->formations[4] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1};  // still showing its bonus
  play->SpawnFormation(6, 100);
  EXPECT_EQ(play->formations[4].code, 0);
  // Single objects and bosses run without a formation slot.
  play->SpawnFormation(7, 200);
  EXPECT_EQ(LiveObjects(7), 1);
  play->SpawnFormation(151, 50);
  EXPECT_EQ(LiveObjects(151), 1);
  EXPECT_NE(play->stageMusic, nullptr);
}

TEST_F(StageTest, BonusPictureRisesFor31FramesThenFrees) {
  Start(1);
  play->formations[2] = {5, 5, 5, 0, 300, 200, 0, 0, 2000, 1};
  for (int i = 1; i <= 30; ++i) {
    play->UpdateFormations();
    EXPECT_EQ(g_Slots[376].visible, 1);
    EXPECT_EQ(g_Slots[376].y, 200 - i);
    EXPECT_EQ(g_Slots[376].pattern, 890);
  }
  play->UpdateFormations();
  EXPECT_EQ(g_Slots[376].visible, 0);
  EXPECT_EQ(play->formations[2].code, 0);
  EXPECT_EQ(play->formations[2].showing, 0);
  play->SpawnFormation(6, 100);
  EXPECT_EQ(play->formations[0].code, 6);
}

TEST_F(StageTest, BannersShowTheirLettersForTheirTime) {
  g_Qorm.currentStage = 3;
  play->StartStageBanner();
  const std::int32_t stageLetters[6] = {818, 819, 800, 806, 804, 833};
  for (int frame = 1; frame <= 80; ++frame) {
    play->DrawStageBanner();
    if (frame < 80)
      for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g_Slots[70 + i].visible, 1);
        EXPECT_EQ(g_Slots[70 + i].pattern, stageLetters[i]);
        EXPECT_EQ(g_Slots[70 + i].y, 190);
      }
  }
  EXPECT_EQ(play->stageBannerTimer, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g_Slots[70 + i].visible, 0);

  play->StartClearBanner();
  const std::int32_t clear[5] = {802, 811, 804, 800, 817};
  for (int frame = 1; frame <= 270; ++frame) play->DrawClearBanner();
  // The CLEAR line goes when the counter reaches 0; the STAGE line stays.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g_Slots[70 + i].visible, 0);
    EXPECT_EQ(g_Slots[80 + i].visible, 1);
    EXPECT_EQ(g_Slots[80 + i].pattern, stageLetters[i]);
    EXPECT_EQ(g_Slots[80 + i].y, 190);
  }
  // The caller keeps drawing: CLEAR shows again while the counter runs below 0.
  play->DrawClearBanner();
  EXPECT_EQ(play->clearBannerTimer, -1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(g_Slots[70 + i].pattern, clear[i]);
    EXPECT_EQ(g_Slots[70 + i].y, 224);
  }
  EXPECT_EQ(g_Slots[75].visible, 0);
}

TEST_F(StageTest, BackgroundSpritesWrapAroundTheirStage) {
  Start(5);
  const std::int32_t scroll = g_Render.bgScroll;
  for (int i = 0; i < 80; ++i) play->UpdateStage();
  EXPECT_EQ(g_Render.bgScroll, scroll + 10);  // one pixel every eight frames
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(g_Slots[984 - i].visible, 1);
    EXPECT_EQ(g_Slots[984 - i].pattern, 720 + i % 16);
    EXPECT_GE(play->bgSprites[i].x, -16);
  }
  g_Render.bgScroll = 639;
  for (int i = 0; i < 16; ++i) play->UpdateStage();
  EXPECT_EQ(g_Render.bgScroll, 639);

  Start(2);
  play->UpdateStage();
  EXPECT_EQ(g_Slots[984].x, 1540 / 4);
  EXPECT_EQ(g_Slots[984].y, 88);
  EXPECT_EQ(play->bgSprites[0].x, 1539);
}

// Every stage in both rounds runs through the play frame from its start to its boss event without
// dropping an event, and once the boss's main body is gone the stage exit leads on to the next.
TEST_F(StageTest, EveryStagePlaysToItsBossAndOnToTheNext) {
  play->lives = 99;
  for (std::int32_t round : {1, 2}) {
    play->round = round;
    for (int s = 1; s <= 5; ++s) {
      SCOPED_TRACE(testing::Message() << "round " << round << " stage " << s);
      g_Qorm.currentStage = s;
      play->lives = 99;
      g_Render.fadeCounter = 0;
      play->InitStage();
      int frames = 0;
      int mostFormations = 0;
      while (play->timelineIndex != kStageTimelineEnd[s - 1] && frames < 10000) {
        ASSERT_EQ(play->Frame(), SCENE_PLAY);
        ++frames;
        const int inUse =
            static_cast<int>(std::count_if(std::begin(play->formations), std::end(play->formations),
                                           [](const FormationSlot& f) { return f.code != 0; }));
        mostFormations = std::max(mostFormations, inUse);
      }
      EXPECT_EQ(frames, kShapes[s - 1].lastFrame);
      EXPECT_LT(mostFormations, FORMATION_SLOTS);
      EXPECT_GT(320 - LiveObjects(0), 0);  // the boss and its parts are on the field

      // The boss's main body is destroyed: the clock runs, the ship leaves, the fade ends the stage.
      for (int slot = 309; slot <= 312; ++slot) play->objects[slot].kind = 0;
      play->bossClock = std::max(play->bossClock, 1);
      int code = SCENE_PLAY;
      for (frames = 0; frames < 3000 && code == SCENE_PLAY; ++frames) {
        for (int slot = 309; slot <= 312; ++slot) play->objects[slot].kind = 0;
        code = play->Frame();
        if (g_Render.fadeCounter > 0 && g_Render.fadeCounter < 16)
          ++g_Render.fadeCounter;  // the renderer's part
      }
      ASSERT_EQ(code, SCENE_LOADSTAGE);
      EXPECT_EQ(g_Qorm.currentStage, s == 5 ? 1 : s + 1);
      if (s == 5) {
        EXPECT_EQ(play->round, round + 1);
      }
      play->round = round;
    }
  }
}

}  // namespace
}  // namespace qormgame_test
