// DirectSound objects over the software mixer. Buffer memory lives in the mixer's voices; Lock hands
// out a staging copy that Unlock writes back under the mixer's lock, so the mixing thread never
// reads bytes while the program writes them.
#include "platform/dsound/dsound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/core/sync.h"

namespace ds {

using hako::audio::DeviceMixer;

// Shared through shared_ptr by the IDirectSound, each buffer it creates and any listener
// interface, so it lives as long as the longest holder. Its lock guards level, listener,
// primaryFormat and buffers3d only; voice state is guarded separately by the mixer's lock.
struct DeviceState {
  std::mutex lock;
  // Cooperative level from SetCooperativeLevel. It stays 0 until that call, so SetFormat on the
  // primary buffer returns DSERR_PRIOLEVELNEEDED before any level is set.
  DWORD level = 0;
  DS3DLISTENER listener;
  // Reported by GetFormat on the primary buffer and replaced by SetFormat; nothing in this file
  // mixes with it.
  WAVEFORMATEX primaryFormat{WAVE_FORMAT_PCM, 2, 22050, 44100, 2, 8, 0};
  // Raw pointers to the live 3D buffers. Each buffer adds itself in its constructor and erases
  // itself in its destructor, so a listener change can recompute every one of their gains.
  std::vector<IDirectSoundBuffer*> buffers3d;
};

struct IDirectSoundBuffer::Private {
  std::shared_ptr<DeviceState> device;
  // Primary buffers get no voice, so every method that reaches the voice either returns early or
  // is refused for them.
  bool primary = false;
  DWORD flags = 0;
  // For secondary buffers, the caller's format with nBlockAlign and nAvgBytesPerSec recomputed and
  // cbSize zeroed by CreateSoundBuffer.
  WAVEFORMATEX format;
  DWORD size = 0;
  // Shared with the mixer. A duplicate has its own voice (own position and playing state) over the
  // same sample memory.
  std::shared_ptr<hako::audio::Voice> voice;
  // Hundredths of a decibel, as given to SetVolume and SetPan; 3D placement is added on top in
  // UpdateGains and never stored here.
  LONG volume = 0;
  LONG pan = 0;
  DWORD frequency = 0;  // 0: the format's rate
  bool is3D = false;
  DS3DBUFFER params3d;
  struct Staging {
    std::unique_ptr<std::uint8_t[]> bytes;  // the locked bytes, every one copied in (not cleared first)
    DWORD offset = 0;
    DWORD first = 0;   // bytes of the first region
    DWORD second = 0;  // bytes of the second region (from offset 0)
  };
  // One entry per outstanding Lock, so several locks may be open at once. Unlock finds its entry
  // by the first region's pointer, which stays valid while the vector grows because each array is
  // owned by its own unique_ptr.
  std::vector<Staging> stagings;
};

// The object must not be touched after the count reaches zero, since it has deleted itself; the
// returned count is the one left after this call.
DWORD Unknown::Release() {
  const DWORD left = --m_Refs;
  if (left == 0) delete this;
  return left;
}

// ---- 3D --------------------------------------------------------------------------------------

namespace {

// Vector helpers for Placement. Cross follows the right-hand rule, so with the default listener
// (top +y, front +z) Cross(top, front) is (1, 0, 0).
float Dot(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3DVECTOR Cross(const D3DVECTOR& a, const D3DVECTOR& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Distance attenuation and left-right placement of a 3D buffer, in hundredths of a decibel.
void Placement(const DS3DLISTENER& l, const DS3DBUFFER& b, LONG* attenuation, LONG* pan) {
  *attenuation = 0;
  *pan = 0;
  // Disabled mode leaves the buffer unplaced: zero attenuation and centred pan.
  if (b.dwMode == DS3DMODE_DISABLE) return;
  // In head-relative mode vPosition is already relative to the listener, so only normal mode
  // subtracts the listener's position.
  D3DVECTOR rel = b.vPosition;
  if (b.dwMode == DS3DMODE_NORMAL)
    rel = {rel.x - l.vPosition.x, rel.y - l.vPosition.y, rel.z - l.vPosition.z};
  // A negative distance factor counts as 0, which makes d zero and so yields neither attenuation
  // nor pan.
  const float d = std::sqrt(Dot(rel, rel)) * std::max(l.flDistanceFactor, 0.0f);
  // The floor keeps the gain division below away from zero, and maxD is never below minD, so
  // clamped stays at or above minD only beyond it.
  const float minD = std::max(b.flMinDistance, 1e-6f);
  const float maxD = std::max(b.flMaxDistance, minD);
  const float clamped = std::min(d, maxD);
  // Inside minD there is no attenuation, and beyond maxD it stops growing. Example: minD 1,
  // rolloff 1, distance 10 gives gain 1/(1+9) = 0.1, and 2000·log10(0.1) = -2000, i.e. -20 dB; the
  // result never falls below DSBVOLUME_MIN.
  if (clamped > minD) {
    const float gain = minD / (minD + std::max(l.flRolloffFactor, 0.0f) * (clamped - minD));
    *attenuation = static_cast<LONG>(
        std::max(static_cast<double>(DSBVOLUME_MIN), 2000.0 * std::log10(std::max(gain, 1e-6f))));
  }
  // Pan is 2000 times the cosine between the source direction and the listener's right axis, so a
  // source straight to the right gives +2000 and one straight ahead 0; 3D placement alone never
  // pans past ±2000.
  if (d > 1e-6f) {
    D3DVECTOR right =
        b.dwMode == DS3DMODE_HEADRELATIVE ? D3DVECTOR{1, 0, 0} : Cross(l.vOrientTop, l.vOrientFront);
    const float len = std::sqrt(Dot(right, right));
    if (len > 1e-6f) *pan = static_cast<LONG>(2000.0f * Dot(rel, right) / (len * std::sqrt(Dot(rel, rel))));
  }
}

}  // namespace

// Combines the stored volume and pan with the 3D placement, turns them into left and right gains
// and writes them with the playback rate into the voice under the mixer lock. Primary buffers have
// no voice and return at once.
void IDirectSoundBuffer::UpdateGains() {
  Private& p = *m_P;
  if (!p.voice) return;
  LONG volume = p.volume, pan = p.pan;
  if (p.is3D) {
    // The listener is copied under the device lock, which is released before the mixer lock is
    // taken, so this method never holds both locks at once.
    DS3DLISTENER listener;
    {
      std::lock_guard lock(p.device->lock);
      listener = p.device->listener;
    }
    LONG att, pan3d;
    Placement(listener, p.params3d, &att, &pan3d);
    // The summed volume is floored at silence and the summed pan clamped to the full left-right
    // range; e.g. pan 9000 plus 3D pan 2000 becomes 10000.
    volume = std::max<LONG>(volume + att, DSBVOLUME_MIN);
    pan = std::clamp<LONG>(pan + pan3d, DSBPAN_LEFT, DSBPAN_RIGHT);
  }
  std::int32_t l, r;
  hako::audio::GainsFor(volume, pan, &l, &r);
  std::lock_guard lock(DeviceMixer().Lock());
  p.voice->gainLeft = l;
  p.voice->gainRight = r;
  // A stored frequency of 0 means the format's own rate.
  p.voice->frequency = p.frequency ? p.frequency : p.format.nSamplesPerSec;
}

IDirectSound3DListener::IDirectSound3DListener(std::shared_ptr<DeviceState> device)
    : m_Device(std::move(device)) {}

// Copies the whole listener under the device lock.
HRESULT IDirectSound3DListener::GetAllParameters(DS3DLISTENER* out) {
  if (!out) return DSERR_INVALIDPARAM;
  std::lock_guard lock(m_Device->lock);
  *out = m_Device->listener;
  return DS_OK;
}

// The apply argument is ignored: every change takes effect at once, which is why
// CommitDeferredSettings does nothing. The buffer list is copied under the lock and UpdateGains
// runs after it is released, because UpdateGains takes the same non-recursive std::mutex and would
// deadlock inside it.
HRESULT IDirectSound3DListener::SetAllParameters(const DS3DLISTENER* in, DWORD) {
  if (!in || in->dwSize != sizeof(DS3DLISTENER)) return DSERR_INVALIDPARAM;
  std::vector<IDirectSoundBuffer*> buffers;
  {
    std::lock_guard lock(m_Device->lock);
    m_Device->listener = *in;
    buffers = m_Device->buffers3d;
  }
  for (auto* b : buffers) b->UpdateGains();
  return DS_OK;
}

// Read, change one field, write back. The two steps take the lock separately, so a concurrent
// change between them can be overwritten.
HRESULT IDirectSound3DListener::SetPosition(float x, float y, float z, DWORD apply) {
  DS3DLISTENER l;
  GetAllParameters(&l);
  l.vPosition = {x, y, z};
  return SetAllParameters(&l, apply);
}

HRESULT IDirectSound3DListener::SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz,
                                               DWORD apply) {
  DS3DLISTENER l;
  GetAllParameters(&l);
  l.vOrientFront = {fx, fy, fz};
  l.vOrientTop = {tx, ty, tz};
  return SetAllParameters(&l, apply);
}

HRESULT IDirectSound3DListener::CommitDeferredSettings() { return DS_OK; }

// The interface holds its own reference, so the buffer stays alive until this object is released.
IDirectSound3DBuffer::IDirectSound3DBuffer(IDirectSoundBuffer* buffer) : m_Buffer(buffer) {
  m_Buffer->AddRef();
}
IDirectSound3DBuffer::~IDirectSound3DBuffer() { m_Buffer->Release(); }

// Reads the buffer's 3D parameters without taking any lock.
HRESULT IDirectSound3DBuffer::GetAllParameters(DS3DBUFFER* out) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = m_Buffer->Internals().params3d;
  return DS_OK;
}

HRESULT IDirectSound3DBuffer::SetAllParameters(const DS3DBUFFER* in, DWORD) {
  // Modes above DS3DMODE_DISABLE are refused, so Placement only ever sees normal, head-relative or
  // disabled.
  if (!in || in->dwSize != sizeof(DS3DBUFFER) || in->dwMode > DS3DMODE_DISABLE) return DSERR_INVALIDPARAM;
  m_Buffer->Internals().params3d = *in;
  m_Buffer->UpdateGains();
  return DS_OK;
}

// Each single-field setter goes through SetAllParameters so it gets the same validation and gain
// update.
HRESULT IDirectSound3DBuffer::SetPosition(float x, float y, float z, DWORD apply) {
  DS3DBUFFER b = m_Buffer->Internals().params3d;
  b.vPosition = {x, y, z};
  return SetAllParameters(&b, apply);
}

HRESULT IDirectSound3DBuffer::SetMinDistance(float d, DWORD apply) {
  DS3DBUFFER b = m_Buffer->Internals().params3d;
  b.flMinDistance = d;
  return SetAllParameters(&b, apply);
}

HRESULT IDirectSound3DBuffer::SetMaxDistance(float d, DWORD apply) {
  DS3DBUFFER b = m_Buffer->Internals().params3d;
  b.flMaxDistance = d;
  return SetAllParameters(&b, apply);
}

HRESULT IDirectSound3DBuffer::SetMode(DWORD mode, DWORD apply) {
  DS3DBUFFER b = m_Buffer->Internals().params3d;
  b.dwMode = mode;
  return SetAllParameters(&b, apply);
}

// ---- Notifications ---------------------------------------------------------------------------

IDirectSoundNotify::IDirectSoundNotify(IDirectSoundBuffer* buffer) : m_Buffer(buffer) { m_Buffer->AddRef(); }
IDirectSoundNotify::~IDirectSoundNotify() { m_Buffer->Release(); }

// Every entry is checked before any is installed, so a bad entry leaves the previous list intact.
// Only secondary buffers hand out this interface, so the voice exists.
HRESULT IDirectSoundNotify::SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) {
  auto& p = m_Buffer->Internals();
  if (count > 0 && !positions) return DSERR_INVALIDPARAM;
  std::vector<hako::audio::Voice::Notify> list;
  for (DWORD i = 0; i < count; ++i) {
    const DWORD offset = positions[i].dwOffset;
    // Example for a 4096-byte buffer: offset 4095 is accepted, 4096 is refused, and
    // DSBPN_OFFSETSTOP passes regardless of size.
    if (offset != DSBPN_OFFSETSTOP && offset >= p.size) return DSERR_INVALIDPARAM;
    if (!positions[i].hEventNotify) return DSERR_INVALIDPARAM;
    list.push_back({offset, positions[i].hEventNotify});
  }
  std::lock_guard lock(DeviceMixer().Lock());
  // The list may only be replaced while the voice is stopped; a playing buffer keeps its old list.
  if (p.voice->playing) return DSERR_INVALIDCALL;
  p.voice->notifications = std::move(list);
  return DS_OK;
}

