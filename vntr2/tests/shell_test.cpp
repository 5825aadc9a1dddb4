// vntr2's program shell: the first run's settings and ranking files, the settings table, single
// instance, Esc during loading, the GameState machine with the attract demo, and identical runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gamelib/input_device.h"
#include "platform/core/input.h"
#include "platform/testing/feed_input.h"
#include "platform/win/window.h"
#include "standin/vntr2_tree.h"
#include "vntr2/game_scene.h"
#include "vntr2/tests/shell_fixture.h"
#include "vntr2/title_scene.h"

namespace vntr2_test {
namespace {

// The keys of the settings file in the order they stand in it.
std::vector<std::string> KeysInOrder(const std::string& text) {
  std::vector<std::string> keys;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq != std::string::npos && line[0] != '[') keys.push_back(line.substr(0, eq));
  }
  return keys;
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(ShellTest, FirstRunWritesTheEightKeysAndTheRankingFile) {
  std::string trace;
  ASSERT_EQ(Run("", 80, &trace), 0);
  const std::vector<std::string> expected = {"INITIALIZE", "LEVEL",    "REST",      "BLTWAIT",
                                             "HARDWARE",   "SIMPLEBG", "BGMVOLUME", "SEVOLUME"};
  const std::string ini = Work("vntr2.ini");
  EXPECT_EQ(KeysInOrder(ini), expected);
  EXPECT_EQ(ini.find("[VANTORSTAR2]"), 0u);
  EXPECT_EQ(Ini("VANTORSTAR2", "INITIALIZE"), "ON");
  EXPECT_EQ(Ini("DIFFICULTY", "LEVEL"), "1");
  EXPECT_EQ(Ini("PLAYERDATA", "REST"), "2");
  EXPECT_EQ(Ini("DISPLAY", "BLTWAIT"), "OFF");
  EXPECT_EQ(Ini("DISPLAY", "HARDWARE"), "ON");
  EXPECT_EQ(Ini("DISPLAY", "SIMPLEBG"), "OFF");
  EXPECT_EQ(Ini("SOUND", "BGMVOLUME"), "8");
  EXPECT_EQ(Ini("SOUND", "SEVOLUME"), "8");
  EXPECT_EQ(std::filesystem::file_size(work_ + "/vntr2.sco"), 912u);
  EXPECT_EQ(Lines(trace), 81);  // the frames asked for and the quit message's
  EXPECT_EQ(g_GameState, STATE_EXIT);
  // The second run finds INITIALIZE=ON and writes nothing.
  ASSERT_EQ(Run("", 60), 0);
  EXPECT_EQ(Work("vntr2.ini"), ini);
}

TEST_F(ShellTest, SettingsTable) {
  struct Expect {
    int difficulty, rest, stage, bltWait, hardware, simpleBG, usePcm, bgm, se, frameLate, fullScreen;
  };
  constexpr Expect kDefaults{1, 2, 0, 0, 1, 0, 1, 8, 8, 25, 1};
  struct Case {
    const char* ini;  // after "[VANTORSTAR2]\nINITIALIZE=ON\n"
    Expect expect;
  };
  const Case cases[] = {
      {"", kDefaults},
      {"[DIFFICULTY]\nLEVEL=7\n[PLAYERDATA]\nSTAGE=9\nREST=7\n", {3, 7, 5, 0, 1, 0, 1, 8, 8, 25, 1}},
      {"[DIFFICULTY]\nLEVEL=10\n[PLAYERDATA]\nSTAGE=0\nREST=x\n", {1, 2, 0, 0, 1, 0, 1, 8, 8, 25, 1}},
      {"[DIFFICULTY]\nLEVEL=-1\n[PLAYERDATA]\nSTAGE=3\nREST=\n", {0, 2, 2, 0, 1, 0, 1, 8, 8, 25, 1}},
      {"[DISPLAY]\nFULLSCREEN=on\nBLTWAIT=on\nHARDWARE=OFF\nSIMPLEBG=yes\nFRAMELATE=0\n",
       {1, 2, 0, 1, 0, 1, 1, 8, 8, 0, 1}},
      {"[DISPLAY]\nFULLSCREEN=OFF\nBLTWAIT=OFF\nFRAMELATE=1000\n[SOUND]\nMEDIA=MIDI\nBGMVOLUME=0\nSEVOLUME="
       "9\n",
       {1, 2, 0, 0, 1, 0, 0, 0, 8, 1000, 0}},
      {"[DISPLAY]\nFRAMELATE=1001\n[SOUND]\nMEDIA=midi\nBGMVOLUME=3x\nSEVOLUME=-\n",
       {1, 2, 0, 0, 1, 0, 1, 3, 0, 25, 1}},
      {"[DISPLAY]\nFRAMELATE=-5\n", kDefaults},
      {"[DISPLAY]\nFRAMELATE=40ms\n", {1, 2, 0, 0, 1, 0, 1, 8, 8, 40, 1}},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("[VANTORSTAR2]\nINITIALIZE=ON\n") + c.ini;
    WriteFile(work_ + "/vntr2.ini", text);
    ReadSettings();
    const Expect got{g_Difficulty, g_Rest,     g_StartStage, g_BltWait,   g_Hardware,  g_SimpleBG,
                     g_UsePcm,     g_BgmLevel, g_SeLevel,    g_FrameLate, g_FullScreen};
    EXPECT_EQ(std::memcmp(&got, &c.expect, sizeof got), 0)
        << c.ini << "\ngot " << got.difficulty << " " << got.rest << " " << got.stage << " " << got.bltWait
        << " " << got.hardware << " " << got.simpleBG << " " << got.usePcm << " " << got.bgm << " " << got.se
        << " " << got.frameLate << " " << got.fullScreen;
    EXPECT_EQ(Work("vntr2.ini"), text) << "nothing is written when INITIALIZE is ON";
  }
  // Any other INITIALIZE value (case counts) rewrites the first-run keys over the user's values;
  // the keys the program never writes stay.
  WriteFile(work_ + "/vntr2.ini",
            "[VANTORSTAR2]\nINITIALIZE=on\n[DIFFICULTY]\nLEVEL=3\n[PLAYERDATA]\nSTAGE=4\n");
  ReadSettings();
  EXPECT_EQ(g_Difficulty, 1);
  EXPECT_EQ(g_StartStage, 3);
  EXPECT_EQ(Ini("VANTORSTAR2", "INITIALIZE"), "ON");
}

TEST_F(ShellTest, SecondInstanceExitsWithMinusOne) {
  // Another copy holds the mutex (as another process does: a lock on its own open file).
  const std::string dir = root_ + "/c/windows/temp";
  std::filesystem::create_directories(dir);
  const int fd = ::open((dir + "/vn2mutex.mutex").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  std::string trace;
  EXPECT_EQ(Run("", 50, &trace), -1);
  EXPECT_EQ(trace, "");
  EXPECT_EQ(g_hWnd, nullptr);
  EXPECT_FALSE(std::filesystem::exists(work_ + "/vntr2.ini"));
  EXPECT_FALSE(std::filesystem::exists(work_ + "/vntr2.sco"));
  ::close(fd);
  // With the other copy gone this one runs, and a copy after it too (the mutex went with the run).
  EXPECT_EQ(Run("", 60), 0);
  EXPECT_EQ(Run("", 60), 0);
}

TEST_F(ShellTest, EscDuringLoadingEndsTheProgram) {
  std::string trace;
  EXPECT_EQ(Run("3 key down ESCAPE\n", 500, &trace), -1);
  EXPECT_EQ(Lines(trace), 3);
  EXPECT_TRUE(std::filesystem::exists(work_ + "/vntr2.sco"));
}

TEST_F(ShellTest, TitleExitEndsTheRunAndTwoRunsGiveIdenticalTraces) {
  ASSERT_TRUE(hako::standin::WriteVntr2Tree(work_));
  // Skip the intro, wait, then up to the exit item and choose it.
  const std::string script =
      "60 key down Z\n61 key up Z\n120 key down UP\n121 key up UP\n140 key down Z\n141 key up Z\n";
  std::string first, second;
  ASSERT_EQ(Run(script, 1000, &first), 0);
  ASSERT_EQ(Run(script, 1000, &second), 0);
  EXPECT_EQ(first, second);
  EXPECT_GT(Lines(first), 170);
  EXPECT_LT(Lines(first), 200);  // the exit fade (33 frames) ended the run, not the frame limit
  // A run through the whole intro and the zoom to the idle menu, with the stand-in tunes.
  ASSERT_EQ(Run("", 450, &first), 0);
  ASSERT_EQ(Run("", 450, &second), 0);
  EXPECT_EQ(first, second);
}

// The program started as WinMain starts it, then driven frame by frame.
class ShellFrames : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(hako::standin::WriteVntr2Tree(work_));
    WriteFile(work_ + "/vntr2.ini",
              "[VANTORSTAR2]\nINITIALIZE=ON\n[DIFFICULTY]\nLEVEL=2\n[PLAYERDATA]\nREST=3\nSTAGE=4\n");
    ASSERT_EQ(StartProgram(nullptr, win::SW_SHOWDEFAULT), 0);
  }
  void TearDown() override {
    EndProgram(0);
    ShellTest::TearDown();
  }
  static void Key(int vk, bool down) { hako::testing::FeedKey(vk, down); }
  // Runs frames until the state leaves STATE_TITLE (or limit frames ran); returns the frames run.
  int RunTitleUntilLeft(int limit) {
    for (int n = 1; n <= limit; ++n) {
      RunFrame();
      if (g_GameState != STATE_TITLE) return n;
    }
    return limit;
  }
};

