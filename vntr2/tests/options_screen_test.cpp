// The options page: cursor wrap over the five items and the exit item, the value wraps, the
// keyboard latch, the volumes, and the two volume keys written to the settings file on exit.
#include "platform/core/profile.h"
#include "vntr2/tests/title_fixture.h"

namespace vntr2_test {
namespace {

class OptionsTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    if (HasFatalFailure()) return;
    SkipToMenu();
    ChooseMenuItem(1);
    Frames(33);
    ASSERT_EQ(scene_->TitlePhase, TITLE_OPTIONS);
    ASSERT_EQ(scene_->OptionsCursor, 0);
  }
  std::string Ini(const char* section, const char* key) {
    char value[256];
    win::GetPrivateProfileString(section, key, "<none>", value, sizeof value, ".\\vntr2.ini");
    return value;
  }
};

TEST_F(OptionsTest, CursorSkipsItemFiveAndWrapsThroughTheExitItem) {
  struct Step {
    int vk, cursor;
  };
  const Step steps[] = {{win::VK_UP, 6},   {win::VK_UP, 4},   {win::VK_DOWN, 6}, {win::VK_DOWN, 0},
                        {win::VK_DOWN, 1}, {win::VK_DOWN, 2}, {win::VK_DOWN, 3}, {win::VK_DOWN, 4}};
  for (const Step& s : steps) {
    Press(s.vk);
    EXPECT_EQ(scene_->OptionsCursor, s.cursor);
  }
  // Left on the exit item stays; button 1 leaves.
  Press(win::VK_DOWN);
  Press(win::VK_LEFT);
  EXPECT_EQ(scene_->TitlePhase, TITLE_OPTIONS);
  Press('Z');
  EXPECT_EQ(scene_->TitlePhase, TITLE_MENU);
}

TEST_F(OptionsTest, ValuesWrapAndTheLockedDifficultyGoes) {
  // Difficulty 3 without the unlock becomes 0 on the first frame the cursor rests on it.
  scene_->Difficulty = 3;
  Frame();
  EXPECT_EQ(scene_->Difficulty, 0);
  Press(win::VK_LEFT);
  EXPECT_EQ(scene_->Difficulty, 2);
  g_ExtraUnlock = 1;
  Press(win::VK_RIGHT);
  Press('Z');
  EXPECT_EQ(scene_->Difficulty, 0);  // 2 -> 3 -> 0
  // Right (player 2) and left (player 1) on one frame decrease.
  JoyAxis(0, 32767);
  Press(win::VK_LEFT);
  JoyAxis(0, 0);
  Frame();
  EXPECT_EQ(scene_->Difficulty, 3);

  // Lives 7 from the settings file stays until the cursor rests on lives, then 7 mod 5.
  scene_->Lives = 7;
  Frame();
  EXPECT_EQ(scene_->Lives, 7);
  Press(win::VK_DOWN);
  EXPECT_EQ(scene_->Lives, 2);
  Press(win::VK_LEFT);
  Press(win::VK_LEFT);
  Press(win::VK_LEFT);
  EXPECT_EQ(scene_->Lives, 4);

  // Keyboard player: one toggle per press, whatever its direction; the input device follows.
  Press(win::VK_DOWN);
  Press(win::VK_RIGHT);
  EXPECT_EQ(scene_->KeyboardPlayer, 1);
  Press(win::VK_LEFT);
  EXPECT_EQ(scene_->KeyboardPlayer, 0);
  Key(win::VK_RIGHT, true);
  Frames(5);  // held: one change only
  Key(win::VK_RIGHT, false);
  Frame();
  EXPECT_EQ(scene_->KeyboardPlayer, 1);
  Press(win::VK_RIGHT);
  EXPECT_EQ(scene_->KeyboardPlayer, 0);
}

TEST_F(OptionsTest, VolumesWrapApplyAtOnceAndAreWrittenOnExitOnly) {
  Press(win::VK_UP);  // exit item
  Press(win::VK_UP);  // effect volume
  Press(win::VK_RIGHT);
  EXPECT_EQ(g_SeLevel, 0);
  EXPECT_EQ(g_EffectVolume, -2000);
  Press(win::VK_LEFT);
  Press(win::VK_LEFT);
  EXPECT_EQ(g_SeLevel, 7);
  EXPECT_EQ(g_EffectVolume, -250);
  Press(win::VK_UP);  // music volume
  Press('X');         // button 2 decreases
  EXPECT_EQ(g_BgmLevel, 7);
  EXPECT_EQ(g_MusicVolume, -250);
  for (int i = 0; i < 7; ++i) Press(win::VK_LEFT);
  EXPECT_EQ(g_BgmLevel, 0);
  EXPECT_EQ(g_MusicVolume, -2000);
  EXPECT_EQ(Ini("SOUND", "BGMVOLUME"), "<none>");  // nothing written before the exit

  WriteFile(work_ + "/vntr2.ini", "[VANTORSTAR2]\r\nINITIALIZE=ON\r\n[DIFFICULTY]\r\nLEVEL=2\r\n");
  Press(win::VK_DOWN);
  Press(win::VK_DOWN);
  ASSERT_EQ(scene_->OptionsCursor, 6);
  Press(win::VK_RIGHT);
  EXPECT_EQ(scene_->TitlePhase, TITLE_MENU);
  EXPECT_EQ(Ini("SOUND", "BGMVOLUME"), "0");
  EXPECT_EQ(Ini("SOUND", "SEVOLUME"), "7");
  EXPECT_EQ(Ini("DIFFICULTY", "LEVEL"), "2");  // never written by the page
  EXPECT_EQ(Ini("PLAYERDATA", "REST"), "<none>");

  // Leaving again writes the levels even when unchanged.
  WriteFile(work_ + "/vntr2.ini", "");
  ChooseMenuItem(1);
  Frames(33);
  Press(win::VK_UP);
  Press('Z');
  EXPECT_EQ(Ini("SOUND", "BGMVOLUME"), "0");
  EXPECT_EQ(Ini("SOUND", "SEVOLUME"), "7");
}

}  // namespace
}  // namespace vntr2_test
