// DirectInput objects and devices: the keyboard from the shared key state, the mouse, the
// joysticks from the shared joystick state, with acquisition and properties.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/core/input.h"
#include "platform/dinput/internal.h"
#include "platform/win/user.h"

namespace di {

// Implements DirectInput over the shared input state: a factory that enumerates and creates
// keyboard, mouse and joystick devices, and a Device class that must have a data format before it
// can be acquired and must be acquired before it can be read. Every read first goes through
// CheckReadable, which unacquires a device whose foreground window is no longer in front or whose
// joystick has gone, and stops its effects. The keyboard's state is rebuilt from virtual-key state
// through kKeys, the mouse drains the motion gathered since its last read, and the joystick scales
// raw axes into per-axis ranges set through SetProperty. Device also hosts force-feedback effects,
// keeping a list of them and lending them its reference count. The three formats below are checked
// against a device's type in SetDataFormat, and their sizes check the buffer given to
// GetDeviceState.
const DIDATAFORMAT c_dfDIKeyboard{DIDEVTYPE_KEYBOARD, 256};
const DIDATAFORMAT c_dfDIMouse{DIDEVTYPE_MOUSE, sizeof(DIMOUSESTATE)};
const DIDATAFORMAT c_dfDIJoystick{DIDEVTYPE_JOYSTICK, sizeof(DIJOYSTATE)};

namespace {

// Scan code -> virtual-key code, and a second key that also counts (a generic Shift, Control or
// Alt from an input script stands for the left one).
struct KeyMap {
  BYTE dik;
  int vk;
  // Zero means there is no second key; the state loop tests alt before looking it up.
  int alt;
};
// Scan codes absent from this table never read as down, and VirtualKeyOfScanCode returns 0 for
// them.
constexpr KeyMap kKeys[] = {
    {DIK_ESCAPE, win::VK_ESCAPE, 0},
    {DIK_1, '1', 0},
    {DIK_2, '2', 0},
    {DIK_3, '3', 0},
    {DIK_4, '4', 0},
    {DIK_5, '5', 0},
    {DIK_6, '6', 0},
    {DIK_7, '7', 0},
    {DIK_8, '8', 0},
    {DIK_9, '9', 0},
    {DIK_0, '0', 0},
    {DIK_MINUS, 0xBD, 0},
    {DIK_EQUALS, 0xBB, 0},
    {DIK_BACK, win::VK_BACK, 0},
    {DIK_TAB, win::VK_TAB, 0},
    {DIK_Q, 'Q', 0},
    {DIK_W, 'W', 0},
    {DIK_E, 'E', 0},
    {DIK_R, 'R', 0},
    {DIK_T, 'T', 0},
    {DIK_Y, 'Y', 0},
    {DIK_U, 'U', 0},
    {DIK_I, 'I', 0},
    {DIK_O, 'O', 0},
    {DIK_P, 'P', 0},
    {DIK_RETURN, win::VK_RETURN, 0},
    {DIK_LCONTROL, win::VK_LCONTROL, win::VK_CONTROL},
    {DIK_A, 'A', 0},
    {DIK_S, 'S', 0},
    {DIK_D, 'D', 0},
    {DIK_F, 'F', 0},
    {DIK_G, 'G', 0},
    {DIK_H, 'H', 0},
    {DIK_J, 'J', 0},
    {DIK_K, 'K', 0},
    {DIK_L, 'L', 0},
    {DIK_LSHIFT, win::VK_LSHIFT, win::VK_SHIFT},
    {DIK_Z, 'Z', 0},
    {DIK_X, 'X', 0},
    {DIK_C, 'C', 0},
    {DIK_V, 'V', 0},
    {DIK_B, 'B', 0},
    {DIK_N, 'N', 0},
    {DIK_M, 'M', 0},
    {DIK_RSHIFT, win::VK_RSHIFT, 0},
    {DIK_MULTIPLY, win::VK_MULTIPLY, 0},
    {DIK_LMENU, 0xA4, win::VK_MENU},
    {DIK_SPACE, win::VK_SPACE, 0},
    {DIK_CAPITAL, win::VK_CAPITAL, 0},
    {DIK_F1, win::VK_F1, 0},
    {DIK_F2, win::VK_F2, 0},
    {DIK_F3, win::VK_F3, 0},
    {DIK_F4, win::VK_F4, 0},
    {DIK_F5, win::VK_F5, 0},
    {DIK_F6, win::VK_F6, 0},
    {DIK_F7, win::VK_F7, 0},
    {DIK_F8, win::VK_F8, 0},
    {DIK_F9, win::VK_F9, 0},
    {DIK_F10, win::VK_F10, 0},
    {DIK_NUMLOCK, win::VK_NUMLOCK, 0},
    {DIK_SCROLL, win::VK_SCROLL, 0},
    {DIK_NUMPAD7, win::VK_NUMPAD7, 0},
    {DIK_NUMPAD8, win::VK_NUMPAD8, 0},
    {DIK_NUMPAD9, win::VK_NUMPAD9, 0},
    {DIK_SUBTRACT, win::VK_SUBTRACT, 0},
    {DIK_NUMPAD4, win::VK_NUMPAD4, 0},
    {DIK_NUMPAD5, win::VK_NUMPAD5, 0},
    {DIK_NUMPAD6, win::VK_NUMPAD6, 0},
    {DIK_ADD, win::VK_ADD, 0},
    {DIK_NUMPAD1, win::VK_NUMPAD1, 0},
    {DIK_NUMPAD2, win::VK_NUMPAD2, 0},
    {DIK_NUMPAD3, win::VK_NUMPAD3, 0},
    {DIK_NUMPAD0, win::VK_NUMPAD0, 0},
    {DIK_DECIMAL, win::VK_DECIMAL, 0},
    {DIK_F11, win::VK_F11, 0},
    {DIK_F12, win::VK_F12, 0},
    {DIK_RCONTROL, win::VK_RCONTROL, 0},
    {DIK_DIVIDE, win::VK_DIVIDE, 0},
    {DIK_RMENU, 0xA5, 0},
    {DIK_HOME, win::VK_HOME, 0},
    {DIK_UP, win::VK_UP, 0},
    {DIK_PRIOR, win::VK_PRIOR, 0},
    {DIK_LEFT, win::VK_LEFT, 0},
    {DIK_RIGHT, win::VK_RIGHT, 0},
    {DIK_END, win::VK_END, 0},
    {DIK_DOWN, win::VK_DOWN, 0},
    {DIK_NEXT, win::VK_NEXT, 0},
    {DIK_INSERT, win::VK_INSERT, 0},
    {DIK_DELETE, win::VK_DELETE, 0},
};

enum class Kind { Keyboard, Mouse, Joystick };

class Device final : public IDirectInputDevice, public hako::dinput::detail::EffectHost {
 public:
  // Every axis starts at 0..65535 until SetProperty narrows it.
  Device(Kind kind, int slot) : kind_(kind), slot_(slot) {
    for (auto& r : ranges_) r = {0, 65535};
  }