// ---- Buffers ---------------------------------------------------------------------------------

IDirectSoundBuffer::IDirectSoundBuffer(std::unique_ptr<Private> p) : m_P(std::move(p)) {
  // Registration comes before the first UpdateGains so a listener change can already reach the new
  // buffer; UpdateGains then sets its starting gains and frequency.
  if (m_P->is3D) {
    std::lock_guard lock(m_P->device->lock);
    m_P->device->buffers3d.push_back(this);
  }
  UpdateGains();
}

IDirectSoundBuffer::~IDirectSoundBuffer() {
  // The stop events Mixer::Stop returns are dropped here, so releasing a playing buffer signals
  // none of them.
  if (m_P->voice) DeviceMixer().Stop(m_P->voice);  // a released buffer stops without its stop event
  if (m_P->is3D) {
    std::lock_guard lock(m_P->device->lock);
    std::erase(m_P->device->buffers3d, this);
  }
}

// The buffer itself is handed out with an extra reference; each companion interface is a new
// object whose count of 1 belongs to the caller.
HRESULT IDirectSoundBuffer::QueryInterface(IID iid, void** out) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  Private& p = *m_P;
  switch (iid) {
    case IID::IDirectSoundBuffer:
      AddRef();
      *out = this;
      return DS_OK;
    case IID::IDirectSoundNotify:
      // Notification is offered only on secondary buffers created with DSBCAPS_CTRLPOSITIONNOTIFY.
      if (p.primary || !(p.flags & DSBCAPS_CTRLPOSITIONNOTIFY)) return DSERR_NOINTERFACE;
      *out = new IDirectSoundNotify(this);
      return DS_OK;
    case IID::IDirectSound3DBuffer:
      if (p.primary || !p.is3D) return DSERR_NOINTERFACE;
      *out = new IDirectSound3DBuffer(this);
      return DS_OK;
    case IID::IDirectSound3DListener:
      // The listener comes only from a primary buffer created with DSBCAPS_CTRL3D, and it shares
      // this buffer's device state.
      if (!p.primary || !(p.flags & DSBCAPS_CTRL3D)) return DSERR_NOINTERFACE;
      *out = new IDirectSound3DListener(p.device);
      return DS_OK;
  }
  return DSERR_NOINTERFACE;
}

