// DirectInput: the system keyboard and mouse and the attached joysticks read from the shared
// input state, with data formats, cooperative levels and acquisition, device properties, and
// force-feedback effects played on the joystick's haptic device (recorded headless).
//
// Acquisition: a device is read only while acquired. A foreground device loses its acquisition
// when its window is not the foreground window: the next read returns DIERR_INPUTLOST, later
// reads DIERR_NOTACQUIRED, and Acquire succeeds again once the window is in front. An unplugged
// joystick reads DIERR_INPUTLOST and cannot be acquired.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace di {

using win::BOOL;
using win::BYTE;
using win::DWORD;
using win::HRESULT;
using win::HWND;
using win::LONG;

// Identifiers of devices, interfaces, effect types and properties.
struct GUID {
  std::uint32_t kind = 0;
  std::uint32_t instance = 0;
  bool operator==(const GUID&) const = default;
};
inline constexpr GUID GUID_NULL{0, 0};
inline constexpr GUID GUID_SysKeyboard{1, 0};
inline constexpr GUID GUID_SysMouse{2, 0};
inline constexpr GUID IID_IDirectInputDevice2{3, 0};
// Joystick instances are {kJoystickKind, slot}.
inline constexpr std::uint32_t kJoystickKind = 4;
inline constexpr GUID GUID_ConstantForce{16, 0};
inline constexpr GUID GUID_RampForce{17, 0};
inline constexpr GUID GUID_Square{18, 0};
inline constexpr GUID GUID_Sine{19, 0};
inline constexpr GUID GUID_Triangle{20, 0};
inline constexpr GUID GUID_SawtoothUp{21, 0};
inline constexpr GUID GUID_SawtoothDown{22, 0};
inline constexpr GUID GUID_Spring{23, 0};
inline constexpr GUID GUID_Damper{24, 0};
inline constexpr GUID GUID_Inertia{25, 0};
inline constexpr GUID GUID_Friction{26, 0};

constexpr DWORD DIRECTINPUT_VERSION = 0x0500;

constexpr HRESULT DI_OK = 0;
constexpr HRESULT DI_NOEFFECT = 1;
constexpr HRESULT DI_PROPNOEFFECT = 1;
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
constexpr HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT DIERR_ACQUIRED = static_cast<HRESULT>(0x800700AAu);
constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT DIERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = static_cast<HRESULT>(0x8007047Eu);
constexpr HRESULT DIERR_NOTEXCLUSIVEACQUIRED = static_cast<HRESULT>(0x80040205u);
constexpr HRESULT DIERR_NOTDOWNLOADED = static_cast<HRESULT>(0x80040203u);
constexpr HRESULT DIERR_INCOMPLETEEFFECT = static_cast<HRESULT>(0x80040206u);

constexpr DWORD DISCL_EXCLUSIVE = 0x1;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x2;
constexpr DWORD DISCL_FOREGROUND = 0x4;
constexpr DWORD DISCL_BACKGROUND = 0x8;

constexpr DWORD DIDEVTYPE_MOUSE = 2;
constexpr DWORD DIDEVTYPE_KEYBOARD = 3;
constexpr DWORD DIDEVTYPE_JOYSTICK = 4;
constexpr DWORD DIEDFL_ALLDEVICES = 0x0;
constexpr DWORD DIEDFL_ATTACHEDONLY = 0x1;
constexpr DWORD DIEDFL_FORCEFEEDBACK = 0x100;
constexpr BOOL DIENUM_STOP = 0;
constexpr BOOL DIENUM_CONTINUE = 1;

