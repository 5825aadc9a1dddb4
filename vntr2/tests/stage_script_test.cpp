// Tests of the stage script walker, PutStage's commands and placements, the formations and the
// stage-clear sequence, through a placer that records every enemy creation.
#include <cstdint>
#include <vector>

#include "vntr2/stage_commands.h"
#include "vntr2/stage_scripts.h"
#include "vntr2/tests/play_fixture.h"

namespace vntr2_test {
namespace {

// Checks the stage script walker (StageRutineWith), PutStageWith's commands and the formation
// stepper (FormationRutineWith) on a shared game state s. Enemy creation goes through a
// RecordingPlacer, which logs every creation with the frame it came in and can fail chosen
// attempts. StageScriptTest keeps a running frame number and stamps it into the placer before each
// walker call. Tests that loop over cases reset rec, frameNo or the event record themselves,
// because s carries over within a test. Positions are fixed point at K = 1024 units per pixel, so
// expectations are written as pixels times K.
constexpr int K = 1024;

// One recorded creation, in the placer's argument order. The defaulted == lets each expectation
// compare whole creations, x and y included in K units.
struct Placed {
  int x, y, type, vx, vy, parent, event;
  bool operator==(const Placed&) const = default;
};

// Records every creation with the walker's frame; fails the creations whose number (from 0) is
// in failing, or all of them from failFrom on.
class RecordingPlacer : public EnemyPlacer {
 public:
  // n counts every attempt, failed ones too, so the indices in failing and failFrom refer to
  // attempts and not to creations. For example, with failing = {1} the second call returns -1 and
  // records nothing, but calls still ends at 2. A success returns 100 + n as its slot.
  int Place(int x, int y, int type, int vx, int vy, int parent, int event) override {
    const int n = calls++;
    for (int f : failing)
      if (f == n) return -1;
    if (failFrom >= 0 && n >= failFrom) return -1;
    placed.push_back({x, y, type, vx, vy, parent, event});
    frames.push_back(frame);
    return 100 + n;
  }
  // placed and frames run in step: frames[i] is the frame stamped on placed[i].
  std::vector<Placed> placed;
  std::vector<int> frames;
  std::vector<int> failing;
  int failFrom = -1;
  int calls = 0;
  // Set by the test before each call. Walk sets it from frameNo, and the formation tests set it
  // themselves.
  int frame = 0;
};

// Adds a placer and a frame counter to PlayTest, so that script walks can be checked by what they
// create and when.
class StageScriptTest : public PlayTest {
 protected:
  // Runs the walker over script for n frames, frame numbers counted from 0.
  void Walk(const StageScriptEntry* script, int length, int n) {
    // frameNo is never reset here, so a second Walk goes on numbering where the first stopped. The
    // tests that reuse the script rely on this.
    for (int i = 0; i < n; ++i) {
      rec.frame = frameNo++;
      StageRutineWith(s, rec, script, length);
    }
  }
  // Pixel x of each creation. With type-96 signs, that x is the number of the entry that ran.
  std::vector<int> SignXs() const {
    std::vector<int> xs;
    for (const Placed& p : rec.placed) xs.push_back(p.x / K);
    return xs;
  }
  RecordingPlacer rec;
  int frameNo = 0;
};

// Each entry's delay counts from the frame of the entry before it, and a skipped entry still
// spends its delay. At difficulty 1, sign 1 comes at frame 5 and sign 2 at 5 + 10 = 15. Sign 3 has
// delay 0, so it also comes at 15. Entry 4 is skipped but its 4 still counts, so sign 5 comes at
// 15 + 4 + 1 = 20. Entry 6 is skipped at both difficulties, so sign 7 comes at 20 + 2 + 1 = 23.
TEST_F(StageScriptTest, DelaysCountFromTheEntryBeforeAndSkippedEntriesKeepTheirDelay) {
  // Signs (type 96) mark which entry ran: their x is the entry's number.
  const StageScriptEntry script[] = {
      {5, 96, 1, 0, 0}, {10, 96, 2, 0, 0}, {0, 96, 3, 0, 0}, {4, 96, 4, 0, 2},
      {1, 96, 5, 0, 0}, {2, 96, 6, 0, 4},  {1, 96, 7, 0, 0}, kScriptEndMark,
  };
  struct Case {
    int difficulty;
    std::vector<int> xs, frames;
  };
  for (const Case& c : {Case{1, {1, 2, 3, 5, 7}, {5, 15, 15, 20, 23}},
                        Case{3, {1, 2, 3, 4, 5, 7}, {5, 15, 15, 19, 20, 23}}}) {
    SCOPED_TRACE(c.difficulty);
    s.Difficulty = c.difficulty;
    // s outlives the loop, so the script cursor, frame count and wait go back to 0 before each
    // difficulty.
    s.ScriptIndex = s.ScriptFrames = s.ScriptWait = 0;
    rec = RecordingPlacer{};
    frameNo = 0;
    Walk(script, static_cast<int>(std::size(script)), 200);
    EXPECT_EQ(SignXs(), c.xs);
    EXPECT_EQ(rec.frames, c.frames);
    EXPECT_EQ(s.ScriptIndex, 7);  // standing at the end mark
  }
}

TEST_F(StageScriptTest, WaitsPauseTheScriptAndAHoldLastsUntilReleased) {
  const StageScriptEntry script[] = {
      {1, 90000, 3, 0, 0}, {0, 96, 1, 0, 0}, {1, 96, 2, 0, 0}, {1, 90000, -9000000, 0, 0},
      {1, 96, 3, 0, 0},    {1, 96, 4, 0, 0}, kScriptEndMark,
  };
  const int n = static_cast<int>(std::size(script));
  // Frame 0 spends the wait entry's delay of 1. Frame 1 runs the wait and then sign 1, whose delay
  // is 0.
  Walk(script, n, 2);
  EXPECT_EQ(SignXs(), std::vector<int>({1}));  // the wait does not stop its frame's Delay-0 entry
  EXPECT_EQ(s.ScriptWait, 3);
  Walk(script, n, 4);
  EXPECT_EQ(rec.frames, std::vector<int>({1, 5}));  // three frames stood still
  Walk(script, n, 100);
  // The hold entry with -9000000 stops the script, so signs 3 and 4 do not come during these 100
  // frames.
  EXPECT_EQ(rec.placed.size(), 2u);
  EXPECT_EQ(s.ScriptWait, -9000000 - 99);  // counted on toward minus infinity
  // The death of an EF_HOLDSCRIPT enemy releases it; the entries after run on the next frames.
  PlaceEnemy(5, 300, 200, 1, EF_HOLDSCRIPT, 1);
  // The enemy is cleared and ScriptWait zeroed by hand, so the following walk starts from a
  // released script.
  s.Enemies[5].Hp = 0;
  s.Enemies[5].Type = 0;
  s.ScriptWait = 0;
  const int released = frameNo;
  Walk(script, n, 3);
  EXPECT_EQ(SignXs(), std::vector<int>({1, 2, 3, 4}));
  // Sign 3 comes on the very frame of release, and sign 4 one frame later, by its delay of 1.
  EXPECT_EQ(rec.frames[2], released);
  EXPECT_EQ(rec.frames[3], released + 1);
}

// Every entry has delay 0, so the first frame runs them all. The next two frames add nothing,
// because the cursor stays at the length.
TEST_F(StageScriptTest, AScriptWithoutItsEndMarkStopsAtItsLastEntry) {
  std::vector<StageScriptEntry> script(STAGE_SCRIPT_LENGTH, StageScriptEntry{0, 96, 1, 0, 0});
  Walk(script.data(), STAGE_SCRIPT_LENGTH, 3);
  EXPECT_EQ(rec.placed.size(), static_cast<std::size_t>(STAGE_SCRIPT_LENGTH));
  EXPECT_EQ(s.ScriptIndex, STAGE_SCRIPT_LENGTH);
  // A start entry past the end runs nothing either.
  s.ScriptIndex = 9999;
  Walk(script.data(), STAGE_SCRIPT_LENGTH, 3);
  EXPECT_EQ(rec.placed.size(), static_cast<std::size_t>(STAGE_SCRIPT_LENGTH));
}

// Every record is busy, so each of the four commands is dropped and writes one debug line. That
// includes the sign, the wait and the warning, none of which keep a record once they run.
TEST_F(StageScriptTest, AFullEventPoolDropsEveryCommandWithItsDebugLine) {
  for (StageEvent& e : s.StageEvents) e = StageEvent{5001, 0, 0, 2000, 6, 0, 6, 0, 0};
  for (const int command : {96, 5002, 90000, 1400001}) PutStageWith(s, rec, command, 300, 200);
  EXPECT_TRUE(rec.placed.empty());
  EXPECT_EQ(s.ScriptWait, 0);
  EXPECT_EQ(s.WarningTimer, 0);
  EXPECT_EQ(CountText("VN2ERROR:PUTSTAGE_FAIRED"), 4);
  // Formation steps go on untouched: all members are out.
  for (const StageEvent& e : s.StageEvents) EXPECT_EQ(e.Command, 5001);
}

// Each case lists the creations expected, in order. An empty list means the command creates
// nothing. Besides positions, the x and y arguments feed other fields: for 101 with y 3, the vx is
// 3 * K.
TEST_F(StageScriptTest, EnemyCommandsPlaceTheirTypes) {
  const int none = -1;
  struct Case {
    int command, x, y;
    std::vector<Placed> expected;
  };
  const std::vector<Case> cases = {
      {81, 5, 200, {{680 * K, 200 * K, 81, 0, 0, none, none}}},
      {97, 300, 120, {{300 * K, 120 * K, 97, 0, 0, none, none}}},
      {101, 400, 3, {{400 * K, -30, 103, 3 * K, 0, none, none}}},
      {101, 700, 150, {{680 * K, 150 * K, 103, 0, 0, none, none}}},
      {106, 720, 340, {{720 * K, 340 * K, 106, 0, 0, 200, none}}},
      {114, 700, 392, {{700 * K, 392 * K, 114, 0, 0, 240, none}}},
      {117, 500, 300, {{500 * K, 512 * K, 117, 300 * K, 0, none, none}}},
      {124,
       300,
       2,
       {{300 * K, 440 * K, 124, 2 * K, 0, none, none}, {300 * K, 440 * K, 123, -1212, 8, none, none}}},
      {124, 700, 2, {{680 * K, 432 * K, 124, 2 * K, 0, none, none}}},
      {126, 300, 320, {{680 * K, 320 * K, 126, -1542, 0, none, none}}},
      {127, 0, 0, {{-32 * K, 416 * K, 127, 0, 0, none, none}}},
      // Toward the screen centre from the top right: down and left, 3/8 of a turn.
      {129, 560, 0, {{560 * K, 0, 129, 48, 6000, none, none}}},
      {129, 320, 440, {{320 * K, 440 * K, 129, -32, 6000, none, none}}},
      {135, 0, 0, {{800 * K, 416 * K, 135, 0, 0, 200, none}}},
      {146, 10, 100, {{680 * K, 100 * K, 146, -80, 1120, none, none}}},
      {149,
       300,
       200,
       {{260 * K, 56 * K, 153, 0, 0, 300, none},
        {300 * K, 200 * K, 149, 0, 0, 256, none},
        {300 * K, 248 * K, 148, 0, 0, 280, none},
        {348 * K, 60 * K, 153, 0, 0, none, none}}},
      {150,
       200,
       10,
       {{200 * K, -30 * K, 150, -20, 0, none, none},
        {200 * K, -30 * K, 150, -80, 913, none, none},
        {200 * K, -30 * K, 150, 50, 1599, none, none}}},
      {170, 0, -5, {{960 * K, -5 * K, 170, 0, 2048, 200, none}}},
      {170, 3, 500, {{120 * K, 500 * K, 170, 3, -2048, 200, none}}},
      {196,
       -900,
       100,
       {{670 * K, 84 * K, 196, -900, 0, none, none}, {670 * K, 100 * K, 195, -900, 0, 200, none}}},
      {600002,
       200,
       40,
       {{664 * K, 200 * K, 190, 40, 0, none, none},
        {694 * K, 200 * K, 190, 18, 0, none, none},
        {764 * K, 200 * K, 190, 62, 0, none, none}}},
      {1500006, 500, 100, {{500 * K, 100 * K, 254, 1, 0, 320, none}}},
      {115, 1, 2, {}},
      {120, 1, 2, {}},
      {299, 1, 2, {}},
      {390001, 1, 2, {}},
  };
  // rec is reset for each case so that calls and placed start over. s is not reset, so the
  // StageEvents check also shows that no command in the table took a record.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    rec = RecordingPlacer{};
    PutStageWith(s, rec, c.command, c.x, c.y);
    EXPECT_EQ(rec.placed, c.expected);
    for (const StageEvent& e : s.StageEvents) EXPECT_EQ(e.Command, 0);
  }
  // 197: a double column every 32 pixels from x below y, nudged by 9 modulo 32.
  rec = RecordingPlacer{};
  PutStageWith(s, rec, 197, 100, 200);
  ASSERT_EQ(rec.placed.size(), 8u);
  // x 100 gives a first piece at 677 px. The next piece is 32 px further right and 8 px lower.
  EXPECT_EQ(rec.placed[0], (Placed{677 * K, 100 * K, 197, 0, 0, none, none}));
  EXPECT_EQ(rec.placed[1], (Placed{709 * K, 108 * K, 197, 0, 0, none, none}));
  EXPECT_EQ(rec.placed[6], (Placed{(668 + 4) * K, 196 * K, 197, 0, 0, none, none}));
}

// These commands only change scene fields of s. No enemy is involved, and no event record is
// taken.
TEST_F(StageScriptTest, SceneryAndSequenceCommandsSetTheScene) {
  PutStageWith(s, rec, 25001, 0, 0);
  EXPECT_EQ(s.BgPhase, 3);
  PutStageWith(s, rec, 190000, 0, 0);
  EXPECT_EQ(s.BgPhase, 4);
  EXPECT_EQ(s.BgObjects[9].Y, 491520);
  EXPECT_EQ(s.BgObjects[8].VX, -2400);
  PutStageWith(s, rec, 290004, 0, 0);
  EXPECT_EQ(s.BgObjects[12].X, 655360);
  PutStageWith(s, rec, 1399999, 0, 0);
  EXPECT_EQ(s.AllInvulnerable, 1);
  PutStageWith(s, rec, 1400001, 0, 0);
  EXPECT_EQ(s.WarningTimer, 256);
  PutStageWith(s, rec, 90000, -9000000, 0);
  EXPECT_EQ(s.ScriptWait, -9000000);
  s.Stage = 0;
  PutStageWith(s, rec, 1400000, 0, 0);
  int letters = 0;
  // The letters lit by 1400000 are the text sprites in state 1. The seventh letter's cell is '1' +
  // 800.
  for (const TextSprite& t : s.TextSprites) letters += t.State == 1;
  EXPECT_EQ(letters, 7);
  EXPECT_EQ(s.TextSprites[6].Cell, '1' + 800);
  for (const StageEvent& e : s.StageEvents) EXPECT_EQ(e.Command, 0);
}

// The first attempt fails, and the second is made with -1 in the search-start field and succeeds,
// so calls ends at 2. BgPhase is still set to 4.
TEST_F(StageScriptTest, ABossIsPlacedFromSlotZeroWhenItsSearchStartFindsNoSlot) {
  s.BgPhase = 0;
  rec.failing = {0};
  PutStageWith(s, rec, 1500001, 480, -160);
  ASSERT_EQ(rec.placed.size(), 1u);
  EXPECT_EQ(rec.placed[0], (Placed{480 * K, -160 * K, 201, 0, 0, -1, -1}));
  EXPECT_EQ(rec.calls, 2);
  EXPECT_EQ(s.BgPhase, 4);
  // The boss of stage 2 from its own search start when that works.
  rec = RecordingPlacer{};
  PutStageWith(s, rec, 1500002, 520, 600);
  EXPECT_EQ(rec.placed, std::vector<Placed>({{520 * K, 600 * K, 210, 0, 0, 330, -1}}));
}

// PutStage only fills the record, and FormationRutineWith creates one member every 13th call.
// Member i comes at call 13 * (i + 1), which is 13, 26, up to 78. Each member is 50 px below the
// last, starting at 100 px. Each carries event 0, the index of its record.
TEST_F(StageScriptTest, ARowFormationEntersStepByStepOneMemberEveryThirteenCalls) {
  PutStageWith(s, rec, 5002, 100, 400);
  const StageEvent& ev = s.StageEvents[0];
  EXPECT_EQ(ev.Command, 5002);
  EXPECT_EQ(ev.Total, 6);
  EXPECT_EQ(ev.Bonus, 3000);
  EXPECT_EQ(ev.X, 50);
  EXPECT_EQ(ev.Y, 100);
  for (int call = 1; call <= 100; ++call) {
    rec.frame = call;
    FormationRutineWith(s, rec);
  }
  ASSERT_EQ(rec.placed.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(rec.placed[i], (Placed{670 * K, (100 + 50 * i) * K, 80, 0, 0, -1, 0}));
    EXPECT_EQ(rec.frames[i], 13 * (i + 1));
  }
  EXPECT_EQ(ev.Spawned, 6);
  EXPECT_EQ(ev.Command, 5002);  // freed by the enemy code when the members are gone
}

// While every attempt fails, the formation first tries on the 17th call and then on every call, so
// 24 of the 40 calls make an attempt. Spawned stays 0 until one attempt succeeds, and that success
// also sets Tick back to 0.
TEST_F(StageScriptTest, AFailedMemberIsRetriedOnEveryCallWithoutCounting) {
  PutStageWith(s, rec, 5009, 680, 300);
  rec.failFrom = 0;
  for (int call = 0; call < 40; ++call) FormationRutineWith(s, rec);
  EXPECT_EQ(rec.calls, 40 - 16);  // tried from the 17th call on
  EXPECT_EQ(s.StageEvents[0].Spawned, 0);
  rec.failFrom = -1;
  FormationRutineWith(s, rec);
  EXPECT_EQ(s.StageEvents[0].Spawned, 1);
  EXPECT_EQ(s.StageEvents[0].Tick, 0);
}

// The second member of the pair fails. Spawned counts only the member that was created.
TEST_F(StageScriptTest, AWaveOfTwoCountsTheMemberThatWasCreated) {
  PutStageWith(s, rec, 5022, 500, 0);
  rec.failing = {1};
  for (int call = 0; call < 13; ++call) FormationRutineWith(s, rec);
  ASSERT_EQ(rec.placed.size(), 1u);
  EXPECT_EQ(rec.placed[0], (Placed{500 * K, -24 * K, 140, -6144, 6144, -1, 0}));
  EXPECT_EQ(s.StageEvents[0].Spawned, 1);
  EXPECT_EQ(s.StageEvents[0].Tick, 0);
}

TEST_F(StageScriptTest, PseudoRandomPositionSequencesWrapInThirtyTwoBits) {
  PutStageWith(s, rec, 5011, 2000000000, -1999999999);
  PutStageWith(s, rec, 5013, 1900000000, 2100000000);
  for (int call = 0; call < 7 * 16; ++call) FormationRutineWith(s, rec);
  // The test replays both sequences in unsigned 32-bit arithmetic, so products wrap just as the
  // code's must. The cast to int makes % keep the sign of the wrapped value. For the start y11 =
  // -1999999999, the remainder by 400 is -399, so y = -359 px.
  std::uint32_t x11 = 2000000000u, y11 = static_cast<std::uint32_t>(-1999999999);
  std::uint32_t x13 = 1900000000u, y13 = 2100000000u;
  int n11 = 0, n13 = 0;
  // 5011's members (type 118) and 5013's (type 121) are interleaved in placed. Each sequence is
  // checked only against its own members, in order.
  for (const Placed& p : rec.placed) {
    if (p.type == 118) {
      EXPECT_EQ(p.y, (static_cast<int>(y11) % 400 + 40) * K);
      EXPECT_EQ(p.vx, static_cast<int>(x11) % 2155);
      x11 *= 144u;
      y11 *= 133u;
      ++n11;
    } else {
      ASSERT_EQ(p.type, 121);
      EXPECT_EQ(p.x, (static_cast<int>(x13) % 200 + 400) * K);
      EXPECT_EQ(p.y, (static_cast<int>(y13) % 400 + 40) * K);
      x13 = x13 * 5u + 396u;
      y13 = y13 * 4u + 297u;
      ++n13;
    }
  }
  EXPECT_EQ(n11, 16);
  EXPECT_EQ(n13, s.StageEvents[1].Total);
}

// Each case gives the Total and Bonus the record should hold, and how many members PutStage
// creates at once. Every member created at once must carry event 0.
TEST_F(StageScriptTest, FormationSetUpBySizeAndMembersCreatedAtOnce) {
  s.Rank = 100000;
  struct Case {
    int command, x, y, total, bonus, atOnce;
  };
  for (const Case& c :
       {Case{5001, 680, 100, 6, 2000, 0}, Case{5003, 0, 0, 7, 20000, 7}, Case{5013, 1, 2, 11, 4000, 0},
        Case{5014, 1, 2, 6, 5000, 0}, Case{5015, 60, 0, 7, 10000, 7}, Case{5019, 60, 300, 8, 3000, 0},
        Case{5020, 0, 0, 6, 20000, 6}, Case{5036, 320, 3, 3, 10000, 3}, Case{5038, 680, 100, 8, 4000, 0}}) {
    SCOPED_TRACE(c.command);
    s.StageEvents[0] = StageEvent{};
    rec = RecordingPlacer{};
    PutStageWith(s, rec, c.command, c.x, c.y);
    EXPECT_EQ(s.StageEvents[0].Command, c.command);
    EXPECT_EQ(s.StageEvents[0].Total, c.total);
    EXPECT_EQ(s.StageEvents[0].Bonus, c.bonus);
    EXPECT_EQ(static_cast<int>(rec.placed.size()), c.atOnce);
    for (const Placed& p : rec.placed) EXPECT_EQ(p.event, 0);
  }
  // The zigzag fan: seven members stacked 32 pixels apart, fanning out from the middle one.
  s.StageEvents[0] = StageEvent{};
  rec = RecordingPlacer{};
  PutStageWith(s, rec, 5003, 0, 0);
  // Members go down 32 px each, from 144 px to 240 px at the middle one. Each step away from the
  // middle adds 561 to vx, so member 0, three steps out, has vx 561 * 3 - 5197.
  EXPECT_EQ(rec.placed[0], (Placed{680 * K, 144 * K, 104, 561 * 3 - 5197, -1632, -1, 0}));
  EXPECT_EQ(rec.placed[3], (Placed{680 * K, 240 * K, 104, -5197, 0, -1, 0}));
  // Commands that create without an event, or nothing, leave the record free.
  for (const int command : {5004, 5005, 5010, 5017, 5018, 5023, 5025, 5027, 5037}) {
    s.StageEvents[0] = StageEvent{};
    PutStageWith(s, rec, command, 100, 200);
    EXPECT_EQ(s.StageEvents[0].Command, 0) << command;
  }
  // A column of no members would hold its record for good: it is not started.
  s.StageEvents[0] = StageEvent{};
  PutStageWith(s, rec, 5036, 320, 0);
  EXPECT_EQ(s.StageEvents[0].Command, 0);
}

TEST_F(StageScriptTest, ShedPiecesScrollWithTheBandAndStayInThePlayArea) {
  // Pieces copy the band's speed from BgObjects[8].VX, so it is set first.
  s.BgObjects[8].VX = -2400;
  PutStageWith(s, rec, 5005, 0, 0);
  ASSERT_EQ(rec.placed.size(), 6u);
  for (const Placed& p : rec.placed) {
    EXPECT_EQ(p.type, 105);
    EXPECT_EQ(p.vx, -2400);
    EXPECT_EQ(p.event, -1);
    EXPECT_GE(p.y, 459 * K);
    EXPECT_LE(p.y, 480 * K);
  }
}

TEST_F(StageScriptTest, AFallingColumnTriesEachMemberOnceAndNeedsASpeed) {
  PutStageWith(s, rec, 5026, 4, 300);
  rec.failing = {1};
  for (int call = 0; call < 40; ++call) FormationRutineWith(s, rec);
  // k = 32 / 4 = 8: the first member at tick 8; the second fails and none follows.
  ASSERT_EQ(rec.placed.size(), 1u);
  // With speed 4 the member starts 400 px above the top, and its vx carries the speed itself. The
  // second attempt fails, and calls stays 2 after 40 calls.
  EXPECT_EQ(rec.placed[0], (Placed{300 * K, -400 * K, 155, 4, 102400, -1, -1}));
  EXPECT_EQ(rec.calls, 2);
  // Its members carry no event: the record is freed by the column itself.
  EXPECT_EQ(s.StageEvents[0].Command, 0);
  s.StageEvents[0] = StageEvent{};
  rec = RecordingPlacer{};
  PutStageWith(s, rec, 5026, 0, 300);
  for (int call = 0; call < 40; ++call) FormationRutineWith(s, rec);
  // Speed 0 creates nothing, and the record is already free.
  EXPECT_EQ(rec.calls, 0);
  EXPECT_EQ(s.StageEvents[0].Command, 0);
  // A whole column of twelve frees its record with its last ball.
  rec = RecordingPlacer{};
  // A negative speed also runs the column: 12 members in 48 calls.
  PutStageWith(s, rec, 5026, -8, 300);
  for (int call = 0; call < 48; ++call) FormationRutineWith(s, rec);
  EXPECT_EQ(rec.placed.size(), 12u);
  EXPECT_EQ(s.StageEvents[0].Command, 0);
}

// Only a visible player can speak. In this table, a score ending in 1 marks a player who
// continued, as 2001 does below. When both players are visible, one who did not continue speaks
// before one who did. If both continued or neither did, the higher score speaks, and a tie goes to
// player 1.
TEST(ClearVoice, ThePlayerWhoSpeaksByPresenceContinuesAndScore) {
  struct Case {
    int visible0, visible1, score0, score1, slot;
  };
  // Player 0 is character 1 (slot 71), player 1 character 3 (slot 79).
  for (const Case& c : {Case{1, 0, 100, 0, 71}, Case{1, 0, 101, 0, 71}, Case{0, 1, 0, 100, 79},
                        Case{1, 1, 500, 100, 71}, Case{1, 1, 100, 500, 79}, Case{1, 1, 501, 100, 79},
                        Case{1, 1, 100, 501, 71}, Case{1, 1, 501, 101, 71}, Case{1, 1, 100, 100, 79}}) {
    Player p0{}, p1{};
    p0.Character = 1;
    p1.Character = 3;
    p0.Visible = c.visible0;
    p1.Visible = c.visible1;
    p0.Score = c.score0;
    p1.Score = c.score1;
    EXPECT_EQ(ClearVoiceSlot(p0, p1), c.slot)
        << c.visible0 << c.visible1 << " " << c.score0 << " " << c.score1;
  }
}

class ClearSequenceTest : public StageScriptTest {
 protected:
  // Both players are made active with StageBonus 2. Only player 0 has no continue, so the bonus is
  // checked on player 0 alone.
  void SetUp() override {
    StageScriptTest::SetUp();
    for (int n = 0; n < 2; ++n) {
      Active(n, n, 0);
      s.Players[n].StageBonus = 2;
    }
    s.Players[0].Score = 1000;
    s.Players[1].Score = 2001;  // used a continue
    s.PlayPhase = PLAY_MAIN;
  }
  // Steps the sequence to the given tick.
  void StepTo(int tick) {
    while (s.StageEvents[0].Command == 1400002 && s.StageEvents[0].Tick < tick) FormationRutineWith(s, rec);
  }
};

// Player states change at step 120, the flash is seen at step 136, and the stage bonus and the
// next stage come at step 604. At that point player 0's score rises from 1000 to 201000. The
// record is freed and StageBonus is reset to the new stage's difficulty.
TEST_F(ClearSequenceTest, PlayersFlyOutFlashAndTheNextStageLoadsAtStep604) {
  s.Stage = 0;
  PutStageWith(s, rec, 1400002, 0, 0);
  const StageEvent& ev = s.StageEvents[0];
  ASSERT_EQ(ev.Command, 1400002);
  EXPECT_EQ(ev.Total, 1);
  StepTo(119);
  EXPECT_EQ(s.Players[0].State, PLAYER_ACTIVE);
  StepTo(120);
  EXPECT_EQ(s.Players[0].State, PLAYER_STAGE_CLEAR);
  EXPECT_EQ(s.Players[1].VX, -6400);
  StepTo(136);
  EXPECT_EQ(s.Players[0].Flash, 4);
  StepTo(603);
  EXPECT_EQ(s.Stage, 0);
  EXPECT_EQ(s.Players[0].Score, 1000);
  StepTo(604);
  EXPECT_EQ(s.Players[0].Score, 201000);  // no continue: the stage bonus
  EXPECT_EQ(s.Players[1].Score, 2001);    // a continue: none
  EXPECT_EQ(s.Stage, 1);
  EXPECT_EQ(s.ScriptIndex, 0);
  EXPECT_EQ(ev.Command, 0);
  EXPECT_EQ(s.Players[0].StageBonus, s.Difficulty);  // the new stage's
  EXPECT_EQ(s.PlayPhase, PLAY_MAIN);
}

// At the final stage, step 604 does not advance the stage. It marks a no-continue clear, puts both
// players out and starts the game-over phase with a counter of 400.
TEST_F(ClearSequenceTest, TheLastStagesClearEndsTheGameAndMarksOnlyTheNoContinuePlayer) {
  s.Stage = FINAL_STAGE;
  PutStageWith(s, rec, 1400002, 0, 0);
  StepTo(604);
  EXPECT_EQ(s.Stage, FINAL_STAGE);
  EXPECT_EQ(s.Players[0].NoContinueClear, 1);
  EXPECT_EQ(s.Players[1].NoContinueClear, 0);
  EXPECT_EQ(s.Players[1].Score, 2001);
  EXPECT_EQ(s.Players[0].State, PLAYER_OUT);
  EXPECT_EQ(s.Players[1].State, PLAYER_OUT);
  EXPECT_EQ(s.PlayPhase, PLAY_GAMEOVER);
  EXPECT_EQ(s.PhaseCounter, 400);
}

// The first frame only spends the entry's delay. After that, the walker and the extra
// FormationRutineWith each take one step a frame, so the 604 steps take 302 frames.
TEST_F(ClearSequenceTest, RunsTwoStepsInAFrameWhileTheScriptRunsAndOneWhileItWaits) {
  s.Stage = 0;
  const StageScriptEntry script[] = {{1, 1400002, 0, 0, 0}, kScriptEndMark};
  int frames = 0;
  // The game frame: the script walker, then FormationRutine once more.
  auto frame = [&] {
    StageRutineWith(s, rec, script, 2);
    FormationRutineWith(s, rec);
    ++frames;
  };
  frame();
  frame();
  ASSERT_EQ(s.StageEvents[0].Command, 1400002);
  while (s.StageEvents[0].Command == 1400002 && frames < 1000) frame();
  EXPECT_EQ(frames - 1, 302);
  EXPECT_EQ(s.Stage, 1);
}

}  // namespace
}  // namespace vntr2_test