  HRESULT QueryInterface(const GUID& iid, void** out) override {
    if (!out) return DIERR_INVALIDPARAM;
    // Only this interface is answered; the AddRef gives the caller its own reference.
    if (iid == IID_IDirectInputDevice2) {
      AddRef();
      *out = static_cast<IDirectInputDevice*>(this);
      return DI_OK;
    }
    *out = nullptr;
    return win::E_NOINTERFACE;
  }

  HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
    if (acquired_) return DIERR_ACQUIRED;
    // The format must match the device's type, so a mouse refuses the keyboard format. Only the
    // pointer is kept, so the format must stay alive while the device uses it.
    if (!format || format->dwDevType != DevType() || format->dwDataSize == 0) return DIERR_INVALIDPARAM;
    format_ = format;
    return DI_OK;
  }

  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
    if (acquired_) return DIERR_ACQUIRED;
    bool excl = flags & DISCL_EXCLUSIVE, nonexcl = flags & DISCL_NONEXCLUSIVE;
    bool fore = flags & DISCL_FOREGROUND, back = flags & DISCL_BACKGROUND;
    // Exactly one of each pair must be set: exclusive together with non-exclusive makes excl equal
    // nonexcl and is refused, and so is neither.
    if (excl == nonexcl || fore == back || !window || !win::IsWindow(window)) return DIERR_INVALIDPARAM;
    if (kind_ == Kind::Keyboard && excl && back) return DIERR_UNSUPPORTED;
    window_ = window;
    exclusive_ = excl;
    foreground_ = fore;
    return DI_OK;
  }

