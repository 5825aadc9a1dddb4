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
// Presence from the shared input state; name and force feedback from SDL, or the test settings.
JoystickInfo Joystick(int slot);

// The haptic device of a joystick slot (SDL backend; headless every call does nothing and
// uploads succeed). Upload returns the effect's id, -1 when the device refused it.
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
