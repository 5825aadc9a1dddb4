// Checks of the stage scripts as data: sizes, end marks, the opening and boss sequences, known
// commands, enemy types that exist, difficulty columns and a playable length.
#include <gtest/gtest.h>

#include <algorithm>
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
  static const std::set<int> kOthers = {25001,   90000,   190000,  290002,  290003,  290004,  290005,
                                        400001,  400002,  400003,  600001,  600002,  600003,  600005,
                                        600018,  1399999, 1400000, 1400001, 1400002, 1500001, 1500002,
                                        1500003, 1500004, 1500005, 1500006, 1500016};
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
  const int expected[] = {87, 104};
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
    // Positions stay in a range whose fixed-point values cannot wrap.
    if (e.Command < 300) {
      EXPECT_LT(std::abs(e.X), 2000);
      EXPECT_LT(std::abs(e.Y), 2000);
    }
  }
}

TEST_P(StageScriptData, OpensWithItsTitleAndClosesWithTheBossSequence) {
  const int stage = GetParam();
  const int length = kStageScriptLengths[stage];
  const StageScript& script = kStageScripts[stage];
  EXPECT_EQ(script[0].Delay, 2);
  EXPECT_EQ(script[0].Command, 1400000);
  const StageScriptEntry* tail = &script[length - 6];
  EXPECT_EQ(tail[0].Command, 1400001);
  EXPECT_EQ(tail[1].Command, 1500001 + stage);
  EXPECT_EQ(tail[1].Delay, 300);
  EXPECT_EQ(tail[2].Command, 90000);
  EXPECT_LT(tail[2].X, 0);  // held until the boss is gone
  EXPECT_EQ(tail[3].Command, 1399999);
  EXPECT_GE(tail[3].Delay, 1);  // after the release, not in the frame of the hold
  EXPECT_EQ(tail[4].Command, 1400002);
  EXPECT_EQ(tail[4].Delay, 200);
  for (int i = 0; i < length - 6; ++i) {
    EXPECT_NE(script[i].Command, 1400002) << i;
    EXPECT_FALSE(script[i].Command == 90000 && script[i].X < 0) << "a hold before the boss at " << i;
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
  placer.types.insert(200 + 1 + 9 * stage);  // the boss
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
  for (int i = 0; script[i].Command != 1500001 + stage; ++i) {
    frames += script[i].Delay;
    if (script[i].Command == 90000) waits += std::max(script[i].X, 0);
  }
  // At 40 frames a second: between a minute and a half and three and a half minutes to the warning.
  EXPECT_GT(frames, 40 * 90);
  EXPECT_LT(frames + waits, 40 * 210);
}

INSTANTIATE_TEST_SUITE_P(StagesOneAndTwo, StageScriptData, ::testing::Values(0, 1));

}  // namespace
}  // namespace vntr2_test
