// The settings file .\vantor.ini: first-run keys, the start-up values and the game-start reads.
#include "qormgame/settings.h"

#include <cstring>

#include "platform/core/profile.h"

namespace {

// A string value of the file (256-byte buffer) with its default.
void ReadString(const char* section, const char* key, const char* fallback, char (&value)[256]) {
  win::GetPrivateProfileString(section, key, fallback, value, sizeof value, kSettingsFile);
}

}  // namespace

int DigitValue(const char* value) { return static_cast<int>(static_cast<signed char>(value[0])) - '0'; }

StartupSettings ReadStartupSettings() {
  char value[256];
  ReadString("VANTORSTAR", "DIPSWITCH", "OFF", value);
  if (std::strcmp(value, "ON") != 0) {
    win::WritePrivateProfileString("VANTORSTAR", "DIPSWITCH", "OFF", kSettingsFile);
    win::WritePrivateProfileString("DIFFICULTY", "LEVEL", "1", kSettingsFile);
    win::WritePrivateProfileString("PLAYERDATA", "REST", "2", kSettingsFile);
    win::WritePrivateProfileString("DISPLAY", "BGMODE", "0", kSettingsFile);
  }
  StartupSettings s;
  ReadString("DIFFICULTY", "LEVEL", "1", value);
  s.level = DigitValue(value);
  if (s.level < 0) s.level = 0;
  if (s.level > 3) s.level = 3;
  // Lives beyond 0..7 would index past the options page's icons: kept in range.
  ReadString("PLAYERDATA", "REST", "2", value);
  s.lives = DigitValue(value);
  if (s.lives < 0) s.lives = 0;
  if (s.lives > 7) s.lives = 7;
  ReadString("DISPLAY", "BGMODE", "0", value);
  s.bgMode = DigitValue(value) % 2;
  ReadString("PLAYERDATA", "STAGE", "1", value);
  s.stage = DigitValue(value);
  // A frame period outside 1..1000 ms would stall or race the loop: the default is used instead.
  const int frameLate =
      static_cast<int>(win::GetPrivateProfileInt("DIFFICULTY", "FRAMELATE", 25, kSettingsFile));
  s.frameLate = frameLate >= 1 && frameLate <= 1000 ? frameLate : 25;
  ReadString("PLAYERDATA", "CONTROL", "MANUAL", value);
  s.controlMode = std::strcmp(value, "AUTO") == 0 ? 0 : 1;
  return s;
}

int ReadStartStage() {
  char value[256];
  ReadString("PLAYERDATA", "STAGE", "1", value);
  const int stage = DigitValue(value);
  return stage >= 1 && stage <= 5 ? stage : 1;
}

int ReadStartRound() {
  char value[256];
  ReadString("PLAYERDATA", "ROUND", "1", value);
  const int round = DigitValue(value);
  return round < 1 ? 1 : round;
}

bool ReadDirectSoundOn() {
  char value[256];
  ReadString("SOUND", "DIRECTSOUND", "ON", value);
  return std::strcmp(value, "ON") == 0;
}
