// Sound slots, stream tunes and the music stream thread.
#include "gamelib/sound_player.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/core/debug.h"
#include "platform/core/msgbox.h"
#include "platform/core/sjis.h"
#include "platform/core/sync.h"

// Plays short sounds from slot buffers and streams music through a looping buffer of two blocks
// that a worker thread refills. A player either shares the program-wide device and slot table or,
// in the own-device form, keeps its own device and table. Streaming always uses the shared device:
// Init, then StreamInit, then SetStreamTune or LoadStreamTune, then StartStream. StartStream
// publishes the buffer, events and tune cursor in g_StreamState, and the thread refills whichever
// block has just been played. Its lock guards the tune table and cursor against the thread.
ds::IDirectSound* g_pDirectSound = nullptr;
int g_DirectSoundCreated = 0;
ds::IDirectSoundBuffer* SoundBufferTable[SOUND_SLOT_COUNT] = {};
CWaveData StreamTuneTable[STREAM_TUNE_COUNT];
int g_EffectVolume = 8;
int g_MusicVolume = 8;
StreamState g_StreamState;

namespace {

// Texts of Init's two failure boxes, for creating the object and for setting the cooperative
// level, built once at static initialisation.
const std::string kCreateFailed = hako::sjis::FromUtf8("オブジェクトの生成に失敗しました");
const std::string kLevelFailed = hako::sjis::FromUtf8("協調レベルの設定に失敗しました");

bool ValidTune(int tune) { return tune >= 0 && tune < STREAM_TUNE_COUNT; }

// The stream bytes of a tune: from byte 58 of its image, (data chunk size - 58) of them, never
// beyond the image. The caller holds the stream lock.
void TuneSpan(int tune, const win::BYTE** data, win::DWORD* size) {
  *data = nullptr;
  *size = 0;
  if (!ValidTune(tune)) return;
  CWaveData& wave = StreamTuneTable[tune];
  // Example: a data chunk of 1000 bytes in an image of 500 gives min(942, 442) = 442 stream bytes.
  if (!wave.Data() || wave.Size() <= STREAM_DATA_OFFSET) return;
  const win::DWORD chunk = wave.GetDataSize();
  if (chunk <= STREAM_DATA_OFFSET) return;
  *data = wave.Data() + STREAM_DATA_OFFSET;
  *size = std::min(chunk - STREAM_DATA_OFFSET, wave.Size() - STREAM_DATA_OFFSET);
}

// Copies n stream bytes into dst, following the tune order at each tune's end.
void CopyStream(win::BYTE* dst, win::DWORD n, StreamCursor* cursor, win::BYTE silence) {
  while (n > 0) {
    const win::BYTE* data;
    win::DWORD size;
    TuneSpan(cursor->tune, &data, &size);
    // A tune with no stream bytes fills the rest with silence and leaves the cursor as it is.
    if (size == 0) {
      std::memset(dst, silence, n);
      return;
    }
    // Example: readPosition 900 in a tune now 600 long becomes 600, so k is 0 and the end-of-tune
    // step runs at once.
    if (cursor->readPosition >= size) cursor->readPosition = size;  // the tune was replaced by a shorter one
    const win::DWORD k = std::min(n, size - cursor->readPosition);
    std::memcpy(dst, data + cursor->readPosition, k);
    dst += k;
    n -= k;
    cursor->readPosition += k;
    if (cursor->readPosition >= size) {
      // The tune ends: the queued tune follows, else it starts over.
      if (cursor->queued != -1) {
        cursor->tune = cursor->queued;
        cursor->queued = cursor->after;
        cursor->after = -1;
      }
      cursor->readPosition = 0;
    }
  }
}

}  // namespace

// This form clears the program-wide slot table, dropping its pointers without releasing them.
CSoundPlayer::CSoundPlayer() {
  for (auto& slot : SoundBufferTable) slot = nullptr;
}

