// Checks of the stage scripts as data: sizes, end marks, the opening and boss sequences, known
// commands, enemy types that exist, difficulty columns and a playable length.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "vntr2/enemies/enemy_types.h"
#include "vntr2/stage_commands.h"
#include "vntr2/stage_scripts.h"
#include "vntr2/tests/play_fixture.h"

namespace vntr2_test {
namespace {

const EnemyTypeRow* TypeRow(int type) {
  for (const EnemyTypeRow& row : kEnemyTypeRows)
    if (row.type == type) return &row;
  return nullptr;
}

// Every enemy type a placement or formation member may have, and the members placed where the
// play area would remove them at once (outside -32..799 by -64..543 pixels without EF_OFFSCREEN).
class TypeCheckingPlacer : public EnemyPlacer {
 public:
  int Place(int x, int y, int type, int, int, int, int) override {
    types.insert(type);
    const EnemyTypeRow* row = TypeRow(type);
    const bool outside = x < -32768 || x > 818176 || y < -65536 || y > 556032;
    if (row && !(row->flags & EF_OFFSCREEN) && outside) ++lost;
    return 0;
  }
  std::set<int> types;
  int lost = 0;
};

bool IsKnownCommand(int c) {
  static const std::set<int> kOthers = {25001, 90000, 190000, 290002, 290003, 290004, 290005, 400001, 400002,
                                        400003, 600001, 600002, 600003, 600005, 600018, 1399999, 1400000,
                                        1400001, 1400002, 1500001, 1500002, 1500003, 1500004, 1500005,
                                        1500006, 1500016,
                                        // section marks that do nothing
                                        115, 120, 390001, 600008};
  static const std::set<int> kEnemies = {81,  96,  97,  98,  99,  101, 106, 109, 114, 117, 124, 126,
                                         127, 129, 135, 141, 144, 146, 147, 149, 150, 152, 157, 162,
                                         170, 176, 177, 180, 191, 192, 196, 197, 199, 251, 252};
  static const std::set<int> kIdleFormations = {5010, 5027, 5028, 5030, 5031, 5032, 5033, 5035};
  if (c >= 5001 && c <= 5038) return !kIdleFormations.contains(c);
  return kOthers.contains(c) || kEnemies.contains(c);
}

class StageScriptData : public PlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(StageScriptData, FitsItsTableAndEndsWithItsEndMark) {
  const int stage = GetParam();
  const int length = kStageScriptLengths[stage];
  const int expected[] = {87, 104, 107, 122, 96, 123};
  ASSERT_EQ(length, expected[stage]);
  ASSERT_LE(length, STAGE_SCRIPT_LENGTH);
  const StageScript& script = kStageScripts[stage];
  const StageScriptEntry& end = script[length - 1];
  EXPECT_EQ(end.Delay, 90000);
  EXPECT_EQ(end.Command, 90000);
  EXPECT_EQ(end.X, 40);
  EXPECT_EQ(end.Y, 240);
  for (int i = length; i < STAGE_SCRIPT_LENGTH; ++i) EXPECT_EQ(script[i].Command, 0) << i;
  for (int i = 0; i < length - 1; ++i) {
    SCOPED_TRACE(i);
    const StageScriptEntry& e = script[i];
    EXPECT_TRUE(IsKnownCommand(e.Command)) << e.Command;
    EXPECT_GE(e.Delay, 0);
    EXPECT_LT(e.Delay, 1000);
    EXPECT_GE(e.MinDifficulty, 0);
    EXPECT_LE(e.MinDifficulty, 3);
    // Positions stay in a range whose fixed-point values cannot wrap (157's x is a raw speed).
    if (e.Command < 300) {
      EXPECT_LT(std::abs(e.X), e.Command == 157 ? 9000 : 2000);
      EXPECT_LT(std::abs(e.Y), 2000);
    }
  }
}

// The boss command of a stage: the last one gathers its boss first (1500016), then places it.
int BossCommand(int stage) { return stage == 5 ? 1500006 : 1500001 + stage; }

// Commands that place an enemy whose end releases a held script.
bool PlacesAHoldingEnemy(int command) {
  return command == 251 || command == 252 || (command >= 1500001 && command <= 1500006);
}

TEST_P(StageScriptData, OpensWithItsTitleAndClosesWithTheBossSequence) {
  const int stage = GetParam();
  const int length = kStageScriptLengths[stage];
  const StageScript& script = kStageScripts[stage];
  EXPECT_EQ(script[0].Delay, 2);
  EXPECT_EQ(script[0].Command, 1400000);
  const StageScriptEntry* tail = &script[length - 6];
  if (stage == 5) {
    // The warning, the strips 300 frames later and the boss 400 frames after them.
    EXPECT_EQ(tail[-1].Command, 1400001);
    EXPECT_EQ(tail[0].Command, 1500016);
    EXPECT_EQ(tail[0].Delay, 300);
    EXPECT_EQ(tail[1].Delay, 400);
  } else {
    EXPECT_EQ(tail[0].Command, 1400001);
    EXPECT_EQ(tail[1].Delay, 300);
  }
  EXPECT_EQ(tail[1].Command, BossCommand(stage));
  EXPECT_EQ(tail[2].Command, 90000);
  EXPECT_LT(tail[2].X, 0);  // held until the boss is gone
  EXPECT_EQ(tail[3].Command, 1399999);
  EXPECT_GE(tail[3].Delay, 1);  // after the release, not in the frame of the hold
  EXPECT_EQ(tail[4].Command, 1400002);
  EXPECT_EQ(tail[4].Delay, 200);
  for (int i = 0; i < length - 6; ++i) {
    EXPECT_NE(script[i].Command, 1400002) << i;
    // A hold only right after the placement of an enemy that releases it.
    if (script[i].Command == 90000 && script[i].X < 0) {
      ASSERT_GT(i, 0);
      EXPECT_TRUE(PlacesAHoldingEnemy(script[i - 1].Command)) << "a hold with nothing to release it at " << i;
    }
  }
}

TEST_P(StageScriptData, PlacesTypesThatExistInsideThePlayAreaAndMoreAtHigherDifficulties) {
  const int stage = GetParam();
  const int length = kStageScriptLengths[stage];
  const StageScript& script = kStageScripts[stage];
  s.Rank = 524288;  // the largest formations
  s.Stage = stage;
  int entries[4] = {};
  TypeCheckingPlacer placer;
  for (int i = 0; i < length - 1; ++i) {
    const StageScriptEntry& e = script[i];
    for (int d = e.MinDifficulty; d < 4; ++d)
      entries[d] += e.Command < 300 || (e.Command >= 5001 && e.Command <= 5038);
    if (e.Command == 90000 || e.Command == 1400002 || (e.Command >= 1500001 && e.Command <= 1500016))
      continue;
    for (StageEvent& ev : s.StageEvents) ev = StageEvent{};
    PutStageWith(s, placer, e.Command, e.X, e.Y);
    for (int call = 0; call < 2000; ++call) FormationRutineWith(s, placer);
  }
  constexpr int kBossTypes[6] = {201, 210, 220, 230, 240, 254};
  placer.types.insert(kBossTypes[stage]);
  for (int type : placer.types) EXPECT_NE(TypeRow(type), nullptr) << type;
  EXPECT_EQ(placer.lost, 0);
  EXPECT_LT(entries[0], entries[1]);
  EXPECT_LT(entries[1], entries[2]);
  EXPECT_LT(entries[2], entries[3]);
}

TEST_P(StageScriptData, ReachesItsBossAfterAFewMinutesOfPlay) {
  const int stage = GetParam();
  const StageScript& script = kStageScripts[stage];
  int frames = 0, waits = 0;
  for (int i = 0; script[i].Command != 1400001; ++i) {
    frames += script[i].Delay;
    if (script[i].Command == 90000) waits += std::max(script[i].X, 0);
  }
  // At 40 frames a second: between a minute and a half and three and a half minutes to the warning.
  EXPECT_GT(frames, 40 * 90);
  EXPECT_LT(frames + waits, 40 * 210);
}

// Every stage uses each command as often as its design lists it (the end mark aside).
TEST(StageScriptCommands, EveryStageUsesItsListedCommandCounts) {
  struct Count {
    int command, times;
  };
  const std::vector<std::vector<Count>> kCounts = {
      {{81, 3},    {97, 3},     {98, 1},      {101, 7},     {106, 2},     {109, 1},     {114, 7},
       {115, 3},   {117, 4},    {120, 11},    {5001, 4},    {5002, 9},    {5003, 2},    {5004, 2},
       {5005, 2},  {5006, 2},   {5007, 2},    {5008, 2},    {5009, 5},    {5011, 5},    {25001, 1},
       {90000, 2}, {190000, 1}, {1399999, 1}, {1400000, 1}, {1400001, 1}, {1400002, 1}, {1500001, 1}},
      {{96, 4},     {97, 1},      {98, 1},      {99, 1},      {124, 10},    {126, 6},    {127, 2},
       {129, 5},    {135, 1},     {5002, 7},    {5006, 1},    {5007, 3},    {5009, 2},   {5012, 5},
       {5013, 5},   {5014, 4},    {5015, 5},    {5016, 3},    {5017, 1},    {5018, 8},   {5019, 5},
       {5020, 3},   {5023, 1},    {5037, 6},    {90000, 1},   {290002, 1},  {290003, 1}, {290004, 4},
       {290005, 1}, {1399999, 1}, {1400000, 1}, {1400001, 1}, {1400002, 1}, {1500002, 1}},
      {{81, 4},     {97, 2},      {98, 7},      {141, 2},     {144, 10},    {146, 7},
       {147, 7},    {149, 2},     {150, 10},    {152, 1},     {5001, 2},    {5002, 5},
       {5007, 2},   {5009, 6},    {5012, 5},    {5021, 15},   {5022, 10},   {90000, 2},
       {390001, 2}, {1399999, 1}, {1400000, 1}, {1400001, 1}, {1400002, 1}, {1500003, 1}},
      {{96, 3},     {97, 2},     {98, 3},      {99, 4},      {157, 12},    {162, 6},     {5001, 4},
       {5002, 4},   {5006, 3},   {5007, 5},    {5008, 2},    {5009, 2},    {5020, 2},    {5024, 4},
       {5025, 14},  {5026, 9},   {5029, 11},   {5036, 10},   {5038, 12},   {90000, 1},   {400001, 1},
       {400002, 1}, {400003, 1}, {1399999, 1}, {1400000, 1}, {1400001, 1}, {1400002, 1}, {1500004, 1}},
      {{97, 3},
       {98, 3},
       {170, 2},
       {176, 6},
       {177, 12},
       {180, 10},
       {5001, 4},
       {5006, 6},
       {5007, 6},
       {5029, 16},
       {5034, 19},
       {90000, 3},
       {1399999, 1},
       {1400000, 1},
       {1400001, 1},
       {1400002, 1},
       {1500005, 1}},
      {{96, 5},     {191, 27},    {192, 10},    {196, 8},     {197, 18},    {199, 8},     {251, 1},
       {252, 1},    {90000, 4},   {600001, 4},  {600002, 22}, {600003, 3},  {600005, 3},  {600008, 1},
       {600018, 1}, {1399999, 1}, {1400000, 1}, {1400001, 1}, {1400002, 1}, {1500006, 1}, {1500016, 1}},
  };
  for (int stage = 0; stage < STAGE_SCRIPT_COUNT; ++stage) {
    SCOPED_TRACE(stage);
    std::map<int, int> used;
    for (int i = 0; i < kStageScriptLengths[stage] - 1; ++i) used[kStageScripts[stage][i].Command] += 1;
    std::map<int, int> listed;
    for (const Count& c : kCounts[stage]) listed[c.command] = c.times;
    EXPECT_EQ(used, listed);
  }
  // Stage 4's structure comes in with the second entry.
  EXPECT_EQ(kStageScripts[3][1].Command, 400001);
}

// Entries that bring enemies on: placements (the do-nothing section marks 115 and 120 aside) and
// formations.
bool BringsEnemies(int command) {
  return (command < 300 && command != 115 && command != 120) || (command >= 5001 && command <= 5038);
}

// The first two stages open lighter and grow denser toward the warning: at every difficulty, the
// last third of the script frames before the warning brings on enemies at least half as often
// again as the first third.
TEST(StageScriptCommands, TheFirstTwoStagesGrowDenserTowardTheirWarnings) {
  for (int stage = 0; stage < 2; ++stage) {
    const StageScript& script = kStageScripts[stage];
    int warning = 0;  // the script frame of the warning
    for (int i = 0; i == 0 || script[i - 1].Command != 1400001; ++i) warning += script[i].Delay;
    for (int difficulty = 0; difficulty < 4; ++difficulty) {
      SCOPED_TRACE(testing::Message() << "stage " << stage + 1 << " difficulty " << difficulty);
      int thirds[3] = {}, frame = 0;
      for (int i = 0; script[i].Command != 1400001; ++i) {
        frame += script[i].Delay;
        if (BringsEnemies(script[i].Command) && script[i].MinDifficulty <= difficulty)
          ++thirds[std::min(2, frame * 3 / warning)];
      }
      EXPECT_GT(thirds[0], 8);  // the opening is not empty
      EXPECT_GT(2 * thirds[2], 3 * thirds[0]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllStages, StageScriptData, ::testing::Range(0, STAGE_SCRIPT_COUNT));

}  // namespace
}  // namespace vntr2_test
