// The sound component: DirectSound on the owner form's window with a fixed set of channels, WAVE
// sounds from files or archive members in static buffers, and the 3D listener and buffer parameters.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dsound/dsound.h"
#include "platform/mm/mmio.h"
#include "platform/vcl/classes.h"

// Raised when a sound cannot be taken out of its archive.
class EDDSD : public vcl::Exception {
  using vcl::Exception::Exception;
};

class TDDSD;
class TDDSDChannel;

// A set of 3D buffer parameters, tied to a channel (whose 3D buffer it drives) or to a 3D wave.
class TDDSDParams3D : public vcl::TObject {
 public:
  explicit TDDSDParams3D(TDDSDChannel* channel);
  // The record; first refreshed from the channel's 3D buffer when it has one.
  void GetParams(ds::DS3DBUFFER* out);
  // Takes the source's parameters and sends them to the channel's 3D buffer when it has one.
  void SetParams(TDDSDParams3D* source);

  TDDSDChannel* Channel;
  ds::DS3DBUFFER Params;
};

// The 3D listener of the primary buffer; its constructor sends the record.
class TDDSDListener : public vcl::TObject {
 public:
  explicit TDDSDListener(TDDSD* owner);

  TDDSD* Owner;
  ds::DS3DLISTENER Params;
};

// One sound in a static secondary buffer. A file problem is logged and leaves the wave without a
// buffer; a wave made while the component has no sound stays empty too.
class TDDSDGenWave : public vcl::TObject {
 public:
  // From a WAVE file.
  TDDSDGenWave(TDDSD* owner, const vcl::AnsiString& fileName, bool use3D);
  // From a member of a QDA archive, parsed in memory; raises EDDSD when the member cannot be read.
  TDDSDGenWave(TDDSD* owner, const vcl::AnsiString& archive, const vcl::AnsiString& member, bool use3D);
  ~TDDSDGenWave() override;

  ds::IDirectSoundBuffer* Buffer = nullptr;
  ds::WAVEFORMATEX WaveFormat;
  std::uint32_t DataSize = 0;
  TDDSD* Owner;  // null once the component has gone

 private:
  friend class TDDSD;
  // Null when the wave was taken (or the sound device refused its buffer), else why the image was
  // refused or cut short.
  const char* Load(mm::HMMIO file, const vcl::AnsiString& name, bool use3D);
  void Detach();  // the component goes: release the buffer, forget the owner
};

// A sound of a QDA archive.
class TDDSDWaveData : public TDDSDGenWave {
 public:
  TDDSDWaveData(TDDSD* owner, const vcl::AnsiString& archive, const vcl::AnsiString& member);
};

// A wave with its own 3D parameters, which a channel takes when the wave is bound to it.
class TDDSDWave3D : public TDDSDGenWave {
 public:
  using TDDSDGenWave::TDDSDGenWave;
  std::unique_ptr<TDDSDParams3D> Params3D = std::make_unique<TDDSDParams3D>(nullptr);
};

// A playback channel: its own duplicate of the bound wave's buffer, so one wave can sound on
// several channels. The duplicate shares the wave's samples and keeps them alive, so a channel
// may go on playing after its wave is freed. Every operation does nothing without a buffer.
class TDDSDChannel : public vcl::TObject {
 public:
  explicit TDDSDChannel(TDDSD* owner);
  ~TDDSDChannel() override;

  // Binds the wave (null unbinds); a wave without a buffer leaves the channel silent.
  void setWaveData(TDDSDGenWave* wave);
  void Play();      // from the start, once
  void PlayLoop();  // from the start, looping
  void Stop();      // the position stays
  // Hundredths of a decibel, clamped to -10000 (silent)..0 (full).
  void SetVolume(std::int32_t volume);
  // Playing 1, looping 4; 0 when not playing or without a buffer.
  std::uint32_t GetStatus();
  void SetParams3D(TDDSDParams3D* params);

  ds::IDirectSoundBuffer* Buffer = nullptr;
  ds::IDirectSound3DBuffer* Buffer3D = nullptr;
  bool Is3D = false;
  TDDSD* Owner;                  // null for the component's spare channel
  std::uint32_t Frequency = 0;   // the bound wave's sample rate
  std::int32_t Volume = 0;       // the last volume set
  TDDSDGenWave* Wave = nullptr;  // cleared when that wave is freed
  std::unique_ptr<TDDSDParams3D> Params3D;

 private:
  void ReleaseBuffers();
};

class TDDSD : public vcl::TComponent {
 public:
  explicit TDDSD(vcl::TComponent* owner);
  ~TDDSD() override;
  void Loaded() override;

  // Makes the channels and opens DirectSound; false (silent running) without a sound device.
  bool Initialize();
  // Channel i of 0..ChannelCount-1. Another number is logged and answered with a spare channel
  // that no wave can be bound to, so it stays silent.
  TDDSDChannel* GetChannel(int i);

  // Published properties.
  bool Use3D = false;
  std::int32_t ChannelCount = 8;
  bool StickyFocus = true;  // buffers keep sounding while another program has the focus

  // Run-time fields.
  ds::IDirectSound* DirectSound = nullptr;
  ds::IDirectSoundBuffer* Primary = nullptr;
  ds::IDirectSound3DListener* Listener3D = nullptr;
  std::vector<std::unique_ptr<TDDSDChannel>> Channels;
  bool SoundReady = false;
  std::unique_ptr<TDDSDListener> Listener;

 private:
  friend class TDDSDGenWave;
  void ReleaseSound();
  void AddWave(TDDSDGenWave* wave);
  void ForgetWave(TDDSDGenWave* wave);  // out of the list and out of every channel

  std::vector<TDDSDGenWave*> waves_;  // the live waves made on this component
  std::unique_ptr<TDDSDChannel> spare_;
};
