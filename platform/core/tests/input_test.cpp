// The input script: parsing with line-numbered errors, per-frame application, listener, answers.
#include "platform/core/input.h"

#include <array>
#include <vector>

#include "platform/core/msgbox.h"
#include "platform/core/tests/core_fixture.h"

namespace {

using hako::testing::CoreTest;
namespace input = hako::input;

class InputTest : public CoreTest {};

TEST_F(InputTest, RejectsBadLinesNamingThem) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"0 key down LEFT\n1 key press LEFT\n", "line 2"},
      {"x key down A\n", "line 1"},
      {"-1 quit\n", "line 1"},
      {"# c\n\n3 key down F13\n", "line 3"},
      {"1 joy 3 plug\n", "line 1"},
      {"1 joy 1 axis w 0\n", "line 1"},
      {"1 joy 1 axis x 40000\n", "line 1"},
      {"1 joy 1 button 33 down\n", "line 1"},
      {"1 msgbox MAYBE\n", "line 1"},
      {"1 focus away\n", "line 1"},
      {"1 quit now\n", "line 1"},
      {"1\n", "line 1"},
      {"1 key down 0x100\n", "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string error;
    EXPECT_FALSE(input::LoadScript(c.script, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // A failed load leaves the previous script in place.
  ASSERT_TRUE(input::LoadScript("0 key down SPACE\n", nullptr));
  // A load that fails halfway leaves the earlier SPACE script in place.
  EXPECT_FALSE(input::LoadScript("0 key down SPACE\n1 bogus\n", nullptr));
  EXPECT_TRUE(input::KeyDown(0x20));
}

TEST_F(InputTest, AppliesEventsWhenTheirFrameIsPresented) {
  std::string error;
  ASSERT_TRUE(
      input::LoadScript("# keys\n"
                        "0 key down ESCAPE\n"
                        "2 key down z   # comment after an event\n"
                        "2 key up escape\n"
                        "1 joy 2 plug\n"
                        "1 joy 2 axis y -32768\n"
                        "1 joy 2 button 32 down\n"
                        "3 key down numpad8\n"
                        "3 key down 0x41\n"
                        "3 key down F12\n"
                        "4 joy 2 unplug\n"
                        "5 focus lost\n"
                        "5 quit\n",
                        &error))
      << error;
  std::vector<input::Event::Kind> heard;
  input::SetListener([&](const input::Event& e) { heard.push_back(e.kind); });
  // The frame-0 ESCAPE press is still heard by the listener registered just before this first
  // query.
  EXPECT_TRUE(input::KeysDown()[0x1B]);  // frame 0: before the first frame
  EXPECT_TRUE(input::KeyDown(0x1B));
  EXPECT_FALSE(input::GetJoystick(1).present);
  input::ApplyDue(1);
  // Script joystick 2 is GetJoystick(1), and script button 32 is the top bit, 0x80000000.
  input::Joystick j = input::GetJoystick(1);
  EXPECT_TRUE(j.present);
  EXPECT_EQ(j.axes[1], -32768);
  EXPECT_EQ(j.buttons, 0x80000000u);
  EXPECT_FALSE(input::GetJoystick(0).present);
  input::ApplyDue(3);  // frames 2 and 3 at once, in script order
  // Key names match case-insensitively: "z" gives 'Z', numpad8 gives 0x68, and F12 gives 0x7B.
  EXPECT_TRUE(input::KeyDown('Z'));
  EXPECT_FALSE(input::KeyDown(0x1B));
  EXPECT_TRUE(input::KeyDown(0x68));
  EXPECT_TRUE(input::KeyDown('A'));
  EXPECT_TRUE(input::KeyDown(0x7B));
  const std::array<bool, 256> all = input::KeysDown();
  for (int vk = 0; vk < 256; ++vk) EXPECT_EQ(all[static_cast<std::size_t>(vk)], input::KeyDown(vk)) << vk;
  input::ApplyDue(3);  // nothing is applied twice
  input::ApplyDue(5);
  EXPECT_FALSE(input::GetJoystick(1).present);
  // Unplugging clears the buttons as well as presence.
  EXPECT_EQ(input::GetJoystick(1).buttons, 0u);
  using K = input::Event::Kind;
  // The order is frame order, and within one frame it is script order: the frame-1 joystick events
  // come before the frame-2 key events.
  EXPECT_EQ(heard, (std::vector<K>{K::KeyDown, K::JoyPlug, K::JoyAxis, K::JoyButtonDown, K::KeyDown, K::KeyUp,
                                   K::KeyDown, K::KeyDown, K::KeyDown, K::JoyUnplug, K::FocusLost, K::Quit}));
  // Codes outside 0 to 255 read as not pressed.
  EXPECT_FALSE(input::KeyDown(-1));
  EXPECT_FALSE(input::KeyDown(300));
}

TEST_F(InputTest, MessageBoxAnswersComeWhenDue) {
  // The two frame-0 answers are usable at once and are consumed in order.
  ASSERT_TRUE(input::LoadScript("0 msgbox no\n0 msgbox retry\n2 msgbox cancel\n", nullptr));
  EXPECT_EQ(win::MessageBox(nullptr, "Q?", "Cap", win::MB_YESNO), win::IDNO);
  EXPECT_EQ(win::MessageBox(nullptr, "Q?", "Cap", win::MB_RETRYCANCEL), win::IDRETRY);
  // The next answer is for frame 2: until then the box's first button.
  EXPECT_EQ(win::MessageBox(nullptr, "\x83\x47\x83\x89\x81\x5B", nullptr, win::MB_ABORTRETRYIGNORE),
            win::IDABORT);
  input::ApplyDue(2);
  EXPECT_EQ(win::MessageBox(nullptr, "x", "y", win::MB_OKCANCEL), win::IDCANCEL);
  // With the answers used up, a box returns its first button.
  EXPECT_EQ(win::MessageBox(nullptr, "x", "y", win::MB_YESNOCANCEL | win::MB_ICONQUESTION), win::IDYES);
  // Each box logs caption then text. The Shift-JIS text is written as UTF-8, and a null caption
  // appears as shown.
  EXPECT_EQ(hako::debug::Captured(),
            "MessageBox: Cap: Q?\nMessageBox: Cap: Q?\n"
            "MessageBox: エラー: エラー\n"  // written as UTF-8
            "MessageBox: y: x\nMessageBox: y: x\n");
}

TEST_F(InputTest, LoadsTheScriptNamedByTheEnvironment) {
  WriteFile(work_ + "/run.txt", "0 key down RETURN\n");
  ::setenv("HAKO_INPUT", (work_ + "/run.txt").c_str(), 1);
  hako::env::ResetForTests();
  // The script named by HAKO_INPUT is loaded on the first query.
  EXPECT_TRUE(input::KeyDown(0x0D));
  std::string error;
  EXPECT_FALSE(input::LoadScriptFile(work_ + "/absent.txt", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(InputTest, BadOrMissingScriptEndsTheRunNamingTheLine) {
  const std::string path = work_ + "/run.txt";
  WriteFile(path, "0 key down RETURN\r\n# wait\n5 key dwn SPACE\n");
  ::setenv("HAKO_INPUT", path.c_str(), 1);
  hako::env::ResetForTests();
  // The message names the file, the line number and the line's text.
  EXPECT_EXIT(input::KeyDown(0x0D), ::testing::ExitedWithCode(input::kBadScriptExitCode),
              "run\\.txt line 3: expected down or up.* in \"5 key dwn SPACE\"");
  ::setenv("HAKO_INPUT", (work_ + "/absent.txt").c_str(), 1);
  hako::env::ResetForTests();
  // A missing script file also ends the run with kBadScriptExitCode, on the first ApplyDue.
  EXPECT_EXIT(input::ApplyDue(0), ::testing::ExitedWithCode(input::kBadScriptExitCode),
              "cannot read input script .*absent\\.txt");
  // Messages of scripts loaded by hand name the line the same way.
  std::string error;
  EXPECT_FALSE(input::LoadScriptFile(path, &error));
  EXPECT_NE(error.find("run.txt line 3: "), std::string::npos) << error;
}

}  // namespace