HRESULT IDirectSoundBuffer::GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) {
  const WAVEFORMATEX f = m_P->primary ? m_P->device->primaryFormat : m_P->format;
  if (format) {
    // A destination two bytes short of the structure, without cbSize, is still accepted; at most
    // the structure's 18 bytes are copied and written always reports 18.
    if (size < sizeof(WAVEFORMATEX) - 2) return DSERR_INVALIDPARAM;
    std::memcpy(format, &f, std::min<DWORD>(size, sizeof(WAVEFORMATEX)));
  }
  if (written) *written = sizeof(WAVEFORMATEX);
  return DS_OK;
}

namespace {
// Accepts PCM with 1 or 2 channels, 8 or 16 bits and a rate between DSBFREQUENCY_MIN and
// DSBFREQUENCY_MAX. nBlockAlign and nAvgBytesPerSec are not checked, because CreateSoundBuffer
// recomputes them.
bool ValidFormat(const WAVEFORMATEX* f) {
  return f && f->wFormatTag == WAVE_FORMAT_PCM && (f->nChannels == 1 || f->nChannels == 2) &&
         (f->wBitsPerSample == 8 || f->wBitsPerSample == 16) && f->nSamplesPerSec >= DSBFREQUENCY_MIN &&
         f->nSamplesPerSec <= DSBFREQUENCY_MAX;
}
}  // namespace

