// The input device: hold counters, key pairs, joystick players and scaling, the 12 ms movement
// sampling and its averages, capture recording, replay and the capture file.
#include "gamelib/input_device.h"

#include "gamelib/tests/sound_fixture.h"
#include "platform/mm/mmtimer.h"
#include "platform/win/keys.h"
#include "standin/capture_writer.h"

namespace {

using Kind = hako::input::Event::Kind;

// Helpers push platform input events into hako::input, which a CInputDevice then reads on its next
// Poll or Sample.
class InputDeviceTest : public SoundFixture {
 protected:
  static void Key(int vk, bool down) {
    hako::input::Event e;
    e.kind = down ? Kind::KeyDown : Kind::KeyUp;
    e.vk = vk;
    hako::input::Feed(e);
  }
  // Plugs the stick, sets axes 0 and 1, then sends a down or up event for each of the 32 buttons,
  // so each call states the whole stick; for example, a mask of 0x5 holds buttons 0 and 2 and
  // releases the rest.
  static void Stick(int index, int x, int y, std::uint32_t buttons) {
    hako::input::Event e;
    e.joystick = index;
    e.kind = Kind::JoyPlug;
    hako::input::Feed(e);
    e.kind = Kind::JoyAxis;
    e.axis = 0;
    e.value = x;
    hako::input::Feed(e);
    e.axis = 1;
    e.value = y;
    hako::input::Feed(e);
    for (int b = 0; b < 32; ++b) {
      e.kind = (buttons >> b) & 1 ? Kind::JoyButtonDown : Kind::JoyButtonUp;
      e.button = b;
      hako::input::Feed(e);
    }
  }
  // Hold is laid out group by group with four players each, so player p's counter for a group sits
  // at group * 4 + p.
  static int Hold(const CInputDevice& d, int group, int player) { return d.Live().Hold[group * 4 + player]; }
};

TEST_F(InputDeviceTest, HoldCountersCountFramesUpTo30000AndResetOnRelease) {
  CInputDevice input;
  Key('Z', true);
  // Each Poll adds one frame to a held counter, and the counter stops at 30000.
  for (int i = 0; i < 40000; ++i) input.Poll();
  EXPECT_EQ(Hold(input, HOLD_BUTTON1, 0), 30000);
  Key('Z', false);
  input.Poll();
  EXPECT_EQ(Hold(input, HOLD_BUTTON1, 0), 0);
  // Space is the second key of button 1's pair, and its count starts again from 1 after the
  // release.
  Key(win::VK_SPACE, true);  // the other key of the pair
  input.Poll();
  EXPECT_EQ(Hold(input, HOLD_BUTTON1, 0), 1);
  Key(win::VK_SPACE, false);
  // Cursor left and keypad 6 cancel out.
  Key(win::VK_LEFT, true);
  Key(win::VK_NUMPAD6, true);
  input.Poll();
  EXPECT_EQ(Hold(input, HOLD_LEFT, 0), 0);
  EXPECT_EQ(Hold(input, HOLD_RIGHT, 0), 0);
  Key(win::VK_NUMPAD6, false);
  // With keypad 6 released, left is held alone, so its count starts at 1 after the cancelled poll;
  // C gives button 3.
  Key('C', true);
  input.Poll();
  EXPECT_EQ(Hold(input, HOLD_LEFT, 0), 1);
  EXPECT_EQ(Hold(input, HOLD_BUTTON3, 0), 1);
  EXPECT_EQ(Hold(input, HOLD_LEFT, 1), 0);  // the keyboard is player 1's only
}

// Both sticks are plugged before the device is built, and the calibration message is in the debug
// log once it exists.
TEST_F(InputDeviceTest, JoysticksDrivePlayersByTheKeyboardSettingAndScaleByQuarterRange) {
  Stick(0, 0, 0, 0);
  Stick(1, 0, 0, 0);
  CInputDevice input;
  EXPECT_EQ(input.StickPresent(0), 1);
  EXPECT_NE(hako::debug::Captured().find("Stick:caribrate successed\n"), std::string::npos);
  struct Case {
    int x;
    bool right, left;
  };
  // 16383 stays neutral while 16400 counts as right, so the cut lies between them; negative values
  // mirror this to the left.
  for (const Case& c : {Case{0, false, false}, Case{32767, true, false}, Case{16383, false, false},
                        Case{16400, true, false}, Case{-16400, false, true}, Case{-32768, false, true}}) {
    Stick(0, c.x, 0, 0);
    input.Poll();
    EXPECT_EQ(Hold(input, HOLD_RIGHT, 1) > 0, c.right) << c.x;  // stick 0 drives player 2 by default
    EXPECT_EQ(Hold(input, HOLD_LEFT, 1) > 0, c.left) << c.x;
    EXPECT_EQ(Hold(input, HOLD_RIGHT, 0), 0);
  }
  Stick(0, 0, 0, 0x1 | 0x4);  // buttons 1 and 3
  Stick(1, 0, 32767, 0x2);
  // With the keyboard on player 1, both sticks feed player 2: stick 0 gives buttons 1 and 3, and
  // stick 1 gives button 2 and down.
  input.SetKeyboardPlayer(0);
  input.Poll();
  EXPECT_EQ(Hold(input, HOLD_BUTTON1, 1), 1);
  EXPECT_EQ(Hold(input, HOLD_BUTTON2, 1), 1);
  EXPECT_EQ(Hold(input, HOLD_BUTTON3, 1), 1);
  EXPECT_EQ(Hold(input, HOLD_DOWN, 1), 1);
  // With the keyboard on player 2, stick 0 moves to player 1 while stick 1 stays on player 2,
  // whose down counter goes on to 2.
  input.SetKeyboardPlayer(1);
  input.Poll();
  EXPECT_EQ(Hold(input, HOLD_BUTTON1, 0), 1);
  EXPECT_EQ(Hold(input, HOLD_BUTTON1, 1), 0);
  EXPECT_EQ(Hold(input, HOLD_DOWN, 1), 2);
}

TEST_F(InputDeviceTest, TimerSamplesAverageIntoMovementWithoutLosingAny) {
  CInputDevice input;
  Key(win::VK_RIGHT, true);
  Key(win::VK_UP, true);
  // Three samples of right and up (768, -768 each), then one of right alone (1024), give X =
  // (3*768 + 1024) / 4 = 832 and Y = 3 * -768 / 4 = -576.
  for (int i = 0; i < 3; ++i) input.Sample();
  Key(win::VK_UP, false);
  input.Sample();
  input.TakeMovement();
  EXPECT_EQ(input.Live().AverageX[0], 832);
  EXPECT_EQ(input.Live().AverageY[0], -576);
  EXPECT_EQ(input.Live().AverageX[1], 0);
  EXPECT_EQ(input.Live().SampleCount[0], 0);
  input.TakeMovement();  // no samples: the averages stay
  EXPECT_EQ(input.Live().AverageX[0], 832);

  // Driven by a 12 ms multimedia timer across frames: every sample lands in one average.
  Key(win::VK_RIGHT, false);
  Key(win::VK_DOWN, true);
  // The callback must be a captureless lambda to pass as a timer function pointer, so it reaches
  // the device through a static.
  static CInputDevice* target = nullptr;
  target = &input;
  const mm::UINT timer = mm::timeSetEvent(
      12, 1, [](mm::UINT, mm::UINT, mm::DWORD_PTR, mm::DWORD_PTR, mm::DWORD_PTR) { target->Sample(); }, 0,
      mm::TIME_PERIODIC);
  int samples = 0;
  // Fifty 16 ms frames make 800 ms, in which a 12 ms periodic timer fires 800 / 12 = 66 times.
  for (int frame = 0; frame < 50; ++frame) {
    hako::clock::Advance(16);
    std::int32_t block[48];
    input.CopyLive(block);
    // Entry 44 of the copied 48-entry block is player 1's sample count, read before TakeMovement
    // clears it.
    samples += block[44];  // sample count of player 1
    input.TakeMovement();
    // Frames without a sample keep the old average; with down held alone, each sampled frame
    // averages to 1024.
    if (block[44] > 0) {
      EXPECT_EQ(input.Live().AverageY[0], 1024);
    }
  }
  mm::timeKillEvent(timer);
  EXPECT_EQ(samples, 800 / 12);
}

// Every one of the eight directions (and none) adds its own step to the movement sums, the same
// from the keyboard (player 1) and from joystick 2 (player 2), and each sample counts once.
TEST_F(InputDeviceTest, EachDirectionSamplesItsOwnStep) {
  Stick(1, 0, 0, 0);
  CInputDevice input;
  ASSERT_EQ(input.StickPresent(1), 1);
  struct Case {
    const char* name;
    int x, y;  // -1, 0 or 1
    int dx, dy;
  } cases[] = {
      {"none", 0, 0, 0, 0},           {"up", 0, -1, 0, -1024},         {"down", 0, 1, 0, 1024},
      {"left", -1, 0, -1024, 0},      {"right", 1, 0, 1024, 0},        {"up-right", 1, -1, 768, -768},
      {"down-right", 1, 1, 768, 768}, {"up-left", -1, -1, -768, -768}, {"down-left", -1, 1, -768, 768},
  };
  for (const Case& c : cases) {
    Key(win::VK_LEFT, c.x < 0);
    Key(win::VK_RIGHT, c.x > 0);
    Key(win::VK_UP, c.y < 0);
    Key(win::VK_DOWN, c.y > 0);
    Stick(1, c.x * 32767, c.y * 32767, 0);
    // Two samples per case make the sums twice the step, with a count of 2.
    ASSERT_EQ(input.Sample(), 1);
    ASSERT_EQ(input.Sample(), 1);
    for (int player = 0; player < 2; ++player) {
      EXPECT_EQ(input.Live().SumX[player], 2 * c.dx) << c.name << " player " << player;
      EXPECT_EQ(input.Live().SumY[player], 2 * c.dy) << c.name << " player " << player;
      EXPECT_EQ(input.Live().SampleCount[player], 2) << c.name << " player " << player;
    }
    // TakeMovement turns sums into averages and clears them, so the next case starts from zero.
    input.TakeMovement();
    for (int player = 0; player < 2; ++player) {
      EXPECT_EQ(input.Live().AverageX[player], c.dx) << c.name << " player " << player;
      EXPECT_EQ(input.Live().AverageY[player], c.dy) << c.name << " player " << player;
    }
  }
}

TEST_F(InputDeviceTest, RecordingKeepsTheFirst7999FramesAndTheLastInFrame7999ThenReplays) {
  CInputDevice input;
  input.StartRecording();
  for (int f = 0; f < 9000; ++f) {
    const bool left = f % 3 == 0;
    Key(win::VK_LEFT, left);
    Key('X', f == 8999);
    input.Poll();
  }
  // Each frame takes two bytes, with player 1's bits at 2 * frame; frame 7999's slot is
  // overwritten by each later poll, so it ends with the 9,000th.
  const std::uint8_t* cap = input.CaptureBuffer();
  EXPECT_EQ(cap[0], INPUT_LEFT);
  EXPECT_EQ(cap[2], 0);
  EXPECT_EQ(cap[2 * 7998], 7998 % 3 == 0 ? INPUT_LEFT : 0);
  EXPECT_EQ(cap[2 * 7999], INPUT_BUTTON2);  // the 9,000th poll
  EXPECT_EQ(input.FrameIndex(), 8000);
  // Stopping rewinds the frame index, so replay starts at frame 0.
  input.StopRecording();
  EXPECT_EQ(input.FrameIndex(), 0);

  std::int32_t block[48];
  // ReplayStep rebuilds hold counters from the recorded bits: frame 0 held left (1), and frame 1
  // did not (0).
  input.ReplayStep(block);
  EXPECT_EQ(block[HOLD_LEFT * 4], 1);
  input.ReplayStep(block);
  EXPECT_EQ(block[HOLD_LEFT * 4], 0);
  for (int f = 2; f < 8000; ++f) input.ReplayStep(block);
  EXPECT_EQ(block[HOLD_BUTTON2 * 4], 1);
  // Past frame 7999 the last frame repeats, so button 2 counts 1, 2, 3; entries 28 to 47 of the
  // block stay zero during replay.
  input.ReplayStep(block);  // past the end: the last frame repeats
  input.ReplayStep(block);
  EXPECT_EQ(block[HOLD_BUTTON2 * 4], 3);
  for (int i = 28; i < 48; ++i) EXPECT_EQ(block[i], 0);
}

TEST_F(InputDeviceTest, CaptureFilesLoadOnlyAtTheirExactSizeAndSaveTruncates) {
  Write("vntr2.cap", hako::standin::MakeCapture({{INPUT_RIGHT, INPUT_UP}}));
  // Building the device loads vntr2.cap, so its first frame is already in the buffer.
  CInputDevice input;  // loads vntr2.cap
  EXPECT_EQ(input.CaptureBuffer()[0], INPUT_RIGHT);
  EXPECT_EQ(input.CaptureBuffer()[1], INPUT_UP);
  // A capture file must be exactly 16000 bytes (8000 frames of two bytes); 15999 is refused, and
  // the loaded buffer is kept.
  Write("short.cap", std::vector<std::uint8_t>(15999, 0x01));
  hako::debug::Clear();
  EXPECT_EQ(input.LoadCapture("short.cap"), 0);
  EXPECT_EQ(hako::debug::Captured(), "CRanking::LoadScore() Invalid filesize");
  EXPECT_EQ(input.CaptureBuffer()[0], INPUT_RIGHT);
  EXPECT_EQ(input.LoadCapture("none.cap"), 0);
  // Saving over a longer file leaves exactly the capture, which loads again.
  Write("vntr2_2.cap", std::vector<std::uint8_t>(20000, 0x55));
  EXPECT_EQ(input.SaveCapture("vntr2_2.cap"), 1);
  EXPECT_EQ(std::filesystem::file_size(m_Dir / "vntr2_2.cap"), 16000u);
  CInputDevice other;
  EXPECT_EQ(other.LoadCapture("vntr2_2.cap"), 1);
  EXPECT_EQ(other.CaptureBuffer()[0], INPUT_RIGHT);
  // Bytes past the single written frame are zero in the saved capture.
  EXPECT_EQ(other.CaptureBuffer()[15999], 0);
  EXPECT_EQ(input.SaveCapture("no/such/folder/x.cap"), 0);
}

}  // namespace
