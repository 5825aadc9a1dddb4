// The sound-effect bank: 64 slots of static DirectSound buffers made from the program's "WAVE"
// resources, played once by slot with a pan from the screen x.
#pragma once
#include "gamelib/wave_data.h"
#include "platform/dsound/dsound.h"

constexpr int SOUND_SLOTS = 64;

struct SoundBank {
  ds::IDirectSound* directSound = nullptr;
  ds::IDirectSoundBuffer* buffers[SOUND_SLOTS] = {};
  int soundEnabled = 0;
  int effectsEnabled = 1;
};
extern SoundBank g_Sound;
extern CWaveData g_Waves[SOUND_SLOTS];

int InitDirectSound();
void ReleaseDirectSound();
void ReleaseSoundEffects();
void SetSoundDevice(ds::IDirectSound* device);
void SetSoundEnabled(int flag);
void SetEffectsEnabled(int flag);
int InitSoundEffects();
int RestoreSoundEffects();
void PlaySoundEffect(int slot, int x);
void StopSoundEffect(int slot);
// The pan of a screen x: x * 3 + 40 limited to 0..2000, less 1000.
int EffectPan(int x);