// The format is only stored and later reported back by GetFormat.
HRESULT IDirectSoundBuffer::SetFormat(const WAVEFORMATEX* format) {
  if (!m_P->primary) return DSERR_INVALIDCALL;
  if (!ValidFormat(format)) return DSERR_BADFORMAT;
  std::lock_guard lock(m_P->device->lock);
  if (m_P->device->level < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
  m_P->device->primaryFormat = *format;
  return DS_OK;
}

// Copies the current bytes of the range into a staging array and hands that out, so the mixing
// thread reads only what Unlock writes back. Example for a 1000-byte buffer: offset 900, 300 bytes
// gives a first region of 100 bytes (900–999) and a second of 200 bytes from 0.
HRESULT IDirectSoundBuffer::Lock(DWORD offset, DWORD bytes, void** ptr1, DWORD* bytes1, void** ptr2,
                                 DWORD* bytes2, DWORD flags) {
  Private& p = *m_P;
  if (p.primary) return DSERR_INVALIDCALL;
  if (!ptr1 || !bytes1) return DSERR_INVALIDPARAM;
  // The write cursor replaces the caller's offset, and DSBLOCK_ENTIREBUFFER below replaces the
  // requested size.
  if (flags & DSBLOCK_FROMWRITECURSOR) GetCurrentPosition(nullptr, &offset);
  if (flags & DSBLOCK_ENTIREBUFFER) bytes = p.size;
  if (offset >= p.size || bytes == 0 || bytes > p.size) return DSERR_INVALIDPARAM;
  Private::Staging s;
  s.offset = offset;
  s.first = std::min(bytes, p.size - offset);
  s.second = bytes - s.first;
  // A range that wraps needs somewhere to return the second region.
  if (s.second > 0 && !ptr2) return DSERR_INVALIDPARAM;
  // Left uninitialised because the two copies below fill all of it: first plus second equals
  // bytes.
  s.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
  {
    std::lock_guard lock(DeviceMixer().Lock());
    const std::uint8_t* data = p.voice->samples->data();
    std::memcpy(s.bytes.get(), data + offset, s.first);
    if (s.second) std::memcpy(s.bytes.get() + s.first, data, s.second);
  }
  p.stagings.push_back(std::move(s));
  auto& kept = p.stagings.back();
  *ptr1 = kept.bytes.get();
  *bytes1 = kept.first;
  // ptr2 gets null when the range does not wrap.
  if (ptr2) *ptr2 = kept.second ? kept.bytes.get() + kept.first : nullptr;
  if (bytes2) *bytes2 = kept.second;
  return DS_OK;
}

// Writes back at most the sizes Lock gave out, so larger counts are cut down; a null ptr2 writes
// no second region. ptr2 itself is not compared against the staging. The entry is dropped
// afterwards, so a second Unlock with the same pointer returns DSERR_INVALIDPARAM.
HRESULT IDirectSoundBuffer::Unlock(void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2) {
  Private& p = *m_P;
  auto it = std::find_if(p.stagings.begin(), p.stagings.end(),
                         [ptr1](const Private::Staging& s) { return s.bytes.get() == ptr1; });
  if (!ptr1 || it == p.stagings.end()) return DSERR_INVALIDPARAM;
  const DWORD first = std::min(bytes1, it->first);
  const DWORD second = ptr2 ? std::min(bytes2, it->second) : 0;
  {
    std::lock_guard lock(DeviceMixer().Lock());
    std::uint8_t* data = p.voice->samples->data();
    std::memcpy(data + it->offset, it->bytes.get(), first);
    if (second) std::memcpy(data, it->bytes.get() + it->first, second);
  }
  p.stagings.erase(it);
  return DS_OK;
}

// The reserved and priority arguments are ignored. Play does not move the position, so it resumes
// where Stop left the voice.
HRESULT IDirectSoundBuffer::Play(DWORD, DWORD, DWORD flags) {
  if (m_P->primary) return DS_OK;
  DeviceMixer().Play(m_P->voice, (flags & DSBPLAY_LOOPING) != 0);
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Stop() {
  if (m_P->primary) return DS_OK;
  // Mixer::Stop returns the stop events after it has let go of its lock, so they are signalled
  // outside it.
  for (HANDLE e : DeviceMixer().Stop(m_P->voice)) win::SetEvent(e);
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetStatus(DWORD* status) {
  if (!status) return DSERR_INVALIDPARAM;
  *status = 0;
  if (m_P->primary) return DS_OK;
  std::lock_guard lock(DeviceMixer().Lock());
  if (m_P->voice->playing) *status = DSBSTATUS_PLAYING | (m_P->voice->looping ? DSBSTATUS_LOOPING : 0);
  return DS_OK;
}

// The play cursor is the voice's whole-frame index in bytes. A cursor at or past the end reads as
// 0.
HRESULT IDirectSoundBuffer::GetCurrentPosition(DWORD* play, DWORD* write) {
  Private& p = *m_P;
  if (p.primary) {
    if (play) *play = 0;
    if (write) *write = 0;
    return DS_OK;
  }
  DWORD cursor;
  bool playing;
  {
    std::lock_guard lock(DeviceMixer().Lock());
    cursor = std::min(p.voice->BytePosition(), p.size);
    playing = p.voice->playing;
  }
  if (cursor >= p.size) cursor = 0;
  if (play) *play = cursor;
  if (write) {
    // The write cursor runs a mixing period ahead of the play cursor.
    const DWORD align = std::max<DWORD>(p.format.nBlockAlign, 1);
    // The write cursor leads by a hundredth of a second while playing. Example: 22,050 Hz, 16-bit
    // stereo gives 220 frames · 4 bytes = 880 bytes, wrapped modulo the buffer size.
    const DWORD ahead = playing ? p.format.nSamplesPerSec / 100 * align : 0;
    *write = p.size ? (cursor + ahead) % p.size : 0;
  }
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetCurrentPosition(DWORD position) {
  Private& p = *m_P;
  if (p.primary) return DSERR_INVALIDCALL;
  if (position >= p.size) return DSERR_INVALIDPARAM;
  const DWORD align = std::max<DWORD>(p.format.nBlockAlign, 1);
  std::lock_guard lock(DeviceMixer().Lock());
  // The position is rounded down to a whole frame and its fraction cleared. Example: block align 4
  // and position 10 give frame 2, which reads back as byte 8.
  p.voice->position = static_cast<std::uint64_t>(position / align) << 32;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetVolume(LONG volume) {
  // Volume is only available on buffers created with DSBCAPS_CTRLVOLUME; pan and frequency below
  // follow the same rule with their own flags.
  if (!(m_P->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  m_P->volume = volume;
  UpdateGains();
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetVolume(LONG* volume) {
  if (!volume) return DSERR_INVALIDPARAM;
  if (!(m_P->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  *volume = m_P->volume;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetPan(LONG pan) {
  if (!(m_P->flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  m_P->pan = pan;
  UpdateGains();
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetPan(LONG* pan) {
  if (!pan) return DSERR_INVALIDPARAM;
  if (!(m_P->flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  *pan = m_P->pan;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetFrequency(DWORD frequency) {
  if (m_P->primary || !(m_P->flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  // DSBFREQUENCY_ORIGINAL (0) is stored as is and means the format's rate again.
  if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX))
    return DSERR_INVALIDPARAM;
  m_P->frequency = frequency;
  UpdateGains();
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetFrequency(DWORD* frequency) {
  if (!frequency) return DSERR_INVALIDPARAM;
  if (m_P->primary || !(m_P->flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  *frequency = m_P->frequency ? m_P->frequency : m_P->format.nSamplesPerSec;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Restore() { return DS_OK; }

// ---- The device object -----------------------------------------------------------------------

IDirectSound::IDirectSound() : m_Device(std::make_shared<DeviceState>()) {}
// Balances the OpenDevice made by DirectSoundCreate, one close for each device object.
IDirectSound::~IDirectSound() { hako::audio::CloseDevice(); }

// Only the range of the level is checked; the window is ignored.
HRESULT IDirectSound::SetCooperativeLevel(HWND, DWORD level) {
  if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
  std::lock_guard lock(m_Device->lock);
  m_Device->level = level;
  return DS_OK;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  // Besides the full structure size, a descriptor size of 20 is accepted.
  if (!desc || outer || (desc->dwSize != sizeof(DSBUFFERDESC) && desc->dwSize != 20))
    return DSERR_INVALIDPARAM;
  auto p = std::make_unique<IDirectSoundBuffer::Private>();
  p->device = m_Device;
  p->flags = desc->dwFlags;
  if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
    // A primary buffer must come with neither a size nor a format.
    if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    p->primary = true;
    *out = new IDirectSoundBuffer(std::move(p));
    return DS_OK;
  }
  if (!ValidFormat(desc->lpwfxFormat)) return DSERR_BADFORMAT;
  if (desc->dwBufferBytes < 4 || desc->dwBufferBytes > 0x0FFFFFFF) return DSERR_INVALIDPARAM;
  // 3D buffers must be mono.
  if ((desc->dwFlags & DSBCAPS_CTRL3D) && desc->lpwfxFormat->nChannels != 1) return DSERR_INVALIDPARAM;
  p->format = *desc->lpwfxFormat;
  // Derived fields are recomputed from the trusted ones: 2 channels of 16 bits give nBlockAlign 4,
  // and at 22,050 Hz that gives nAvgBytesPerSec 88,200.
  p->format.nBlockAlign = static_cast<WORD>(p->format.nChannels * p->format.wBitsPerSample / 8);
  p->format.nAvgBytesPerSec = p->format.nSamplesPerSec * p->format.nBlockAlign;
  p->format.cbSize = 0;
  p->size = desc->dwBufferBytes;
  p->is3D = (desc->dwFlags & DSBCAPS_CTRL3D) != 0;
  // New memory starts as silence: 8-bit samples are unsigned with 0x80 as their middle, and 16-bit
  // samples are signed with 0.
  const std::uint8_t silence = p->format.wBitsPerSample == 8 ? 0x80 : 0;
  auto memory = std::make_shared<std::vector<std::uint8_t>>(p->size, silence);
  p->voice = DeviceMixer().NewVoice(
      {static_cast<int>(p->format.nSamplesPerSec), p->format.wBitsPerSample, p->format.nChannels},
      std::move(memory));
  *out = new IDirectSoundBuffer(std::move(p));
  return DS_OK;
}

// The copy takes the original's settings and gets a new voice over the same sample memory, so
// bytes written through either buffer's Lock/Unlock reach both. Play position, playing state,
// notifications and open locks are not carried over, and the copy belongs to this device object's
// state.
HRESULT IDirectSound::DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** out) {
  if (!original || !out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  auto& src = original->Internals();
  if (src.primary) return DSERR_INVALIDCALL;
  auto p = std::make_unique<IDirectSoundBuffer::Private>();
  p->device = m_Device;
  p->flags = src.flags;
  p->format = src.format;
  p->size = src.size;
  p->volume = src.volume;
  p->pan = src.pan;
  p->frequency = src.frequency;
  p->is3D = src.is3D;
  p->params3d = src.params3d;
  p->voice = DeviceMixer().NewVoice(src.voice->format, src.voice->samples);
  *out = new IDirectSoundBuffer(std::move(p));
  return DS_OK;
}

HRESULT DirectSoundCreate(const void* guid, IDirectSound** out, void* outer) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (guid || outer) return DSERR_INVALIDPARAM;
  // Each successful create counts one device user; the IDirectSound destructor ends that use.
  if (!hako::audio::OpenDevice()) return DSERR_NODRIVER;
  *out = new IDirectSound();
  return DS_OK;
}

}  // namespace ds
