// DirectSound over the software mixer: the device object, primary and secondary buffers, position
// notifications and 3D parameters turned into volume and pan.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/dsound/device.h"

namespace ds {

using win::BOOL;
using win::DWORD;
using win::HANDLE;
using win::HRESULT;
using win::HWND;
using win::LONG;
using win::WORD;

#pragma pack(push, 2)
// Packed to 2-byte alignment so the structure is 18 bytes, which the static_assert checks and
// GetFormat relies on when it accepts a destination two bytes shorter.
struct WAVEFORMATEX {
  WORD wFormatTag = 0;
  WORD nChannels = 0;
  DWORD nSamplesPerSec = 0;
  DWORD nAvgBytesPerSec = 0;
  WORD nBlockAlign = 0;
  WORD wBitsPerSample = 0;
  WORD cbSize = 0;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);
constexpr WORD WAVE_FORMAT_PCM = 1;

// Ordered levels: SetCooperativeLevel accepts 1 to 4, and SetFormat compares against
// DSSCL_PRIORITY numerically.
constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_EXCLUSIVE = 3;
constexpr DWORD DSSCL_WRITEPRIMARY = 4;

// dsound.cpp acts on PRIMARYBUFFER, CTRL3D, CTRLFREQUENCY, CTRLPAN, CTRLVOLUME and
// CTRLPOSITIONNOTIFY; the other flags are only kept in the buffer's flags.
constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr DWORD DSBCAPS_STATIC = 0x2;
constexpr DWORD DSBCAPS_LOCHARDWARE = 0x4;
constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x8;
constexpr DWORD DSBCAPS_CTRL3D = 0x10;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr DWORD DSBCAPS_CTRLPAN = 0x40;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;
constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x100;
constexpr DWORD DSBCAPS_STICKYFOCUS = 0x4000;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x8000;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x10000;

constexpr DWORD DSBPLAY_LOOPING = 0x1;
constexpr DWORD DSBSTATUS_PLAYING = 0x1;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x2;
constexpr DWORD DSBSTATUS_LOOPING = 0x4;
constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x1;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;
// Marks a notification fired when the buffer stops rather than at a byte offset; the offset checks
// in SetNotificationPositions let it through.
constexpr DWORD DSBPN_OFFSETSTOP = 0xFFFFFFFFu;

// Hundredths of a decibel. A volume at DSBVOLUME_MIN is silence: GainsFor turns it into a gain of
// 0.
constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_CENTER = 0;
constexpr LONG DSBPAN_RIGHT = 10000;
// 0 restores the format's own rate, matching the 0 stored in the buffer's frequency field.
constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 100000;

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_INVALIDPARAM = win::E_INVALIDARG;
constexpr HRESULT DSERR_OUTOFMEMORY = win::E_OUTOFMEMORY;
constexpr HRESULT DSERR_NOINTERFACE = win::E_NOINTERFACE;
constexpr HRESULT DSERR_GENERIC = win::E_FAIL;
constexpr HRESULT DSERR_ALLOCATED = static_cast<HRESULT>(0x8878000Au);
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);
constexpr HRESULT DSERR_UNINITIALIZED = static_cast<HRESULT>(0x887800AAu);

// dwSize defaults to this structure's size, which CreateSoundBuffer checks. dwBufferBytes and
// lpwfxFormat must both stay empty for a primary buffer.
struct DSBUFFERDESC {
  DWORD dwSize = sizeof(DSBUFFERDESC);
  DWORD dwFlags = 0;
  DWORD dwBufferBytes = 0;
  DWORD dwReserved = 0;
  WAVEFORMATEX* lpwfxFormat = nullptr;
};

// One position event: a byte offset inside the buffer, or DSBPN_OFFSETSTOP, and the event to
// signal.
struct DSBPOSITIONNOTIFY {
  DWORD dwOffset = 0;
  HANDLE hEventNotify = nullptr;
};

struct D3DVECTOR {
  float x = 0, y = 0, z = 0;
};
// Accepted by the 3D setters, but both behave as immediate.
constexpr DWORD DS3D_IMMEDIATE = 0;
constexpr DWORD DS3D_DEFERRED = 1;
// Valid modes run from 0 to 2; SetAllParameters refuses anything larger.
constexpr DWORD DS3DMODE_NORMAL = 0;
constexpr DWORD DS3DMODE_HEADRELATIVE = 1;
constexpr DWORD DS3DMODE_DISABLE = 2;

// Placement reads only vPosition, the two distances and dwMode; velocity and cone fields are
// stored and returned. The default maximum distance is effectively unbounded.
struct DS3DBUFFER {
  DWORD dwSize = sizeof(DS3DBUFFER);
  D3DVECTOR vPosition;
  D3DVECTOR vVelocity;
  DWORD dwInsideConeAngle = 360;
  DWORD dwOutsideConeAngle = 360;
  D3DVECTOR vConeOrientation{0, 0, 1};
  LONG lConeOutsideVolume = 0;
  float flMinDistance = 1;
  float flMaxDistance = 1e9f;
  DWORD dwMode = DS3DMODE_NORMAL;
};
// The size checks in SetAllParameters compare dwSize against these 64 bytes.
static_assert(sizeof(DS3DBUFFER) == 64);

