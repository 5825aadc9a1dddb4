// The input component: device set-up, reading and merging, key sets and the dead zone.
#include "dddd/ddidex.h"

#include <algorithm>
#include <cstring>

#include "dddd/debug_log.h"
#include "platform/core/sjis.h"
#include "platform/vcl/forms.h"

namespace {

// Default key sets (DirectInput scan codes), set by Initialize.
struct DefaultKey {
  // input is the logical input index (0..31 buttons, 32..39 directions); set0 and set1 are its
  // codes in key sets 0 and 1, where 0 means no key.
  int input;
  std::uint32_t set0, set1;
};
// Inputs not listed here keep code 0 in both sets, because Initialize clears KeySets before
// copying this table.
constexpr DefaultKey kDefaultKeys[] = {
    {0, 0x2C, 0x39},  {1, 0x2D, 0x01},  {2, 0x2E, 0},  {3, 0x1E, 0},  {4, 0x1F, 0},     {5, 0x20, 0},
    {6, 0x02, 0},     {7, 0x03, 0},     {8, 0x04, 0},  {9, 0x05, 0},  {10, 0x06, 0},    {11, 0x07, 0},
    {12, 0x08, 0},    {13, 0x09, 0},    {14, 0x0A, 0}, {15, 0x0B, 0}, {32, 0xC8, 0x48}, {33, 0xD0, 0x50},
    {34, 0xCB, 0x4B}, {35, 0xCD, 0x4D}, {36, 0, 0x47}, {37, 0, 0x49}, {38, 0, 0x4F},    {39, 0, 0x51},
};

// Same order as the fields Axes returns, so index i names one axis in both places; OpenJoystick
// sets the range of each offset in turn.
constexpr di::DWORD kAxisOffsets[8] = {di::DIJOFS_X,         di::DIJOFS_Y,        di::DIJOFS_Z,
                                       di::DIJOFS_RX,        di::DIJOFS_RY,       di::DIJOFS_RZ,
                                       di::DIJOFS_SLIDER(0), di::DIJOFS_SLIDER(1)};

// Index 0..7 gives X, Y, Z, Rx, Ry, Rz, slider 0 and slider 1 of the given state; i is not
// checked, so callers keep it in 0..7.
std::int32_t* Axes(di::DIJOYSTATE& s, int i) {
  std::int32_t* axes[8] = {&s.lX, &s.lY, &s.lZ, &s.lRx, &s.lRy, &s.lRz, &s.rglSlider[0], &s.rglSlider[1]};
  return axes[i];
}

// Values combine bit by bit through unsigned, so a device reporting 0 leaves the other's value
// exactly. Two non-zero values give their bitwise union, not a sum or a maximum.
void OrInto(std::int32_t& to, std::int32_t value) {
  to = static_cast<std::int32_t>(static_cast<std::uint32_t>(to) | static_cast<std::uint32_t>(value));
}

}  // namespace

TDDIDEX::TDDIDEX(vcl::TComponent* owner) : TComponent(owner) {}

// Devices are unacquired and released here, so a component that is simply destroyed frees
// DirectInput.
TDDIDEX::~TDDIDEX() { ReleaseDevices(); }

// Runs once the published properties are in place, so Initialize already sees BackGround.
void TDDIDEX::Loaded() {
  if (AutoInitialize) Initialize();
}

// Null when the owner is not a form; that null window is then passed to every SetCooperativeLevel
// call.
win::HWND TDDIDEX::Window() const {
  auto* form = dynamic_cast<vcl::TForm*>(Owner());
  return form ? form->Handle() : nullptr;
}

// Every pointer is nulled after release and the count reset, so a second call does nothing.
// JoystickNames and ForceFeedbackFlags are left for Initialize to clear.
void TDDIDEX::ReleaseDevices() {
  // Iterating over the members' addresses lets the nulling reach the fields themselves.
  for (di::IDirectInputDevice** d : {&Keyboard, &Mouse}) {
    if (*d) {
      (*d)->Unacquire();
      (*d)->Release();
      *d = nullptr;
    }
  }
  for (auto& j : Joysticks) {
    if (j) {
      j->Unacquire();
      j->Release();
      j = nullptr;
    }
  }
  // With the count at 0, ReadDevice and DeviceExists refuse every joystick number until the
  // joysticks are enumerated again.
  JoystickCount = 0;
  if (DirectInput) {
    DirectInput->Release();
    DirectInput = nullptr;
  }
}

