// The sound-effect bank: 64 static buffers filled from the program's "WAVE" resources, played by
// slot with a pan taken from the screen x, rebuilt when the buffers are lost.
#include "qormgame/sound_effects.h"

#include <algorithm>

#include "platform/core/msgbox.h"
#include "qormgame/qormgame.h"
#include "qormgame/screen.h"
#include "qormgame/settings.h"
#include "qormgame/sound_effect_table.h"

SoundBank g_Sound;
CWaveData g_Waves[SOUND_SLOTS];

namespace {

int Fail(const char* text) {
  win::MessageBox(g_Qorm.mainWindow, text, "DirectSound Error", win::MB_OK);
  ReleaseDirectSound();
  ReleaseDirectDraw();
  return 0;
}

void ReleaseBuffers() {
  for (ds::IDirectSoundBuffer*& buffer : g_Sound.buffers) {
    if (buffer) buffer->Release();
    buffer = nullptr;
  }
}

// The slot's status; a lost buffer rebuilds the bank (the status is not asked again).
ds::DWORD StatusOf(int slot) {
  ds::DWORD status = 0;
  g_Sound.buffers[slot]->GetStatus(&status);
  if (status & ds::DSBSTATUS_BUFFERLOST) RestoreSoundEffects();
  return status;
}

}  // namespace

int EffectPan(int x) {
  const std::int64_t p = std::clamp<std::int64_t>(static_cast<std::int64_t>(x) * 3 + 40, 0, 2000);
  return static_cast<int>(p) - 1000;
}

int InitDirectSound() {
  if (!ReadDirectSoundOn()) {
    SetSoundEnabled(0);
    return 1;
  }
  SetSoundEnabled(1);
  ds::IDirectSound* device = nullptr;
  if (ds::DirectSoundCreate(nullptr, &device, nullptr) != ds::DS_OK)
    return Fail("Could not create DirectSound object!");
  SetSoundDevice(device);
  if (device->SetCooperativeLevel(g_Qorm.mainWindow, ds::DSSCL_NORMAL) != ds::DS_OK) {
    return Fail("Could not set cooperative level!");
  }
  if (!InitSoundEffects()) return Fail("Could not initialize DirectSound buffers!");
  return 1;
}

void ReleaseDirectSound() {
  // The buffers are released before the object they were made by.
  ReleaseBuffers();
  if (g_Sound.directSound) g_Sound.directSound->Release();
  g_Sound.directSound = nullptr;
  ReleaseSoundEffects();
}

void ReleaseSoundEffects() {}

void SetSoundDevice(ds::IDirectSound* device) { g_Sound.directSound = device; }
void SetSoundEnabled(int flag) { g_Sound.soundEnabled = flag; }
void SetEffectsEnabled(int flag) { g_Sound.effectsEnabled = flag; }

int InitSoundEffects() {
  if (!g_Sound.directSound) return 0;
  for (CWaveData& wave : g_Waves) wave.LoadResource(kDefaultEffectResource);
  for (const EffectResource& entry : kEffectResources) g_Waves[entry.slot].LoadResource(entry.resource);

  for (int slot = 0; slot < SOUND_SLOTS; ++slot) {
    CWaveData& wave = g_Waves[slot];
    const ds::DWORD size = wave.GetDataSize();
    ds::WAVEFORMATEX format;
    wave.ReadFormat(&format);
    // A buffer made earlier for this slot is released before its replacement is made.
    ds::IDirectSoundBuffer*& buffer = g_Sound.buffers[slot];
    if (buffer) buffer->Release();
    buffer = nullptr;
    ds::DSBUFFERDESC desc;
    desc.dwFlags =
        ds::DSBCAPS_STATIC | ds::DSBCAPS_CTRLVOLUME | ds::DSBCAPS_CTRLPAN | ds::DSBCAPS_CTRLFREQUENCY;
    desc.dwBufferBytes = size;
    desc.lpwfxFormat = &format;
    if (g_Sound.directSound->CreateSoundBuffer(&desc, &buffer, nullptr) != ds::DS_OK) {
      buffer = nullptr;
      return 0;
    }
    void* part1 = nullptr;
    void* part2 = nullptr;
    ds::DWORD bytes1 = 0;
    ds::DWORD bytes2 = 0;
    if (buffer->Lock(0, size, &part1, &bytes1, &part2, &bytes2, 0) != ds::DS_OK) return 0;
    win::BYTE* target = static_cast<win::BYTE*>(part1);
    const ds::DWORD copied = target ? wave.ReadData(&target, bytes1) : 0;
    if (buffer->Unlock(part1, copied, part2, 0) != ds::DS_OK) return 0;
  }
  return 1;
}

int RestoreSoundEffects() {
  for (ds::IDirectSoundBuffer* buffer : g_Sound.buffers) {
    if (buffer && buffer->Restore() != ds::DS_OK) return 0;
  }
  return InitSoundEffects();
}

void PlaySoundEffect(int slot, int x) {
  if (g_Sound.soundEnabled != 1 || g_Sound.effectsEnabled == 0) return;
  if (slot < 0 || slot >= SOUND_SLOTS || !g_Sound.buffers[slot]) return;
  const ds::DWORD status = StatusOf(slot);
  ds::IDirectSoundBuffer* buffer = g_Sound.buffers[slot];  // a restore may have replaced it
  if (!buffer) return;
  if (status & ds::DSBSTATUS_PLAYING) buffer->SetCurrentPosition(0);
  buffer->SetPan(EffectPan(x));
  buffer->SetVolume(0);
  buffer->Play(0, 0, 0);
}

void StopSoundEffect(int slot) {
  if (g_Sound.soundEnabled != 1) return;
  if (slot < 0 || slot >= SOUND_SLOTS || !g_Sound.buffers[slot]) return;
  const ds::DWORD status = StatusOf(slot);
  ds::IDirectSoundBuffer* buffer = g_Sound.buffers[slot];
  if (!buffer) return;
  const ds::DWORD size = g_Waves[slot].GetDataSize();
  if (!(status & ds::DSBSTATUS_PLAYING)) return;
  // The play position moves to the last byte so the buffer runs out; an empty one just stops.
  if (size == 0) {
    buffer->Stop();
  } else {
    buffer->SetCurrentPosition(size - 1);
  }
}
