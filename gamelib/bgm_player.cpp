// The music player: one MCI device at a time, or the PCM stream.
#include "gamelib/bgm_player.h"

#include <cstdio>

#include "platform/core/debug.h"

// Init and InitStream run first, then SetMode closes every MCI device and stops the stream, so the
// player starts in CD mode with nothing playing.
CBgmPlayer::CBgmPlayer(win::HWND window) : CSoundPlayer() {
  Init(window);
  InitStream();
  SetMode(BGM_CDAUDIO);
}

CBgmPlayer::~CBgmPlayer() { Close(); }

// The close goes to every MCI device the program has open, not only this player's, so both ids are
// cleared without a command of their own that would name a closed device.
void CBgmPlayer::CloseAll() {
  mm::mciSendCommand(mm::MCI_ALL_DEVICE_ID, mm::MCI_CLOSE, mm::MCI_WAIT, 0);
  m_Device = 0;
  m_Cd.Forget();
}

// Any mode value is stored unchecked; Play treats every value other than CD and MIDI as the
// stream. The result is always 1.
int CBgmPlayer::SetMode(int mode) {
  CloseAll();
  m_Mode = mode;
  StopStream();
  return 1;
}

void CBgmPlayer::InitStream() {
  CWaveData format;
  format.LoadFile("bgm\\format.wav");
  StreamInit(&format);
  for (int i = 0; i < STREAM_TUNE_COUNT; ++i) LoadStreamTune(i, "bgm\\format.wav");
}

// A tune of 0, below 0 or above 32 returns 0 before anything is closed, so the music already
// playing goes on.
int CBgmPlayer::Play(int tune, int follower) {
  if (tune == 0 || tune > 32) return 0;
  if (tune < 0) return 0;
  CloseAll();
  if (m_Mode == BGM_CDAUDIO) {
    const int opened = m_Cd.Open();
    // The id is taken before the result is checked: a drive that opened but refused the time
    // format holds a non-zero id and is still closed by Close.
    m_Device = m_Cd.Device();  // stopped and closed as any other device of the player
    if (!opened || !m_Cd.PlayTrack(tune)) return 0;
  } else if (m_Mode == BGM_MIDI) {
    // Tune 7, for example, opens "midi\vn2bgm07.mid".
    std::snprintf(m_MidiName, sizeof(m_MidiName), "midi\\vn2bgm%02d.mid", tune);
    m_OpenParms = mm::MCI_OPEN_PARMS{};
    m_OpenParms.lpstrDeviceType = "sequencer";
    m_OpenParms.lpstrElementName = m_MidiName;
    if (mm::mciSendCommand(0, mm::MCI_OPEN, mm::MCI_OPEN_TYPE | mm::MCI_OPEN_ELEMENT | mm::MCI_WAIT,
                           reinterpret_cast<mm::DWORD_PTR>(&m_OpenParms)) != 0) {
      win::OutputDebugString(m_MidiName);
      win::OutputDebugString("can'topen\n");
      return 0;
    }
    m_Device = m_OpenParms.wDeviceID;
    m_PlayParms = mm::MCI_PLAY_PARMS{};
    // MCI_NOTIFY without MCI_WAIT, so the call returns as soon as the sequencer has started.
    if (mm::mciSendCommand(m_Device, mm::MCI_PLAY, mm::MCI_NOTIFY,
                           reinterpret_cast<mm::DWORD_PTR>(&m_PlayParms)) != 0) {
      win::OutputDebugString("can'tplay\n");
      // A sequencer that opened but would not play is closed here, so no open device is left
      // behind.
      mm::mciSendCommand(m_Device, mm::MCI_CLOSE, mm::MCI_WAIT, 0);
      m_Device = 0;
      return 0;
    }
  } else {
    StopStream();
    // Tune 32 is past the table and is refused by the stream.
    if (StartStream(tune, follower, -1) != 1) return 0;
  }
  return 1;
}

// In stream mode only the stream stops and the result is 1; otherwise the result is 1 only when
// MCI reports success for the stop sent to m_Device.
int CBgmPlayer::Stop() {
  if (m_Mode == BGM_STREAM) {
    StopStream();
    return 1;
  }
  mm::MCI_GENERIC_PARMS parms;
  return mm::mciSendCommand(m_Device, mm::MCI_STOP, mm::MCI_WAIT, reinterpret_cast<mm::DWORD_PTR>(&parms)) ==
                 0
             ? 1
             : 0;
}

// Only this player's device is closed, then the drive is forgotten, because in CD mode m_Device
// and the drive's id are the same device.
void CBgmPlayer::Close() {
  Stop();
  if (m_Device) mm::mciSendCommand(m_Device, mm::MCI_CLOSE, mm::MCI_WAIT, 0);
  m_Device = 0;
  m_Cd.Forget();
}
