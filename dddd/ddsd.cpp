// The sound component: opening DirectSound with its primary buffer and 3D listener, the channel
// table, and the release of everything when the component goes.
#include "dddd/ddsd.h"

#include <algorithm>

#include "dddd/ddsd_messages.h"
#include "dddd/debug_log.h"
#include "platform/vcl/forms.h"

using namespace hako::dddd::msg;

// ---- TDDSDListener

TDDSDListener::TDDSDListener(TDDSD* owner) : Owner(owner) {
  // DS3D_IMMEDIATE applies the listener record at once, without waiting for a commit.
  if (Owner->Listener3D)
    DDSDCheck(Owner->Listener3D->SetAllParameters(&Params, ds::DS3D_IMMEDIATE), kMsgListenerParams);
}

// ---- TDDSD

TDDSD::TDDSD(vcl::TComponent* owner) : TComponent(owner), spare_(std::make_unique<TDDSDChannel>(nullptr)) {}

// Channels go first, releasing their duplicates. The waves are walked through a copy of the list,
// so the list may change during the loop. DirectSound itself is released last.
TDDSD::~TDDSD() {
  Channels.clear();
  // Waves still alive lose their buffers now, while DirectSound is still open.
  for (TDDSDGenWave* wave : std::vector<TDDSDGenWave*>(waves_)) wave->Detach();
  waves_.clear();
  ReleaseSound();
}

void TDDSD::Loaded() { Initialize(); }

// Objects are released in dependency order: the listener wrapper, the 3D listener, the primary
// buffer, then DirectSound.
void TDDSD::ReleaseSound() {
  Listener.reset();
  if (Listener3D) {
    DDSDCheck(static_cast<win::HRESULT>(Listener3D->Release()), kMsgListenerRelease);
    Listener3D = nullptr;
  }
  if (Primary) {
    DDSDCheck(static_cast<win::HRESULT>(Primary->Release()), kMsgPrimaryRelease);
    Primary = nullptr;
  }
  if (DirectSound) {
    DDSDCheck(static_cast<win::HRESULT>(DirectSound->Release()), kMsgDirectSoundRelease);
    DirectSound = nullptr;
  }
  SoundReady = false;
}

// The channels are rebuilt even when no sound device exists, so GetChannel always has ChannelCount
// entries. Only a failed DirectSoundCreate returns false.
bool TDDSD::Initialize() {
  Channels.clear();
  for (std::int32_t i = 0; i < ChannelCount; ++i) Channels.push_back(std::make_unique<TDDSDChannel>(this));
  // A second initialisation replaces the device objects of the first.
  ReleaseSound();

  if (ds::DirectSoundCreate(nullptr, &DirectSound, nullptr) != ds::DS_OK) {
    DirectSound = nullptr;
    return false;
  }
  SoundReady = true;
  auto* form = dynamic_cast<vcl::TForm*>(Owner());
  DDSDCheck(DirectSound->SetCooperativeLevel(form ? form->Handle() : nullptr, ds::DSSCL_NORMAL),
            kMsgCooperativeLevel);

  ds::DSBUFFERDESC desc;
  desc.dwFlags = ds::DSBCAPS_PRIMARYBUFFER | (Use3D ? ds::DSBCAPS_CTRL3D : 0);
  // If the primary buffer fails, the call still reports success with SoundReady true, but without
  // a primary buffer or listener.
  if (DDSDCheck(DirectSound->CreateSoundBuffer(&desc, &Primary, nullptr), kMsgPrimaryCreate) != 0)
    return true;

  if (Use3D) {
    void* listener = nullptr;
    DDSDCheck(Primary->QueryInterface(ds::IID_IDirectSound3DListener, &listener), kMsgListenerCreate);
    Listener3D = static_cast<ds::IDirectSound3DListener*>(listener);
    if (Listener3D) Listener = std::make_unique<TDDSDListener>(this);
  }
  return true;
}

// Example: with 8 channels, 8 is logged with the range 0..7 and answered with the spare channel.
TDDSDChannel* TDDSD::GetChannel(int i) {
  const int count = static_cast<int>(Channels.size());
  if (i < 0 || i >= count) {
    DDSDDebugLog(vcl::Format(kMsgBadChannel.c_str(), i, 0, count - 1));
    return spare_.get();
  }
  return Channels[static_cast<std::size_t>(i)].get();
}

void TDDSD::AddWave(TDDSDGenWave* wave) { waves_.push_back(wave); }

// Channels drop only their pointer to the wave; their own buffers are untouched.
void TDDSD::ForgetWave(TDDSDGenWave* wave) {
  std::erase(waves_, wave);
  for (auto& channel : Channels)
    if (channel->Wave == wave) channel->Wave = nullptr;
}