// Keyboard scan codes.
constexpr BYTE DIK_ESCAPE = 0x01, DIK_1 = 0x02, DIK_2 = 0x03, DIK_3 = 0x04, DIK_4 = 0x05, DIK_5 = 0x06,
               DIK_6 = 0x07, DIK_7 = 0x08, DIK_8 = 0x09, DIK_9 = 0x0A, DIK_0 = 0x0B, DIK_MINUS = 0x0C,
               DIK_EQUALS = 0x0D, DIK_BACK = 0x0E, DIK_TAB = 0x0F, DIK_Q = 0x10, DIK_W = 0x11, DIK_E = 0x12,
               DIK_R = 0x13, DIK_T = 0x14, DIK_Y = 0x15, DIK_U = 0x16, DIK_I = 0x17, DIK_O = 0x18,
               DIK_P = 0x19, DIK_RETURN = 0x1C, DIK_LCONTROL = 0x1D, DIK_A = 0x1E, DIK_S = 0x1F, DIK_D = 0x20,
               DIK_F = 0x21, DIK_G = 0x22, DIK_H = 0x23, DIK_J = 0x24, DIK_K = 0x25, DIK_L = 0x26,
               DIK_LSHIFT = 0x2A, DIK_Z = 0x2C, DIK_X = 0x2D, DIK_C = 0x2E, DIK_V = 0x2F, DIK_B = 0x30,
               DIK_N = 0x31, DIK_M = 0x32, DIK_RSHIFT = 0x36, DIK_MULTIPLY = 0x37, DIK_LMENU = 0x38,
               DIK_SPACE = 0x39, DIK_CAPITAL = 0x3A, DIK_F1 = 0x3B, DIK_F2 = 0x3C, DIK_F3 = 0x3D,
               DIK_F4 = 0x3E, DIK_F5 = 0x3F, DIK_F6 = 0x40, DIK_F7 = 0x41, DIK_F8 = 0x42, DIK_F9 = 0x43,
               DIK_F10 = 0x44, DIK_NUMLOCK = 0x45, DIK_SCROLL = 0x46, DIK_NUMPAD7 = 0x47, DIK_NUMPAD8 = 0x48,
               DIK_NUMPAD9 = 0x49, DIK_SUBTRACT = 0x4A, DIK_NUMPAD4 = 0x4B, DIK_NUMPAD5 = 0x4C,
               DIK_NUMPAD6 = 0x4D, DIK_ADD = 0x4E, DIK_NUMPAD1 = 0x4F, DIK_NUMPAD2 = 0x50, DIK_NUMPAD3 = 0x51,
               DIK_NUMPAD0 = 0x52, DIK_DECIMAL = 0x53, DIK_F11 = 0x57, DIK_F12 = 0x58, DIK_RCONTROL = 0x9D,
               DIK_DIVIDE = 0xB5, DIK_RMENU = 0xB8, DIK_HOME = 0xC7, DIK_UP = 0xC8, DIK_PRIOR = 0xC9,
               DIK_LEFT = 0xCB, DIK_RIGHT = 0xCD, DIK_END = 0xCF, DIK_DOWN = 0xD0, DIK_NEXT = 0xD1,
               DIK_INSERT = 0xD2, DIK_DELETE = 0xD3;
// The virtual-key code a scan code is read from (0 for none); the keyboard's state is the
// shared key state, which the window backend fills from the real keyboard.
int VirtualKeyOfScanCode(int dik);

// Data formats: what GetDeviceState returns.
struct DIDATAFORMAT {
  DWORD dwDevType = 0;
  DWORD dwDataSize = 0;
};
extern const DIDATAFORMAT c_dfDIKeyboard;  // 256 bytes, bit 7 = down
extern const DIDATAFORMAT c_dfDIMouse;     // DIMOUSESTATE
extern const DIDATAFORMAT c_dfDIJoystick;  // DIJOYSTATE

