// CTwinStickInput: keyboard and stick counters of both players, the first-stick switch, the hold
// cap, recording into the capture buffer and replay, and the capture file read at construction.
#include "minigames/rime256/twin_stick_input.h"

#include <vector>

#include "platform/core/tests/core_fixture.h"
#include "platform/win/keys.h"

namespace {

using hako::input::Event;

class TwinStickInputTest : public hako::testing::CoreTest {
 protected:
  static void Key(int vk, bool down) {
    Event e;
    e.kind = down ? Event::Kind::KeyDown : Event::Kind::KeyUp;
    e.vk = vk;
    hako::input::Feed(e);
  }
  static void Plug(int stick) {
    Event e;
    e.kind = Event::Kind::JoyPlug;
    e.joystick = stick;
    hako::input::Feed(e);
  }
  static void Axis(int stick, int axis, int value) {
    Event e;
    e.kind = Event::Kind::JoyAxis;
    e.joystick = stick;
    e.axis = axis;
    e.value = value;
    hako::input::Feed(e);
  }
  static void Button(int stick, int button, bool down) {
    Event e;
    e.kind = down ? Event::Kind::JoyButtonDown : Event::Kind::JoyButtonUp;
    e.joystick = stick;
    e.button = button;
    hako::input::Feed(e);
  }
};

// No stick is plugged, so calibration reports both as failing and only the keyboard counts, always
// for player 1. Two polls with Right and Z held give counters of 2.
TEST_F(TwinStickInputTest, KeyboardDrivesPlayerOneAndCountsHolds) {
  CTwinStickInput input;
  EXPECT_NE(hako::debug::Captured().find("Stick1:can't caribrate\n"), std::string::npos);
  EXPECT_NE(hako::debug::Captured().find("Stick2:can't caribrate\n"), std::string::npos);
  Key(win::VK_RIGHT, true);
  Key('Z', true);
  input.Poll();
  input.Poll();
  EXPECT_EQ(input.Hold(HOLD_RIGHT, 0), 2);
  EXPECT_EQ(input.Hold(HOLD_BUTTON1, 0), 2);
  EXPECT_EQ(input.InputBits()[0], INPUT_RIGHT | INPUT_BUTTON1);
  EXPECT_EQ(input.Hold(HOLD_RIGHT, 1), 0);  // no stick: player 2 stays still
  Key('Z', false);
  // Left adds -1 and Right +1 to the same x total, so with both held x is 0 and neither direction
  // bit is set, which drops both counters to 0.
  Key(win::VK_NUMPAD4, true);  // left and right together cancel
  input.Poll();
  EXPECT_EQ(input.Hold(HOLD_RIGHT, 0), 0);
  EXPECT_EQ(input.Hold(HOLD_LEFT, 0), 0);
  EXPECT_EQ(input.Hold(HOLD_BUTTON1, 0), 0);
  EXPECT_EQ(input.InputBits()[0], 0);
  Key(win::VK_NUMPAD4, false);
  // Right has stayed held since the first polls, so 40000 more polls push its counter to the cap,
  // where CountHold stops adding.
  for (int i = 0; i < 40000; ++i) input.Poll();
  EXPECT_EQ(input.Hold(HOLD_RIGHT, 0), INPUT_HOLD_MAX);
  struct Case {
    int vk;
    int group;
    std::uint8_t bit;
  };
  for (const Case& c :
       {Case{win::VK_UP, HOLD_UP, INPUT_UP}, Case{win::VK_NUMPAD2, HOLD_DOWN, INPUT_DOWN},
        Case{'X', HOLD_BUTTON2, INPUT_BUTTON2}, Case{'N', HOLD_BUTTON2, INPUT_BUTTON2},
        Case{'M', HOLD_BUTTON3, INPUT_BUTTON3}, Case{win::VK_SPACE, HOLD_BUTTON1, INPUT_BUTTON1}}) {
    // Right is released first because it is still held. Each case then needs one poll to show a
    // counter of 1 with only its own bit, and a second poll with the key up so the next case
    // starts from zero.
    Key(win::VK_RIGHT, false);
    Key(c.vk, true);
    input.Poll();
    EXPECT_EQ(input.Hold(c.group, 0), 1) << c.vk;
    EXPECT_EQ(input.InputBits()[0], c.bit) << c.vk;
    Key(c.vk, false);
    input.Poll();
  }
}

// Both sticks are plugged before construction because calibration reads their centres then.
// InitJoystick sets the first-stick setting to player 2, so stick 0 first moves player 2.
TEST_F(TwinStickInputTest, SticksFollowTheFirstStickSwitch) {
  Plug(0);
  Plug(1);
  CTwinStickInput input;
  EXPECT_NE(hako::debug::Captured().find("Stick1:caribrate successed\n"), std::string::npos);
  EXPECT_EQ(hako::debug::Captured().find("Stick2:"), std::string::npos);  // its success is silent
  Axis(0, 0, -32768);
  Button(0, 0, true);
  input.Poll();
  // Without the switch joystick 1 moves player 2.
  EXPECT_EQ(input.Hold(HOLD_LEFT, 1), 1);
  EXPECT_EQ(input.Hold(HOLD_BUTTON1, 1), 1);
  EXPECT_EQ(input.Hold(HOLD_LEFT, 0), 0);
  // A non-zero flag sends joystick 1 into player 1's totals, where the keyboard also adds.
  input.SetFirstStickPlayer(1);
  input.Poll();
  EXPECT_EQ(input.Hold(HOLD_LEFT, 0), 1);
  EXPECT_EQ(input.Hold(HOLD_LEFT, 1), 0);
  // A key and an opposite deflection of one unit cancel.
  Axis(0, 0, 8000);  // (position - centre) x 20 / 65535 = 2
  // The Left key adds -1 to a deflection of 2, leaving +1, so Right is counted.
  Key(win::VK_LEFT, true);
  input.Poll();
  EXPECT_EQ(input.Hold(HOLD_RIGHT, 0), 1);
  // By the same formula 3300 x 20 / 65535 truncates to 1, which the held Left key cancels to 0.
  Axis(0, 0, 3300);  // one unit
  input.Poll();
  EXPECT_EQ(input.Hold(HOLD_RIGHT, 0), 0);
  EXPECT_EQ(input.Hold(HOLD_LEFT, 0), 0);
  // Joystick 2 always drives player 2.
  Axis(1, 1, 20000);
  Button(1, 2, true);
  input.Poll();
  EXPECT_EQ(input.Hold(HOLD_DOWN, 1), 1);
  EXPECT_EQ(input.Hold(HOLD_BUTTON3, 1), 1);
}

// Z is held on frames that are multiples of 3 and Right on frames 1 and 8000. The frame index is
// clamped to the last slot, so frame 8000 writes over frame 7999. 7998 is a multiple of 3 and 8000
// is not.
TEST_F(TwinStickInputTest, RecordingKeepsTheLastSlotAndReplayCountsFromTheBuffer) {
  CTwinStickInput input;
  input.StartRecord();
  for (int i = 0; i < 8001; ++i) {
    Key(win::VK_RIGHT, i == 8000 || i == 1);
    Key('Z', i % 3 == 0);
    input.Poll();
  }
  const std::uint8_t* capture = input.CaptureBuffer();
  EXPECT_EQ(capture[0], INPUT_BUTTON1);
  EXPECT_EQ(capture[2], INPUT_RIGHT);
  EXPECT_EQ(capture[2 * 7998], INPUT_BUTTON1);  // frame 7998
  EXPECT_EQ(capture[2 * 7999], INPUT_RIGHT);    // frame 8000 overwrote frame 7999
  EXPECT_EQ(capture[2 * 7999 + 1], 0);
  // StopRecord rewinds the frame index that replay shares, so replay reads from frame 0.
  input.StopRecord();
  EXPECT_EQ(input.FrameIndex(), 0);

  std::int32_t out[28];
  // Button 1 was recorded on frames 0, 3 and 6, so the replay counter goes 1, 0, 0, 1, 0, 0, 1.
  const int expectedButton[] = {1, 0, 0, 1, 0, 0, 1};
  for (int i = 0; i < 7; ++i) {
    input.ReplayStep(out);
    EXPECT_EQ(out[HOLD_BUTTON1 * 4], expectedButton[i]) << i;
  }
  EXPECT_EQ(out[HOLD_RIGHT * 4], 0);
  // From step 7999 on, the index stays clamped on slot 7999, which holds Right. Steps 7999 to 8009
  // therefore count it 11 times.
  for (int i = 7; i < 8010; ++i) input.ReplayStep(out);
  EXPECT_EQ(out[HOLD_RIGHT * 4], 11);       // the last frame repeats
  EXPECT_EQ(input.Hold(HOLD_RIGHT, 0), 1);  // the live counter keeps the last poll
}

// Construction reads vntr2.cap into the capture buffer, and a file of 16000 bytes is taken whole.
TEST_F(TwinStickInputTest, CaptureFileIsReadOnlyWhenItHasTheExactSize) {
  std::string good(16000, '\0');
  good[0] = 0x12;
  good[15999] = 0x34;
  WriteFile(work_ + "/vntr2.cap", good);
  {
    CTwinStickInput input;
    EXPECT_EQ(input.CaptureBuffer()[0], 0x12);
    EXPECT_EQ(input.CaptureBuffer()[15999], 0x34);
  }
  // With one byte too many the file is refused and the buffer keeps its zeros. A later LoadCapture
  // returns 0 and leaves the byte set to 7 alone.
  WriteFile(work_ + "/vntr2.cap", good + "x");
  hako::debug::Clear();
  CTwinStickInput input;
  EXPECT_EQ(input.CaptureBuffer()[0], 0);
  EXPECT_NE(hako::debug::Captured().find("CRanking::LoadScore() Invalid filesize"), std::string::npos);
  input.CaptureBuffer()[0] = 7;
  EXPECT_EQ(input.LoadCapture(), 0);
  EXPECT_EQ(input.CaptureBuffer()[0], 7);
}

}  // namespace
