// Tests of the component library's debug logs, result checks and exit path.
#include "dddd/debug_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dddd/fatal.h"
#include "platform/core/files.h"
#include "platform/core/tests/core_fixture.h"

namespace {

class DebugLogTest : public hako::testing::CoreTest {
 protected:
  // Setting the program path before the reset means the reset starts a new run whose logs land in
  // the game folder, which is where Log reads them.
  void SetUp() override {
    CoreTest::SetUp();
    std::filesystem::create_directories(root_ + "/c/game");
    hako::files::SetProgramPath("C:\\game\\pelune.exe");
    hako::dddd::ResetLogsForTests();
  }
  void TearDown() override {
    hako::dddd::ResetLogsForTests();
    CoreTest::TearDown();
  }
  std::string Log(const char* name) { return ReadFile(root_ + "/c/game/" + name); }
};

// Each unit (dddd, ddsd) keeps its own file and counts its lines from 00001. An error line shares
// the debug file and its count. A trace writes to neither file. The first line of a run replaces
// what the file held, and after a reset the count starts again at 00001.
TEST_F(DebugLogTest, NumbersLinesPerUnitAndRewritesOnTheFirstLineOfARun) {
  WriteFile(root_ + "/c/game/dddd.debug", "old run\r\n");
  DDDDDebugLog("one");
  DDDDErrorLog("two");
  DDSDDebugLog("sound");
  DDDDTrace("nowhere");
  EXPECT_EQ(Log("dddd.debug"), "debug#00001 ... one\r\ndebug#00002 ... two\r\n");
  EXPECT_EQ(Log("ddsd.debug"), "debug#00001 ... sound\r\n");
  hako::dddd::ResetLogsForTests();  // a new run
  DDDDDebugLog("again");
  EXPECT_EQ(Log("dddd.debug"), "debug#00001 ... again\r\n");
}

TEST_F(DebugLogTest, ALogThatCannotBeWrittenNeverThrows) {
  // A folder in the file's place fails every open, as a read-only folder does (also for root).
  std::filesystem::create_directories(root_ + "/c/game/ddid.debug");
  // The first call fails to open the file, and a second call must also fail without throwing.
  EXPECT_NO_THROW(DDIDDebugLog("lost"));
  EXPECT_NO_THROW(DDIDDebugLog("lost again"));
}

TEST_F(DebugLogTest, FailedCheckLogsTheCodeRestoresTheDisplayAndHalts) {
  // The interceptor turns the halt into a thrown Halted and counts it, so the test run goes on.
  hako::dddd::HaltInterceptor halt;
  int restored = 0;
  hako::dddd::SetDisplayRestorer([&] { ++restored; });
  // A zero code passes, is returned as given, and logs nothing.
  EXPECT_EQ(DDDDCheck(0, "fine"), 0);
  EXPECT_EQ(halt.Count(), 0);
  // A failed check logs its text with the code in eight lowercase hex digits, runs the display
  // restorer, then halts.
  EXPECT_THROW(DDDDCheck(static_cast<win::HRESULT>(0x887601C2u), "bad"), hako::dddd::Halted);
  EXPECT_EQ(halt.Count(), 1);
  EXPECT_EQ(restored, 1);
  EXPECT_EQ(Log("dddd.debug"), "debug#00001 ... bad(Error Code(887601c2))\r\n");
  // The restorer runs once only.
  EXPECT_THROW(DDSDCheck(1, "again"), hako::dddd::Halted);
  EXPECT_EQ(restored, 1);
}

}  // namespace
