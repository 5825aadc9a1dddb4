// Channels of the sound component and their 3D parameter sets: binding a wave through a duplicate
// of its buffer, playing, stopping, volume and status.
#include <algorithm>

#include "dddd/ddsd.h"
#include "dddd/ddsd_messages.h"
#include "dddd/debug_log.h"

using namespace hako::dddd::msg;

// ---- TDDSDParams3D

TDDSDParams3D::TDDSDParams3D(TDDSDChannel* channel) : Channel(channel) {
  // With inside and outside cone angles of 360 the cone covers every direction, so the orientation
  // and the outside volume of 0 change nothing until a narrower cone is set through SetParams.
  Params.vConeOrientation = {0, 0, 1.0f};
  Params.dwInsideConeAngle = 360;
  Params.dwOutsideConeAngle = 360;
  Params.lConeOutsideVolume = 0;
  Params.flMinDistance = 5.0f;
  Params.flMaxDistance = 100.0f;
  Params.dwMode = ds::DS3DMODE_NORMAL;
}

// A channel with a bound 3D buffer refreshes Params from that buffer first, so the caller gets the
// buffer's live values; otherwise it gets the cached set.
void TDDSDParams3D::GetParams(ds::DS3DBUFFER* out) {
  if (Channel && Channel->Buffer3D) Channel->Buffer3D->GetAllParameters(&Params);
  *out = Params;
}

// The source is read through its own GetParams, so a source bound to a playing 3D buffer passes on
// that buffer's current values. The set is cached before being applied, so a channel without a 3D
// buffer still keeps it.
void TDDSDParams3D::SetParams(TDDSDParams3D* source) {
  if (!source) return;
  ds::DS3DBUFFER taken;
  source->GetParams(&taken);
  Params = taken;
  if (Channel && Channel->Buffer3D)
    DDSDCheck(Channel->Buffer3D->SetAllParameters(&Params, ds::DS3D_IMMEDIATE), kMsgParams3D);
}

// ---- TDDSDChannel

TDDSDChannel::TDDSDChannel(TDDSD* owner) : Owner(owner), Params3D(std::make_unique<TDDSDParams3D>(this)) {}

// Releases without DDSDCheck, so destroying a channel never logs or halts.
TDDSDChannel::~TDDSDChannel() {
  if (Buffer3D) Buffer3D->Release();
  if (Buffer) Buffer->Release();
}

// The 3D interface is released before the buffer it was queried from; both pointers end null, so a
// second call does nothing.
void TDDSDChannel::ReleaseBuffers() {
  if (Buffer3D) DDSDCheck(static_cast<win::HRESULT>(Buffer3D->Release()), kMsgBind3DRelease);
  Buffer3D = nullptr;
  if (Buffer) DDSDCheck(static_cast<win::HRESULT>(Buffer->Release()), kMsgBindRelease);
  Buffer = nullptr;
}

void TDDSDChannel::setWaveData(TDDSDGenWave* wave) {
  if (!Owner || !Owner->SoundReady) return;
  // Releasing first means every early return below leaves the channel silent rather than playing
  // the previous wave.
  ReleaseBuffers();  // also when the same wave is bound again
  Wave = nullptr;
  Is3D = false;
  // An empty wave (a file that failed to load) leaves the channel silent.
  if (!wave || !wave->Buffer) return;
  // The duplicate shares the wave's sample memory but keeps its own play position and volume, so
  // several channels can play one wave at once.
  if (DDSDCheck(Owner->DirectSound->DuplicateSoundBuffer(wave->Buffer, &Buffer), kMsgBindDuplicate) != 0) {
    Buffer = nullptr;
    return;
  }
  // Is3D follows the wave's dynamic type, and the channel starts from the wave's 3D parameters.
  if (auto* wave3D = dynamic_cast<TDDSDWave3D*>(wave)) {
    Is3D = true;
    void* buffer3D = nullptr;
    DDSDCheck(Buffer->QueryInterface(ds::IID_IDirectSound3DBuffer, &buffer3D), kMsgBind3DCreate);
    Buffer3D = static_cast<ds::IDirectSound3DBuffer*>(buffer3D);
    SetParams3D(wave3D->Params3D.get());
  }
  Wave = wave;
  Frequency = wave->WaveFormat.nSamplesPerSec;
}

void TDDSDChannel::Play() {
  if (!Buffer) return;
  // Rewinding first makes Play restart a channel that is already playing.
  Buffer->SetCurrentPosition(0);
  Buffer->Play(0, 0, 0);
}

void TDDSDChannel::PlayLoop() {
  if (!Buffer) return;
  Buffer->SetCurrentPosition(0);
  Buffer->Play(0, 0, ds::DSBPLAY_LOOPING);
}

void TDDSDChannel::Stop() {
  if (Buffer) Buffer->Stop();
}

void TDDSDChannel::SetVolume(std::int32_t volume) {
  if (!Buffer) return;
  // For example, a volume of 500 is stored and applied as DSBVOLUME_MAX, which is 0. Without a
  // buffer, Volume keeps its old value.
  Volume = std::clamp<std::int32_t>(volume, ds::DSBVOLUME_MIN, ds::DSBVOLUME_MAX);
  Buffer->SetVolume(Volume);
}

std::uint32_t TDDSDChannel::GetStatus() {
  if (!Buffer) return 0;
  win::DWORD status = 0;
  // A failed query counts as not playing. A looping buffer that is playing returns both the
  // PLAYING and LOOPING bits, and all other status bits are dropped.
  if (Buffer->GetStatus(&status) != ds::DS_OK || !(status & ds::DSBSTATUS_PLAYING)) return 0;
  return status & (ds::DSBSTATUS_PLAYING | ds::DSBSTATUS_LOOPING);
}

void TDDSDChannel::SetParams3D(TDDSDParams3D* params) {
  // Without a bound buffer nothing is cached either, so the parameters must be set again after
  // setWaveData.
  if (Buffer) Params3D->SetParams(params);
}
