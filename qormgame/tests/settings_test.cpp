// The settings file: first-run writes, the start-up values with their limits, and the start stage
// and round read at each game start.
#include "qormgame/settings.h"

#include "qormgame/tests/qormgame_fixture.h"

namespace qormgame_test {
namespace {

using SettingsTest = QormTest;

TEST_F(SettingsTest, NoFileWritesTheFirstRunKeysAndGivesTheDefaults) {
  const StartupSettings s = ReadStartupSettings();
  EXPECT_EQ(s.level, 1);
  EXPECT_EQ(s.lives, 2);
  EXPECT_EQ(s.bgMode, 0);
  EXPECT_EQ(s.stage, 1);
  EXPECT_EQ(s.frameLate, 25);
  EXPECT_EQ(s.controlMode, 1);
  EXPECT_TRUE(ReadDirectSoundOn());
  EXPECT_EQ(ReadStartStage(), 1);
  EXPECT_EQ(ReadStartRound(), 1);
  EXPECT_EQ(Ini("VANTORSTAR", "DIPSWITCH"), "OFF");
  EXPECT_EQ(Ini("DIFFICULTY", "LEVEL"), "1");
  EXPECT_EQ(Ini("PLAYERDATA", "REST"), "2");
  EXPECT_EQ(Ini("DISPLAY", "BGMODE"), "0");
  EXPECT_EQ(Ini("PLAYERDATA", "STAGE"), "<none>");
  EXPECT_EQ(Ini("DIFFICULTY", "FRAMELATE"), "<none>");
}

TEST_F(SettingsTest, StartupValues) {
  struct Case {
    const char* lines;  // after [VANTORSTAR] DIPSWITCH=ON unless the case sets it
    int level, lives, bgMode, stage, frameLate, control;
  };
  // LEVEL 7 gives 3, -1 gives 0 and 12 falls back to 1; the key name is matched regardless of
  // case. FRAMELATE keeps 1 to 1000, and anything else gives 25. REST 9 gives 7, and an empty REST
  // gives 0. Only CONTROL=AUTO in capitals gives 0. STAGE is not limited here. BGMODE 2 falls back
  // to 0, and "/" gives -1.
  const Case cases[] = {
      {"[DIFFICULTY]\r\nLEVEL=7\r\n", 3, 2, 0, 1, 25, 1},
      {"[DIFFICULTY]\r\nLEVEL=-1\r\n", 0, 2, 0, 1, 25, 1},
      {"[DIFFICULTY]\r\nLEVEL=12\r\n", 1, 2, 0, 1, 25, 1},
      {"[DIFFICULTY]\r\nLevel=2\r\nFRAMELATE=16\r\n", 2, 2, 0, 1, 16, 1},
      {"[DIFFICULTY]\r\nFRAMELATE=0\r\n", 1, 2, 0, 1, 25, 1},
      {"[DIFFICULTY]\r\nFRAMELATE=1000\r\n", 1, 2, 0, 1, 1000, 1},
      {"[DIFFICULTY]\r\nFRAMELATE=1001\r\n", 1, 2, 0, 1, 25, 1},
      {"[DIFFICULTY]\r\nFRAMELATE=-5\r\n", 1, 2, 0, 1, 25, 1},
      {"[PLAYERDATA]\r\nREST=7\r\nCONTROL=AUTO\r\n", 1, 7, 0, 1, 25, 0},
      {"[PLAYERDATA]\r\nREST=9\r\nCONTROL=auto\r\n", 1, 7, 0, 1, 25, 1},
      {"[PLAYERDATA]\r\nREST=\r\nSTAGE=4\r\n", 1, 0, 0, 4, 25, 1},
      {"[PLAYERDATA]\r\nSTAGE=9\r\n", 1, 2, 0, 9, 25, 1},
      {"[DISPLAY]\r\nBGMODE=1\r\n", 1, 2, 1, 1, 25, 1},
      {"[DISPLAY]\r\nBGMODE=2\r\n", 1, 2, 0, 1, 25, 1},
      {"[DISPLAY]\r\nBGMODE=/\r\n", 1, 2, -1, 1, 25, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    WriteFile(work_ + "/vantor.ini", std::string("[VANTORSTAR]\r\nDIPSWITCH=ON\r\n") + c.lines);
    const StartupSettings s = ReadStartupSettings();
    EXPECT_EQ(s.level, c.level);
    EXPECT_EQ(s.lives, c.lives);
    EXPECT_EQ(s.bgMode, c.bgMode);
    EXPECT_EQ(s.stage, c.stage);
    EXPECT_EQ(s.frameLate, c.frameLate);
    EXPECT_EQ(s.controlMode, c.control);
  }
}

// DIPSWITCH must be exactly ON. Lower-case "on" makes the read rewrite the four first-run keys and
// return their defaults, while STAGE is kept.
TEST_F(SettingsTest, DipSwitchNotExactlyOnRewritesTheFourDefaults) {
  WriteFile(work_ + "/vantor.ini",
            "[VANTORSTAR]\r\nDIPSWITCH=on\r\n[DIFFICULTY]\r\nLEVEL=3\r\n[PLAYERDATA]\r\nREST=5\r\nSTAGE=3\r\n"
            "[DISPLAY]\r\nBGMODE=1\r\n");
  const StartupSettings s = ReadStartupSettings();
  EXPECT_EQ(s.level, 1);
  EXPECT_EQ(s.lives, 2);
  EXPECT_EQ(s.bgMode, 0);
  EXPECT_EQ(s.stage, 3);  // not one of the first-run keys
  EXPECT_EQ(Ini("VANTORSTAR", "DIPSWITCH"), "OFF");
  EXPECT_EQ(Ini("DIFFICULTY", "LEVEL"), "1");

  // With exactly ON, the file's values are used and no missing key is written.
  WriteFile(work_ + "/vantor.ini", "[VANTORSTAR]\r\nDIPSWITCH=ON\r\n[DIFFICULTY]\r\nLEVEL=3\r\n");
  EXPECT_EQ(ReadStartupSettings().level, 3);
  EXPECT_EQ(Ini("PLAYERDATA", "REST"), "<none>");  // nothing written
}

TEST_F(SettingsTest, GameStartStageAndRound) {
  struct Case {
    const char* stage;
    const char* round;
    int wantStage, wantRound;
  };
  // The stage is kept only from 1 to 5 and falls back to 1 otherwise. The round falls back to 1
  // for "0", for empty and for "/", and keeps 2 and 3.
  const Case cases[] = {{"1", "1", 1, 1}, {"5", "2", 5, 2}, {"9", "0", 1, 1},
                        {"0", "3", 1, 3}, {"", "", 1, 1},   {"x", "/", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stage) + "/" + c.round);
    WriteFile(work_ + "/vantor.ini",
              std::string("[PLAYERDATA]\r\nSTAGE=") + c.stage + "\r\nROUND=" + c.round + "\r\n");
    EXPECT_EQ(ReadStartStage(), c.wantStage);
    EXPECT_EQ(ReadStartRound(), c.wantRound);
  }
}

TEST_F(SettingsTest, DirectSoundMustBeExactlyOn) {
  // Only upper-case ON counts: OFF, lower-case "on" and an empty value all read as off.
  for (const char* v : {"OFF", "on", ""}) {
    WriteFile(work_ + "/vantor.ini", std::string("[SOUND]\r\nDIRECTSOUND=") + v + "\r\n");
    EXPECT_FALSE(ReadDirectSoundOn()) << v;
  }
  WriteFile(work_ + "/vantor.ini", "[SOUND]\r\nDIRECTSOUND=ON\r\n");
  EXPECT_TRUE(ReadDirectSoundOn());
}

}  // namespace
}  // namespace qormgame_test