void TDDIDEX::Initialize() {
  // Releasing first means a second Initialize replaces the devices of the first instead of leaking
  // them.
  ReleaseDevices();
  // Any SetKey changes are lost here; every call restores the default key sets.
  std::memset(KeySets, 0, sizeof KeySets);
  for (const DefaultKey& k : kDefaultKeys) {
    KeySets[0][k.input] = k.set0;
    KeySets[1][k.input] = k.set1;
  }
  win::HWND window = Window();
  DDIDCheck(di::DirectInputCreate(nullptr, 0x0500, &DirectInput, nullptr),
            hako::sjis::FromUtf8("DirectInputの作成に失敗しました"));

  DDIDCheck(DirectInput->CreateDevice(di::GUID_SysKeyboard, &Keyboard, nullptr),
            hako::sjis::FromUtf8("DirectInputDevice(キーボード)の作成に失敗しました"));
  DDIDCheck(Keyboard->SetDataFormat(&di::c_dfDIKeyboard),
            hako::sjis::FromUtf8("DirectInputDeviceのデータフォーマット(キーボード)の指定に失敗しました"));
  // The keyboard is non-exclusive and follows BackGround. The mouse below is always foreground.
  DDIDCheck(Keyboard->SetCooperativeLevel(
                window, di::DISCL_NONEXCLUSIVE | (BackGround ? di::DISCL_BACKGROUND : di::DISCL_FOREGROUND)),
            hako::sjis::FromUtf8("DirectInputDeviceの協調レベルの設定に失敗しました"));

  DDIDCheck(DirectInput->CreateDevice(di::GUID_SysMouse, &Mouse, nullptr),
            hako::sjis::FromUtf8("DirectInputDevice(マウス)の作成に失敗しました"));
  DDIDCheck(Mouse->SetDataFormat(&di::c_dfDIMouse),
            hako::sjis::FromUtf8("DirectInputDeviceのデータフォーマット(マウス)の指定に失敗しました"));
  DDIDCheck(Mouse->SetCooperativeLevel(window, di::DISCL_NONEXCLUSIVE | di::DISCL_FOREGROUND),
            hako::sjis::FromUtf8("DirectInputDeviceの協調レベルの設定に失敗しました"));

  std::memset(ForceFeedbackFlags, 0, sizeof ForceFeedbackFlags);
  JoystickNames.Clear();
  JoystickCount = 0;
  // The first pass visits only attached force-feedback joysticks and flags them. The second pass
  // visits every attached joystick and skips those the first pass opened. Example: one
  // force-feedback wheel and one plain pad give the wheel device 2 with flag 1 and the pad device
  // 3 with flag 0.
  EnumeratingForceFeedback = true;
  DirectInput->EnumDevices(di::DIDEVTYPE_JOYSTICK, JoystickEnumCallback, this,
                           di::DIEDFL_ATTACHEDONLY | di::DIEDFL_FORCEFEEDBACK);
  EnumeratingForceFeedback = false;
  DirectInput->EnumDevices(di::DIDEVTYPE_JOYSTICK, JoystickEnumCallback, this, di::DIEDFL_ATTACHEDONLY);

  // The keyboard and mouse are acquired only after set-up; each joystick was acquired in
  // OpenJoystick.
  Keyboard->Acquire();
  Mouse->Acquire();
}

// self is the this passed to EnumDevices. Enumeration always continues, and OpenJoystick enforces
// the limit of 16.
di::BOOL TDDIDEX::JoystickEnumCallback(const di::DIDEVICEINSTANCE* instance, void* self) {
  static_cast<TDDIDEX*>(self)->OpenJoystick(instance);
  return di::DIENUM_CONTINUE;
}