// The defaults, front +z and top +y, make +x the right-hand side for pan.
struct DS3DLISTENER {
  DWORD dwSize = sizeof(DS3DLISTENER);
  D3DVECTOR vPosition;
  D3DVECTOR vVelocity;
  D3DVECTOR vOrientFront{0, 0, 1};
  D3DVECTOR vOrientTop{0, 1, 0};
  // Distance factor scales measured distances and rolloff factor scales the falloff; the Doppler
  // factor is only stored.
  float flDistanceFactor = 1;
  float flRolloffFactor = 1;
  float flDopplerFactor = 1;
};
static_assert(sizeof(DS3DLISTENER) == 64);

// Interfaces a program can ask a buffer or the primary buffer for.
enum class IID { IDirectSoundBuffer, IDirectSoundNotify, IDirectSound3DBuffer, IDirectSound3DListener };
// Aliases so calls can name interfaces with the IID_ prefix.
inline constexpr IID IID_IDirectSoundBuffer = IID::IDirectSoundBuffer;
inline constexpr IID IID_IDirectSoundNotify = IID::IDirectSoundNotify;
inline constexpr IID IID_IDirectSound3DBuffer = IID::IDirectSound3DBuffer;
inline constexpr IID IID_IDirectSound3DListener = IID::IDirectSound3DListener;

class IDirectSound;
class IDirectSoundBuffer;
struct DeviceState;

// Reference counting shared by the objects below: Release deletes at zero.
class Unknown {
 public:
  virtual ~Unknown() = default;
  // Returns the count after the increment.
  DWORD AddRef() { return ++m_Refs; }
  DWORD Release();

 protected:
  // Starts at 1: a new object belongs to whoever created it, and one Release deletes it.
  DWORD m_Refs = 1;
};

class IDirectSoundNotify : public Unknown {
 public:
  explicit IDirectSoundNotify(IDirectSoundBuffer* buffer);
  ~IDirectSoundNotify() override;
  // Offsets must be inside the buffer (or DSBPN_OFFSETSTOP) and in increasing order; replaces the list.
  HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions);

 private:
  // Counted reference taken in the constructor and dropped in the destructor.
  IDirectSoundBuffer* m_Buffer;
};

class IDirectSound3DListener : public Unknown {
 public:
  explicit IDirectSound3DListener(std::shared_ptr<DeviceState> device);
  HRESULT GetAllParameters(DS3DLISTENER* out);
  HRESULT SetAllParameters(const DS3DLISTENER* in, DWORD apply);
  HRESULT SetPosition(float x, float y, float z, DWORD apply);
  HRESULT SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz, DWORD apply);
  HRESULT CommitDeferredSettings();

 private:
  // Same device state as the primary buffer it came from, so listener changes reach every 3D
  // buffer of that device.
  std::shared_ptr<DeviceState> m_Device;
};

class IDirectSound3DBuffer : public Unknown {
 public:
  explicit IDirectSound3DBuffer(IDirectSoundBuffer* buffer);
  ~IDirectSound3DBuffer() override;
  HRESULT GetAllParameters(DS3DBUFFER* out);
  HRESULT SetAllParameters(const DS3DBUFFER* in, DWORD apply);
  HRESULT SetPosition(float x, float y, float z, DWORD apply);
  HRESULT SetMinDistance(float d, DWORD apply);
  HRESULT SetMaxDistance(float d, DWORD apply);
  HRESULT SetMode(DWORD mode, DWORD apply);

 private:
  // Counted reference, like the notify interface's.
  IDirectSoundBuffer* m_Buffer;
};

class IDirectSoundBuffer : public Unknown {
 public:
  ~IDirectSoundBuffer() override;
  HRESULT QueryInterface(IID iid, void** out);
  HRESULT GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written);
  HRESULT SetFormat(const WAVEFORMATEX* format);  // primary buffer only
  // Two regions: the second is used when the locked range wraps past the buffer's end.
  HRESULT Lock(DWORD offset, DWORD bytes, void** ptr1, DWORD* bytes1, void** ptr2, DWORD* bytes2,
               DWORD flags);
  // ptr1 must be the first pointer a Lock returned on this buffer; the sizes are cut to what that
  // Lock gave out.
  HRESULT Unlock(void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2);
  // Only the looping flag is used.
  HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags);
  HRESULT Stop();
  HRESULT GetStatus(DWORD* status);
  HRESULT GetCurrentPosition(DWORD* play, DWORD* write);
  HRESULT SetCurrentPosition(DWORD position);
  HRESULT SetVolume(LONG volume);  // hundredths of a decibel, -10000..0
  HRESULT GetVolume(LONG* volume);
  HRESULT SetPan(LONG pan);  // -10000..10000
  HRESULT GetPan(LONG* pan);
  HRESULT SetFrequency(DWORD frequency);  // 100..100000, or 0 for the format's rate
  HRESULT GetFrequency(DWORD* frequency);
  HRESULT Restore();

  // Layer internals, used by the device and the companion interfaces.
  struct Private;
  explicit IDirectSoundBuffer(std::unique_ptr<Private> p);
  // Unlocked mutable access; callers take whatever lock the field they touch needs.
  Private& Internals() { return *m_P; }
  void UpdateGains();

 private:
  std::unique_ptr<Private> m_P;
};

class IDirectSound : public Unknown {
 public:
  IDirectSound();
  ~IDirectSound() override;
  HRESULT SetCooperativeLevel(HWND window, DWORD level);
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer);
  HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** out);
  HRESULT Compact() { return DS_OK; }

 private:
  // Handed to every buffer this object creates or duplicates.
  std::shared_ptr<DeviceState> m_Device;
};

// guid must be null (the default device). Fails with DSERR_NODRIVER when there is no sound device.
HRESULT DirectSoundCreate(const void* guid, IDirectSound** out, void* outer);

}  // namespace ds
