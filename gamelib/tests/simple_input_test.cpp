// The one-player input in its four forms: key and stick counters, the 30000 limit, dead ranges,
// joystick buttons per form, and a stick that stops answering.
#include "gamelib/simple_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/tests/core_fixture.h"
#include "platform/testing/feed_input.h"
#include "platform/testing/platform_reset.h"
#include "platform/win/keys.h"

namespace {

using Kind = hako::input::Event::Kind;

class SimpleInputTest : public hako::testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    hako::testing::ResetPlatform();
  }
  void TearDown() override {
    hako::testing::ResetPlatform();
    CoreTest::TearDown();
  }
  static void Key(int vk, bool down) { hako::testing::FeedKey(vk, down); }
  static void Joy(Kind kind, int axis = 0, int value = 0, int button = 0) {
    hako::input::Event e;
    e.kind = kind;
    e.joystick = 0;
    e.axis = axis;
    e.value = value;
    e.button = button;
    hako::input::Feed(e);
  }
  // Counters as {up, down, left, right, button 1, button 2}.
  static std::vector<int> Counters(const CSimpleInput& in) {
    return {in.up, in.down, in.left, in.right, in.button1, in.button2};
  }
};

TEST_F(SimpleInputTest, KeysCountFramesHeldAndReleaseToZero) {
  CSimpleInput in;
  EXPECT_EQ(in.joystickPresent, 0);
  Key(win::VK_LEFT, true);
  Key(win::VK_NUMPAD4, true);  // the same input twice counts once per frame
  Key('Z', true);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(in.Poll(), 1);
  EXPECT_EQ(Counters(in), (std::vector<int>{0, 0, 3, 0, 3, 0}));
  Key(win::VK_LEFT, false);
  in.Poll();
  EXPECT_EQ(in.left, 4);  // keypad 4 still held
  Key(win::VK_NUMPAD4, false);
  Key('Z', false);
  Key(win::VK_RIGHT, true);
  Key(win::VK_UP, true);
  Key(win::VK_DOWN, true);
  Key('X', true);
  in.Poll();
  EXPECT_EQ(Counters(in), (std::vector<int>{1, 1, 0, 1, 0, 1}));
}

TEST_F(SimpleInputTest, CounterStopsAt30000) {
  CSimpleInput in;
  Key(win::VK_SPACE, true);
  for (int i = 0; i < 40000; ++i) in.Poll();
  EXPECT_EQ(in.button1, 30000);
}