struct DIMOUSESTATE {
  LONG lX = 0, lY = 0, lZ = 0;
  BYTE rgbButtons[4] = {};
};
struct DIJOYSTATE {
  LONG lX = 0, lY = 0, lZ = 0;
  LONG lRx = 0, lRy = 0, lRz = 0;
  LONG rglSlider[2] = {};
  DWORD rgdwPOV[4] = {};
  BYTE rgbButtons[32] = {};
};
static_assert(sizeof(DIJOYSTATE) == 80);
// Offsets of DIJOYSTATE's members in the data format.
constexpr DWORD DIJOFS_X = 0, DIJOFS_Y = 4, DIJOFS_Z = 8, DIJOFS_RX = 12, DIJOFS_RY = 16, DIJOFS_RZ = 20;
constexpr DWORD DIJOFS_SLIDER(int n) { return 24 + 4 * static_cast<DWORD>(n); }
constexpr DWORD DIJOFS_POV(int n) { return 32 + 4 * static_cast<DWORD>(n); }
constexpr DWORD DIJOFS_BUTTON(int n) { return 48 + static_cast<DWORD>(n); }
constexpr DWORD kPovCentered = 0xFFFFFFFFu;

// Properties.
struct DIPROPHEADER {
  DWORD dwSize = 0;
  DWORD dwHeaderSize = sizeof(DIPROPHEADER);
  DWORD dwObj = 0;
  DWORD dwHow = 0;
};
struct DIPROPRANGE {
  DIPROPHEADER diph{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), 0, 0};
  LONG lMin = 0;
  LONG lMax = 0;
};
struct DIPROPDWORD {
  DIPROPHEADER diph{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, 0};
  DWORD dwData = 0;
};
constexpr DWORD DIPH_DEVICE = 0;
constexpr DWORD DIPH_BYOFFSET = 1;
enum DIPROP : int { DIPROP_RANGE = 4, DIPROP_AUTOCENTER = 9 };
constexpr DWORD DIPROPAUTOCENTER_OFF = 0;
constexpr DWORD DIPROPAUTOCENTER_ON = 1;

struct DIDEVICEINSTANCE {
  DWORD dwSize = sizeof(DIDEVICEINSTANCE);
  GUID guidInstance;
  GUID guidProduct;
  DWORD dwDevType = 0;
  char tszInstanceName[260] = {};
  char tszProductName[260] = {};
  GUID guidFFDriver;
};
using LPDIENUMDEVICESCALLBACK = BOOL (*)(const DIDEVICEINSTANCE* instance, void* ref);

// Force feedback.
constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD DI_FFNOMINALMAX = 10000;
constexpr DWORD DIEFF_OBJECTIDS = 0x01, DIEFF_OBJECTOFFSETS = 0x02, DIEFF_CARTESIAN = 0x10,
                DIEFF_POLAR = 0x20, DIEFF_SPHERICAL = 0x40;
constexpr DWORD DIEB_NOTRIGGER = 0xFFFFFFFFu;
constexpr DWORD DIEP_DURATION = 0x01, DIEP_SAMPLEPERIOD = 0x02, DIEP_GAIN = 0x04, DIEP_TRIGGERBUTTON = 0x08,
                DIEP_TRIGGERREPEATINTERVAL = 0x10, DIEP_AXES = 0x20, DIEP_DIRECTION = 0x40,
                DIEP_ENVELOPE = 0x80, DIEP_TYPESPECIFICPARAMS = 0x100, DIEP_NODOWNLOAD = 0x80000000u;
constexpr DWORD DIES_SOLO = 0x1, DIES_NODOWNLOAD = 0x80000000u;

