// One force-feedback effect of the input component: its parameters, read from an effect file in
// profile format ("machineGun.ffx"), created on a force-feedback joystick, started and stopped.
#pragma once
#include <cstdint>

#include "dddd/ddidex.h"
#include "platform/vcl/sysutils.h"

class TDDIDFFX : public vcl::TObject {
 public:
  explicit TDDIDFFX(TDDIDEX* owner);
  ~TDDIDFFX() override;

  void LoadFromFile(const vcl::AnsiString& fileName);
  void SetStyle(std::int32_t style);
  void SetDirection(win::POINT point);
  win::HRESULT SetTriggerButton(std::int32_t button);
  void Apply(int device);
  void Start(di::DWORD iterations, bool solo);
  void Stop();

  TDDIDEX* Owner;
  di::IDirectInputEffect* Effect = nullptr;
  bool Applied = false;
  di::DICONSTANTFORCE ConstantForce{10000};
  di::DIRAMPFORCE RampForce{0, 10000};
  di::DIPERIODIC Periodic{10000, 0, 0, 125000};
  di::DICONDITION Conditions[2];
  di::DIENVELOPE Envelope;
  di::DWORD Axes[3] = {di::DIJOFS_X, di::DIJOFS_Y, di::DIJOFS_Z};
  di::LONG Directions[3] = {0, -1, 0};
  di::GUID EffectType;
  std::int32_t Style = 3;
  std::int32_t Kind = 2;  // 0 constant, 1 ramp, 2 periodic, 3 condition
  di::DIEFFECT EffectDesc;
};