TEST_F(ShellFrames, IdleTitleStartsTheDemoWithAlternatingStages) {
  CTitleScene& title = *g_pTitleScene;
  CGameScene& game = *g_pGameScene;
  EXPECT_EQ(g_GameState, STATE_TITLE);
  EXPECT_EQ(title.Difficulty, 2);
  EXPECT_EQ(title.Lives, 3);
  EXPECT_EQ(title.StartStage, 3);
  EXPECT_EQ(title.DemoStage, 1);
  for (int demo : {0, 1, 0}) {
    // Intro 300 frames, zoom 63, idle menu 321.
    EXPECT_EQ(RunTitleUntilLeft(2000), 300 + 63 + 321);
    ASSERT_EQ(g_GameState, STATE_DEMO);
    EXPECT_EQ(title.DemoStage, demo);
    EXPECT_EQ(game.StartStage, demo);
    EXPECT_EQ(game.Difficulty, 1);
    EXPECT_EQ(game.StartLives, 4);
    EXPECT_EQ(game.PlayPhase, PLAY_MAIN);
    // The demo plays 2400 frames from the capture file, then the intro starts again.
    int frames = 0;
    while (g_GameState == STATE_DEMO && frames < 3000) {
      RunFrame();
      ++frames;
    }
    EXPECT_EQ(frames, 2401);
    EXPECT_EQ(g_GameState, STATE_TITLE);
    EXPECT_EQ(title.TitlePhase, TITLE_INTRO);
  }
  // A skipped intro leaves DemoStage as it was.
  Key('Z', true);
  RunFrame();
  Key('Z', false);
  ASSERT_EQ(title.TitlePhase, TITLE_MENU);
  EXPECT_EQ(RunTitleUntilLeft(2000), 321 - 79);
  EXPECT_EQ(g_GameState, STATE_DEMO);
  EXPECT_EQ(game.StartStage, 0);
}

