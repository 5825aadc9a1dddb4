// The title scene frame by frame: the intro, the zoom and the menu with their counters, the
// skips, the menu wrap, the choices, Esc, and the attract demo with its alternating stage.
#include "vntr2/tests/title_fixture.h"

namespace vntr2_test {
namespace {

TEST_F(TitleTest, IntroRunsThreeHundredFramesZoomSixtyThreeAndIdleMenuStartsTheDemo) {
  EXPECT_EQ(scene_->TitlePhase, TITLE_INTRO);
  EXPECT_EQ(scene_->DemoStage, 1);
  EXPECT_EQ(scene_->Lives, 2);
  EXPECT_EQ(scene_->Difficulty, 1);
  EXPECT_EQ(scene_->OptionsLastItem, 4);
  EXPECT_EQ(Frames(299), STATE_TITLE);
  EXPECT_EQ(scene_->TitlePhase, TITLE_INTRO);
  // The logo rows have settled, centred.
  for (int n = 0; n < 64; ++n) EXPECT_EQ(scene_->LogoX[n] / 1024, 224) << n;
  Frame();
  EXPECT_EQ(scene_->TitlePhase, TITLE_WIPE);
  EXPECT_EQ(scene_->PhaseCounter, 16);
  EXPECT_EQ(scene_->DemoStage, 0);
  EXPECT_EQ(Frames(62), STATE_TITLE);
  EXPECT_EQ(scene_->TitlePhase, TITLE_WIPE);
  Frame();
  EXPECT_EQ(scene_->TitlePhase, TITLE_MENU);
  EXPECT_EQ(scene_->PhaseCounter, 0);
  // The first 15 menu frames ignore input (the white flash).
  Key(win::VK_DOWN, true);
  Frame();
  Key(win::VK_DOWN, false);
  EXPECT_EQ(scene_->MenuItem, 0);
  EXPECT_EQ(Frames(319), STATE_TITLE);
  EXPECT_EQ(Frame(), STATE_DEMO);  // the frame on which the counter passes 320
  EXPECT_EQ(scene_->TitlePhase, TITLE_MENU);

  // The shell re-enters the title after the demo: a full intro flips the stage again.
  scene_->EnterTitle();
  EXPECT_EQ(Frames(300 + 63 + 320), STATE_TITLE);
  EXPECT_EQ(Frame(), STATE_DEMO);
  EXPECT_EQ(scene_->DemoStage, 1);

  // A skipped intro leaves the stage alone; the menu then counts from 79.
  scene_->EnterTitle();
  Frames(10);
  SkipToMenu();
  EXPECT_EQ(scene_->DemoStage, 1);
  EXPECT_EQ(scene_->PhaseCounter, 80);  // 79 after the skip, one release frame
  EXPECT_EQ(Frames(240), STATE_TITLE);
  EXPECT_EQ(Frame(), STATE_DEMO);
}

TEST_F(TitleTest, SkipsByPlayerOneFreshPressOrPlayerTwoHold) {
  // Player 1 holding the button since before the intro does not skip it.
  Key('Z', true);
  Frames(2);
  scene_->EnterTitle();
  Frames(3);
  EXPECT_EQ(scene_->TitlePhase, TITLE_INTRO);
  Key('Z', false);
  // Player 2 holding does, on the first frame.
  JoyButton(0, true);
  Frames(2);
  scene_->EnterTitle();
  Frame();
  EXPECT_EQ(scene_->TitlePhase, TITLE_MENU);
  EXPECT_EQ(scene_->PhaseCounter, 79);
  JoyButton(0, false);
  // The zoom needs a fresh press of either player and leaves with counter 79.
  scene_->EnterTitle();
  Frames(300);
  ASSERT_EQ(scene_->TitlePhase, TITLE_WIPE);
  Frames(3);
  PressJoy(0);
  EXPECT_EQ(scene_->TitlePhase, TITLE_MENU);
  EXPECT_EQ(scene_->PhaseCounter, 80);
}

TEST_F(TitleTest, MenuWrapsBothWaysAndTheStripFollows) {
  SkipToMenu();
  std::vector<int> scroll;
  Key(win::VK_UP, true);
  for (int i = 0; i < 6; ++i) {
    Frame();
    Key(win::VK_UP, false);
    scroll.push_back(scene_->MenuScroll);
  }
  EXPECT_EQ(scene_->MenuItem, 3);
  EXPECT_EQ(scroll, (std::vector<int>{184, 176, 168, 160, 152, 144}));
  EXPECT_EQ(scene_->MenuScrollSpeed, 0);
  scroll.clear();
  JoyAxis(1, 32767);  // player 2 down
  for (int i = 0; i < 6; ++i) {
    Frame();
    JoyAxis(1, 0);
    scroll.push_back(scene_->MenuScroll);
  }
  EXPECT_EQ(scene_->MenuItem, 0);
  EXPECT_EQ(scroll, (std::vector<int>{152, 160, 168, 176, 184, 0}));
  Frame();
  EXPECT_EQ(scene_->MenuScroll, 0);
  EXPECT_EQ(scene_->MenuScrollSpeed, 0);

  // Up from player 1 and down from player 2 on one frame: the strip ends on the selected item.
  Key(win::VK_UP, true);
  JoyAxis(1, 32767);
  Frame();
  Key(win::VK_UP, false);
  JoyAxis(1, 0);
  Frames(8);
  EXPECT_EQ(scene_->MenuScroll, 48 * scene_->MenuItem);
  EXPECT_EQ(scene_->MenuItem, 3);
}

TEST_F(TitleTest, ChoicesTakeEffectAfterTheFadeAndEscOnlyActsInIntroZoomAndMenu) {
  SkipToMenu();
  // Start: player 2's button, 33 frames of fade, then STATE_PLAY with the intro waiting.
  JoyButton(0, true);
  EXPECT_EQ(Frame(), STATE_TITLE);
  JoyButton(0, false);
  EXPECT_EQ(scene_->TitlePhase, TITLE_DECIDE);
  EXPECT_EQ(scene_->StartPlayer, 1);
  Key(win::VK_ESCAPE, true);  // no effect during the fade
  EXPECT_EQ(Frames(32), STATE_TITLE);
  Key(win::VK_ESCAPE, false);
  EXPECT_EQ(Frame(), STATE_PLAY);
  EXPECT_EQ(scene_->TitlePhase, TITLE_INTRO);

  // Exit.
  scene_->EnterTitle();
  SkipToMenu();
  ChooseMenuItem(3);
  EXPECT_EQ(scene_->StartPlayer, 0);
  EXPECT_EQ(Frames(40), STATE_EXIT);

  // Esc in the intro, the zoom and the menu.
  for (int frames : {5, 305, 305 + 63 + 20}) {
    scene_->EnterTitle();
    Frames(frames);
    Key(win::VK_ESCAPE, true);
    EXPECT_EQ(Frame(), STATE_EXIT) << frames;
    Key(win::VK_ESCAPE, false);
  }

  // Options and ranking pages; leaving one returns to the menu on item 0, counter 33.
  for (int item : {1, 2}) {
    scene_->EnterTitle();
    SkipToMenu();
    ChooseMenuItem(item);
    Frames(33);
    EXPECT_EQ(scene_->TitlePhase, item == 1 ? TITLE_OPTIONS : TITLE_RANKING);
    Key(win::VK_ESCAPE, true);
    EXPECT_EQ(Frame(), STATE_TITLE);
    Key(win::VK_ESCAPE, false);
    if (item == 1) {
      Press(win::VK_UP);  // the exit item
      Press(win::VK_RIGHT);
    } else {
      Press('X');
    }
    EXPECT_EQ(scene_->TitlePhase, TITLE_MENU);
    EXPECT_EQ(scene_->MenuItem, 0);
    EXPECT_EQ(scene_->PhaseCounter, 34);
  }
}

TEST_F(TitleTest, SameInputGivesTheSameFrames) {
  // Everything the first frame depends on starts the same: the generator and the fill colour.
  auto run = [&] {
    SRand(1);
    screen_->SetFillColor(0);
    MakeScene();
    std::vector<std::uint8_t> last;
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < 420; ++i) {
      if (i == 380) Key(win::VK_DOWN, true);
      if (i == 381) Key(win::VK_DOWN, false);
      Frame();
      if (i % 20 == 0)
        for (std::uint8_t b : ReadSurface(screen_->GetBackBuffer())) hash = (hash ^ b) * 1099511628211ull;
    }
    return hash;
  };
  const auto first = run();
  EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace vntr2_test
