// Force-feedback effects: parameter checks, download, start and stop on the joystick's haptic
// device, and the recorder that tests read.
#include <cstring>
#include <mutex>

#include "platform/dinput/internal.h"

namespace hako::dinput {

namespace {
// Guards g_events. Record, EffectEvents and ClearEffectEvents all lock it, so effects can record
// while tests read.
std::mutex g_mutex;
std::vector<EffectEvent> g_events;

bool IsPeriodic(const di::GUID& t) {
  return t == di::GUID_Square || t == di::GUID_Sine || t == di::GUID_Triangle || t == di::GUID_SawtoothUp ||
         t == di::GUID_SawtoothDown;
}
bool IsCondition(const di::GUID& t) {
  return t == di::GUID_Spring || t == di::GUID_Damper || t == di::GUID_Inertia || t == di::GUID_Friction;
}
bool IsKnown(const di::GUID& t) {
  return t == di::GUID_ConstantForce || t == di::GUID_RampForce || IsPeriodic(t) || IsCondition(t);
}
}  // namespace

// Returns a copy, so the caller gets a snapshot that later records do not alter.
std::vector<EffectEvent> EffectEvents() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_events;
}

void ClearEffectEvents() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_events.clear();
}

namespace detail {

void Record(const EffectEvent& event) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_events.push_back(event);
}

class Effect final : public di::IDirectInputEffect {
 public:
  // Gain starts at DI_FFNOMINALMAX and the trigger at none. The effect takes a host reference and
  // registers itself with the host, which lets the host stop it. The destructor undoes both steps
  // in reverse order.
  Effect(EffectHost* host, int slot, const di::GUID& type) : host_(host), slot_(slot) {
    state_.type = type;
    state_.joystick = slot;
    state_.gain = di::DI_FFNOMINALMAX;
    state_.triggerButton = di::DIEB_NOTRIGGER;
    host_->HostAddRef();
    host_->AddEffect(this);
  }
  ~Effect() override {
    // Unloads first, so the haptic effect is stopped and destroyed while the host is still
    // referenced.
    Unload();
    host_->RemoveEffect(this);
    host_->HostRelease();
  }

