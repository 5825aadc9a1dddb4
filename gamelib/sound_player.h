// The game library's DirectSound layer: 96 sound slots, 32 stream tunes and the music stream
// thread that refills a two-second buffer one half at a time.
#pragma once
#include <atomic>
#include <mutex>

#include "gamelib/wave_data.h"
#include "platform/core/wintypes.h"
#include "platform/dsound/dsound.h"

constexpr int SOUND_SLOT_COUNT = 96;
constexpr int STREAM_TUNE_COUNT = 32;
constexpr win::DWORD STREAM_DATA_OFFSET = 58;  // stream tunes hold their samples from this byte on

// Where the stream reads: the tune playing, the position in it and the queue after it.
struct StreamCursor {
  int tune = -1;
  win::DWORD readPosition = 0;
  int queued = -1;
  int after = -1;
};

// Shared by the main thread and the stream thread; every field is guarded by `lock` except
// `playing`, which is atomic.
struct StreamState {
  std::mutex lock;
  ds::IDirectSoundBuffer* buffer = nullptr;
  win::HANDLE events[3] = {};
  win::DWORD eventCount = 3;
  StreamCursor cursor;
  win::DWORD block = 0;
  win::BYTE silence = 0;
  std::atomic<int> playing{0};
  win::HANDLE thread = nullptr;
  win::DWORD threadId = 0;
};

extern ds::IDirectSound* g_pDirectSound;
extern int g_DirectSoundCreated;
extern ds::IDirectSoundBuffer* SoundBufferTable[SOUND_SLOT_COUNT];
extern CWaveData StreamTuneTable[STREAM_TUNE_COUNT];
extern int g_EffectVolume;  // hundredths of a decibel; 8 (refused by DirectSound) until set
extern int g_MusicVolume;
extern StreamState g_StreamState;

// Releases every effect buffer of SoundBufferTable and the DirectSound object, and marks it not
// created (the end of CSoundPlayer::Release; tests call it to drop what a run left).
void ReleaseSoundObjects();
constexpr int OWN_SOUND_SLOT_COUNT = 64;

// How Play treats a slot: the effect-volume form sets the buffer to the effect volume and plays
// nothing while it is below -1999; the plain form (wispo) plays at the buffer's own volume. The
// own-device form (zlmx, rollomon) plays like the plain form but has its own DirectSound object
// at the normal cooperative level and its own 64-slot table, and never releases a slot's buffer
// before refilling it.
enum class SoundPlayForm { EffectVolume, Plain, OwnDevice };

class CSoundPlayer {
 public:
  CSoundPlayer();
  explicit CSoundPlayer(win::HWND window, SoundPlayForm form = SoundPlayForm::EffectVolume);
  // A player of the given form that is not set up yet (Init does that).
  explicit CSoundPlayer(SoundPlayForm form);
  virtual ~CSoundPlayer();

  int Init(win::HWND window);
  void Release();
  int CreateBuffer(int slot, CWaveData* wave);
  int Play(int slot, int loop);
  int Play(int slot) { return Play(slot, 0); }
  int PlayAtBgmVolume(int slot, int loop);
  int Stop(int slot);
  int SetStreamTune(int tune, CWaveData* wave);
  int LoadStreamTune(int tune, const char* fileName);
  int StreamInit(CWaveData* formatWave);
  int StartStream(int tune, int follower, int after);
  int StopStream();
  int QueueStream(int follower, int after);
  int PrepareStreamTune(int tune);

  // Fills count bytes of the buffer at offset from the cursor's tune, moving to the queued tune
  // (or back to the start) at a tune's end; copies never leave a tune's image.
  static void FillStreamBlock(ds::IDirectSoundBuffer* buffer, win::DWORD offset, win::DWORD count,
                              StreamCursor* cursor, win::BYTE silence);
  static win::DWORD StreamThreadProc(void* parameter);

  // The DirectSound object and the slot buffer this player uses (null when none).
  ds::IDirectSound* Device() const;
  ds::IDirectSoundBuffer* SlotBuffer(int slot) const;

 protected:
  // The table entry of a slot, or null for a slot outside the form's table.
  ds::IDirectSoundBuffer** SlotEntry(int slot);
  bool OwnsDevice() const { return m_PlayForm == SoundPlayForm::OwnDevice; }
  int PlayAt(int slot, int loop, int volume);
  // The cooperative level Init asks for (the game library of vntr2 uses priority).
  win::DWORD m_CooperativeLevel = ds::DSSCL_PRIORITY;
  SoundPlayForm m_PlayForm = SoundPlayForm::EffectVolume;

  ds::IDirectSoundBuffer* m_pStreamBuffer = nullptr;
  ds::IDirectSoundNotify* m_pNotify = nullptr;
  win::HANDLE m_hEvent[3] = {};
  win::DWORD m_Block = 0;
  int m_StreamInitialised = 0;
  ds::IDirectSound* m_pOwnDirectSound = nullptr;
  ds::IDirectSoundBuffer* m_OwnTable[OWN_SOUND_SLOT_COUNT] = {};
};
