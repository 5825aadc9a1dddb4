// The settings tool run headless on scripted clicks: the bytes it leaves in vantor.ini for each
// kind of file it finds, the lives buttons at their limits, the reset, and the game reading what
// the tool wrote.
#include "option/option.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "option/tests/layout.h"
#include "platform/core/input.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/forms/forms_testing.h"
#include "qormgame/settings.h"
#include "standin/qormgame_tree.h"

namespace {

using option::J;
using option::OptionTool;

using optiontest::Layout;

// The 17-line default with "Level=1" in mixed case, rest 2, stage 1, round 1 and no signature:
// what the tool leaves when it finds a file it did not write (empty, cut short, or its own earlier
// default) and nothing is clicked.
const std::string kDefaultFile = Layout("Level=1", 2, 1, 1, false);
// Unlike the other file's copy it has no blank lines between sections and REST=5; having no
// signature, it is still rewritten to the defaults.
const std::string kGameFirstRun =
    "[VANTORSTAR]\r\nDIPSWITCH=OFF\r\n[DIFFICULTY]\r\nLEVEL=3\r\n[PLAYERDATA]\r\nREST=5\r\n[DISPLAY]"
    "\r\nBGMODE=0\r\n";

// Each test gets one tool_ in a fresh work_, whose files WriteFile and ReadFile reach through
// Path().
class OptionRun : public hako::testing::CoreTest {
 protected:
  // Writes the file (unless null), runs the tool on the script's form events, returns the file.
  std::string RunTool(const char* file, const std::string& script) {
    // A null file leaves work_ as it is, so a test that writes nothing runs with no vantor.ini at
    // all.
    if (file) WriteFile(Path(), file);
    std::string error;
    // The script's events are queued here and taken by the tool as it runs, so they must be loaded
    // before Run.
    EXPECT_TRUE(hako::input::LoadScript(script.c_str(), &error)) << error;
    tool_.Run();
    // Whether the run saved or not, no temporary file may remain beside the settings file.
    EXPECT_FALSE(std::filesystem::exists(work_ + "/" + option::kTemporaryFile));
    // "(none)" keeps a missing file apart from an empty one.
    return std::filesystem::exists(Path()) ? ReadFile(Path()) : "(none)";
  }
  std::string Path() const { return work_ + "/vantor.ini"; }
  // For example, Clicks({"Cmd_UP", "Cmd_OK"}) gives two lines, "0 form Form1 click Cmd_UP" and "0
  // form Form1 click Cmd_OK", each ending in "\n".
  static std::string Clicks(std::initializer_list<const char*> controls) {
    std::string s;
    for (const char* c : controls) s += std::string("0 form Form1 click ") + c + "\n";
    return s;
  }
  OptionTool tool_;
};

TEST_F(OptionRun, NoFileEndsBeforeTheWindowIsShownAndWritesNothing) {
  EXPECT_EQ(RunTool(nullptr, Clicks({"Cmd_OK"})), "(none)");
  // The O K click is never taken: the form is not loaded when the run ends.
  EXPECT_FALSE(tool_.Form1.Loaded());
}

// The file left after the clicks, for each kind of file found at start.
TEST_F(OptionRun, WritesTheLayoutByteForByte) {
  // A signed file with values away from the defaults, which closing or O K must leave byte for
  // byte.
  const std::string kept = Layout("LEVEL=3", 5, 4, 2);
  struct Case {
    const char* name;
    std::string file;
    std::string clicks;
    std::string expected;
  } cases[] = {
      // Its LEVEL=3 moved the scroll bar, so the reset's move back to 1 writes "LEVEL=1".
      {"game's first-run file, closed", kGameFirstRun, "", Layout("LEVEL=1", 2, 1, 1, false)},
      {"game's first-run file, O K", kGameFirstRun, Clicks({"Cmd_OK"}), Layout("LEVEL=1", 2, 1, 1)},
      {"game's first-run file at level 1", "[VANTORSTAR]\r\nDIPSWITCH=OFF\r\n[DIFFICULTY]\r\nLEVEL=1\r\n", "",
       kDefaultFile},
      {"empty file", "", "", kDefaultFile},
      {"default file of an earlier run", kDefaultFile, "", kDefaultFile},
      {"file cut short", kept.substr(0, 60), "", kDefaultFile},
      {"tool-written file, closed", kept, "", kept},
      {"tool-written file, O K", kept, Clicks({"Cmd_OK"}), kept},
      {"mixed-case level", Layout("Level=2", 2, 1, 1), Clicks({"Cmd_OK"}), Layout("Level=2", 2, 1, 1)},
      {"LF line ends",
       "[VANTORSTAR]\nDIPSWITCH=ON\n\n[SOUND]\nDIRECTSOUND=ON\nPLAY=ON\n\n[DIFFICULTY]\nLEVEL=2\n\n"
       "[PLAYERDATA]\nREST=4\nSTAGE=3\nROUND=2\n\n[DISPLAY]\nBGMODE=0\n\n" +
           option::kSignature + "\n",
       Clicks({"Cmd_OK"}), Layout("LEVEL=2", 4, 3, 2)},
      // Lines past the array are matched (STAGE=5 chooses stage 5) but not kept.
      {"25 lines", kept + "extra\r\n\r\nSTAGE=5\r\nmore\r\n\r\nlast\r\n", Clicks({"Cmd_OK"}),
       Layout("LEVEL=3", 5, 5, 2)},
      {"choices then O K", kDefaultFile,
       "0 form Form1 value HScroll 0\n" + Clicks({"Opt_ST(2)", "Opt_RND(1)", "Cmd_UP", "Cmd_OK"}),
       Layout("LEVEL=0", 3, 3, 2)},
      {"reset then close", kept, Clicks({"Cmd_END"}), kept},
      {"reset then O K", kept, Clicks({"Cmd_END", "Cmd_OK"}), Layout("LEVEL=1", 2, 1, 1)},
      {"reset at level 1 then O K", Layout("Level=1", 6, 2, 2), Clicks({"Cmd_END", "Cmd_OK"}),
       Layout("Level=1", 2, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tool for each case, so nothing shown or changed in one case reaches the next.
    OptionTool tool;
    // Overwrites what the previous case left.
    WriteFile(Path(), c.file);
    std::string error;
    ASSERT_TRUE(hako::input::LoadScript(c.clicks.c_str(), &error)) << error;
    tool.Run();
    EXPECT_EQ(ReadFile(Path()), c.expected);
    EXPECT_FALSE(std::filesystem::exists(work_ + "/" + option::kTemporaryFile));
  }
}

TEST_F(OptionRun, ShowsTheValuesOfAToolWrittenFile) {
  // The values map to controls one below their number: stage 4 selects Opt_ST(3), round 2
  // Opt_RND(1), and REST=5 gives RestIndex 4 with five life pictures shown.
  RunTool(Layout("LEVEL=3", 5, 4, 2).c_str(), "");
  EXPECT_EQ(tool_.HScroll.Value(), 3);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(tool_.Img_LV[k].Visible, k == 3) << k;
  EXPECT_EQ(tool_.RestIndex, 4);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(tool_.Img_REST[k].Visible, k <= 4) << k;
  EXPECT_TRUE(tool_.Opt_ST(3).Value());
  EXPECT_TRUE(tool_.Opt_ST(3).Font.Bold);
  EXPECT_FALSE(tool_.Opt_ST(0).Font.Bold);
  EXPECT_EQ(tool_.Lbl_STAGE.Caption, J("ステージ４から"));
  EXPECT_TRUE(tool_.Opt_RND(1).Value());
  EXPECT_EQ(tool_.Lbl_ROUND.Caption, J("２週目"));
}

TEST_F(OptionRun, MixedCaseLevelLeavesTheScrollBarAtOne) {
  // Only "LEVEL=" moves the scroll bar, so it stays at 1, while the line keeps the file's own text
  // and O K writes it back unchanged.
  RunTool(Layout("Level=2", 2, 1, 1).c_str(), "");
  EXPECT_EQ(tool_.HScroll.Value(), 1);
  // IniLines counts from 0: [VANTORSTAR] is 0, so the level line is 8 and REST is 11.
  EXPECT_EQ(tool_.IniLines[8], "Level=2");
}

// The lives buttons at their limits, from a file and from clicks.
TEST_F(OptionRun, LivesButtonsAtTheLimits) {
  // rest is the file's value, clicks the button pressed twice, written the value after the first
  // click, and up and down the buttons' states once a limit is reached.
  struct Case {
    int rest;
    const char* clicks;
    int written;
    bool up, down;
  } cases[] = {
      {1, "Cmd_DOWN", 0, true, false}, {6, "Cmd_UP", 7, false, true}, {0, "Cmd_DOWN", 0, true, false},
      {7, "Cmd_UP", 7, false, true},   {0, "Cmd_UP", 1, true, true},  {7, "Cmd_DOWN", 6, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rest) + " " + c.clicks);
    OptionTool tool;
    WriteFile(Path(), Layout("LEVEL=2", c.rest, 1, 1));
    std::string error;
    ASSERT_TRUE(hako::input::LoadScript(Clicks({c.clicks, c.clicks}).c_str(), &error)) << error;
    // Two clicks: the second one is refused when the first reached a limit.
    tool.Run();
    const bool atLimit = c.written == 0 || c.written == 7;
    // Traced: from 0, Cmd_UP writes 1, not a limit, so the second click makes it 2; from 1,
    // Cmd_DOWN reaches 0 and the second click is refused, leaving 0.
    const int expected = atLimit ? c.written : c.written + (c.written > c.rest ? 1 : -1);
    EXPECT_EQ(tool.IniLines[11], "REST=" + std::to_string(expected));
    // Between the limits both buttons stay enabled.
    EXPECT_EQ(tool.Cmd_UP.Enabled, atLimit ? c.up : true);
    EXPECT_EQ(tool.Cmd_DOWN.Enabled, atLimit ? c.down : true);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(tool.Img_REST[k].Visible, k < expected) << k;
  }
}

TEST_F(OptionRun, ResetPutsTheDefaultsBackWithoutWriting) {
  const std::string file = Layout("LEVEL=0", 0, 5, 2);
  // The reset changes only the form and IniLines; with no O K the file is left as it was.
  EXPECT_EQ(RunTool(file.c_str(), Clicks({"Cmd_END"})), file);
  EXPECT_EQ(tool_.HScroll.Value(), 1);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(tool_.Img_LV[k].Visible, k == 1) << k;
  EXPECT_EQ(tool_.RestIndex, 1);
  EXPECT_TRUE(tool_.Cmd_UP.Enabled);
  EXPECT_TRUE(tool_.Cmd_DOWN.Enabled);
  EXPECT_TRUE(tool_.Opt_ST(0).Value());
  EXPECT_TRUE(tool_.Opt_RND(0).Value());
  EXPECT_EQ(tool_.Lbl_STAGE.Caption, J("ステージ１から"));
  EXPECT_EQ(tool_.Lbl_ROUND.Caption, J("１週目"));
  // Moving the scroll bar back to 1 ran its change handler, which rewrote the level line.
  EXPECT_EQ(tool_.IniLines[8], "LEVEL=1");  // the scroll bar's change ran
}

TEST_F(OptionRun, TheGameReadsWhatTheToolWrote) {
  // From the default: level 3, stage 4, round 2, and three Cmd_UP clicks take the lives from 2 to
  // 5.
  RunTool(kDefaultFile.c_str(),
          "0 form Form1 value HScroll 3\n" +
              Clicks({"Opt_ST(3)", "Opt_RND(1)", "Cmd_UP", "Cmd_UP", "Cmd_UP", "Cmd_OK"}));
  const StartupSettings s = ReadStartupSettings();
  EXPECT_EQ(s.level, 3);
  EXPECT_EQ(s.lives, 5);
  EXPECT_EQ(s.stage, 4);
  EXPECT_EQ(s.bgMode, 0);
  EXPECT_EQ(ReadStartStage(), 4);
  EXPECT_EQ(ReadStartRound(), 2);
  // DIPSWITCH=ON: the game wrote nothing back.
  EXPECT_EQ(ReadFile(Path()), Layout("LEVEL=3", 5, 4, 2));
}

TEST_F(OptionRun, ShowsTheStandInPicturesOfItsFolder) {
  ASSERT_TRUE(hako::standin::WriteOptionPictures(work_));
  RunTool(kDefaultFile.c_str(), "");
  for (const forms::Image& lv : tool_.Img_LV) {
    EXPECT_EQ(lv.PictureWidth, option::kLevelWidth);
    EXPECT_EQ(lv.PictureHeight, option::kLevelHeight);
    EXPECT_EQ(lv.Picture.size(), static_cast<std::size_t>(option::kLevelWidth * option::kLevelHeight));
  }
  EXPECT_NE(tool_.Img_LV[0].Picture, tool_.Img_LV[1].Picture);
  for (const forms::Image& life : tool_.Img_REST) {
    EXPECT_EQ(life.PictureWidth, option::kLifeWidth);
    EXPECT_EQ(life.PictureHeight, option::kLifeHeight);
  }
  EXPECT_EQ(tool_.Form1.IconSize, option::kIconSize);
  EXPECT_EQ(tool_.Form1.Icon.size(), static_cast<std::size_t>(option::kIconSize * option::kIconSize));
}

TEST_F(OptionRun, MissingPicturesLeaveEmptyImages) {
  // No pictures are written in this work_, so the images stay empty, the icon size stays 0, and
  // the run still goes on.
  RunTool(kDefaultFile.c_str(), "");
  EXPECT_TRUE(tool_.Img_LV[1].Picture.empty());
  EXPECT_EQ(tool_.Form1.IconSize, 0);
}

// On the real toolkit (needs a display, e.g. under xvfb-run; skipped without one): the window's
// clicks change the values and "O K" writes them.
TEST_F(OptionRun, RunsOnTheToolkit) {
  // Returns false when the toolkit finds no display, and the test is then skipped.
  if (!hako::forms_testing::UseToolkitForTests(true)) GTEST_SKIP() << "no display";
  ASSERT_TRUE(hako::standin::WriteOptionPictures(work_));
  // The scripted Cmd_END click runs this handler, which makes the window's own clicks through the
  // toolkit: stage 5, one life down, then O K.
  tool_.Cmd_END.OnClick = [this] {
    hako::forms_testing::ClickForTests(tool_.Opt_ST(4));
    hako::forms_testing::ClickForTests(tool_.Cmd_DOWN);
    hako::forms_testing::ClickForTests(tool_.Cmd_OK);
  };
  const std::string written = RunTool(kDefaultFile.c_str(), Clicks({"Cmd_END"}));
  // Switches back so that later tests run headless again.
  hako::forms_testing::UseToolkitForTests(false);
  // The default's rest of 2 less one click gives 1, Opt_ST(4) gives stage 5, and the mixed-case
  // level line is written back as it was.
  EXPECT_EQ(written, Layout("Level=1", 1, 5, 1));
  EXPECT_FALSE(tool_.Form1.Loaded());
}

}  // namespace