CSoundPlayer::CSoundPlayer(SoundPlayForm form) {
  m_PlayForm = form;
  // The own-device form has its own table (cleared with the object) and leaves the program's alone.
  if (OwnsDevice())
    m_CooperativeLevel = ds::DSSCL_NORMAL;
  else
    for (auto& slot : SoundBufferTable) slot = nullptr;
}

// Init's result is dropped; a failed device shows only as Device() returning null.
CSoundPlayer::CSoundPlayer(win::HWND window, SoundPlayForm form) : CSoundPlayer(form) { Init(window); }

CSoundPlayer::~CSoundPlayer() = default;

ds::IDirectSound* CSoundPlayer::Device() const { return OwnsDevice() ? m_pOwnDirectSound : g_pDirectSound; }

// Null for a slot outside the table in use; the two forms have different slot counts.
ds::IDirectSoundBuffer** CSoundPlayer::SlotEntry(int slot) {
  if (OwnsDevice()) return slot >= 0 && slot < OWN_SOUND_SLOT_COUNT ? &m_OwnTable[slot] : nullptr;
  return slot >= 0 && slot < SOUND_SLOT_COUNT ? &SoundBufferTable[slot] : nullptr;
}

ds::IDirectSoundBuffer* CSoundPlayer::SlotBuffer(int slot) const {
  ds::IDirectSoundBuffer** entry = const_cast<CSoundPlayer*>(this)->SlotEntry(slot);
  return entry ? *entry : nullptr;
}

int CSoundPlayer::Init(win::HWND window) {
  if (OwnsDevice()) {
    if (m_pOwnDirectSound) return 1;
    // Failure releases this player's own table and device only.
    if (win::FAILED(ds::DirectSoundCreate(nullptr, &m_pOwnDirectSound, nullptr))) {
      win::MessageBox(window, kCreateFailed.c_str(), "DirectSound Error", win::MB_OK);
      Release();
      return 0;
    }
    if (win::FAILED(m_pOwnDirectSound->SetCooperativeLevel(window, m_CooperativeLevel))) {
      win::MessageBox(window, kLevelFailed.c_str(), "DirectSound Error", win::MB_OK);
      Release();
      return 0;
    }
    return 1;
  }
  // The shared device is created once per program; later players just reuse it.
  if (g_DirectSoundCreated) return 1;
  if (win::FAILED(ds::DirectSoundCreate(nullptr, &g_pDirectSound, nullptr))) {
    win::MessageBox(window, kCreateFailed.c_str(), "DirectSound Error", win::MB_OK);
    // In the shared form a failure runs the full Release, which also frees every slot in the
    // program-wide table.
    Release();
    return 0;
  }
  if (win::FAILED(g_pDirectSound->SetCooperativeLevel(window, m_CooperativeLevel))) {
    win::MessageBox(window, kLevelFailed.c_str(), "DirectSound Error", win::MB_OK);
    Release();
    return 0;
  }
  g_DirectSoundCreated = 1;
  return 1;
}

