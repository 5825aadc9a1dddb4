// The forms run time: option arrays exclusive per container with Click on selection, the scroll
// bar's Change only on a changed value, twips, App.Path, text files and the run-time error box.
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/sjis.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/forms/controls.h"
#include "platform/forms/files.h"

namespace {

class Forms : public hako::testing::CoreTest {};

TEST_F(Forms, OptionArraysAreExclusivePerContainerAndClickOnSelection) {
  forms::Form form;
  forms::Frame frame1(&form), frame2(&form);
  forms::OptionArray stages(&frame1, 5), rounds(&frame2, 2);
  std::vector<forms::OptionButton*> all;
  stages.ShareWith(&all);
  rounds.ShareWith(&all);
  std::vector<std::string> clicks;
  stages.OnClick([&](int k) { clicks.push_back("stage " + std::to_string(k)); });
  rounds.OnClick([&](int k) { clicks.push_back("round " + std::to_string(k)); });
  stages(0).SetValue(true);
  rounds(0).SetValue(true);
  stages(3).SetValue(true);
  stages(3).SetValue(true);  // already selected: no Click
  rounds(1).SetValue(true);
  EXPECT_EQ(clicks, (std::vector<std::string>{"stage 0", "round 0", "stage 3", "round 1"}));
  EXPECT_FALSE(stages(0).Value());
  EXPECT_TRUE(stages(3).Value());  // the other frame's options leave it selected
  EXPECT_FALSE(rounds(0).Value());
  EXPECT_TRUE(rounds(1).Value());
}

TEST_F(Forms, ScrollBarChangeFiresOnlyWhenTheValueChanges) {
  forms::HScrollBar bar;
  bar.Min = 0;
  bar.Max = 3;
  int changes = 0;
  bar.SetValue(1);
  bar.OnChange = [&] { ++changes; };
  struct Step {
    int set;
    bool ok;
    int value;
    int changes;
  } steps[] = {{1, true, 1, 0},  {3, true, 3, 1},   {3, true, 3, 1},
               {4, false, 3, 1}, {-1, false, 3, 1}, {0, true, 0, 2}};
  for (const Step& s : steps) {
    EXPECT_EQ(bar.SetValue(s.set), s.ok) << s.set;
    EXPECT_EQ(bar.Value(), s.value) << s.set;
    EXPECT_EQ(changes, s.changes) << s.set;
  }
  bar.ClickLeft();  // at Min: nothing
  EXPECT_EQ(changes, 2);
  bar.ClickRight();
  EXPECT_EQ(bar.Value(), 1);
  EXPECT_EQ(changes, 3);
  forms::CommandButton up;
  int pressed = 0;
  up.OnClick = [&] { ++pressed; };
  up.Press();
  up.Enabled = false;
  up.Press();
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(forms::TwipsToPixels(6495), 433);
  EXPECT_EQ(forms::TwipsToPixels(7170), 478);
}

TEST_F(Forms, TextFilesAppPathAndTheRunTimeError) {
  win::CreateDirectory("C:\\GAME", nullptr);
  hako::files::SetProgramPath("C:\\GAME\\OPTION.EXE");
  const std::string title = "option";
  ASSERT_TRUE(forms::Run(
      [&] {
        EXPECT_EQ(forms::AppPath(), "C:\\GAME");
        forms::ChDrive(forms::AppPath());
        forms::ChDir(forms::AppPath());
        forms::OpenForOutput(1, "vantor.ini");
        forms::Print(1, "[PLAYERDATA]");
        forms::Print(1, "");
        forms::Print(1, "REST=2,STAGE=1");
        forms::Close(1);
        forms::OpenForInput(2, "VANTOR.INI");
        std::vector<std::string> items;
        while (!forms::Eof(2)) items.push_back(forms::InputItem(2));
        forms::Close(2);
        EXPECT_EQ(items, (std::vector<std::string>{"[PLAYERDATA]", "", "REST=2", "STAGE=1"}));
      },
      title.c_str()));
  auto written = hako::files::ReadWholeFile("C:\\GAME\\VANTOR.INI");
  ASSERT_TRUE(written);
  EXPECT_EQ(std::string(written->begin(), written->end()), "[PLAYERDATA]\r\n\r\nREST=2,STAGE=1\r\n");
  // A missing file: the run time's box, and the event ends there.
  bool after = false;
  EXPECT_FALSE(forms::Run(
      [&] {
        forms::OpenForInput(1, "missing.ini");
        after = true;
      },
      title.c_str()));
  EXPECT_FALSE(after);
  EXPECT_NE(hako::debug::Captured().find("MessageBox: option: 実行時エラー '53'"), std::string::npos);
  // Reading past the end and an unopened number are errors too, not crashes.
  EXPECT_FALSE(forms::Run([] { forms::InputItem(7); }, "x"));
  EXPECT_FALSE(forms::Run([] { forms::ChDir("Q:\\NOWHERE"); }, "x"));
}

}  // namespace
