// The guard of unanswered prompts: default answers again and again with no new picture in between
// end the run, whether they go to one prompt or to a loop of different ones; a new picture starts
// the count again.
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
  // Presents a one-pixel picture of colour `index`.
  static void Present(std::uint8_t index) {
    static win::PALETTEENTRY palette[256] = {};
    hako::frames::Picture picture;
    picture.pixels = &index;
    picture.width = picture.height = picture.pitch = 1;
    picture.palette = palette;
    hako::frames::OnPresented(picture);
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

// A loop of different prompts (a dialog, the next one, a folder box, back to the first) is stopped as
// surely as one prompt repeated, and the line names them in the order they came.
TEST_F(PromptGuardTest, ALoopOfDifferentPromptsEndsTheRun) {
  const std::vector<std::string> loop = {"Dialog 130", "Dialog 131", "Dialog 132"};
  for (int i = 0; i < kRepeatLimit - 1; ++i) DefaultAnswered(loop[i % loop.size()]);
  EXPECT_TRUE(g_ended.empty());
  DefaultAnswered("Dialog 130");
  ASSERT_EQ(g_ended.size(), 1u);
  EXPECT_EQ(g_ended[0],
            "hako: 100 prompts in a row not answered by the script (Dialog 130, Dialog 131, Dialog 132); the "
            "run ends");
}

// Many different prompts: the line names the first four and cuts the rest.
TEST_F(PromptGuardTest, TheLineNamesAtMostFourPrompts) {
  for (int i = 0; i < kRepeatLimit; ++i) DefaultAnswered("MessageBox: Setup: " + std::to_string(i));
  ASSERT_EQ(g_ended.size(), 1u);
  EXPECT_EQ(g_ended[0],
            "hako: 100 prompts in a row not answered by the script (MessageBox: Setup: 0, MessageBox: Setup: "
            "1, MessageBox: Setup: 2, MessageBox: Setup: 3, ...); the run ends");
}

// A new picture in between starts the count again; frames that show the same picture again (a
// dialog's backdrop repainted after each box) do not.
TEST_F(PromptGuardTest, ANewPictureInBetweenStartsTheCountAgain) {
  Present(1);
  Repeat("Dialog 133", kRepeatLimit - 1);
  Present(2);
  Repeat("Dialog 133", kRepeatLimit - 1);
  Present(3);
  Repeat("Dialog 130", kRepeatLimit / 2);
  Repeat("MessageBox: Setup: insert the disk", kRepeatLimit / 2 - 1);
  EXPECT_TRUE(g_ended.empty());
  Present(4);
  Repeat("Dialog 133", kRepeatLimit);  // the count starts with no prompt left from before
  ASSERT_EQ(g_ended.size(), 1u);
  EXPECT_EQ(g_ended[0], "hako: Dialog 133: not answered by the script 100 times in a row; the run ends");

  g_ended.clear();
  Present(5);
  for (int i = 0; i < kRepeatLimit; ++i) {
    DefaultAnswered(i % 2 ? "Dialog 131" : "MessageBox: setup: the folder cannot be made");
    Present(5);
  }
  ASSERT_EQ(g_ended.size(), 1u);
  EXPECT_EQ(g_ended[0],
            "hako: 100 prompts in a row not answered by the script (MessageBox: setup: the folder cannot be "
            "made, Dialog 131); the run ends");
}

}  // namespace