  // Checks the fields `flags` names and takes them; nothing changes when any is invalid.
  di::HRESULT Take(const di::DIEFFECT* e, di::DWORD flags) {
    if (!e || e->dwSize != sizeof(di::DIEFFECT)) return di::DIERR_INVALIDPARAM;
    // Works on a copy of the current state and commits it only at the end, so any early
    // DIERR_INVALIDPARAM return leaves the effect unchanged.
    EffectEvent next = state_;
    // Setting either axes or directions needs DIEFF_OBJECTOFFSETS and one or two axes, since axes
    // and directions hold two entries. Either flag alone also updates flags and axisCount.
    if (flags & (di::DIEP_AXES | di::DIEP_DIRECTION)) {
      if (!(e->dwFlags & di::DIEFF_OBJECTOFFSETS) || e->cAxes < 1 || e->cAxes > 2)
        return di::DIERR_INVALIDPARAM;
      next.flags = e->dwFlags;
      next.axisCount = e->cAxes;
    }
    if (flags & di::DIEP_AXES) {
      if (!e->rgdwAxes) return di::DIERR_INVALIDPARAM;
      for (di::DWORD i = 0; i < e->cAxes; ++i) {
        // Only the X and Y offsets (0 and 4) are accepted as effect axes.
        if (e->rgdwAxes[i] != di::DIJOFS_X && e->rgdwAxes[i] != di::DIJOFS_Y) return di::DIERR_INVALIDPARAM;
        next.axes[i] = e->rgdwAxes[i];
      }
    }
    if (flags & di::DIEP_DIRECTION) {
      if (!e->rglDirection) return di::DIERR_INVALIDPARAM;
      for (di::DWORD i = 0; i < e->cAxes; ++i) next.directions[i] = e->rglDirection[i];
    }
    if (flags & di::DIEP_DURATION) next.duration = e->dwDuration;
    if (flags & di::DIEP_SAMPLEPERIOD) next.samplePeriod = e->dwSamplePeriod;
    if (flags & di::DIEP_GAIN) {
      if (e->dwGain > di::DI_FFNOMINALMAX) return di::DIERR_INVALIDPARAM;
      next.gain = e->dwGain;
    }
    if (flags & di::DIEP_TRIGGERBUTTON) {
      di::DWORD t = e->dwTriggerButton;
      // A trigger must be a button offset from 48 to 79. For example, button 3 is 48 + 3 = 51.
      if (t != di::DIEB_NOTRIGGER && (t < di::DIJOFS_BUTTON(0) || t > di::DIJOFS_BUTTON(31))) {
        return di::DIERR_INVALIDPARAM;
      }
      next.triggerButton = t;
    }
    if (flags & di::DIEP_TRIGGERREPEATINTERVAL) next.triggerRepeatInterval = e->dwTriggerRepeatInterval;
    if (flags & di::DIEP_ENVELOPE) {
      // A null envelope clears hasEnvelope but keeps the previous envelope values in the record.
      next.hasEnvelope = e->lpEnvelope != nullptr;
      if (e->lpEnvelope) {
        const di::DIENVELOPE& env = *e->lpEnvelope;
        if (env.dwSize != sizeof(di::DIENVELOPE) || env.dwAttackLevel > di::DI_FFNOMINALMAX ||
            env.dwFadeLevel > di::DI_FFNOMINALMAX) {
          return di::DIERR_INVALIDPARAM;
        }
        next.envelope = env;
      }
    }
    if (flags & di::DIEP_TYPESPECIFICPARAMS) {
      di::DWORD size = e->cbTypeSpecificParams;
      // A condition block is either one DICONDITION shared by all axes or one per axis. With two
      // axes, 24 or 48 bytes pass. With no axes set yet, it is counted as one axis. The check uses
      // the type fixed at construction.
      di::DWORD axes = next.axisCount ? next.axisCount : 1;
      bool ok = state_.type == di::GUID_ConstantForce ? size == sizeof(di::DICONSTANTFORCE)
                : state_.type == di::GUID_RampForce   ? size == sizeof(di::DIRAMPFORCE)
                : IsPeriodic(state_.type)
                    ? size == sizeof(di::DIPERIODIC)
                    : size == sizeof(di::DICONDITION) || size == sizeof(di::DICONDITION) * axes;
      if (!ok || !e->lpvTypeSpecificParams) return di::DIERR_INVALIDPARAM;
      const auto* p = static_cast<const std::uint8_t*>(e->lpvTypeSpecificParams);
      next.typeParams.assign(p, p + size);
    }
    state_ = next;
    return di::DI_OK;
  }

  void Created() { Log(EffectEvent::Kind::Create, 0); }

  // Download refuses with DIERR_INCOMPLETEEFFECT until at least one axis and the type-specific
  // block have been set.
  bool Complete() const { return state_.axisCount > 0 && !state_.typeParams.empty(); }

  di::HRESULT GetEffectGuid(di::GUID* guid) override {
    if (!guid) return di::DIERR_INVALIDPARAM;
    *guid = state_.type;
    return di::DI_OK;
  }

  di::HRESULT SetParameters(const di::DIEFFECT* effect, di::DWORD flags) override {
    if (di::HRESULT r = Take(effect, flags); r != di::DI_OK) return r;
    // The recorded flags leave out DIEP_NODOWNLOAD. The automatic download happens only while the
    // host is exclusively acquired; otherwise the call still returns DI_OK.
    Log(EffectEvent::Kind::SetParameters, flags & ~di::DIEP_NODOWNLOAD);
    if (!(flags & di::DIEP_NODOWNLOAD) && host_->ExclusivelyAcquired()) return Download();
    return di::DI_OK;
  }

  di::HRESULT Download() override {
    if (!host_->ExclusivelyAcquired()) return di::DIERR_NOTEXCLUSIVEACQUIRED;
    if (!Complete()) return di::DIERR_INCOMPLETEEFFECT;
    // Passes the current id, -1 when not yet uploaded, so a repeat download reuses it. A negative
    // result means the upload failed.
    int id = HapticUpload(slot_, state_, hapticId_);
    if (id < 0) return di::DIERR_UNSUPPORTED;
    hapticId_ = id;
    downloaded_ = true;
    Log(EffectEvent::Kind::Download, 0);
    return di::DI_OK;
  }

