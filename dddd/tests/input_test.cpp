// The input component and the force-feedback effect: key sets, keyboard and joystick merging,
// the dead zone, device numbers, re-acquisition, the effect file and the effect's life.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dddd/ddidex.h"
#include "dddd/ddidffx.h"
#include "dddd/debug_log.h"
#include "dddd/fatal.h"
#include "platform/core/files.h"
#include "platform/core/sjis.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/dinput/dinput.h"
#include "platform/vcl/forms.h"
#include "platform/win/user.h"
#include "standin/ffx_writer.h"

namespace {

using hako::input::Event;
using FxKind = hako::dinput::EffectEvent::Kind;

class InputTest : public hako::testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    hako::dinput::ResetForTests();
    std::filesystem::create_directories(root_ + "/c/game");
    hako::files::SetProgramPath("C:\\game\\pelune.exe");
    hako::dddd::ResetLogsForTests();
    form_ = new vcl::TForm(nullptr);
  }
  void TearDown() override {
    vcl::TObject::Free(form_);
    hako::dinput::ResetForTests();
    CoreTest::TearDown();
  }
  // The component as the game places it: background input, initialised when loaded.
  TDDIDEX* MakeInput() {
    auto* input = new TDDIDEX(form_);
    input->BackGround = true;
    input->Loaded();
    return input;
  }
  static void Key(int vk, bool down = true) {
    Event e;
    e.kind = down ? Event::Kind::KeyDown : Event::Kind::KeyUp;
    e.vk = vk;
    hako::input::Feed(e);
  }
  static void Joy(Event::Kind kind, int slot, int axis = 0, int value = 0, int button = 0) {
    Event e;
    e.kind = kind;
    e.joystick = slot;
    e.axis = axis;
    e.value = value;
    e.button = button;
    hako::input::Feed(e);
  }
  std::string Log(const char* name) { return ReadFile(root_ + "/c/game/" + name); }
  void WriteFfx(const std::string& windowsDirUnderC, const std::vector<hako::standin::FfxEntry>& entries,
                const char* name = "machineGun.ffx") {
    WriteFile(root_ + "/c/" + windowsDirUnderC + "/" + name, hako::standin::MakeEffectFile(entries));
  }

  vcl::TForm* form_ = nullptr;
};

TEST_F(InputTest, KeyboardDirectionsAndKeySets) {
  TDDIDEX* input = MakeInput();
  std::int32_t axes[12];
  Key(win::VK_UP);
  Key(win::VK_NUMPAD2);
  ASSERT_TRUE(input->Poll({0}));
  EXPECT_EQ(input->InputState.lY, 0);  // opposite directions together cancel
  Key(win::VK_UP, false);
  Key(win::VK_NUMPAD2, false);
  Key(win::VK_LEFT);
  ASSERT_TRUE(input->Poll({0}));
  EXPECT_EQ(input->InputState.lX, -32767);
  input->GetDirections(axes);
  EXPECT_EQ(axes[0], -1);
  EXPECT_EQ(axes[1], 0);
  Key(win::VK_LEFT, false);
  Key(win::VK_NUMPAD9);  // up-right of set 1
  input->Poll({0});
  EXPECT_EQ(input->InputState.lX, 32767);
  EXPECT_EQ(input->InputState.lY, -32767);
  Key(win::VK_NUMPAD9, false);

  // Button 0 is Z (set 0) or Space (set 1); removing Z leaves Space.
  Key('Z');
  input->Poll({0});
  EXPECT_TRUE(input->Button(0));
  input->SetKey(0, 0, 0);
  input->Poll({0});
  EXPECT_FALSE(input->Button(0));
  Key(win::VK_SPACE);
  input->Poll({0});
  EXPECT_TRUE(input->Button(0));
  // The game's own keys: Insert is the coin button 3.
  input->SetKey(0, 3, 0xD2);
  Key(win::VK_INSERT);
  input->Poll({0});
  EXPECT_TRUE(input->Button(3));

  // Out of the tables: refused with a log line, nothing changes.
  input->SetKey(2, 0, 0x2C);
  input->SetKey(0, 40, 0x2C);
  input->SetKey(0, 0, 0x1FF);
  EXPECT_FALSE(input->Button(32));
  EXPECT_EQ(input->KeySets[0][0], 0u);
  std::string log = Log("ddid.debug");
  EXPECT_NE(log.find("debug#00001 ... "), std::string::npos);
  EXPECT_NE(log.find(hako::sjis::FromUtf8("debug#00004 ... 無効なボタン番号です。")), std::string::npos);
}

