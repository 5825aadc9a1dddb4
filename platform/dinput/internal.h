// Shared inside the DirectInput family: joystick facts, the haptic backend and the effect recorder.
#pragma once
#include <string>

#include "platform/dinput/dinput.h"

namespace hako::dinput::detail {

struct JoystickInfo {
  bool present = false;
  std::string name;
  bool forceFeedback = false;
};
// Presence from the shared input state; name and force feedback from the backend's stick, or the
// test settings.
JoystickInfo Joystick(int slot);

// The real sticks' names and haptic devices: one implementation per backend (the real sticks', or none when
// headless: no stick of its own, every effect call does nothing and uploads succeed), chosen
// from HAKO_BACKEND. Upload returns the effect's id, -1 when the device refused it.
struct Haptics {
  bool (*describe)(int slot, JoystickInfo* info);  // name and force feedback; false: no such stick
  int (*upload)(int slot, const EffectEvent& params, int existingId);
  void (*run)(int slot, int id, di::DWORD iterations, bool solo);
  void (*stop)(int slot, int id);
  void (*destroy)(int slot, int id);
  void (*autoCenter)(int slot, bool on);
  void (*reset)();  // tests: closes what it opened
};
const Haptics& SdlHaptics();
const Haptics& HeadlessHaptics();
const Haptics& TheHaptics();

// The haptic device of a joystick slot, through TheHaptics().
int HapticUpload(int slot, const EffectEvent& params, int existingId);
void HapticRun(int slot, int id, di::DWORD iterations, bool solo);
void HapticStop(int slot, int id);
void HapticDestroy(int slot, int id);
void HapticAutoCenter(int slot, bool on);
void HapticResetForTests();

void Record(const EffectEvent& event);

class Effect;
// What an effect needs of its device.
class EffectHost {
 public:
  virtual ~EffectHost() = default;
  virtual bool ExclusivelyAcquired() = 0;
  virtual void AddEffect(Effect* effect) = 0;
  virtual void RemoveEffect(Effect* effect) = 0;
  virtual void StopAllEffects(Effect* except) = 0;
  virtual void HostAddRef() = 0;
  virtual void HostRelease() = 0;
};
// Checks the parameters and makes the effect; downloads it when the device is exclusively acquired.
di::HRESULT CreateEffect(EffectHost* host, int slot, const di::GUID& type, const di::DIEFFECT* params,
                         di::IDirectInputEffect** out);
// Stops a playing effect (the device lost its acquisition, or another effect plays solo).
void StopEffect(Effect* effect);

}  // namespace hako::dinput::detail
