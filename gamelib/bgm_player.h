// Background music by tune number from CD audio, MIDI files through the MCI sequencer, or the
// PCM stream of the sound player.
#pragma once
#include "gamelib/cd_audio_player.h"
#include "gamelib/sound_player.h"
#include "platform/mm/mci.h"

enum BgmMode { BGM_CDAUDIO = 0, BGM_MIDI = 1, BGM_STREAM = 2 };

class CBgmPlayer : public CSoundPlayer {
 public:
  explicit CBgmPlayer(win::HWND window);
  ~CBgmPlayer() override;

  int SetMode(int mode);
  void InitStream();
  int Play(int tune, int follower);
  int Stop();
  void Close();
  int Mode() const { return m_Mode; }

 private:
  void CloseAll();
  mm::MCI_OPEN_PARMS m_OpenParms;
  mm::MCI_PLAY_PARMS m_PlayParms;
  CCdAudioPlayer m_Cd;  // the CD mode's drive; its device is also m_Device while open
  int m_Mode = BGM_CDAUDIO;
  mm::MCIDEVICEID m_Device = 0;
  char m_MidiName[32] = {};
};