TEST_F(InputTest, DeadZoneMapping) {
  TDDIDEX* input = MakeInput();
  struct Case {
    std::int32_t zone, value, expected;
  } cases[] = {
      {5, 1638, 0},      {5, 1639, 1},        {5, -1638, 0},      {5, -1639, -1},      {5, 20000, 19328},
      {5, 32767, 32767}, {5, -32768, -32768}, {0, 1, 1},          {0, -32768, -32768}, {100, 32767, 0},
      {150, 32767, 0},   {-10, 123, 123},     {99, 32767, 32767}, {50, -16384, 0},     {50, -16385, -2},
  };
  for (const Case& c : cases) {
    input->DeadZone = c.zone;
    EXPECT_EQ(input->ApplyDeadZone(c.value), c.expected) << c.zone << " " << c.value;
  }
}

TEST_F(InputTest, JoystickAndKeyboardMerge) {
  Joy(Event::Kind::JoyPlug, 0);
  TDDIDEX* input = MakeInput();
  ASSERT_EQ(input->JoystickCount, 1);
  Joy(Event::Kind::JoyAxis, 0, 0, 20000);
  ASSERT_TRUE(input->Poll({0, 2}));
  EXPECT_EQ(input->InputState.lX, 19328);  // keyboard 0 merged with the dead-zoned joystick

  // The game's order: the joystick replaces, the keyboard merges bitwise.
  Joy(Event::Kind::JoyAxis, 0, 0, -32767);
  Joy(Event::Kind::JoyButtonDown, 0, 0, 0, 1);
  Key(win::VK_RIGHT);
  ASSERT_TRUE(input->Poll({2, 0}));
  EXPECT_EQ(input->InputState.lX, -1);  // -32767 | 32767
  EXPECT_TRUE(input->Button(1));
  EXPECT_EQ(input->InputState.rgdwPOV[0], di::kPovCentered);

  // Without a joystick the first read fails but still clears the state; the keyboard still counts.
  Joy(Event::Kind::JoyUnplug, 0);
  Key(win::VK_RIGHT, false);
  Key('X');
  EXPECT_TRUE(input->Poll({2, 0}));
  EXPECT_EQ(input->InputState.lX, 0);
  EXPECT_FALSE(input->Button(0));
  EXPECT_TRUE(input->Button(1));  // X on button 1
  // Re-plugged: the first read re-acquires and fails, the next one reads.
  Joy(Event::Kind::JoyPlug, 0);
  EXPECT_FALSE(input->ReadDevice(false, 2));
  EXPECT_TRUE(input->ReadDevice(false, 2));
  EXPECT_FALSE(input->Button(1));  // the joystick alone replaces the state: the key is not in it
}