  HRESULT Acquire() override {
    // The checks run in this order: no format, then already acquired (DI_NOEFFECT), then an absent
    // joystick, then a foreground device whose window is not in front.
    if (!format_) return DIERR_INVALIDPARAM;
    if (acquired_) return DI_NOEFFECT;
    if (kind_ == Kind::Joystick && !hako::dinput::detail::Joystick(slot_).present) return DIERR_INPUTLOST;
    if (foreground_ && !InFront()) return DIERR_OTHERAPPHASPRIO;
    acquired_ = true;
    return DI_OK;
  }

  HRESULT Unacquire() override {
    if (!acquired_) return DI_NOEFFECT;
    // Lose also stops every effect this device hosts.
    Lose();
    return DI_OK;
  }

  HRESULT Poll() override {
    if (HRESULT r = CheckReadable(); r != DI_OK) return r;
    // The readability check runs first, so an unacquired or lost device reports that error. Only a
    // joystick reports DI_OK; keyboard and mouse give DI_NOEFFECT.
    return kind_ == Kind::Joystick ? DI_OK : DI_NOEFFECT;
  }

  HRESULT GetDeviceState(DWORD size, void* data) override {
    if (HRESULT r = CheckReadable(); r != DI_OK) return r;
    // The size must equal the format's exactly, for example 256 for c_dfDIKeyboard.
    if (!data || size != format_->dwDataSize) return DIERR_INVALIDPARAM;
    switch (kind_) {
      case Kind::Keyboard: {
        auto* keys = static_cast<BYTE*>(data);
        std::memset(keys, 0, 256);
        const std::array<bool, 256> down = hako::input::KeysDown();  // one reading for all keys
        auto isDown = [&down](int vk) { return vk >= 0 && vk < 256 && down[static_cast<std::size_t>(vk)]; };
        for (const KeyMap& k : kKeys) {
          // A generic Shift sets DIK_LSHIFT through its alt, but never DIK_RSHIFT, whose alt is 0.
          if (isDown(k.vk) || (k.alt && isDown(k.alt))) keys[k.dik] = 0x80;
        }
        break;
      }
      case Kind::Mouse: {
        DIMOUSESTATE s;
        // Relative axes: the movement since the previous read.
        const hako::input::MouseMotion motion = hako::input::TakeMouseMotion();
        s.lX = motion.x;
        s.lY = motion.y;
        s.lZ = motion.z;
        static constexpr int kButtons[3] = {win::VK_LBUTTON, win::VK_RBUTTON, win::VK_MBUTTON};
        for (int i = 0; i < 3; ++i) s.rgbButtons[i] = hako::input::KeyDown(kButtons[i]) ? 0x80 : 0;
        std::memcpy(data, &s, sizeof s);
        break;
      }
      case Kind::Joystick: {
        hako::input::Joystick j = hako::input::GetJoystick(slot_);
        DIJOYSTATE s;
        LONG* axes[8] = {&s.lX, &s.lY, &s.lZ, &s.lRx, &s.lRy, &s.lRz, &s.rglSlider[0], &s.rglSlider[1]};
        // The two sliders are always fed 0, which scales to the middle of their range: 32768 in
        // the default 0..65535.
        for (int i = 0; i < 8; ++i) *axes[i] = Scale(i, i < 6 ? j.axes[i] : 0);
        for (DWORD& pov : s.rgdwPOV) pov = kPovCentered;
        // Bit b of the button mask becomes button b, down as 0x80.
        for (int b = 0; b < 32; ++b) s.rgbButtons[b] = (j.buttons >> b) & 1u ? 0x80 : 0;
        std::memcpy(data, &s, sizeof s);
        break;
      }
    }
    return DI_OK;
  }

