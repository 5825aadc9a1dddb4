// The input component: DirectInput on the owner form's window for the keyboard, the mouse and up
// to 16 joysticks, merged into one joystick-format state with logical buttons, key sets and a
// dead zone; it also hands joysticks with force feedback to the effect class.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "platform/dinput/dinput.h"
#include "platform/vcl/classes.h"

class TDDIDEX : public vcl::TComponent {
 public:
  static constexpr int kMaxJoysticks = 16;
  static constexpr int kLogicalInputs = 40;  // 0..31 buttons, then up, down, left, right, the diagonals
  static constexpr int kUp = 32, kDown = 33, kLeft = 34, kRight = 35, kUpLeft = 36, kUpRight = 37,
                       kDownLeft = 38, kDownRight = 39;

  explicit TDDIDEX(vcl::TComponent* owner);
  ~TDDIDEX() override;
  void Loaded() override;

  // Published properties.
  std::int32_t DeadZone = 5;  // percent of the half range; used clamped to 0..100
  bool AutoInitialize = true;
  bool BackGround = false;

  // (Re)opens DirectInput, the keyboard, the mouse and every attached joystick.
  void Initialize();
  // Reads the devices in order: the first replaces InputState, the others merge into it.
  bool Poll(std::initializer_list<int> devices);
  bool ReadDevice(bool merge, int device);
  bool Button(int i);
  // X, Y, Z, rotations, sliders, then the four point-of-view values.
  void GetAxes(std::int32_t out[12]);
  // The same with each axis as -1, 0 or 1.
  void GetDirections(std::int32_t out[12]);
  void SetKey(int set, int input, std::uint32_t code);
  bool HasForceFeedback(int device);
  di::IDirectInputDevice2* JoystickDevice(int device);
  void SetAutoCenter(int device, bool on);
  // Device 0 (keyboard) and 1 (mouse) always; 2 + k when joystick k was opened.
  bool DeviceExists(int device) const;
  // The dead-zone mapping of one axis value.
  std::int32_t ApplyDeadZone(std::int32_t value) const;

  // Run-time fields.
  di::IDirectInput* DirectInput = nullptr;
  di::IDirectInputDevice* Keyboard = nullptr;
  di::IDirectInputDevice* Mouse = nullptr;
  vcl::TStringList JoystickNames;
  di::IDirectInputDevice2* Joysticks[kMaxJoysticks] = {};
  std::uint32_t KeySets[2][kLogicalInputs] = {};
  di::DIJOYSTATE InputState;
  std::int32_t JoystickCount = 0;
  std::uint8_t ForceFeedbackFlags[kMaxJoysticks + 2] = {};
  bool EnumeratingForceFeedback = false;

 private:
  static di::BOOL JoystickEnumCallback(const di::DIDEVICEINSTANCE* instance, void* self);
  void OpenJoystick(const di::DIDEVICEINSTANCE* instance);
  void ReleaseDevices();
  bool ReadKeyboard();
  bool ReadMouse();
  bool ReadJoystick(bool merge, int k);
  win::HWND Window() const;
};