TEST_F(SimpleInputTest, ButtonKeysOfEachForm) {
  struct Case {
    SimpleInputForm form;
    int vk;
    int button1, button2;
  };
  const Case cases[] = {
      {SimpleInputForm::Qormgame, win::VK_NUMPAD0, 1, 0},
      {SimpleInputForm::Zlmx, win::VK_NUMPAD0, 0, 0},
      {SimpleInputForm::Rollomon, win::VK_NUMPAD0, 0, 0},
      {SimpleInputForm::Zofina, win::VK_SPACE, 1, 0},
      {SimpleInputForm::Zlmx, 'N', 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    hako::input::ResetForTests();
    CSimpleInput in(c.form);
    Key(c.vk, true);
    in.Poll();
    EXPECT_EQ(in.button1, c.button1);
    EXPECT_EQ(in.button2, c.button2);
  }
}

TEST_F(SimpleInputTest, StickDeadRangeAndButtonsByForm) {
  // Axis values are -32768..32767 around the rest position; the range is 65535.
  struct Case {
    SimpleInputForm form;
    int x;                  // axis value
    std::uint32_t buttons;  // bit n: button n + 1
    std::vector<int> want;
  };
  const Case cases[] = {
      {SimpleInputForm::Qormgame, 21000, 0, {0, 0, 0, 0, 0, 0}},  // less than a third
      {SimpleInputForm::Qormgame, 22000, 0, {0, 0, 0, 1, 0, 0}},  // a third of the range
      {SimpleInputForm::Qormgame, -22000, 0, {0, 0, 1, 0, 0, 0}},
      {SimpleInputForm::Zlmx, 3000, 0, {0, 0, 0, 0, 0, 0}},  // less than a twentieth
      {SimpleInputForm::Zlmx, 3300, 0, {0, 0, 0, 1, 0, 0}},
      {SimpleInputForm::Rollomon, -3300, 0, {0, 0, 1, 0, 0, 0}},
      {SimpleInputForm::Qormgame, 0, 0b01, {0, 0, 0, 0, 1, 0}},
      {SimpleInputForm::Qormgame, 0, 0b10, {0, 0, 0, 0, 0, 1}},
      {SimpleInputForm::Qormgame, 0, 0b100, {0, 0, 0, 0, 0, 0}},
      {SimpleInputForm::Rollomon, 0, 0b10, {0, 0, 0, 0, 0, 1}},
      {SimpleInputForm::Zlmx, 0, 0b100, {0, 0, 0, 0, 1, 1}},  // any button holds both
      {SimpleInputForm::Zofina, 0, 0b01, {0, 0, 0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    hako::input::ResetForTests();
    Joy(Kind::JoyPlug);
    CSimpleInput in(c.form);
    ASSERT_EQ(in.joystickPresent, 1);
    Joy(Kind::JoyAxis, 0, c.x);
    for (int b = 0; b < 32; ++b) {
      if (c.buttons & (1u << b)) Joy(Kind::JoyButtonDown, 0, 0, b);
    }
    EXPECT_EQ(in.Poll(), 1);
    EXPECT_EQ(Counters(in), c.want);
  }
}

TEST_F(SimpleInputTest, VerticalStick) {
  Joy(Kind::JoyPlug);
  CSimpleInput in;
  Joy(Kind::JoyAxis, 1, 30000);
  in.Poll();
  EXPECT_EQ(Counters(in), (std::vector<int>{0, 1, 0, 0, 0, 0}));
  Joy(Kind::JoyAxis, 1, -30000);
  in.Poll();
  EXPECT_EQ(Counters(in), (std::vector<int>{1, 0, 0, 0, 0, 0}));
}

TEST_F(SimpleInputTest, RecalibratingTakesTheStickPositionAsItsCentre) {
  Joy(Kind::JoyPlug);
  Joy(Kind::JoyAxis, 0, 25000);
  CSimpleInput in;  // calibrated while pushed right: that is the rest position now
  in.Poll();
  EXPECT_EQ(in.right, 0);
  Joy(Kind::JoyAxis, 0, 0);
  in.Poll();
  EXPECT_EQ(in.left, 1);
  EXPECT_EQ(in.Calibrate(), 1);
  in.Poll();
  EXPECT_EQ(in.left, 0);
}

TEST_F(SimpleInputTest, UnpluggedStickIsMarkedAbsentAndTheKeyboardGoesOn) {
  Joy(Kind::JoyPlug);
  CSimpleInput in;
  Joy(Kind::JoyAxis, 0, 30000);
  Joy(Kind::JoyButtonDown, 0, 0, 0);
  in.Poll();
  EXPECT_EQ(in.right, 1);
  EXPECT_EQ(in.button1, 1);
  Joy(Kind::JoyUnplug);
  Key(win::VK_UP, true);
  // The stick's held inputs are released at once; nothing keeps moving or firing by itself.
  EXPECT_EQ(in.Poll(), 1);
  EXPECT_EQ(in.joystickPresent, 0);
  EXPECT_EQ(Counters(in), (std::vector<int>{1, 0, 0, 0, 0, 0}));
  in.Poll();
  EXPECT_EQ(in.up, 2);
  // Plugged in again, it counts once calibrated anew.
  Joy(Kind::JoyPlug);
  EXPECT_EQ(in.InitJoystick(), 1);
  Joy(Kind::JoyAxis, 0, -30000);
  in.Poll();
  EXPECT_EQ(in.left, 1);
}

TEST_F(SimpleInputTest, CopyKeepsTheCounters) {
  CSimpleInput in;
  Key(win::VK_SPACE, true);
  in.Poll();
  in.Poll();
  CSimpleInput copy(SimpleInputForm::Zlmx);
  copy = in;
  EXPECT_EQ(copy.button1, 2);
  EXPECT_EQ(copy.form, SimpleInputForm::Qormgame);
}

}  // namespace
