// The settings file .\vantor.ini: the start-up read with its first-run write and the reads of
// the start stage and round at every game start.
#pragma once

constexpr const char* kSettingsFile = ".\\vantor.ini";

// What the start-up read gives.
struct StartupSettings {
  int level = 1;        // 0..3
  int lives = 2;        // REST, 0..7
  int bgMode = 0;       // BGMODE % 2
  int stage = 1;        // STAGE as read
  int frameLate = 25;   // 1..1000
  int controlMode = 1;  // 0 AUTO, 1 anything else
};

// The first character of a value minus '0' (an empty value gives -48).
int DigitValue(const char* value);
// Writes the first-run keys unless DIPSWITCH is "ON", then reads the start-up values.
StartupSettings ReadStartupSettings();
// [PLAYERDATA] STAGE at a game start: outside 1..5 gives 1.
int ReadStartStage();
// [PLAYERDATA] ROUND at a game start: below 1 gives 1.
int ReadStartRound();
// [SOUND] DIRECTSOUND is exactly "ON".
bool ReadDirectSoundOn();
