// MCI devices: the MIDI sequencer as a source of the mixer, and the CD audio device.
#include "platform/mm/mci.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/sjis.h"
#include "platform/dsound/device.h"
#include "platform/mm/midi_file.h"
#include "platform/mm/mmio.h"
#include "platform/mm/sequencer.h"
#include "platform/win/messages.h"

namespace mm {

namespace {

// One open MCI device. A CD device uses only its flags, while a sequencer owns the player that the
// mixer renders.
struct Device {
  enum class Type { Sequencer, CdAudio } type = Type::Sequencer;
  std::string element;
  DWORD timeFormat = MCI_FORMAT_MILLISECONDS;
  bool playing = false;  // CD audio
  // The sequencer, its notification and its end are shared with the mixing thread: guarded by the
  // mixer's lock, except `ended`, which a play with MCI_WAIT polls.
  std::unique_ptr<hako::midi::Sequencer> sequencer;
  // The window that gets MM_MCINOTIFY; 0 means no message is posted.
  DWORD_PTR notifyWindow = 0;
  // Set by a play with MCI_NOTIFY and cleared once a notification is posted, whether successful or
  // aborted, so each play posts at most one.
  bool notify = false;
  std::atomic<bool> ended{false};
};

struct State {
  std::recursive_mutex lock;
  // Open devices by id, kept in order so a close of all visits them in id order.
  std::map<MCIDEVICEID, std::shared_ptr<Device>> devices;
  // The id the next successful open gets; closed ids are not handed out again.
  MCIDEVICEID next = 1;
  // Tracks of the test CD drive; 0 means no drive, so cdaudio cannot open.
  int cdTracks = 0;
  std::vector<std::string> log;
};

State& TheState() {
  // Allocated on first use and never deleted.
  static State* s = new State;
  return *s;
}

void Note(State& s, std::string line) { s.log.push_back(std::move(line)); }

void PostNotify(DWORD_PTR window, UINT code, MCIDEVICEID id) {
  if (window)
    win::PostMessage(reinterpret_cast<win::HWND>(window), MM_MCINOTIFY, code, static_cast<win::LPARAM>(id));
}

// Stops play; what the sequencer sounded fades out. A notification still waiting is aborted.
void StopDevice(MCIDEVICEID id, Device& d) {
  bool waiting = false;
  DWORD_PTR window = 0;
  if (d.sequencer) {
    std::lock_guard lock(hako::audio::DeviceMixer().Lock());
    // Whether a notification is still pending is read together with the stop under the mixer's
    // lock, so the end handler cannot post in between; the aborted message is posted only after
    // the lock is released.
    waiting = d.notify && d.sequencer->Playing();
    window = d.notifyWindow;
    d.notify = false;
    d.sequencer->Stop();
  } else {
    waiting = d.notify && d.playing;
    window = d.notifyWindow;
    d.notify = false;
  }
  d.playing = false;
  if (waiting) PostNotify(window, MCI_NOTIFY_ABORTED, id);
}

void CloseDevice(State& s, MCIDEVICEID id) {
  auto it = s.devices.find(id);
  // Closing an unknown id does nothing.
  if (it == s.devices.end()) return;
  Device& d = *it->second;
  // Stopping first posts the aborted notification for a play that was still waiting.
  StopDevice(id, d);
  if (d.type == Device::Type::Sequencer) {
    d.sequencer.reset();  // detaches from the mixing thread; its sound fades out
    // Pairs with the OpenDevice in Open.
    hako::audio::CloseDevice();
    if (!hako::audio::DeviceOpen()) hako::midi::SilenceSynth();  // nothing left to fade into
  }
  s.devices.erase(it);
  Note(s, "close " + std::to_string(id));
}

MCIERROR Open(State& s, DWORD_PTR flags, MCI_OPEN_PARMS* p) {
  if (!p || !(flags & MCI_OPEN_TYPE) || !p->lpstrDeviceType) return MCIERR_MISSING_PARAMETER;
  const std::string type = p->lpstrDeviceType;
  auto d = std::make_shared<Device>();
  // The id is only reserved here: s.next advances only on success, so a failed open uses up no id.
  const MCIDEVICEID id = s.next;
  if (hako::sjis::EqualNoCase(type, "cdaudio")) {
    if (s.cdTracks <= 0) return MCIERR_INVALID_DEVICE_NAME;
    d->type = Device::Type::CdAudio;
    Note(s, "open cdaudio");
  } else if (hako::sjis::EqualNoCase(type, "sequencer")) {
    if (!(flags & MCI_OPEN_ELEMENT) || !p->lpstrElementName) return MCIERR_MISSING_PARAMETER;
    HMMIO h = mmioOpen(p->lpstrElementName, nullptr, MMIO_READ);
    if (!h) return MCIERR_FILE_NOT_FOUND;
    const LONG size = mmioSeek(h, 0, SEEK_END);
    mmioSeek(h, 0, SEEK_SET);
    // A negative seek result becomes an empty buffer, which ParseSmf refuses as too short.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<LONG>(size, 0)));
    mmioRead(h, reinterpret_cast<char*>(bytes.data()), static_cast<LONG>(bytes.size()));
    mmioClose(h, 0);
    hako::midi::Song song;
    std::string why;
    if (!hako::midi::ParseSmf(bytes.data(), bytes.size(), &song, &why)) {
      hako::files::ReportUnloadable(p->lpstrElementName, why.c_str());
      return MCIERR_INVALID_FILE;
    }
    // The audio device opens before the sequencer is created; if creation fails, the device is
    // closed again so opens and closes stay paired.
    if (!hako::audio::OpenDevice()) return MCIERR_CANNOT_LOAD_DRIVER;
    d->sequencer = hako::midi::Sequencer::Create(std::move(song));
    if (!d->sequencer) {
      hako::audio::CloseDevice();
      return MCIERR_CANNOT_LOAD_DRIVER;
    }
    d->element = p->lpstrElementName;
    // The end of play, on the mixing thread under the mixer's lock.
    d->sequencer->SetEndHandler([dev = d.get(), id] {
      // Release pairs with the acquire in Play's MCI_WAIT loop.
      dev->ended.store(true, std::memory_order_release);
      if (dev->notify) {
        // Clearing notify first makes the success message one-shot, so a later stop finds nothing
        // to abort.
        dev->notify = false;
        PostNotify(dev->notifyWindow, MCI_NOTIFY_SUCCESSFUL, id);
      }
    });
    Note(s, "open sequencer " + d->element);
  } else {
    return MCIERR_INVALID_DEVICE_NAME;
  }
  ++s.next;
  s.devices[id] = d;
  p->wDeviceID = id;
  return 0;
}

// Formats a packed track/minute/second/frame value, low byte first: MCI_MAKE_TMSF(5, 0, 0, 0)
// gives "5:0:0:0".
std::string Tmsf(DWORD v) {
  return std::to_string(v & 0xFF) + ":" + std::to_string((v >> 8) & 0xFF) + ":" +
         std::to_string((v >> 16) & 0xFF) + ":" + std::to_string(v >> 24);
}

MCIERROR Play(State& s, MCIDEVICEID id, Device& d, DWORD_PTR flags, MCI_PLAY_PARMS* p) {
  // A parameter record is needed only when a flag reads from it, so a bare play may pass none.
  if ((flags & (MCI_FROM | MCI_TO | MCI_NOTIFY)) && !p) return MCIERR_MISSING_PARAMETER;
  if (d.type == Device::Type::CdAudio) {
    if (d.timeFormat == MCI_FORMAT_TMSF) {
      if ((flags & MCI_FROM) &&
          (MCI_TMSF_TRACK(p->dwFrom) < 1 || MCI_TMSF_TRACK(p->dwFrom) > DWORD(s.cdTracks)))
        return MCIERR_OUTOFRANGE;
      // The end may name the track after the last one, so play runs through the last track: with 3
      // tracks, a to-track of 4 passes and 5 is out of range.
      if ((flags & MCI_TO) &&
          (MCI_TMSF_TRACK(p->dwTo) < 1 || MCI_TMSF_TRACK(p->dwTo) > DWORD(s.cdTracks) + 1))
        return MCIERR_OUTOFRANGE;
      Note(s, std::string("play") + ((flags & MCI_FROM) ? " from " + Tmsf(p->dwFrom) : "") +
                  ((flags & MCI_TO) ? " to " + Tmsf(p->dwTo) : ""));
    } else {
      Note(s, "play");
    }
    // The CD drive makes no sound; play only records the request and the mode.
    d.playing = true;
    return 0;
  }
  // Sequencer: times in milliseconds. Without MCI_FROM play goes on from where it stopped, or
  // starts over when it had reached the end.
  hako::midi::Sequencer& seq = *d.sequencer;
  // Milliseconds are multiplied by the sample rate before dividing by 1000, in 64 bits, so
  // sub-second times keep their precision.
  auto samples = [](DWORD ms) { return std::uint64_t{ms} * hako::midi::kSampleRate / 1000; };
  std::uint64_t from = 0;
  if (flags & MCI_FROM) {
    from = samples(p->dwFrom);
  } else {
    std::lock_guard lock(hako::audio::DeviceMixer().Lock());
    // Position is read under the mixer's lock because the mixing thread advances it; a position at
    // or past the end restarts play from 0.
    from = seq.Position() < seq.GetSong().lengthSamples ? seq.Position() : 0;
  }
  // Without MCI_TO the end is the largest value, so play runs to the song's end.
  const std::uint64_t to = (flags & MCI_TO) ? samples(p->dwTo) : ~std::uint64_t{0};
  // Stopping first aborts the previous play's pending notification before the new one is armed.
  StopDevice(id, d);
  {
    std::lock_guard lock(hako::audio::DeviceMixer().Lock());
    d.notify = (flags & MCI_NOTIFY) != 0;
    // The callback window is taken even without MCI_NOTIFY, but only notify decides whether
    // anything is posted.
    d.notifyWindow = p ? p->dwCallback : 0;
    d.ended.store(false, std::memory_order_relaxed);
    seq.Play(from, to);
  }
  Note(s, (flags & MCI_FROM) ? "play " + std::to_string(p->dwFrom) + " -" : std::string("play"));
  if (flags & MCI_WAIT) {
    // MCI_WAIT polls the end flag, sleeping one headless period each time, and gives up after
    // 100000 polls; it returns 0 either way.
    for (int guard = 0; guard < 100000 && !d.ended.load(std::memory_order_acquire); ++guard)
      win::Sleep(hako::audio::kHeadlessPeriodMs);
  }
  return 0;
}

}  // namespace

MCIERROR mciSendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR param) {
  State& s = TheState();
  // Every command runs under the state lock, so commands from different threads take effect one at
  // a time.
  std::lock_guard lock(s.lock);
  if (message == MCI_OPEN) return Open(s, flags, reinterpret_cast<MCI_OPEN_PARMS*>(param));
  if (message == MCI_CLOSE && device == MCI_ALL_DEVICE_ID) {
    // Ids are copied first because CloseDevice erases from the map being walked.
    std::vector<MCIDEVICEID> ids;
    for (auto& [id, d] : s.devices) ids.push_back(id);
    for (MCIDEVICEID id : ids) CloseDevice(s, id);
    return 0;
  }
  auto it = s.devices.find(device);
  // Any other command on an unknown id, including MCI_ALL_DEVICE_ID, is refused.
  if (it == s.devices.end()) return MCIERR_INVALID_DEVICE_ID;
  Device& d = *it->second;
  switch (message) {
    case MCI_CLOSE:
      CloseDevice(s, device);
      return 0;
    case MCI_PLAY:
      return Play(s, device, d, flags, reinterpret_cast<MCI_PLAY_PARMS*>(param));
    // Pause is handled as a stop.
    case MCI_STOP:
    case MCI_PAUSE:
      StopDevice(device, d);
      Note(s, "stop");
      return 0;
    case MCI_SET: {
      auto* p = reinterpret_cast<MCI_SET_PARMS*>(param);
      // A set without MCI_SET_TIME_FORMAT succeeds and changes nothing.
      if (flags & MCI_SET_TIME_FORMAT) {
        if (!p) return MCIERR_MISSING_PARAMETER;
        // Sequencers accept only milliseconds; CD audio accepts TMSF or milliseconds.
        if (d.type == Device::Type::Sequencer && p->dwTimeFormat != MCI_FORMAT_MILLISECONDS)
          return MCIERR_UNSUPPORTED_FUNCTION;
        if (d.type == Device::Type::CdAudio && p->dwTimeFormat != MCI_FORMAT_TMSF &&
            p->dwTimeFormat != MCI_FORMAT_MILLISECONDS)
          return MCIERR_UNSUPPORTED_FUNCTION;
        d.timeFormat = p->dwTimeFormat;
        Note(s, "set time format " + std::to_string(p->dwTimeFormat));
      }
      return 0;
    }
    case MCI_STATUS: {
      auto* p = reinterpret_cast<MCI_STATUS_PARMS*>(param);
      if (!p || !(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
      if (p->dwItem == MCI_STATUS_MODE) {
        bool playing = d.playing;
        // A sequencer's mode comes from the player itself, so a tune that ended on its own reads
        // as stopped; CD devices use the flag that play and stop set.
        if (d.sequencer) {
          std::lock_guard mix(hako::audio::DeviceMixer().Lock());
          playing = d.sequencer->Playing();
        }
        p->dwReturn = playing ? MCI_MODE_PLAY : MCI_MODE_STOP;
        return 0;
      }
      if (d.sequencer && (p->dwItem == MCI_STATUS_POSITION || p->dwItem == MCI_STATUS_LENGTH)) {
        std::lock_guard mix(hako::audio::DeviceMixer().Lock());
        const std::uint64_t samples =
            p->dwItem == MCI_STATUS_POSITION ? d.sequencer->Position() : d.sequencer->GetSong().lengthSamples;
        // Samples at 44,100 Hz become milliseconds: 88200 samples report 2000.
        p->dwReturn = static_cast<DWORD_PTR>(samples * 1000 / 44100);
        return 0;
      }
      // Other items are not supported, and neither are position or length for a CD device.
      return MCIERR_UNSUPPORTED_FUNCTION;
    }
    default:
      // MCI_SEEK and any other message end up here.
      return MCIERR_UNRECOGNIZED_COMMAND;
  }
}

}  // namespace mm

namespace hako::mci {

std::vector<std::string> Log() {
  auto& s = mm::TheState();
  std::lock_guard lock(s.lock);
  // Returns a copy taken under the lock.
  return s.log;
}

void ClearLog() {
  auto& s = mm::TheState();
  std::lock_guard lock(s.lock);
  s.log.clear();
}

void SetCdTracksForTests(int tracks) {
  auto& s = mm::TheState();
  std::lock_guard lock(s.lock);
  s.cdTracks = tracks;
}

void ResetForTests() {
  // Devices are first closed through the normal path, so the audio device is released and pending
  // notifications are aborted before the synthesiser is unloaded.
  mm::mciSendCommand(mm::MCI_ALL_DEVICE_ID, mm::MCI_CLOSE, mm::MCI_WAIT, 0);
  hako::midi::UnloadSynthForTests();
  auto& s = mm::TheState();
  std::lock_guard lock(s.lock);
  s.cdTracks = 0;
  s.log.clear();
}

}  // namespace hako::mci