struct DIENVELOPE {
  DWORD dwSize = sizeof(DIENVELOPE);
  DWORD dwAttackLevel = 0, dwAttackTime = 0, dwFadeLevel = 0, dwFadeTime = 0;
};
static_assert(sizeof(DIENVELOPE) == 20);
struct DICONSTANTFORCE {
  LONG lMagnitude = 0;
};
struct DIRAMPFORCE {
  LONG lStart = 0, lEnd = 0;
};
struct DIPERIODIC {
  DWORD dwMagnitude = 0;
  LONG lOffset = 0;
  DWORD dwPhase = 0;   // 1/100 degree
  DWORD dwPeriod = 0;  // microseconds
};
struct DICONDITION {
  LONG lOffset = 0, lPositiveCoefficient = 0, lNegativeCoefficient = 0;
  DWORD dwPositiveSaturation = 0, dwNegativeSaturation = 0;
  LONG lDeadBand = 0;
};
struct DIEFFECT {
  DWORD dwSize = sizeof(DIEFFECT);
  DWORD dwFlags = 0;
  DWORD dwDuration = 0;  // microseconds, INFINITE for ever
  DWORD dwSamplePeriod = 0;
  DWORD dwGain = 0;
  DWORD dwTriggerButton = DIEB_NOTRIGGER;  // data-format offset
  DWORD dwTriggerRepeatInterval = 0;
  DWORD cAxes = 0;
  DWORD* rgdwAxes = nullptr;
  LONG* rglDirection = nullptr;
  DIENVELOPE* lpEnvelope = nullptr;
  DWORD cbTypeSpecificParams = 0;
  void* lpvTypeSpecificParams = nullptr;
};

// Reference-counted objects: Release frees the object with its last reference.
class IUnknownLike {
 public:
  virtual ~IUnknownLike() = default;
  DWORD AddRef() { return ++refs_; }
  DWORD Release();

 private:
  DWORD refs_ = 1;
};

class IDirectInputEffect : public IUnknownLike {
 public:
  virtual HRESULT GetEffectGuid(GUID* guid) = 0;
  virtual HRESULT SetParameters(const DIEFFECT* effect, DWORD flags) = 0;
  virtual HRESULT Start(DWORD iterations, DWORD flags) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT Download() = 0;
  virtual HRESULT Unload() = 0;
};

// The device interface; it is also the effect-capable, pollable version.
class IDirectInputDevice : public IUnknownLike {
 public:
  virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
  virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  virtual HRESULT Poll() = 0;
  virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
  virtual HRESULT SetProperty(DIPROP property, const DIPROPHEADER* header) = 0;
  virtual HRESULT GetProperty(DIPROP property, DIPROPHEADER* header) = 0;
  virtual HRESULT CreateEffect(const GUID& type, const DIEFFECT* effect, IDirectInputEffect** out,
                               void* outer) = 0;
};
using IDirectInputDevice2 = IDirectInputDevice;

class IDirectInput : public IUnknownLike {
 public:
  virtual HRESULT CreateDevice(const GUID& instance, IDirectInputDevice** out, void* outer) = 0;
  // Joysticks with force feedback first when asked for those only; devType 0 lists every device.
  virtual HRESULT EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACK callback, void* ref, DWORD flags) = 0;
};

HRESULT DirectInputCreate(win::HINSTANCE instance, DWORD version, IDirectInput** out, void* outer);

}  // namespace di

namespace hako::dinput {

// What the program does to force-feedback effects, in order: tests read it, in both backends.
struct EffectEvent {
  enum class Kind { Create, SetParameters, Download, Start, Stop, Unload, AutoCenter };
  Kind kind = Kind::Create;
  int joystick = 0;  // slot
  di::GUID type;
  // The effect's parameters after the call.
  di::DWORD flags = 0, duration = 0, samplePeriod = 0, gain = 0, triggerButton = 0, triggerRepeatInterval = 0;
  di::DWORD axes[2] = {};
  di::LONG directions[2] = {};
  di::DWORD axisCount = 0;
  bool hasEnvelope = false;
  di::DIENVELOPE envelope;
  std::vector<std::uint8_t> typeParams;  // the type-specific block
  // Start: iterations and flags; SetParameters: the DIEP_ flags; AutoCenter: 1 on, 0 off.
  di::DWORD arg = 0, arg2 = 0;
};
std::vector<EffectEvent> EffectEvents();
void ClearEffectEvents();

// Tests: a joystick slot's product name and whether it has force feedback (headless joysticks
// are "HAKO Joystick 1" and "2", without force feedback, unless set here).
void SetJoystickForTests(int slot, const std::string& productName, bool forceFeedback);
void ResetForTests();

}  // namespace hako::dinput