  HRESULT SetProperty(DIPROP property, const DIPROPHEADER* header) override {
    if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
    // The header is checked before acquisition, so a bad header gives DIERR_INVALIDPARAM even
    // while acquired.
    if (acquired_) return DIERR_ACQUIRED;
    if (property == DIPROP_RANGE) {
      if (kind_ != Kind::Joystick || header->dwSize != sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
      const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
      // An empty or inverted range such as 5..5 is refused.
      if (range->lMin >= range->lMax) return DIERR_INVALIDPARAM;
      // A device-wide range overwrites all eight axes at once.
      if (header->dwHow == DIPH_DEVICE) {
        for (auto& r : ranges_) r = {range->lMin, range->lMax};
        return DI_OK;
      }
      int axis = AxisOfOffset(header);
      if (axis < 0) return DIERR_INVALIDPARAM;
      ranges_[axis] = {range->lMin, range->lMax};
      return DI_OK;
    }
    if (property == DIPROP_AUTOCENTER) {
      if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE) return DIERR_INVALIDPARAM;
      if (!HasForceFeedback()) return DIERR_UNSUPPORTED;
      // Any value other than OFF turns centring on. The event is recorded before the haptic side
      // is told.
      autoCenter_ = reinterpret_cast<const DIPROPDWORD*>(header)->dwData != DIPROPAUTOCENTER_OFF;
      hako::dinput::EffectEvent e;
      e.kind = hako::dinput::EffectEvent::Kind::AutoCenter;
      e.joystick = slot_;
      e.arg = autoCenter_ ? 1 : 0;
      hako::dinput::detail::Record(e);
      hako::dinput::detail::HapticAutoCenter(slot_, autoCenter_);
      return DI_OK;
    }
    return DIERR_UNSUPPORTED;
  }