void TDDIDEX::OpenJoystick(const di::DIDEVICEINSTANCE* instance) {
  // Joysticks beyond kMaxJoysticks are ignored quietly.
  if (JoystickCount >= kMaxJoysticks) return;
  if (!EnumeratingForceFeedback) {
    // Opened already in the force-feedback pass.
    for (int k = 0; k < JoystickCount; ++k) {
      // Flags are indexed by device number, hence 2 + k; an already opened device is recognised by
      // its product name.
      if (ForceFeedbackFlags[2 + k] && JoystickNames[k] == instance->tszProductName) return;
    }
  }
  di::IDirectInputDevice* first = nullptr;
  // A device that cannot be created is skipped; no slot is used and the count stays.
  if (DirectInput->CreateDevice(instance->guidInstance, &first, nullptr) != di::DI_OK) return;
  di::IDirectInputDevice2* device = nullptr;
  // The second interface provides Poll and CreateEffect. The first reference is released whether
  // or not the query succeeded.
  win::HRESULT r = first->QueryInterface(di::IID_IDirectInputDevice2, reinterpret_cast<void**>(&device));
  first->Release();
  if (r != di::DI_OK) return;
  // Stored in the slot at JoystickCount; the count is raised only at the end, after the name and
  // the flag are written.
  Joysticks[JoystickCount] = device;
  DDIDCheck(
      device->SetDataFormat(&di::c_dfDIJoystick),
      hako::sjis::FromUtf8("DirectInputDeviceのデータフォーマット(ジョイスティック)の指定に失敗しました"));
  const di::DWORD ground = BackGround ? di::DISCL_BACKGROUND : di::DISCL_FOREGROUND;
  // Exclusive access is tried first, and non-exclusive only when the device refuses it.
  if (device->SetCooperativeLevel(Window(), di::DISCL_EXCLUSIVE | ground) != di::DI_OK) {
    DDIDCheck(device->SetCooperativeLevel(Window(), di::DISCL_NONEXCLUSIVE | ground),
              hako::sjis::FromUtf8("DirectInputDeviceの協調レベルの設定に失敗しました"));
  }
  // Every axis gets the range -32768..32767 that ApplyDeadZone assumes. SetProperty results are
  // ignored, so an axis the device lacks does not stop the opening.
  for (di::DWORD offset : kAxisOffsets) {
    di::DIPROPRANGE range;
    range.diph.dwHow = di::DIPH_BYOFFSET;
    range.diph.dwObj = offset;
    range.lMin = -32768;
    range.lMax = 32767;
    device->SetProperty(di::DIPROP_RANGE, &range.diph);
  }
  device->Acquire();
  // Added in the same order as Joysticks, so JoystickNames[k] is the name of Joysticks[k].
  JoystickNames.Add(instance->tszProductName);
  ForceFeedbackFlags[2 + JoystickCount] = EnumeratingForceFeedback ? 1 : 0;
  ++JoystickCount;
}

// Example with DeadZone 5: lo = -1638 and hi = 1638 (truncated), so 1000 gives 0. 10000 gives
// (10000 - 1638) * 100 / 95 = 8802, and 32767 stays 32767.
std::int32_t TDDIDEX::ApplyDeadZone(std::int32_t value) const {
  // 64-bit arithmetic keeps the multiplications free of overflow for any 32-bit input.
  const std::int64_t zone = std::clamp<std::int32_t>(DeadZone, 0, 100);
  if (zone == 0) return value;
  const std::int64_t lo = zone * -32768 / 100, hi = zone * 32767 / 100;
  if (value >= lo && value <= hi) return 0;
  // At 100 the band already covers the whole axis range, so only out-of-range values reach this
  // line; returning here also keeps 100 - zone from being zero.
  if (zone >= 100) return 0;
  const std::int64_t from = value < 0 ? lo : hi;
  // Truncated bounds stretch a little past the axis ends for large zones (99 maps 32767 to
  // 32800): the result is kept in the axis range.
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>((value - from) * 100 / (100 - zone), -32768, 32767));
}