TEST_F(InputTest, DeviceNumbersAndForceFeedbackFirst) {
  Joy(Event::Kind::JoyPlug, 0);
  Joy(Event::Kind::JoyPlug, 1);
  hako::dinput::SetJoystickForTests(1, "Force Pad", true);
  TDDIDEX* input = MakeInput();
  ASSERT_EQ(input->JoystickCount, 2);
  EXPECT_EQ(input->JoystickNames[0], "Force Pad");  // force-feedback joysticks are opened first
  EXPECT_EQ(input->JoystickNames[1], "HAKO Joystick 1");
  EXPECT_TRUE(input->HasForceFeedback(2));
  EXPECT_FALSE(input->HasForceFeedback(3));
  EXPECT_FALSE(input->HasForceFeedback(0));
  EXPECT_FALSE(input->HasForceFeedback(17));
  for (int n : {0, 1, 2, 3}) EXPECT_TRUE(input->DeviceExists(n)) << n;
  for (int n : {-1, 4, 17}) EXPECT_FALSE(input->DeviceExists(n)) << n;
  EXPECT_NE(input->JoystickDevice(3), nullptr);
  EXPECT_EQ(input->JoystickDevice(4), nullptr);
  EXPECT_FALSE(input->ReadDevice(false, 4));   // not opened
  EXPECT_FALSE(input->ReadDevice(false, -3));  // refused with a log line
  std::string log = Log("ddid.debug");
  EXPECT_NE(log.find(hako::sjis::FromUtf8("無効なジョイスティック番号です。")), std::string::npos);
  EXPECT_NE(log.find(hako::sjis::FromUtf8("無効なデバイス番号です。")), std::string::npos);
  // Initialize again opens the same set.
  input->Initialize();
  EXPECT_EQ(input->JoystickCount, 2);
  EXPECT_EQ(input->JoystickNames.Count(), 2);
}

TEST_F(InputTest, EffectFileValues) {
  TDDIDEX* input = MakeInput();
  TDDIDFFX fx(input);
  EXPECT_EQ(fx.Style, 3);
  EXPECT_EQ(fx.EffectType, di::GUID_Sine);
  EXPECT_EQ(fx.EffectDesc.cbTypeSpecificParams, sizeof(di::DIPERIODIC));

  // Only the style: a spring with the condition defaults; read beside the program, whatever the
  // current folder is.
  WriteFfx("game", {{"general", "style", "7"}});
  fx.LoadFromFile("machineGun.ffx");
  EXPECT_EQ(fx.EffectType, di::GUID_Spring);
  EXPECT_EQ(fx.Kind, 3);
  EXPECT_EQ(fx.EffectDesc.lpvTypeSpecificParams, &fx.Conditions[0]);
  EXPECT_EQ(fx.EffectDesc.cbTypeSpecificParams, sizeof(di::DICONDITION));
  EXPECT_EQ(fx.Conditions[0].lPositiveCoefficient, 10000);
  EXPECT_EQ(fx.Conditions[0].dwNegativeSaturation, 10000u);
  EXPECT_EQ(fx.Directions[1], -1);
  EXPECT_EQ(fx.EffectDesc.dwDuration, di::INFINITE);

  TDDIDFFX sine(input);
  WriteFfx("game", {{"general", "style", "11"},
                    {"fx", "dwTriggerButton", "0"},
                    {"fx", "dwGain", "0x1388"},
                    {"periodic", "dwPeriod", "abc"},
                    {"condition1", "lDeadBand", "-5"}});
  sine.LoadFromFile("C:\\game\\machineGun.ffx");
  EXPECT_EQ(sine.EffectType, di::GUID_Sine);       // 11 is no style: unchanged
  EXPECT_EQ(sine.EffectDesc.dwTriggerButton, 0u);  // an offset as stored: the X axis, not button 0
  EXPECT_EQ(sine.EffectDesc.dwGain, 5000u);
  EXPECT_EQ(sine.Periodic.dwPeriod, 125000u);  // unreadable: the default
  EXPECT_EQ(sine.Conditions[1].lDeadBand, -5);

  EXPECT_EQ(sine.SetTriggerButton(-1), 0);
  EXPECT_EQ(sine.EffectDesc.dwTriggerButton, di::DIEB_NOTRIGGER);
  sine.SetTriggerButton(32);
  EXPECT_EQ(sine.EffectDesc.dwTriggerButton, di::DIEB_NOTRIGGER);
  sine.SetTriggerButton(0);
  EXPECT_EQ(sine.EffectDesc.dwTriggerButton, 48u);

  TDDIDFFX gun(input);
  WriteFfx("game", hako::standin::MachineGunEffect());
  gun.LoadFromFile("machineGun.ffx");
  EXPECT_EQ(gun.EffectType, di::GUID_Square);
  EXPECT_EQ(gun.Periodic.dwPeriod, 70000u);
  EXPECT_EQ(gun.Envelope.dwFadeTime, 250000u);
}