  HRESULT GetProperty(DIPROP property, DIPROPHEADER* header) override {
    if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
    if (property == DIPROP_RANGE) {
      if (kind_ != Kind::Joystick || header->dwSize != sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
      // A device-wide query reports axis 0's range, which matches every axis only after a
      // device-wide set. Reading is allowed while acquired.
      int axis = header->dwHow == DIPH_DEVICE ? 0 : AxisOfOffset(header);
      if (axis < 0) return DIERR_INVALIDPARAM;
      auto* range = reinterpret_cast<DIPROPRANGE*>(header);
      range->lMin = ranges_[axis].min;
      range->lMax = ranges_[axis].max;
      return DI_OK;
    }
    if (property == DIPROP_AUTOCENTER) {
      if (header->dwSize != sizeof(DIPROPDWORD) || !HasForceFeedback()) return DIERR_UNSUPPORTED;
      reinterpret_cast<DIPROPDWORD*>(header)->dwData =
          autoCenter_ ? DIPROPAUTOCENTER_ON : DIPROPAUTOCENTER_OFF;
      return DI_OK;
    }
    return DIERR_UNSUPPORTED;
  }

  HRESULT CreateEffect(const GUID& type, const DIEFFECT* effect, IDirectInputEffect** out, void*) override {
    if (!out) return DIERR_INVALIDPARAM;
    *out = nullptr;
    // Keyboard, mouse and a joystick without force feedback all refuse here, with *out already
    // null.
    if (!HasForceFeedback()) return DIERR_DEVICENOTREG;
    return hako::dinput::detail::CreateEffect(this, slot_, type, effect, out);
  }

  // Effects may be downloaded now.
  bool ExclusivelyAcquired() override {
    // These are the conditions CheckReadable would otherwise treat as a loss, plus exclusive
    // acquisition.
    return acquired_ && exclusive_ && hako::dinput::detail::Joystick(slot_).present &&
           !(foreground_ && !InFront());
  }
  void AddEffect(hako::dinput::detail::Effect* e) override { effects_.push_back(e); }
  void RemoveEffect(hako::dinput::detail::Effect* e) override {
    // Every copy of the pointer is removed.
    effects_.erase(std::remove(effects_.begin(), effects_.end(), e), effects_.end());
  }
  void StopAllEffects(hako::dinput::detail::Effect* except) override {
    // Lose passes nullptr, so every effect stops; a non-null except leaves that one running.
    for (auto* e : effects_) {
      if (e != except) hako::dinput::detail::StopEffect(e);
    }
  }
  // Effects reach this device's reference count through these two calls.
  void HostAddRef() override { AddRef(); }
  void HostRelease() override { Release(); }

 private:
  struct Range {
    LONG min, max;
  };

  DWORD DevType() const {
    return kind_ == Kind::Keyboard ? DIDEVTYPE_KEYBOARD
           : kind_ == Kind::Mouse  ? DIDEVTYPE_MOUSE
                                   : DIDEVTYPE_JOYSTICK;
  }
  bool HasForceFeedback() const {
    return kind_ == Kind::Joystick && hako::dinput::detail::Joystick(slot_).forceFeedback;
  }
  bool InFront() const { return window_ && win::GetForegroundWindow() == window_; }
  static int AxisOfOffset(const DIPROPHEADER* header) {
    // Only by-offset queries on whole four-byte fields up to the second slider are accepted; an
    // offset of 8 gives axis 2, the Z axis in GetDeviceState's order.
    if (header->dwHow != DIPH_BYOFFSET || header->dwObj % 4 != 0 || header->dwObj > DIJOFS_SLIDER(1))
      return -1;
    return static_cast<int>(header->dwObj / 4);
  }
  LONG Scale(int axis, int value) const {
    const Range& r = ranges_[axis];
    // The 64-bit sum keeps value times span from overflowing. -32768 maps to min and 32767 to max;
    // with range -100..100, raw 0 gives -100 + 32768*200/65535 = -100 + 100 = 0.
    std::int64_t span = std::int64_t{r.max} - r.min;
    return static_cast<LONG>(r.min + (std::int64_t{value} + 32768) * span / 65535);
  }
  // DI_OK when the device can be read now; a device that lost its input is unacquired.
  HRESULT CheckReadable() {
    if (!acquired_) return DIERR_NOTACQUIRED;
    bool lost = (foreground_ && !InFront()) ||
                (kind_ == Kind::Joystick && !hako::dinput::detail::Joystick(slot_).present);
    // After a loss the device is unacquired, so later reads return DIERR_NOTACQUIRED until Acquire
    // succeeds again.
    if (lost) {
      Lose();
      return DIERR_INPUTLOST;
    }
    return DI_OK;
  }
  void Lose() {
    acquired_ = false;
    StopAllEffects(nullptr);
  }

  Kind kind_;
  int slot_;
  const DIDATAFORMAT* format_ = nullptr;
  HWND window_ = nullptr;
  bool exclusive_ = false;
  bool foreground_ = false;  // the default level is non-exclusive background
  bool acquired_ = false;
  bool autoCenter_ = true;
  // One range per axis, in the order GetDeviceState fills them: X, Y, Z, Rx, Ry, Rz, slider 0,
  // slider 1.
  Range ranges_[8];
  // Registered through AddEffect and stopped together by Lose.
  std::vector<hako::dinput::detail::Effect*> effects_;
};

class DirectInput final : public IDirectInput {
 public:
  HRESULT CreateDevice(const GUID& instance, IDirectInputDevice** out, void*) override {
    if (!out) return DIERR_INVALIDPARAM;
    *out = nullptr;
    // A joystick GUID is accepted only for slot 0 or 1 and only while that joystick is present;
    // anything else leaves *out null and returns DIERR_DEVICENOTREG.
    if (instance == GUID_SysKeyboard) {
      *out = new Device(Kind::Keyboard, 0);
    } else if (instance == GUID_SysMouse) {
      *out = new Device(Kind::Mouse, 0);
    } else if (instance.kind == kJoystickKind && instance.instance < 2 &&
               hako::dinput::detail::Joystick(static_cast<int>(instance.instance)).present) {
      *out = new Device(Kind::Joystick, static_cast<int>(instance.instance));
    } else {
      return DIERR_DEVICENOTREG;
    }
    return DI_OK;
  }