// Returns false for an unopened or invalid device; only numbers outside 0..kMaxJoysticks+1 are
// logged.
bool TDDIDEX::ReadDevice(bool merge, int device) {
  // The keyboard and mouse readers always merge into InputState, so this clearing is what makes a
  // first device replace the state.
  if (!merge) InputState = di::DIJOYSTATE{};
  if (device == 0) return ReadKeyboard();
  if (device == 1) return ReadMouse();
  if (device >= 2 && device < 2 + JoystickCount) return ReadJoystick(merge, device - 2);
  if (device < 0 || device >= 2 + kMaxJoysticks)
    DDIDDebugLog(hako::sjis::FromUtf8("無効なデバイス番号です。"));
  return false;
}

// Only the keyboard retries after reacquiring, so a keyboard lost to a focus change can still be
// read in the same call.
bool TDDIDEX::ReadKeyboard() {
  if (!Keyboard) return false;
  std::uint8_t keys[256];
  if (Keyboard->GetDeviceState(sizeof keys, keys) != di::DI_OK) {
    Keyboard->Acquire();
    if (Keyboard->GetDeviceState(sizeof keys, keys) != di::DI_OK) return false;
  }
  auto down = [&](int input) {
    // Bit 0x80 of a key byte is set while the key is down; a key from either set counts. The mask
    // keeps the index in 0..255.
    return ((keys[KeySets[0][input] & 0xFF] | keys[KeySets[1][input] & 0xFF]) & 0x80) != 0;
  };
  // The raw key bytes are OR'd in, so Button later tests the same 0x80 bit.
  for (int i = 0; i < 32; ++i) {
    // Code 0 is no key: keys[0] is never down, so it adds nothing.
    InputState.rgbButtons[i] |= keys[KeySets[0][i] & 0xFF] | keys[KeySets[1][i] & 0xFF];
  }
  // A diagonal counts for both of its directions: UpLeft sets up and left.
  const bool up = down(kUp) || down(kUpLeft) || down(kUpRight);
  const bool dn = down(kDown) || down(kDownLeft) || down(kDownRight);
  const bool left = down(kLeft) || down(kUpLeft) || down(kDownLeft);
  const bool right = down(kRight) || down(kUpRight) || down(kDownRight);
  // Up and down together add to 0; up alone gives -32767, which is OR'd onto the axis.
  OrInto(InputState.lY, (up ? -32767 : 0) + (dn ? 32767 : 0));
  OrInto(InputState.lX, (left ? -32767 : 0) + (right ? 32767 : 0));
  return true;
}

// The mouse's X, Y and Z replace the state's axes even when merging, while its four buttons are
// OR'd in.
bool TDDIDEX::ReadMouse() {
  if (!Mouse) return false;
  di::DIMOUSESTATE m;
  if (Mouse->GetDeviceState(sizeof m, &m) != di::DI_OK) {
    // The device is reacquired for the next call, but this call reports no reading.
    Mouse->Acquire();
    return false;
  }
  InputState.lX = m.lX;
  InputState.lY = m.lY;
  InputState.lZ = m.lZ;
  for (int i = 0; i < 4; ++i) InputState.rgbButtons[i] |= m.rgbButtons[i];
  return true;
}

bool TDDIDEX::ReadJoystick(bool merge, int k) {
  di::IDirectInputDevice2* joy = Joysticks[k];
  if (!joy) return false;
  // Poll's result is ignored; GetDeviceState below decides whether the read counts.
  joy->Poll();
  di::DIJOYSTATE s;
  if (joy->GetDeviceState(sizeof s, &s) != di::DI_OK) {
    joy->Acquire();
    return false;
  }
  // The dead zone is applied to the eight axes only; point-of-view values pass unchanged.
  for (int i = 0; i < 8; ++i) *Axes(s, i) = ApplyDeadZone(*Axes(s, i));
  // Without merging, the joystick's whole state replaces InputState, point-of-view values
  // included.
  if (!merge) {
    InputState = s;
    return true;
  }
  for (int i = 0; i < 8; ++i) OrInto(*Axes(InputState, i), *Axes(s, i));
  for (int i = 0; i < 4; ++i) InputState.rgdwPOV[i] |= s.rgdwPOV[i];
  for (int i = 0; i < 32; ++i) InputState.rgbButtons[i] |= s.rgbButtons[i];
  return true;
}