TEST_F(ShellFrames, StartHandsTheSettingsToTheGameAndReturnsToTheTitle) {
  CTitleScene& title = *g_pTitleScene;
  CGameScene& game = *g_pGameScene;
  Key('Z', true);
  RunFrame();
  Key('Z', false);
  RunFrame();
  ASSERT_EQ(title.TitlePhase, TITLE_MENU);
  Key('Z', true);
  RunFrame();
  Key('Z', false);
  EXPECT_EQ(title.TitlePhase, TITLE_DECIDE);
  EXPECT_EQ(RunTitleUntilLeft(100), 33);
  ASSERT_EQ(g_GameState, STATE_PLAY);
  EXPECT_EQ(game.Difficulty, 2);
  EXPECT_EQ(game.StartLives, 3);
  EXPECT_EQ(game.StartStage, 3);
  EXPECT_EQ(game.PlayPhase, PLAY_SELECT);
  EXPECT_EQ(game.Credits, 3);  // the credits setting of the new ranking file
  EXPECT_EQ(game.Rank, 40000);
  // Leaving the character select with button 2 ends the game: the title restarts, nobody has a place.
  Key('X', true);
  RunFrame();
  Key('X', false);
  EXPECT_EQ(g_GameState, STATE_TITLE);
  EXPECT_EQ(title.TitlePhase, TITLE_INTRO);
  EXPECT_EQ(title.EntryRank[0], -1);
  EXPECT_EQ(title.EntryRank[1], -1);
}

}  // namespace
}  // namespace vntr2_test
