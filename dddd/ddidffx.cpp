// The force-feedback effect: styles, the effect file, creation on a joystick, start and stop.
#include "dddd/ddidffx.h"

#include "dddd/debug_log.h"
#include "platform/core/sjis.h"
#include "platform/vcl/inifiles.h"

namespace {

// The effect's GUID and its Kind, which selects the type-specific parameter block.
struct StyleEntry {
  di::GUID type;
  std::int32_t kind;
};
// Indexed by style 0..10: one constant, one ramp, five periodic waveforms and four conditions.
constexpr StyleEntry kStyles[11] = {
    {di::GUID_ConstantForce, 0}, {di::GUID_RampForce, 1},  {di::GUID_Square, 2},       {di::GUID_Sine, 2},
    {di::GUID_Triangle, 2},      {di::GUID_SawtoothUp, 2}, {di::GUID_SawtoothDown, 2}, {di::GUID_Spring, 3},
    {di::GUID_Damper, 3},        {di::GUID_Inertia, 3},    {di::GUID_Friction, 3},
};

}  // namespace

// EffectDesc points at this object's own Axes, Directions and Envelope. cAxes is 2, so only the X
// and Y entries are used. Style 3 is a periodic sine, which matches Kind's default of 2.
TDDIDFFX::TDDIDFFX(TDDIDEX* owner) : Owner(owner) {
  // Offset 0, both coefficients and both saturations 10000, dead band 0.
  for (di::DICONDITION& c : Conditions) c = {0, 10000, 10000, 10000, 10000, 0};
  EffectDesc.dwFlags = di::DIEFF_CARTESIAN | di::DIEFF_OBJECTOFFSETS;
  EffectDesc.dwDuration = di::INFINITE;
  EffectDesc.dwSamplePeriod = 0;
  EffectDesc.dwGain = 10000;
  EffectDesc.dwTriggerButton = di::DIEB_NOTRIGGER;
  EffectDesc.dwTriggerRepeatInterval = 0;
  EffectDesc.cAxes = 2;
  EffectDesc.rgdwAxes = Axes;
  EffectDesc.rglDirection = Directions;
  EffectDesc.lpEnvelope = &Envelope;
  SetStyle(3);
}

TDDIDFFX::~TDDIDFFX() {
  if (Effect) Effect->Release();
}

// An out-of-range style is logged and nothing changes. Example: style 7 has kind 3, so the
// descriptor points at Conditions[0].
void TDDIDFFX::SetStyle(std::int32_t style) {
  if (style < 0 || style > 10) {
    DDIDDebugLog(vcl::Format(hako::sjis::FromUtf8("無効なエフェクトスタイルです(%d)。").c_str(), style));
    return;
  }
  Style = style;
  if (Applied) {
    DDIDCheck(1, hako::sjis::FromUtf8("Applyした後でStyleオブジェクトを変更することは出来ません、Styleを変更"
                                      "する前に、Unloadしてください"));
  }
  EffectType = kStyles[style].type;
  Kind = kStyles[style].kind;
  switch (Kind) {
    case 0:
      EffectDesc.cbTypeSpecificParams = sizeof ConstantForce;
      EffectDesc.lpvTypeSpecificParams = &ConstantForce;
      break;
    case 1:
      EffectDesc.cbTypeSpecificParams = sizeof RampForce;
      EffectDesc.lpvTypeSpecificParams = &RampForce;
      break;
    case 2:
      EffectDesc.cbTypeSpecificParams = sizeof Periodic;
      EffectDesc.lpvTypeSpecificParams = &Periodic;
      break;
    default:  // one condition serves both axes
      EffectDesc.cbTypeSpecificParams = sizeof Conditions[0];
      EffectDesc.lpvTypeSpecificParams = &Conditions[0];
      break;
  }
}

// Example: the default (0, -1) points along negative Y. After Apply, only the direction is sent to
// the effect.
void TDDIDFFX::SetDirection(win::POINT point) {
  Directions[0] = point.x;
  Directions[1] = point.y;
  if (Applied) Effect->SetParameters(&EffectDesc, di::DIEP_DIRECTION);
}

// Button 0..31 becomes that button's offset in the joystick data format; any other value means no
// trigger. DI_OK is returned when no effect exists yet.
win::HRESULT TDDIDFFX::SetTriggerButton(std::int32_t button) {
  EffectDesc.dwTriggerButton = button >= 0 && button <= 31 ? di::DIJOFS_BUTTON(button) : di::DIEB_NOTRIGGER;
  if (Applied) return Effect->SetParameters(&EffectDesc, di::DIEP_TRIGGERBUTTON);
  return di::DI_OK;
}