void CSoundPlayer::Release() {
  // The own-device form never touches the stream state.
  if (OwnsDevice()) {
    for (auto& slot : m_OwnTable) {
      if (slot) slot->Release();
      slot = nullptr;
    }
    if (m_pOwnDirectSound) m_pOwnDirectSound->Release();
    m_pOwnDirectSound = nullptr;
    return;
  }
  StreamState& s = g_StreamState;
  if (m_pStreamBuffer) {
    // playing is cleared before Stop so that the stop notification makes the thread return instead
    // of waiting on.
    s.playing = 0;
    m_pStreamBuffer->Stop();
  }
  // The stop event ends the thread; signal it too in case the buffer was not playing. The thread
  // waits on the events of the player that started it, which need not be this one.
  if (s.thread) {
    s.playing = 0;
    win::HANDLE stop;
    {
      std::lock_guard lock(s.lock);
      // The lock is dropped before waiting, because the thread takes the same lock to refill a
      // block.
      stop = s.events[2];
    }
    if (stop) win::SetEvent(stop);
    // The thread must be gone before its events are closed and the buffer released below.
    win::WaitForSingleObject(s.thread, win::INFINITE);
    win::CloseHandle(s.thread);
    std::lock_guard lock(s.lock);
    s.thread = nullptr;
    s.threadId = 0;
  }
  {
    std::lock_guard lock(s.lock);
    s.buffer = nullptr;
    s.cursor = StreamCursor{};
    for (auto& e : s.events) e = nullptr;
  }
  if (m_pNotify) m_pNotify->Release();
  m_pNotify = nullptr;
  if (m_pStreamBuffer) m_pStreamBuffer->Release();
  m_pStreamBuffer = nullptr;
  for (auto& e : m_hEvent) {
    if (e) win::CloseHandle(e);
    e = nullptr;
  }
  m_StreamInitialised = 0;
  // Frees the shared device and slots for every player, not only this one.
  ReleaseSoundObjects();
}

void ReleaseSoundObjects() {
  for (auto& slot : SoundBufferTable) {
    if (slot) slot->Release();
    slot = nullptr;
  }
  if (g_pDirectSound) g_pDirectSound->Release();
  g_pDirectSound = nullptr;
  g_DirectSoundCreated = 0;
}

int CSoundPlayer::CreateBuffer(int slot, CWaveData* wave) {
  ds::IDirectSound* device = Device();
  ds::IDirectSoundBuffer** entry = SlotEntry(slot);
  if (!device || !wave || !entry) return 0;
  ds::WAVEFORMATEX format;
  // The buffer is exactly as large as the wave's data chunk and is filled once.
  const win::DWORD size = wave->GetDataSize();
  wave->GetFormat(&format);
  ds::DSBUFFERDESC desc;
  desc.dwFlags =
      ds::DSBCAPS_STATIC | ds::DSBCAPS_CTRLFREQUENCY | ds::DSBCAPS_CTRLPAN | ds::DSBCAPS_CTRLVOLUME;
  desc.dwBufferBytes = size;
  desc.lpwfxFormat = &format;
  // The own-device form leaves an earlier buffer of the slot alive (it may still be playing).
  if (*entry && !OwnsDevice()) (*entry)->Release();
  *entry = nullptr;
  // If a later step fails, the slot keeps the new buffer.
  if (win::FAILED(device->CreateSoundBuffer(&desc, entry, nullptr))) return 0;
  void* ptr1 = nullptr;
  void* ptr2 = nullptr;
  win::DWORD bytes1 = 0, bytes2 = 0;
  if (win::FAILED((*entry)->Lock(0, size, &ptr1, &bytes1, &ptr2, &bytes2, 0))) {
    win::OutputDebugString("ERRLOCK");
    return 0;
  }
  win::BYTE* target = static_cast<win::BYTE*>(ptr1);
  const win::DWORD read = wave->ReadData(&target, bytes1);
  // Only the bytes ReadData reports are passed to Unlock.
  if (win::FAILED((*entry)->Unlock(ptr1, read, nullptr, 0))) {
    win::OutputDebugString("ERRUNLOCK");
    return 0;
  }
  return 1;
}

// Uses only the shared device and table, whatever the form.
int CSoundPlayer::PlayAt(int slot, int loop, int volume) {
  if (!g_pDirectSound) return 0;
  // A volume below -1999 counts as muted: nothing plays, yet the call succeeds.
  if (volume < -1999) return 1;
  if (slot < 0 || slot >= SOUND_SLOT_COUNT || !SoundBufferTable[slot]) return 0;
  ds::IDirectSoundBuffer* buffer = SoundBufferTable[slot];
  win::DWORD status = 0;
  buffer->GetStatus(&status);
  // A sound already playing restarts from its beginning.
  if (status & ds::DSBSTATUS_PLAYING) buffer->SetCurrentPosition(0);
  buffer->SetVolume(volume);
  buffer->Play(0, 0, loop ? ds::DSBPLAY_LOOPING : 0);
  return 1;
}