  di::HRESULT Start(di::DWORD iterations, di::DWORD flags) override {
    // Without DIES_NODOWNLOAD, an effect not yet downloaded is downloaded first and its failure is
    // returned. With the flag set, it gets DIERR_NOTDOWNLOADED instead.
    if (!(flags & di::DIES_NODOWNLOAD) && !downloaded_) {
      if (di::HRESULT r = Download(); r != di::DI_OK) return r;
    }
    if (!downloaded_) return di::DIERR_NOTDOWNLOADED;
    // DIES_SOLO asks the host to stop its effects, passing this effect, before this one starts.
    if (flags & di::DIES_SOLO) host_->StopAllEffects(this);
    playing_ = true;
    Log(EffectEvent::Kind::Start, iterations, flags);
    HapticRun(slot_, hapticId_, iterations, flags & di::DIES_SOLO);
    return di::DI_OK;
  }

  di::HRESULT Stop() override {
    // Stopping an effect that was never downloaded is an error, but stopping an idle downloaded
    // one succeeds.
    if (!downloaded_) return di::DIERR_NOTDOWNLOADED;
    StopQuietly();
    return di::DI_OK;
  }

  di::HRESULT Unload() override {
    // Returns DI_OK even when nothing was downloaded. Only a real unload is recorded.
    StopQuietly();
    if (downloaded_) {
      HapticDestroy(slot_, hapticId_);
      hapticId_ = -1;
      downloaded_ = false;
      Log(EffectEvent::Kind::Unload, 0);
    }
    return di::DI_OK;
  }

  // Does nothing unless playing, so Unload and the destructor record no Stop event for idle
  // effects. The host reaches it through StopEffect.
  void StopQuietly() {
    if (!playing_) return;
    playing_ = false;
    Log(EffectEvent::Kind::Stop, 0);
    HapticStop(slot_, hapticId_);
  }

 private:
  void Log(EffectEvent::Kind kind, di::DWORD arg, di::DWORD arg2 = 0) {
    // Each event carries the full parameters as they stand after the call, plus the call's
    // arguments.
    EffectEvent e = state_;
    e.kind = kind;
    e.arg = arg;
    e.arg2 = arg2;
    Record(e);
  }

  EffectHost* host_;
  int slot_;
  EffectEvent state_;
  int hapticId_ = -1;
  bool downloaded_ = false;
  bool playing_ = false;
};

void StopEffect(Effect* effect) { effect->StopQuietly(); }

di::HRESULT CreateEffect(EffectHost* host, int slot, const di::GUID& type, const di::DIEFFECT* params,
                         di::IDirectInputEffect** out) {
  // Rejects unknown types before anything is allocated or registered.
  if (!IsKnown(type)) return di::DIERR_DEVICENOTREG;
  auto* effect = new Effect(host, slot, type);
  if (params) {
    // Creation parameters must pass every check at once, including axes and the type-specific
    // block.
    constexpr di::DWORD kAll = di::DIEP_DURATION | di::DIEP_SAMPLEPERIOD | di::DIEP_GAIN |
                               di::DIEP_TRIGGERBUTTON | di::DIEP_TRIGGERREPEATINTERVAL | di::DIEP_AXES |
                               di::DIEP_DIRECTION | di::DIEP_ENVELOPE | di::DIEP_TYPESPECIFICPARAMS;
    if (di::HRESULT r = effect->Take(params, kAll); r != di::DI_OK) {
      // Deleting runs the destructor, which unregisters the effect and drops the host reference
      // taken in the constructor. No Create event is recorded.
      delete effect;
      return r;
    }
  }
  effect->Created();
  *out = effect;
  // Parameters given with the creation are downloaded at once when the device allows it.
  if (params && host->ExclusivelyAcquired()) effect->Download();
  return di::DI_OK;
}

}  // namespace detail
}  // namespace hako::dinput
