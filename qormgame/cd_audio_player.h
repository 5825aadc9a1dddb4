// A CD-audio player over the MCI "cdaudio" device: plays one track of the disc in the drive. The
// game itself plays its music from MIDI stream files; nothing creates this player.
#pragma once
#include "platform/mm/mci.h"

class CCdAudioPlayer {
 public:
  CCdAudioPlayer();
  virtual ~CCdAudioPlayer();
  CCdAudioPlayer(const CCdAudioPlayer&) = delete;
  CCdAudioPlayer& operator=(const CCdAudioPlayer&) = delete;

  // Closes every MCI device, opens the drive and sets its time format to tracks, minutes, seconds
  // and frames; 1 on success, 0 when any step fails (no drive: 0).
  int Open();
  // Plays from the start of track n to the start of track n + 1 (both modulo 256) without
  // waiting; 1 when the drive took the command.
  int PlayTrack(int track);
  // 1 when the drive stopped (waiting for it).
  int Stop();
  // Stops and closes the drive; 1 when it was open and is closed.
  int Close();

 private:
  mm::MCI_OPEN_PARMS m_OpenParms;
  mm::MCI_PLAY_PARMS m_PlayParms;
  mm::MCI_SET_PARMS m_SetParms;
  mm::MCIDEVICEID m_DeviceId = 0;
};
