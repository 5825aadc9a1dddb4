// The guard of unanswered prompts: the same prompt given its default answer again and again with no
// frame in between ends the run; another prompt or a presented frame starts the count again.
#include "platform/core/prompt_guard.h"

#include <gtest/gtest.h>

#include "platform/core/frames.h"
#include "platform/core/tests/core_fixture.h"

namespace {

using hako::promptguard::DefaultAnswered;
using hako::promptguard::kRepeatLimit;

std::vector<std::string> g_ended;
void Ended(const std::string& line) { g_ended.push_back(line); }

class PromptGuardTest : public hako::testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    g_ended.clear();
    hako::promptguard::ResetForTests(&Ended);
  }
  void TearDown() override {
    hako::promptguard::ResetForTests();
    CoreTest::TearDown();
  }
  static void Repeat(const std::string& prompt, int times) {
    for (int i = 0; i < times; ++i) DefaultAnswered(prompt);
  }
};

TEST_F(PromptGuardTest, TheSamePromptAgainAndAgainWithoutAFrameEndsTheRun) {
  Repeat("Dialog 133", kRepeatLimit - 1);
  EXPECT_TRUE(g_ended.empty());
  DefaultAnswered("Dialog 133");
  ASSERT_EQ(g_ended.size(), 1u);
  EXPECT_EQ(g_ended[0], "hako: Dialog 133: not answered by the script 100 times in a row; the run ends");
}

TEST_F(PromptGuardTest, AnotherPromptOrAFrameInBetweenStartsTheCountAgain) {
  Repeat("Dialog 133", kRepeatLimit - 1);
  DefaultAnswered("MessageBox: Setup: insert the disk");
  Repeat("Dialog 133", kRepeatLimit - 1);
  hako::frames::OnPresented(hako::frames::Picture());
  Repeat("Dialog 133", kRepeatLimit - 1);
  EXPECT_TRUE(g_ended.empty());
}

}  // namespace
