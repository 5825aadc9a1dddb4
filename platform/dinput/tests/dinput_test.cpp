// DirectInput over the shared input state: scan codes, joystick ranges, acquisition and its loss,
// enumeration order, and force-feedback effects as recorded.
#include "platform/dinput/dinput.h"

#include <cstring>
#include <vector>

#include "platform/core/tests/core_fixture.h"
#include "platform/win/user.h"

namespace {

using namespace di;
using Kind = hako::dinput::EffectEvent::Kind;

// Default handling only; the window exists to give cooperative levels a window and focus events.
win::LRESULT Proc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
  return win::DefWindowProc(h, m, w, l);
}

class DInputTest : public hako::testing::CoreTest {
 protected:
  // The desktop and DirectInput state are reset first, so test joysticks and recorded effects from
  // an earlier test do not carry over; Pump then handles the messages ShowWindow queued before any
  // device is made.
  void SetUp() override {
    CoreTest::SetUp();
    hako::desktop::ResetForTests();
    hako::dinput::ResetForTests();
    win::WNDCLASS wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "DITest";
    win::RegisterClass(&wc);
    hwnd_ = win::CreateWindow("DITest", "t", win::WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    win::ShowWindow(hwnd_, win::SW_SHOWNORMAL);
    Pump();
    ASSERT_EQ(DirectInputCreate(nullptr, DIRECTINPUT_VERSION, &di_, nullptr), DI_OK);
  }
  // Cleanup runs in the reverse order of SetUp.
  void TearDown() override {
    if (di_) di_->Release();
    win::DestroyWindow(hwnd_);
    hako::dinput::ResetForTests();
    hako::desktop::ResetForTests();
    CoreTest::TearDown();
  }
  void Pump() {
    win::MSG msg;
    while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessage(&msg);
  }
  // One event shape serves every kind: value is also copied into vk, so key events pass the
  // virtual key as value, and joystick, axis and button matter only for joystick kinds.
  void Feed(hako::input::Event::Kind kind, int joystick = 0, int axis = 0, int value = 0, int button = 0) {
    hako::input::Event e;
    e.kind = kind;
    e.joystick = joystick;
    e.axis = axis;
    e.value = value;
    e.button = button;
    e.vk = value;
    hako::input::Feed(e);
  }
  // EXPECT rather than ASSERT, so a failed step is reported while the test goes on; nullptr comes
  // back only when CreateDevice gave no device.
  IDirectInputDevice* Open(const GUID& guid, const DIDATAFORMAT& format, DWORD level) {
    IDirectInputDevice* d = nullptr;
    EXPECT_EQ(di_->CreateDevice(guid, &d, nullptr), DI_OK);
    if (!d) return nullptr;
    EXPECT_EQ(d->SetDataFormat(&format), DI_OK);
    EXPECT_EQ(d->SetCooperativeLevel(hwnd_, level), DI_OK);
    return d;
  }

  win::HWND hwnd_ = nullptr;
  IDirectInput* di_ = nullptr;
};

TEST_F(DInputTest, KeyboardScanCodesFromTheKeyState) {
  IDirectInputDevice* kb = Open(GUID_SysKeyboard, c_dfDIKeyboard, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
  BYTE keys[256];
  // Reading before Acquire fails, and a second Acquire reports that nothing changed.
  EXPECT_EQ(kb->GetDeviceState(256, keys), DIERR_NOTACQUIRED);
  ASSERT_EQ(kb->Acquire(), DI_OK);
  EXPECT_EQ(kb->Acquire(), DI_NOEFFECT);
  Feed(hako::input::Event::Kind::KeyDown, 0, 0, win::VK_NUMPAD8);
  Feed(hako::input::Event::Kind::KeyDown, 0, 0, win::VK_SHIFT);  // a script's Shift is the left one
  // The right Shift gets its own scan code, separate from the script's plain Shift.
  Feed(hako::input::Event::Kind::KeyDown, 0, 0, win::VK_RSHIFT);
  Feed(hako::input::Event::Kind::KeyDown, 0, 0, win::VK_INSERT);
  ASSERT_EQ(kb->GetDeviceState(256, keys), DI_OK);
  std::vector<int> down;
  for (int i = 0; i < 256; ++i) {
    if (keys[i]) {
      // Every pressed key reads exactly 0x80.
      EXPECT_EQ(keys[i], 0x80);
      down.push_back(i);
    }
  }
  // The list is in scan-code order, because the loop above collects indices in ascending order.
  EXPECT_EQ(down, (std::vector<int>{DIK_LSHIFT, DIK_RSHIFT, DIK_NUMPAD8, DIK_INSERT}));
  // The buffer must be exactly 256 bytes; 255 is refused.
  EXPECT_EQ(kb->GetDeviceState(255, keys), DIERR_INVALIDPARAM);
  EXPECT_EQ(VirtualKeyOfScanCode(DIK_UP), win::VK_UP);
  EXPECT_EQ(VirtualKeyOfScanCode(DIK_F8), win::VK_F8);
  kb->Release();
}

TEST_F(DInputTest, MouseReportsItsMovementSinceTheLastReadAndItsButtons) {
  IDirectInputDevice* mouse = Open(GUID_SysMouse, c_dfDIMouse, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  hako::input::AddMouseMotion(5, -3, 0);
  hako::input::AddMouseMotion(2, 1, 120);  // a wheel notch
  Feed(hako::input::Event::Kind::KeyDown, 0, 0, win::VK_RBUTTON);
  DIMOUSESTATE s;
  ASSERT_EQ(mouse->GetDeviceState(sizeof s, &s), DI_OK);
  // Motions are summed since the last read: x = 5 + 2 = 7, y = -3 + 1 = -2, and the wheel is 0 +
  // 120 = 120.
  EXPECT_EQ(s.lX, 7);
  EXPECT_EQ(s.lY, -2);
  EXPECT_EQ(s.lZ, 120);
  EXPECT_EQ(s.rgbButtons[0], 0);
  // The right button is the second button.
  EXPECT_EQ(s.rgbButtons[1], 0x80);
  ASSERT_EQ(mouse->GetDeviceState(sizeof s, &s), DI_OK);  // nothing moved since
  EXPECT_EQ(s.lX, 0);
  EXPECT_EQ(s.lY, 0);
  EXPECT_EQ(s.lZ, 0);
  mouse->Release();
}

TEST_F(DInputTest, CooperativeLevelChecks) {
  IDirectInputDevice* kb = nullptr;
  ASSERT_EQ(di_->CreateDevice(GUID_SysKeyboard, &kb, nullptr), DI_OK);
  // This keyboard is never successfully set up: each call checks one rule, and the failures leave
  // nothing half set.
  EXPECT_EQ(kb->Acquire(), DIERR_INVALIDPARAM);  // no data format yet
  EXPECT_EQ(kb->SetDataFormat(&c_dfDIJoystick), DIERR_INVALIDPARAM);
  EXPECT_EQ(kb->SetCooperativeLevel(hwnd_, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
            DIERR_INVALIDPARAM);
  // An exclusive background keyboard is refused as unsupported rather than as invalid.
  EXPECT_EQ(kb->SetCooperativeLevel(hwnd_, DISCL_EXCLUSIVE | DISCL_BACKGROUND), DIERR_UNSUPPORTED);
  EXPECT_EQ(kb->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DIERR_INVALIDPARAM);
  kb->Release();
  IDirectInputDevice* none = nullptr;
  // No joystick was plugged in this test, so slot 0 has no device.
  EXPECT_EQ(di_->CreateDevice(GUID{kJoystickKind, 0}, &none, nullptr), DIERR_DEVICENOTREG);
  IDirectInput* newer = nullptr;
  // A version of 0x0700 is refused as an old DirectInput version.
  EXPECT_EQ(DirectInputCreate(nullptr, 0x0700, &newer, nullptr), DIERR_OLDDIRECTINPUTVERSION);
}

TEST_F(DInputTest, ForegroundDeviceLosesAndRegainsInput) {
  IDirectInputDevice* kb = Open(GUID_SysKeyboard, c_dfDIKeyboard, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  BYTE keys[256];
  ASSERT_EQ(kb->Acquire(), DI_OK);
  EXPECT_EQ(kb->GetDeviceState(256, keys), DI_OK);
  Feed(hako::input::Event::Kind::FocusLost);
  Pump();
  // Losing focus reports the loss once, and the device is then unacquired; Acquire is refused
  // while the window is behind.
  EXPECT_EQ(kb->GetDeviceState(256, keys), DIERR_INPUTLOST);
  EXPECT_EQ(kb->GetDeviceState(256, keys), DIERR_NOTACQUIRED);
  EXPECT_EQ(kb->Acquire(), DIERR_OTHERAPPHASPRIO);
  Feed(hako::input::Event::Kind::FocusGained);
  Pump();
  EXPECT_EQ(kb->Acquire(), DI_OK);
  EXPECT_EQ(kb->GetDeviceState(256, keys), DI_OK);
  kb->Release();

  // A background device keeps reading while the window is behind.
  IDirectInputDevice* bg = Open(GUID_SysKeyboard, c_dfDIKeyboard, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
  ASSERT_EQ(bg->Acquire(), DI_OK);
  Feed(hako::input::Event::Kind::FocusLost);
  Pump();
  EXPECT_EQ(bg->GetDeviceState(256, keys), DI_OK);
  bg->Release();
}

struct Enumerated {
  std::vector<std::string> names;
  std::vector<GUID> guids;
};
// Records devices in callback order and asks to keep enumerating to the end.
BOOL Collect(const DIDEVICEINSTANCE* d, void* ref) {
  auto* e = static_cast<Enumerated*>(ref);
  e->names.push_back(d->tszProductName);
  e->guids.push_back(d->guidInstance);
  return DIENUM_CONTINUE;
}

TEST_F(DInputTest, JoysticksEnumerateReadAndUnplug) {
  Feed(hako::input::Event::Kind::JoyPlug, 0);
  Feed(hako::input::Event::Kind::JoyPlug, 1);
  // Only slot 1 gets test settings, so slot 0 keeps the generic name numbered from 1.
  hako::dinput::SetJoystickForTests(1, "Wheel FF", true);
  Enumerated ff, all;
  // The force-feedback filter keeps only slot 1.
  di_->EnumDevices(DIDEVTYPE_JOYSTICK, Collect, &ff, DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK);
  di_->EnumDevices(DIDEVTYPE_JOYSTICK, Collect, &all, DIEDFL_ATTACHEDONLY);
  EXPECT_EQ(ff.names, (std::vector<std::string>{"Wheel FF"}));
  EXPECT_EQ(all.names, (std::vector<std::string>{"HAKO Joystick 1", "Wheel FF"}));

  IDirectInputDevice* first = nullptr;
  ASSERT_EQ(di_->CreateDevice(all.guids[0], &first, nullptr), DI_OK);
  IDirectInputDevice* joy = nullptr;
  // Releasing the first interface right after leaves the device alive through the second one's
  // reference.
  ASSERT_EQ(first->QueryInterface(IID_IDirectInputDevice2, reinterpret_cast<void**>(&joy)), DI_OK);
  first->Release();  // the second interface keeps the device
  ASSERT_EQ(joy->SetDataFormat(&c_dfDIJoystick), DI_OK);
  ASSERT_EQ(joy->SetCooperativeLevel(hwnd_, DISCL_EXCLUSIVE | DISCL_BACKGROUND), DI_OK);
  DIPROPRANGE range;
  // Ranges are addressed by axis offset; X gets -32768..32767, the same span as the raw values.
  range.diph.dwHow = DIPH_BYOFFSET;
  range.diph.dwObj = DIJOFS_X;
  range.lMin = -32768;
  range.lMax = 32767;
  ASSERT_EQ(joy->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
  range.diph.dwObj = DIJOFS_Y;
  range.lMin = -1000;
  range.lMax = 1000;
  ASSERT_EQ(joy->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
  // An offset that is not an axis is refused.
  range.diph.dwObj = 2;  // not an axis offset
  EXPECT_EQ(joy->SetProperty(DIPROP_RANGE, &range.diph), DIERR_INVALIDPARAM);
  DIPROPDWORD center;
  // Slot 0 has no force feedback, so auto-centre is refused.
  EXPECT_EQ(joy->SetProperty(DIPROP_AUTOCENTER, &center.diph), DIERR_UNSUPPORTED);  // no force feedback
  ASSERT_EQ(joy->Acquire(), DI_OK);
  // Ranges can change only while the device is not acquired.
  EXPECT_EQ(joy->SetProperty(DIPROP_RANGE, &range.diph), DIERR_ACQUIRED);

  // X keeps 20000 because its range matches the raw span; Y at 32767 reads as 1000, the top of
  // -1000..1000; Z keeps the default range, so raw -32768 reads as 0.
  Feed(hako::input::Event::Kind::JoyAxis, 0, 0, 20000);
  Feed(hako::input::Event::Kind::JoyAxis, 0, 1, 32767);
  Feed(hako::input::Event::Kind::JoyAxis, 0, 2, -32768);
  // Button 3 is passed through the button argument.
  Feed(hako::input::Event::Kind::JoyButtonDown, 0, 0, 0, 3);
  DIJOYSTATE s;
  EXPECT_EQ(joy->Poll(), DI_OK);
  ASSERT_EQ(joy->GetDeviceState(sizeof s, &s), DI_OK);
  EXPECT_EQ(s.lX, 20000);
  EXPECT_EQ(s.lY, 1000);
  EXPECT_EQ(s.lZ, 0);  // default range 0..65535
  // No POV was fed, so it reads as centred.
  EXPECT_EQ(s.rgdwPOV[0], kPovCentered);
  EXPECT_EQ(s.rgbButtons[3], 0x80);
  EXPECT_EQ(s.rgbButtons[0], 0);

  Feed(hako::input::Event::Kind::JoyUnplug, 0);
  // Once unplugged, reads and Acquire both report the loss until the stick is plugged in again.
  EXPECT_EQ(joy->GetDeviceState(sizeof s, &s), DIERR_INPUTLOST);
  EXPECT_EQ(joy->Acquire(), DIERR_INPUTLOST);
  Feed(hako::input::Event::Kind::JoyPlug, 0);
  // The data format and cooperative level survive the unplug, so Acquire alone is enough.
  EXPECT_EQ(joy->Acquire(), DI_OK);
  joy->Release();
}

TEST_F(DInputTest, EffectsAreCheckedDownloadedAndRecorded) {
  Feed(hako::input::Event::Kind::JoyPlug, 0);
  hako::dinput::SetJoystickForTests(0, "Pad FF", true);
  IDirectInputDevice* joy = Open(GUID{kJoystickKind, 0}, c_dfDIJoystick, DISCL_EXCLUSIVE | DISCL_BACKGROUND);
  DIPROPDWORD center;
  center.dwData = DIPROPAUTOCENTER_ON;
  // Set before acquisition on a force-feedback stick; it becomes the first recorded event.
  EXPECT_EQ(joy->SetProperty(DIPROP_AUTOCENTER, &center.diph), DI_OK);

  DWORD axes[2] = {DIJOFS_X, DIJOFS_Y};
  // Points along negative Y; the recorded Start event carries -1.
  LONG dirs[2] = {0, -1};
  DIENVELOPE env;
  env.dwAttackLevel = 5000;
  env.dwAttackTime = 100000;
  // Magnitude 10000, offset 0, phase 0, period 125000 microseconds.
  DIPERIODIC periodic{10000, 0, 0, 125000};
  DIEFFECT e;
  e.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
  e.dwDuration = INFINITE;
  e.dwGain = 10000;
  e.cAxes = 2;
  e.rgdwAxes = axes;
  e.rglDirection = dirs;
  e.lpEnvelope = &env;
  e.cbTypeSpecificParams = sizeof periodic;
  e.lpvTypeSpecificParams = &periodic;

  IDirectInputEffect* fx = nullptr;
  DIEFFECT bad = e;
  bad.cbTypeSpecificParams = sizeof(DICONDITION);  // not a periodic block
  // A block of the wrong size for a periodic type is refused.
  EXPECT_EQ(joy->CreateEffect(GUID_Sine, &bad, &fx, nullptr), DIERR_INVALIDPARAM);
  bad = e;
  bad.dwGain = 10001;
  EXPECT_EQ(joy->CreateEffect(GUID_Sine, &bad, &fx, nullptr), DIERR_INVALIDPARAM);
  // A failed CreateEffect leaves the output null and records nothing, so the event list has one
  // Create.
  EXPECT_EQ(fx, nullptr);

  // Created before the device is acquired: not downloaded, so a start without download fails.
  ASSERT_EQ(joy->CreateEffect(GUID_Sine, &e, &fx, nullptr), DI_OK);
  EXPECT_EQ(fx->Start(1, DIES_NODOWNLOAD), DIERR_NOTDOWNLOADED);
  EXPECT_EQ(fx->Download(), DIERR_NOTEXCLUSIVEACQUIRED);
  ASSERT_EQ(joy->Acquire(), DI_OK);
  // Start without DIES_NODOWNLOAD downloads first, recorded as Download then Start.
  EXPECT_EQ(fx->Start(1, 0), DI_OK);  // downloads first
  LONG right[2] = {1, 0};
  DIEFFECT change;
  change.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
  change.cAxes = 2;
  change.rglDirection = right;
  // On a downloaded effect, a change is downloaded again unless DIEP_NODOWNLOAD is given; the
  // event list shows a Download after this SetParameters but none after the later one.
  EXPECT_EQ(fx->SetParameters(&change, DIEP_DIRECTION), DI_OK);
  change.dwTriggerButton = 2;  // not a button offset
  EXPECT_EQ(fx->SetParameters(&change, DIEP_TRIGGERBUTTON), DIERR_INVALIDPARAM);
  change.dwTriggerButton = DIJOFS_BUTTON(0);
  EXPECT_EQ(fx->SetParameters(&change, DIEP_TRIGGERBUTTON | DIEP_NODOWNLOAD), DI_OK);
  EXPECT_EQ(fx->Stop(), DI_OK);
  // Releasing the effect records Unload, after the Stop.
  fx->Release();
  joy->Release();

  auto events = hako::dinput::EffectEvents();
  std::vector<Kind> kinds;
  for (auto& ev : events) kinds.push_back(ev.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::AutoCenter, Kind::Create, Kind::Download, Kind::Start,
                                      Kind::SetParameters, Kind::Download, Kind::SetParameters, Kind::Stop,
                                      Kind::Unload}));
  // events[3] is the Start; its arg is the iteration count, 1.
  const auto& start = events[3];
  EXPECT_EQ(start.type, GUID_Sine);
  EXPECT_EQ(start.arg, 1u);
  EXPECT_EQ(start.duration, INFINITE);
  EXPECT_EQ(start.directions[1], -1);
  EXPECT_TRUE(start.hasEnvelope);
  EXPECT_EQ(start.envelope.dwAttackTime, 100000u);
  ASSERT_EQ(start.typeParams.size(), sizeof(DIPERIODIC));
  DIPERIODIC got;
  std::memcpy(&got, start.typeParams.data(), sizeof got);
  EXPECT_EQ(got.dwPeriod, 125000u);
  EXPECT_EQ(events[4].directions[0], 1);
  EXPECT_EQ(events[6].triggerButton, DIJOFS_BUTTON(0));
}

TEST_F(DInputTest, EffectsNeedForceFeedbackAndAKnownType) {
  Feed(hako::input::Event::Kind::JoyPlug, 0);
  IDirectInputDevice* joy = Open(GUID{kJoystickKind, 0}, c_dfDIJoystick, DISCL_EXCLUSIVE | DISCL_BACKGROUND);
  IDirectInputEffect* fx = nullptr;
  // Without test settings, slot 0 has no force feedback, so even a known effect type is refused.
  EXPECT_EQ(joy->CreateEffect(GUID_Spring, nullptr, &fx, nullptr), DIERR_DEVICENOTREG);
  joy->Release();
  hako::dinput::SetJoystickForTests(0, "Pad FF", true);
  joy = Open(GUID{kJoystickKind, 0}, c_dfDIJoystick, DISCL_EXCLUSIVE | DISCL_BACKGROUND);
  // With force feedback, a GUID that is not an effect type is refused the same way.
  EXPECT_EQ(joy->CreateEffect(GUID_SysMouse, nullptr, &fx, nullptr), DIERR_DEVICENOTREG);
  // Null parameters are accepted at creation; they are checked only when the effect is downloaded.
  ASSERT_EQ(joy->CreateEffect(GUID_Spring, nullptr, &fx, nullptr), DI_OK);
  ASSERT_EQ(joy->Acquire(), DI_OK);
  EXPECT_EQ(fx->Download(), DIERR_INCOMPLETEEFFECT);  // no axes or condition yet
  fx->Release();
  joy->Release();
}

}  // namespace