int CSoundPlayer::Play(int slot, int loop) {
  // Forms other than EffectVolume play at the buffer's current volume.
  if (m_PlayForm != SoundPlayForm::EffectVolume) {
    ds::IDirectSoundBuffer* buffer = SlotBuffer(slot);
    // The own-device form reports success even for an empty slot, which plays nothing.
    if (!buffer) return OwnsDevice() ? 1 : 0;
    win::DWORD status = 0;
    buffer->GetStatus(&status);
    if (status & ds::DSBSTATUS_PLAYING) buffer->SetCurrentPosition(0);
    buffer->Play(0, 0, loop ? ds::DSBPLAY_LOOPING : 0);
    return 1;
  }
  return PlayAt(slot, loop, g_EffectVolume);
}

int CSoundPlayer::PlayAtBgmVolume(int slot, int loop) { return PlayAt(slot, loop, g_MusicVolume); }

int CSoundPlayer::Stop(int slot) {
  // Returns 0 only without a device; an empty or out-of-range slot still gives 1.
  if (!Device()) return 0;
  if (ds::IDirectSoundBuffer* buffer = SlotBuffer(slot)) {
    buffer->SetCurrentPosition(0);
    buffer->Stop();
  }
  return 1;
}

int CSoundPlayer::SetStreamTune(int tune, CWaveData* wave) {
  if (!g_pDirectSound || !ValidTune(tune) || !wave) return 0;
  std::lock_guard lock(g_StreamState.lock);
  StreamTuneTable[tune] = *wave;  // shares the image; the tune never frees it
  return 1;
}

int CSoundPlayer::LoadStreamTune(int tune, const char* fileName) {
  if (!g_pDirectSound || !ValidTune(tune)) return 0;
  CWaveData loaded;
  // The file is read outside the lock, so the thread is not held up by the load.
  const int ok = loaded.LoadFile(fileName);
  std::lock_guard lock(g_StreamState.lock);
  if (ok) {
    StreamTuneTable[tune].Swap(loaded);  // the old image is freed with `loaded`, outside no reader
  } else {
    StreamTuneTable[tune].Free();
  }
  return ok;
}

int CSoundPlayer::StreamInit(CWaveData* formatWave) {
  if (!g_pDirectSound) return 0;
  if (m_StreamInitialised) {
    win::OutputDebugString("Already Initialized.\n");
    return 0;
  }
  if (!formatWave || !formatWave->Data()) return 0;
  ds::WAVEFORMATEX format;
  formatWave->GetFormat(&format);
  // One block holds one second of sound. Example: 22050 Hz 16-bit mono gives 44100 bytes, and the
  // buffer holds 88200.
  m_Block = format.nAvgBytesPerSec;
  ds::DSBUFFERDESC desc;
  desc.dwFlags = ds::DSBCAPS_GETCURRENTPOSITION2 | ds::DSBCAPS_CTRLPOSITIONNOTIFY | ds::DSBCAPS_CTRLVOLUME |
                 ds::DSBCAPS_CTRLPAN | ds::DSBCAPS_CTRLFREQUENCY;
  desc.dwBufferBytes = 2 * m_Block;
  desc.lpwfxFormat = &format;
  if (m_Block == 0 || win::FAILED(g_pDirectSound->CreateSoundBuffer(&desc, &m_pStreamBuffer, nullptr))) {
    m_pStreamBuffer = nullptr;
    return 0;
  }
  const win::HRESULT hr =
      m_pStreamBuffer->QueryInterface(ds::IID_IDirectSoundNotify, reinterpret_cast<void**>(&m_pNotify));
  if (win::FAILED(hr)) {
    if (hr == win::E_INVALIDARG) win::OutputDebugString("Invalid paramR\n");
    m_pStreamBuffer->Release();
    m_pStreamBuffer = nullptr;
    m_pNotify = nullptr;
    win::OutputDebugString("NOTIFY ERROR\n");
    return 0;
  }
  for (auto& e : m_hEvent) {
    // Auto-reset events, created unsignalled.
    e = win::CreateEvent(nullptr, win::FALSE, win::FALSE, nullptr);
    if (!e) return 0;
  }
  {
    std::lock_guard lock(g_StreamState.lock);
    // Silence is the centre value: 0x80 for unsigned 8-bit samples, 0 for signed 16-bit.
    g_StreamState.silence = format.wBitsPerSample == 8 ? 0x80 : 0;
  }
  m_StreamInitialised = 1;
  win::OutputDebugString("StreamInit Succeed.\n");
  return 1;
}