// The log keeps the Shift-JIS line; the terminal gets the same text once, in UTF-8.
TEST_F(InputTest, MissingEffectFileEndsTheProgramWithALogLineAndAnErrorLine) {
  TDDIDEX* input = MakeInput();
  TDDIDFFX fx(input);
  hako::dddd::HaltInterceptor halt;
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(fx.LoadFromFile("machineGun.ffx"), hako::dddd::Halted);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "hako: ファイル C:\\game\\machineGun.ffx は、開けません(Error Code(1))\n");
  EXPECT_EQ(halt.Count(), 1);
  EXPECT_NE(
      Log("ddid.debug")
          .find(hako::sjis::FromUtf8("ファイル C:\\game\\machineGun.ffx は、開けません(Error Code(1))")),
      std::string::npos);
}

TEST_F(InputTest, EffectAppliedStartedAndStopped) {
  Joy(Event::Kind::JoyPlug, 0);
  Joy(Event::Kind::JoyPlug, 1);
  hako::dinput::SetJoystickForTests(1, "Force Pad", true);
  TDDIDEX* input = MakeInput();
  TDDIDFFX fx(input);
  fx.Start(1, false);  // not applied: nothing
  fx.Apply(3);         // the joystick without force feedback: nothing
  EXPECT_FALSE(fx.Applied);
  input->SetAutoCenter(2, true);
  WriteFfx("game", hako::standin::MachineGunEffect());
  fx.LoadFromFile("machineGun.ffx");
  fx.Apply(2);
  ASSERT_TRUE(fx.Applied);
  EXPECT_EQ(fx.SetTriggerButton(-1), 0);
  fx.SetDirection(win::POINT{1, 0});
  fx.Start(1, false);
  fx.Stop();

  auto events = hako::dinput::EffectEvents();
  std::vector<FxKind> kinds;
  for (auto& e : events) kinds.push_back(e.kind);
  EXPECT_EQ(kinds, (std::vector<FxKind>{FxKind::AutoCenter, FxKind::Create, FxKind::Download,
                                        FxKind::SetParameters, FxKind::Download, FxKind::SetParameters,
                                        FxKind::Download, FxKind::Start, FxKind::Stop}));
  EXPECT_EQ(events[0].joystick, 1);  // device 2 is the force-feedback joystick in slot 1
  EXPECT_EQ(events[0].arg, 1u);
  const auto& start = events[7];
  EXPECT_EQ(start.type, di::GUID_Square);
  EXPECT_EQ(start.arg, 1u);
  EXPECT_EQ(start.arg2, di::DIES_NODOWNLOAD);
  EXPECT_EQ(start.duration, 400000u);
  EXPECT_EQ(start.directions[0], 1);
  EXPECT_EQ(start.triggerButton, di::DIEB_NOTRIGGER);
  ASSERT_EQ(start.typeParams.size(), sizeof(di::DIPERIODIC));

  // Applied once only; parameters and style are fixed then.
  hako::dddd::HaltInterceptor halt;
  EXPECT_THROW(fx.Apply(2), hako::dddd::Halted);
  EXPECT_THROW(fx.LoadFromFile("machineGun.ffx"), hako::dddd::Halted);
  EXPECT_THROW(fx.SetStyle(0), hako::dddd::Halted);
  EXPECT_EQ(halt.Count(), 3);
}

}  // namespace