  HRESULT EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACK callback, void* ref, DWORD flags) override {
    if (!callback) return DIERR_INVALIDPARAM;
    // Instance and product GUIDs are the same. It returns false when the callback asks to stop,
    // and EnumDevices then returns DI_OK at once.
    auto emit = [&](GUID guid, DWORD type, const std::string& name, bool ff) {
      DIDEVICEINSTANCE d;
      d.guidInstance = guid;
      d.guidProduct = guid;
      d.dwDevType = type;
      std::snprintf(d.tszInstanceName, sizeof d.tszInstanceName, "%s", name.c_str());
      std::snprintf(d.tszProductName, sizeof d.tszProductName, "%s", name.c_str());
      d.guidFFDriver = ff ? GUID{kJoystickKind, 0x100} : GUID_NULL;
      return callback(&d, ref) != DIENUM_STOP;
    };
    // The force-feedback flag skips keyboard, mouse and joysticks without force feedback; a
    // devType of 0 lists every kind.
    bool ffOnly = flags & DIEDFL_FORCEFEEDBACK;
    if (!ffOnly && (devType == 0 || devType == DIDEVTYPE_KEYBOARD)) {
      if (!emit(GUID_SysKeyboard, DIDEVTYPE_KEYBOARD, "Keyboard", false)) return DI_OK;
    }
    if (!ffOnly && (devType == 0 || devType == DIDEVTYPE_MOUSE)) {
      if (!emit(GUID_SysMouse, DIDEVTYPE_MOUSE, "Mouse", false)) return DI_OK;
    }
    if (devType == 0 || devType == DIDEVTYPE_JOYSTICK) {
      for (int slot = 0; slot < 2; ++slot) {
        auto info = hako::dinput::detail::Joystick(slot);
        if (!info.present || (ffOnly && !info.forceFeedback)) continue;
        if (!emit(GUID{kJoystickKind, static_cast<std::uint32_t>(slot)}, DIDEVTYPE_JOYSTICK, info.name,
                  info.forceFeedback)) {
          return DI_OK;
        }
      }
    }
    return DI_OK;
  }
};

}  // namespace

DWORD IUnknownLike::Release() {
  // The count is copied before the delete, since the object is gone once the count reaches zero.
  DWORD left = --refs_;
  if (left == 0) delete this;
  return left;
}

int VirtualKeyOfScanCode(int dik) {
  // A linear search that returns the first match, or 0 for an unmapped code.
  for (const KeyMap& k : kKeys) {
    if (k.dik == dik) return k.vk;
  }
  return 0;
}

HRESULT DirectInputCreate(win::HINSTANCE, DWORD version, IDirectInput** out, void*) {
  if (!out) return DIERR_INVALIDPARAM;
  *out = nullptr;
  // Versions newer than DIRECTINPUT_VERSION are refused; older ones are accepted.
  if (version > DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
  *out = new DirectInput;
  return DI_OK;
}

}  // namespace di
