// Forms shown by the run time: the settings tool's form driven by the input script headless, and
// shown on the real toolkit (needs a display, e.g. under xvfb-run; skipped without one) with its
// Japanese captions drawn and an option chosen through the toolkit's events.
#include <string>
#include <vector>

#include "option/option_form.h"
#include "platform/core/debug.h"
#include "platform/core/input.h"
#include "platform/core/signals.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/forms/files.h"
#include "platform/forms/forms_testing.h"

namespace {

using option::J;
using option::OptionForm;

class FormRun : public hako::testing::CoreTest {
 protected:
  void Script(const char* text) {
    std::string error;
    ASSERT_TRUE(hako::input::LoadScript(text, &error)) << error;
  }
  // Records the form's events as the tool's handlers would see them.
  static void Record(OptionForm& f, std::vector<std::string>* seen) {
    f.Opt_ST.OnClick([seen](int k) { seen->push_back("stage " + std::to_string(k)); });
    f.Opt_RND.OnClick([seen](int k) { seen->push_back("round " + std::to_string(k)); });
    f.HScroll.OnChange = [seen, &f] { seen->push_back("level " + std::to_string(f.HScroll.Value())); };
    f.Cmd_UP.OnClick = [seen, &f] {
      seen->push_back("up");
      f.Cmd_UP.Enabled = false;
    };
    f.Cmd_OK.OnClick = [seen, &f] {
      seen->push_back("ok");
      f.Form1.Unload();
    };
  }
};

TEST_F(FormRun, ScriptClicksOptionsMovesTheScrollBarAndPressesButtons) {
  Script(
      "0 form Form1 click Opt_ST(2)\n"
      "0 form Form1 click Opt_ST(2)\n"  // chosen already: no Click
      "0 form Form1 value HScroll 3\n"
      "0 form Form1 value HScroll 3\n"  // the same value: no Change
      "0 form Form1 value HScroll 9\n"  // outside Min..Max: refused
      "0 form Other click Cmd_OK\n"     // another form's event waits for it
      "0 form Form1 click Opt_RND(1)\n"
      "0 form Form1 click Cmd_UP\n"
      "0 form Form1 click Cmd_UP\n"  // disabled by its own Click
      "0 form Form1 click Nothing\n"
      "0 form Form1 click Cmd_OK\n"
      "0 form Form1 click Opt_ST(4)\n");  // after the form was unloaded: never taken
  OptionForm f;
  std::vector<std::string> seen;
  Record(f, &seen);
  bool loaded = false;
  f.Form1.OnLoad = [&] { loaded = true; };
  f.Form1.Show();
  EXPECT_TRUE(loaded);
  EXPECT_FALSE(f.Form1.Loaded());
  EXPECT_EQ(seen, (std::vector<std::string>{"stage 2", "level 3", "round 1", "up", "ok"}));
  EXPECT_TRUE(f.Opt_ST(2).Value());
  EXPECT_FALSE(f.Opt_ST(0).Value());
  EXPECT_TRUE(f.Opt_RND(1).Value());
  EXPECT_TRUE(f.Opt_ST(2).Value());
  const std::string log = hako::debug::Captured();
  EXPECT_NE(log.find("Form Form1 shown: " + J("ヴァントルスターオプション")), std::string::npos);
  EXPECT_NE(log.find("Form Form1 : control HScroll cannot take value HScroll 9"), std::string::npos);
  EXPECT_NE(log.find("Form Form1 : the script names control Nothing, which it does not have"),
            std::string::npos);
  EXPECT_NE(log.find("Form Form1 closed"), std::string::npos);
}

TEST_F(FormRun, UnansweredFormIsClosedAndBadLinesAreRefused) {
  OptionForm f;
  int unloads = 0;
  f.Form1.OnUnload = [&] { ++unloads; };
  f.Form1.Show();  // no script: closed at once, as by its close box
  EXPECT_FALSE(f.Form1.Loaded());
  EXPECT_EQ(unloads, 1);
  EXPECT_NE(hako::debug::Captured().find("Form Form1 has no more script events: its close box"),
            std::string::npos);
  for (const char* bad :
       {"0 form Form1", "0 form Form1 click", "0 form Form1 value HScroll x", "0 form Form1 value HScroll",
        "0 form Form1 press Cmd_OK", "0 form Form1 close now"}) {
    std::string error;
    EXPECT_FALSE(hako::input::LoadScript(bad, &error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos) << bad;
  }
}

// An end signal closes a shown form as its close box does; a form shown after that ends the run
// (recorded here in place of the exit).
int g_endCode = 0;

TEST_F(FormRun, AnEndSignalClosesTheFormAndAFormShownAfterItEndsTheRun) {
  Script("0 form Form1 click Cmd_OK\n");
  g_endCode = 0;
  hako::signals::ResetForTests([](int code) { g_endCode = code; });
  hako::signals::RaiseForTests(2);
  OptionForm f;
  std::vector<std::string> seen;
  Record(f, &seen);
  f.Form1.Show();
  EXPECT_FALSE(f.Form1.Loaded());
  EXPECT_TRUE(seen.empty());  // the script's click is not taken
  EXPECT_NE(hako::debug::Captured().find("Form Form1 closed: the program was asked to end"),
            std::string::npos);
  EXPECT_EQ(g_endCode, 0);
  OptionForm again;
  again.Form1.Show();
  EXPECT_EQ(g_endCode, 128 + 2);
  hako::signals::ResetForTests();
}

TEST_F(FormRun, RunTimeErrorInAnEventEndsTheForm) {
  Script("0 form Form1 click Cmd_OK\n0 form Form1 click Cmd_UP\n");
  OptionForm f;
  bool after = false;
  f.Cmd_OK.OnClick = [] { forms::InputItem(5); };  // file #5 was never opened
  f.Cmd_UP.OnClick = [&] { after = true; };
  f.Form1.Show();
  EXPECT_FALSE(f.Form1.Loaded());
  EXPECT_FALSE(after);
}

TEST_F(FormRun, OptionFormIsDrawnOnTheToolkitAndTakesClicks) {
  if (!hako::forms_testing::UseToolkitForTests(true)) GTEST_SKIP() << "no display";
  Script("0 form Form1 click Cmd_END\n0 form Form1 close\n");
  OptionForm f;
  std::vector<std::string> seen;
  Record(f, &seen);
  int drawnTitle = 0, drawnFrame = 0;
  std::uint32_t picture = 0;
  f.Cmd_END.OnClick = [&] {
    // Label1's area inside the light blue picture box: its blue text is drawn.
    std::vector<std::uint32_t> pixels;
    const int x = 8 + 100, y = 8 + 2;
    if (hako::forms_testing::ReadPixelsForTests(f.Form1, win::RECT{x, y, x + 200, y + 20}, &pixels)) {
      picture = pixels.back();
      for (std::uint32_t p : pixels) drawnTitle += p != pixels.back() ? 1 : 0;
    }
    // Frame1's caption on its top line.
    if (hako::forms_testing::ReadPixelsForTests(f.Form1, win::RECT{16, 192, 120, 210}, &pixels)) {
      for (std::uint32_t p : pixels) drawnFrame += p != pixels.front() ? 1 : 0;
    }
    hako::forms_testing::ClickForTests(f.Opt_ST(3));
    hako::forms_testing::ClickForTests(f.Cmd_UP);
  };
  f.Form1.Show();
  hako::forms_testing::UseToolkitForTests(false);
  EXPECT_EQ(picture, 0xC0C0FFu);  // back colour &H00FFC0C0 is light blue
  EXPECT_GT(drawnTitle, 20);
  EXPECT_GT(drawnFrame, 20);
  EXPECT_EQ(seen, (std::vector<std::string>{"stage 3", "up"}));
  EXPECT_FALSE(f.Cmd_UP.Enabled);
}

}  // namespace