// Example: Poll({2, 0}) replaces the state with joystick 0, then merges the keyboard. An empty
// list returns false and leaves InputState as it was.
bool TDDIDEX::Poll(std::initializer_list<int> devices) {
  bool result = false;
  bool first = true;
  for (int device : devices) {
    // ReadDevice comes first in the expression so that short-circuiting never skips a device once
    // result is true.
    result = ReadDevice(!first, device) || result;
    first = false;
  }
  return result;
}

// Reads the merged state as of the last Poll or ReadDevice; nothing is read from the devices here.
bool TDDIDEX::Button(int i) {
  if (i < 0 || i >= 32) {
    DDIDDebugLog(hako::sjis::FromUtf8("無効なボタン番号です。"));
    return false;
  }
  return (InputState.rgbButtons[i] & 0x80) != 0;
}

// out needs 12 entries; the point-of-view DWORDs are reinterpreted as signed.
void TDDIDEX::GetAxes(std::int32_t out[12]) {
  for (int i = 0; i < 8; ++i) out[i] = *Axes(InputState, i);
  for (int i = 0; i < 4; ++i) out[8 + i] = static_cast<std::int32_t>(InputState.rgdwPOV[i]);
}

void TDDIDEX::GetDirections(std::int32_t out[12]) {
  GetAxes(out);
  // Only the eight axes become signs (-32767 gives -1, 0 gives 0, 5 gives 1); the four
  // point-of-view entries stay raw.
  for (int i = 0; i < 8; ++i) out[i] = (out[i] > 0) - (out[i] < 0);
}

// Code 0 is accepted and clears the input's key in that set; codes above 0xFF are refused.
void TDDIDEX::SetKey(int set, int input, std::uint32_t code) {
  if (set < 0 || set > 1 || input < 0 || input >= kLogicalInputs || code > 0xFF) {
    DDIDDebugLog(
        vcl::Format(hako::sjis::FromUtf8("無効なキー設定です(%d, %d, %u)。").c_str(), set, input, code));
    return;
  }
  KeySets[set][input] = code;
}

// Entries 0 and 1 (keyboard and mouse) are never written after the clearing, so they answer false;
// JoystickCount + 1 is the last joystick's device number.
bool TDDIDEX::HasForceFeedback(int device) {
  if (device < 0 || device > JoystickCount + 1) return false;
  return ForceFeedbackFlags[device] != 0;
}

// Takes a device number (2..JoystickCount+1), not a joystick index.
di::IDirectInputDevice2* TDDIDEX::JoystickDevice(int device) {
  if (device < 2 || device > JoystickCount + 1) {
    DDIDDebugLog(hako::sjis::FromUtf8("無効なジョイスティック番号です。"));
    return nullptr;
  }
  return Joysticks[device - 2];
}

// Does nothing for devices without force feedback. The device is unacquired around the property
// change and acquired again; SetProperty's result is ignored.
void TDDIDEX::SetAutoCenter(int device, bool on) {
  if (!HasForceFeedback(device)) return;
  di::IDirectInputDevice2* joy = Joysticks[device - 2];
  joy->Unacquire();
  di::DIPROPDWORD p;
  p.diph.dwHow = di::DIPH_DEVICE;
  p.dwData = on ? di::DIPROPAUTOCENTER_ON : di::DIPROPAUTOCENTER_OFF;
  joy->SetProperty(di::DIPROP_AUTOCENTER, &p.diph);
  joy->Acquire();
}

// Keyboard and mouse count even when their devices could not be opened.
bool TDDIDEX::DeviceExists(int device) const {
  return device == 0 || device == 1 || (device >= 2 && device < 2 + JoystickCount);
}