int CSoundPlayer::StartStream(int tune, int follower, int after) {
  if (!g_pDirectSound || !m_StreamInitialised || !m_pStreamBuffer) return 0;
  if (!ValidTune(tune) || (follower != -1 && !ValidTune(follower)) || (after != -1 && !ValidTune(after)))
    return 0;
  if (!StreamTuneTable[tune].Data()) return 0;
  if (follower != -1) {
    if (!StreamTuneTable[follower].Data()) return 0;
    // Followers are read through in advance.
    PrepareStreamTune(follower);
  }
  if (after != -1) {
    if (!StreamTuneTable[after].Data()) return 0;
    PrepareStreamTune(after);
  }
  // The buffer is stopped before its notification positions are set again.
  StopStream();
  // With muted music the stream stays stopped and the call succeeds.
  if (g_MusicVolume < -1999) return 1;

  ds::DSBPOSITIONNOTIFY positions[3];
  // Event 0 fires 8 bytes into the second block, so the thread refills the first; event 1 fires 8
  // bytes into the first block and refills the second. With a block of 44100, event 0 sits at
  // 44108 and event 1 at 8.
  positions[0] = {m_Block + 8, m_hEvent[0]};
  positions[1] = {8, m_hEvent[1]};
  positions[2] = {ds::DSBPN_OFFSETSTOP, m_hEvent[2]};
  m_pNotify->SetNotificationPositions(3, positions);

  StreamState& s = g_StreamState;
  win::BYTE silence;
  {
    std::lock_guard lock(s.lock);
    s.buffer = m_pStreamBuffer;
    for (int i = 0; i < 3; ++i) s.events[i] = m_hEvent[i];
    s.eventCount = 3;
    s.cursor = StreamCursor{tune, 0, follower, after};
    s.block = m_Block;
    silence = s.silence;
    // The whole buffer from the tune's start, through a scratch cursor.
    StreamCursor scratch = s.cursor;
    // The real cursor is untouched here. The first block is written again below from the real
    // cursor, and event 1 rewrites the second with the same bytes shortly after playback starts.
    FillStreamBlock(m_pStreamBuffer, 0, 2 * m_Block, &scratch, silence);
  }
  s.playing = 1;
  // One thread serves every StartStream. It copies the event handles once when it starts, so it
  // keeps waiting on the events of the player that started it.
  if (!s.thread) {
    win::DWORD id = 0;
    win::HANDLE thread = win::CreateThread(nullptr, 0, &CSoundPlayer::StreamThreadProc, &s, 0, &id);
    if (!thread) return 0;
    std::lock_guard lock(s.lock);
    s.thread = thread;
    s.threadId = id;
  }
  m_pStreamBuffer->SetCurrentPosition(0);
  {
    std::lock_guard lock(s.lock);
    s.cursor.readPosition = 0;
    // Advances the real cursor by one block, to where the second block continues.
    FillStreamBlock(m_pStreamBuffer, 0, m_Block, &s.cursor, silence);
  }
  m_pStreamBuffer->SetVolume(g_MusicVolume);
  m_pStreamBuffer->Play(0, 0, ds::DSBPLAY_LOOPING);
  return 1;
}