void TDDIDFFX::LoadFromFile(const vcl::AnsiString& fileName) {
  if (Applied) {
    DDIDCheck(
        1, hako::sjis::FromUtf8("Applyした後でLoadFromFileを呼ぶことは出来ません、一旦、Unloadしてください"));
    return;
  }
  // Beside the program, not in the Windows folder where the profile functions would look.
  vcl::AnsiString name = fileName;
  // A name without a path is resolved next to the program file.
  if (vcl::ExtractFilePath(name).empty()) name = vcl::ExtractFilePath(vcl::ProgramFileName()) + name;
  if (!vcl::FileExists(name)) {
    DDIDCheck(1, hako::sjis::FromUtf8("ファイル ") + name + hako::sjis::FromUtf8(" は、開けません"));
    return;
  }
  vcl::TIniFile ini(name);
  // A signed value is reinterpreted as a DWORD, so -1 gives 0xFFFFFFFF, the value INFINITE has in
  // the Windows headers.
  auto dword = [&](const char* section, const char* key, std::int32_t def) {
    return static_cast<di::DWORD>(ini.ReadInteger(section, key, def));
  };
  std::int32_t style = ini.ReadInteger("general", "style", 3);
  // An out-of-range style in the file is ignored and the current style is kept.
  if (style >= 0 && style <= 10) SetStyle(style);
  // Apply is refused before this line, so SetDirection only stores the values here.
  SetDirection(
      win::POINT{ini.ReadInteger("general", "directionX", 0), ini.ReadInteger("general", "directionY", -1)});
  EffectDesc.dwDuration = dword("fx", "dwDuration", -1);
  EffectDesc.dwSamplePeriod = dword("fx", "dwSamplePeriod", 0);
  EffectDesc.dwGain = dword("fx", "dwGain", 10000);
  EffectDesc.dwTriggerButton = dword("fx", "dwTriggerButton", -1);  // a data-format offset, as stored
  EffectDesc.dwTriggerRepeatInterval = dword("fx", "dwTriggerRepeatInterval", 0);
  Envelope.dwAttackLevel = dword("envelope", "dwAttackLevel", 0);
  Envelope.dwAttackTime = dword("envelope", "dwAttackTime", 0);
  Envelope.dwFadeLevel = dword("envelope", "dwFadeLevel", 0);
  Envelope.dwFadeTime = dword("envelope", "dwFadeTime", 0);
  ConstantForce.lMagnitude = ini.ReadInteger("constantForce", "lMagnitude", 10000);
  RampForce.lStart = ini.ReadInteger("rampForce", "lStart", 0);
  RampForce.lEnd = ini.ReadInteger("rampForce", "lEnd", 10000);
  Periodic.dwMagnitude = dword("periodic", "dwMagnitude", 10000);
  Periodic.lOffset = ini.ReadInteger("periodic", "lOffset", 0);
  Periodic.dwPhase = dword("periodic", "dwPhase", 0);
  Periodic.dwPeriod = dword("periodic", "dwPeriod", 125000);
  for (int i = 0; i < 2; ++i) {
    const vcl::AnsiString section = "condition" + std::to_string(i);
    di::DICONDITION& c = Conditions[i];
    c.lOffset = ini.ReadInteger(section, "lOffset", 0);
    c.lPositiveCoefficient = ini.ReadInteger(section, "lPositiveCoefficient", 10000);
    c.lNegativeCoefficient = ini.ReadInteger(section, "lNegativeCoefficient", 10000);
    c.dwPositiveSaturation = static_cast<di::DWORD>(ini.ReadInteger(section, "dwPositiveSaturation", 10000));
    c.dwNegativeSaturation = static_cast<di::DWORD>(ini.ReadInteger(section, "dwNegativeSaturation", 10000));
    c.lDeadBand = ini.ReadInteger(section, "lDeadBand", 0);
  }
}

// A device without force feedback is ignored quietly. An effect serves one joystick at a time, and
// Applied is set only once CreateEffect succeeds.
void TDDIDFFX::Apply(int device) {
  if (!Owner->HasForceFeedback(device)) return;
  if (Applied) {
    DDIDCheck(1,
              hako::sjis::FromUtf8("エフェクトオブジェクトは、すでに他のジョイスティックで使われています"));
    return;
  }
  di::IDirectInputDevice2* joy = Owner->JoystickDevice(device);
  if (DDIDCheck(joy->CreateEffect(EffectType, &EffectDesc, &Effect, nullptr),
                hako::sjis::FromUtf8("フォースフィードバックエフェクトの作成に失敗しました")) != di::DI_OK) {
    return;
  }
  Applied = true;
}

// Does nothing before Apply. The solo flag asks the device to stop its other effects; the
// no-download flag starts the effect without downloading its parameters first.
void TDDIDFFX::Start(di::DWORD iterations, bool solo) {
  if (Applied) Effect->Start(iterations, (solo ? di::DIES_SOLO : 0) | di::DIES_NODOWNLOAD);
}

// Does nothing before Apply; the effect is kept and can be started again.
void TDDIDFFX::Stop() {
  if (Applied) Effect->Stop();
}
