// The title (intro, menu idle count to the demo, ship choice, options page) and the ending (its
// twelve pictures in turn, the skip, the run back to the title), driven by scripted keys.
#include "platform/mm/midi_stream.h"
#include "platform/mm/sequencer.h"
#include "platform/win/keys.h"
#include "qormgame/ending_show.h"
#include "qormgame/midi_stream_player.h"
#include "qormgame/tests/qormgame_fixture.h"
#include "qormgame/title_menu.h"
#include "standin/bytes.h"
#include "standin/mds_writer.h"

namespace qormgame_test {
namespace {

class SceneTest : public QormTest {
 protected:
  void SetUp() override {
    QormTest::SetUp();
    for (const char* tune : {"vq-op1.mds", "ending.mds"})
      ASSERT_TRUE(hako::standin::WriteBytes(tune, hako::standin::MakeStandinMds(1, 2)));
  }
  void TearDown() override {
    hako::midi::UnloadSynthForTests();
    QormTest::TearDown();
  }
  // One frame with the key freshly pressed (released after it).
  template <typename Scene>
  static int Step(Scene& scene, int vk) {
    if (vk) Key(vk, true);
    const int code = scene.Frame();
    if (vk) Key(vk, false);
    return code;
  }
  // The same, then a frame with the key released, while the scene goes on.
  template <typename Scene>
  static int Press(Scene& scene, int vk) {
    const int code = Step(scene, vk);
    if (code == SCENE_TITLE || code == SCENE_ENDING) scene.Frame();
    return code;
  }
};

constexpr int kSpace = win::VK_SPACE;
constexpr int kButton2 = 'X';

TEST_F(SceneTest, TheIdleTitleRunsItsIntroThenStartsTheDemo) {
  CTitleMenu title;
  int frames = 0, code = SCENE_TITLE;
  while (code == SCENE_TITLE && frames < 5000) {
    code = title.Frame();
    ++frames;
    if (frames == 270) {
      EXPECT_EQ(title.phase, 1);
    }
    if (frames == 271) {
      EXPECT_EQ(title.phase, 2);
      ASSERT_NE(title.titleMusic, nullptr);
      EXPECT_EQ(title.titleMusic->IsLoaded(), 1);
    }
  }
  EXPECT_EQ(code, SCENE_DEMO);
  EXPECT_EQ(frames, 1601);  // the idle count goes on from the intro's frames
  EXPECT_EQ(title.titleMusic, nullptr);
  EXPECT_EQ(hako::midi::OpenStreamsForTests(), 0);
}

TEST_F(SceneTest, UpOrDownRestartsTheIdleCountButOtherInputsDoNot) {
  CTitleMenu title;
  Step(title, kSpace);  // straight to the menu
  EXPECT_EQ(title.phase, 2);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(g_Slots[i].visible, 0) << i;
  for (int i = 0; i < 500; ++i) title.Frame();
  EXPECT_EQ(Step(title, win::VK_DOWN), SCENE_TITLE);
  EXPECT_EQ(title.menuCursor, 1);
  int frames = 1, code = SCENE_TITLE;
  while (code == SCENE_TITLE && frames < 3000) {
    ++frames;
    code = Step(title, frames == 700 ? win::VK_LEFT : frames == 800 ? kButton2 : 0);
  }
  EXPECT_EQ(code, SCENE_DEMO);
  EXPECT_EQ(frames, 1601);
  EXPECT_EQ(title.titleMusic, nullptr);
  EXPECT_EQ(hako::midi::OpenStreamsForTests(), 0);
}

TEST_F(SceneTest, ShipChoiceAndOptionsPage) {
  CTitleMenu title;
  title.lives = 0;
  title.level = 0;
  title.controlMode = 0;
  title.bgMode = 0;
  Press(title, kSpace);
  Press(title, kSpace);  // start: the ship choice
  EXPECT_EQ(title.menuState, 1001);
  Press(title, win::VK_RIGHT);
  EXPECT_EQ(title.characterChoice, 1);
  EXPECT_EQ(g_Slots[3].pattern, 150);  // the cursor over ship 1
  EXPECT_EQ(g_Slots[3].x, 250);
  Press(title, kButton2);  // back to the menu, cursor still on start
  EXPECT_EQ(title.menuState, 1000);
  EXPECT_EQ(title.menuCursor, 0);
  EXPECT_EQ(g_Slots[1].visible, 0);
  Press(title, kSpace);
  EXPECT_EQ(title.characterChoice, 0);  // shown again from ship 0

  CTitleMenu options;
  options.lives = options.level = options.controlMode = options.bgMode = 0;
  Press(options, kSpace);
  Press(options, win::VK_DOWN);
  Press(options, kSpace);
  ASSERT_EQ(options.menuState, 2000);
  Press(options, win::VK_LEFT);
  EXPECT_EQ(options.controlMode, 2);
  Press(options, win::VK_UP);  // row 0 up goes to row 3
  EXPECT_EQ(options.optionsRow, 3);
  Press(options, win::VK_LEFT);
  EXPECT_EQ(options.bgMode, 1);
  Press(options, win::VK_UP);
  Press(options, win::VK_LEFT);
  EXPECT_EQ(options.level, 3);
  Press(options, win::VK_UP);
  Press(options, win::VK_LEFT);
  EXPECT_EQ(options.lives, 7);
  options.Frame();
  for (int k = 0; k < 8; ++k) EXPECT_EQ(g_Slots[8 + k].visible, k < 7 ? 1 : 0) << k;  // seven icons
  EXPECT_EQ(g_Slots[4].pattern, 302);
  EXPECT_EQ(g_Slots[6].pattern, 123);
  EXPECT_EQ(g_Slots[7].pattern, 111);
  Press(options, win::VK_RIGHT);
  EXPECT_EQ(options.lives, 0);
  options.Frame();
  for (int k = 0; k < 8; ++k) EXPECT_EQ(g_Slots[8 + k].visible, 0) << k;
  Step(options, kSpace);  // back to the menu, values kept
  EXPECT_EQ(options.menuState, 1000);
  for (int slot = 0; slot < 20; ++slot) EXPECT_EQ(g_Slots[slot].visible, 0) << slot;
  EXPECT_EQ(options.controlMode, 2);
  // Start a game with the choice made.
  options.Frame();
  Press(options, win::VK_UP);
  Press(options, kSpace);
  Press(options, win::VK_LEFT);
  EXPECT_EQ(Press(options, kSpace), SCENE_PLAY);
  EXPECT_EQ(options.characterChoice, 1);
  EXPECT_EQ(options.titleMusic, nullptr);
  EXPECT_EQ(title.menuState, 1001);
}

TEST_F(SceneTest, TheEndingShowsTwelvePicturesAndReturnsToTheTitle) {
  CEndingShow ending;
  ending.Start();
  ASSERT_NE(ending.endingMusic, nullptr);
  EXPECT_EQ(ending.endingMusic->IsLoaded(), 1);
  std::vector<int> requested;
  int held = 0, code = SCENE_ENDING, frames = 0;
  std::vector<int> holds;
  while (code == SCENE_ENDING && frames < 20000) {
    code = ending.Frame();
    ++frames;
    if (ending.phase == 2) ++held;
    if (ending.pictureRequest) {
      requested.push_back(ending.pictureIndex);
      // No strip shows the old picture when the new one is loaded.
      for (int i = 0; i < 28 && frames > 1; ++i) EXPECT_GE(g_Slots[i].x, 640) << frames;
      ending.pictureRequest = 0;
      if (frames > 1) holds.push_back(held);
      held = 0;
    }
  }
  EXPECT_EQ(code, SCENE_TITLE);
  EXPECT_EQ(requested, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(holds, std::vector<int>(12, 193));
  EXPECT_EQ(ending.endingMusic, nullptr);
  EXPECT_EQ(hako::midi::OpenStreamsForTests(), 0);
}

TEST_F(SceneTest, HoldingButtonOneFor21FramesEndsTheEndingAndStartBeginsStill) {
  CEndingShow ending;
  ending.Start();
  Key(kSpace, true);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ending.Frame(), SCENE_ENDING);
  Key(kSpace, false);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ending.Frame(), SCENE_ENDING);
  Key(kSpace, true);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(ending.Frame(), SCENE_ENDING);  // the 21st held frame
  Key(kSpace, false);
  EXPECT_EQ(ending.phase, 6);
  bool moving = false;
  for (int s : ending.stripSpeed) moving = moving || s != 0;
  EXPECT_TRUE(moving);  // cut short while sliding in
  EXPECT_EQ(ending.Frame(), SCENE_TITLE);
  // The next showing starts with its strips still.
  ending.Start();
  for (int s : ending.stripSpeed) EXPECT_EQ(s, 0);
  EXPECT_EQ(ending.skipCount, 0);
  EXPECT_EQ(ending.Frame(), SCENE_ENDING);
  for (int i = 0; i < 28; ++i) EXPECT_EQ(g_Slots[i].x, -527) << i;
}

}  // namespace
}  // namespace qormgame_test