int CSoundPlayer::StopStream() {
  if (!g_pDirectSound || !m_StreamInitialised || !m_pStreamBuffer) return 0;
  // playing stays 1, so the stop notification does not end the thread; StartStream can resume with
  // it.
  m_pStreamBuffer->Stop();
  return 1;
}

int CSoundPlayer::QueueStream(int follower, int after) {
  if (!g_pDirectSound) return 0;
  if ((follower != -1 && !ValidTune(follower)) || (after != -1 && !ValidTune(after))) return 0;
  std::lock_guard lock(g_StreamState.lock);
  // -1 means none. The change takes effect at the current tune's end, and an empty tune then plays
  // as silence.
  g_StreamState.cursor.queued = follower;
  g_StreamState.cursor.after = after;
  return 1;
}

int CSoundPlayer::PrepareStreamTune(int tune) {
  if (!g_pDirectSound || !ValidTune(tune)) return 0;
  std::lock_guard lock(g_StreamState.lock);
  const win::BYTE* data;
  win::DWORD size;
  TuneSpan(tune, &data, &size);
  // Returns 0 for a tune with no stream bytes.
  if (!data) return 0;
  // Every byte is read once, eight at a time, and folded into a value kept in a volatile so that
  // the reads are not dropped.
  std::uint64_t fold = 0;
  win::DWORD i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    fold ^= word;
  }
  for (; i < size; ++i) fold ^= data[i];
  volatile std::uint64_t sink = fold;
  (void)sink;
  return 1;
}

void CSoundPlayer::FillStreamBlock(ds::IDirectSoundBuffer* buffer, win::DWORD offset, win::DWORD count,
                                   StreamCursor* cursor, win::BYTE silence) {
  if (!buffer) return;
  void* ptr1 = nullptr;
  void* ptr2 = nullptr;
  win::DWORD bytes1 = 0, bytes2 = 0;
  // A failed lock leaves the cursor unmoved and the block holding its old sound.
  if (win::FAILED(buffer->Lock(offset, count, &ptr1, &bytes1, &ptr2, &bytes2, 0))) return;
  CopyStream(static_cast<win::BYTE*>(ptr1), bytes1, cursor, silence);
  // When the range wraps past the buffer's end, both parts are filled from one cursor, in order.
  if (ptr2 && bytes2) CopyStream(static_cast<win::BYTE*>(ptr2), bytes2, cursor, silence);
  buffer->Unlock(ptr1, bytes1, ptr2, bytes2);
}

win::DWORD CSoundPlayer::StreamThreadProc(void* parameter) {
  auto* s = static_cast<StreamState*>(parameter);
  win::HANDLE events[3];
  {
    std::lock_guard lock(s->lock);
    // The handles are copied once; later changes to s->events are not seen here.
    for (int i = 0; i < 3; ++i) events[i] = s->events[i];
  }
  for (;;) {
    const win::DWORD which = win::WaitForMultipleObjects(3, events, win::FALSE, win::INFINITE);
    if (which == win::WAIT_OBJECT_0 || which == win::WAIT_OBJECT_0 + 1) {
      // The lock is held through the fill, so tune changes and QueueStream wait until the block is
      // written.
      std::lock_guard lock(s->lock);
      const win::DWORD offset = which == win::WAIT_OBJECT_0 ? 0 : s->block;
      FillStreamBlock(s->buffer, offset, s->block, &s->cursor, s->silence);
    } else if (which == win::WAIT_OBJECT_0 + 2) {
      // A stop notification while playing is still 1, as after StopStream, keeps the thread
      // waiting.
      if (!s->playing) return 1;
    } else {
      return 0;  // the wait failed: the events are gone
    }
  }
}
