// CCdAudioPlayer: the "cdaudio" device opened by type, set to track times and played a track at a
// time.
#include "gamelib/cd_audio_player.h"

namespace {

// Passes a typed parameter block to mciSendCommand as its pointer-sized argument; Send<void> with
// nullptr is for commands that carry no block.
template <typename Parms>
mm::MCIERROR Send(mm::MCIDEVICEID device, win::UINT message, mm::DWORD flags, Parms* parms) {
  return mm::mciSendCommand(device, message, flags, reinterpret_cast<mm::DWORD_PTR>(parms));
}

}  // namespace

CCdAudioPlayer::CCdAudioPlayer() { m_OpenParms.lpstrDeviceType = "cdaudio"; }

CCdAudioPlayer::~CCdAudioPlayer() { Close(); }

// The first step closes every MCI device in the program, not only an earlier drive. When the time
// format is refused, the result is 0 but the drive stays open with its id kept, so Close still
// closes it.
int CCdAudioPlayer::Open() {
  Send<void>(mm::MCI_ALL_DEVICE_ID, mm::MCI_CLOSE, mm::MCI_WAIT, nullptr);
  m_DeviceId = 0;  // closed with the rest
  if (Send(0, mm::MCI_OPEN, mm::MCI_OPEN_TYPE, &m_OpenParms) != 0) return 0;
  m_DeviceId = m_OpenParms.wDeviceID;
  m_SetParms.dwTimeFormat = mm::MCI_FORMAT_TMSF;
  return Send(m_DeviceId, mm::MCI_SET, mm::MCI_SET_TIME_FORMAT, &m_SetParms) == 0;
}

int CCdAudioPlayer::PlayTrack(int track) {
  const auto n = static_cast<mm::DWORD>(track);
  // Track 3, for example, plays from 3:00:00:00 to 4:00:00:00, the start of track 4.
  m_PlayParms.dwFrom = mm::MCI_MAKE_TMSF(n, 0, 0, 0);
  m_PlayParms.dwTo = mm::MCI_MAKE_TMSF(n + 1, 0, 0, 0);
  return Send(m_DeviceId, mm::MCI_PLAY, mm::MCI_FROM | mm::MCI_TO, &m_PlayParms) == 0;
}

int CCdAudioPlayer::Stop() { return Send<void>(m_DeviceId, mm::MCI_STOP, mm::MCI_WAIT, nullptr) == 0; }

// Returns 0 without sending anything when no drive is held, for example after Forget.
int CCdAudioPlayer::Close() {
  if (m_DeviceId == 0) return 0;
  Stop();
  const bool closed = Send<void>(m_DeviceId, mm::MCI_CLOSE, mm::MCI_WAIT, nullptr) == 0;
  m_DeviceId = 0;
  return closed;
}
