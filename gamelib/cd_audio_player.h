// A CD-audio player over the MCI "cdaudio" device: plays one track of the disc in the drive. The
// music player's CD mode plays through it; qormgame, which plays its music from MIDI stream files,
// keeps it without creating it.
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
  // The open drive's device id, 0 when none.
  mm::MCIDEVICEID Device() const { return m_DeviceId; }
  // Forgets the drive without a command, once its owner closed it (or every device) itself.
  void Forget() { m_DeviceId = 0; }

 private:
  mm::MCI_OPEN_PARMS m_OpenParms;
  mm::MCI_PLAY_PARMS m_PlayParms;
  mm::MCI_SET_PARMS m_SetParms;
  mm::MCIDEVICEID m_DeviceId = 0;
};
