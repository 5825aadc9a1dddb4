// The title's options page: difficulty, lives, the first joystick's player and the two volume
// levels; leaving it writes the volume levels to the settings file.
#include "gamelib/bgm_player.h"
#include "gamelib/input_device.h"
#include "gamelib/sound_player.h"
#include "platform/core/profile.h"
#include "vntr2/title_helpers.h"
#include "vntr2/title_scene.h"
#include "vntr2/title_tables.h"
#include "vntr2/vntr2.h"

using title::PressedEither;

namespace {

constexpr const char* kSettingsFile = ".\\vntr2.ini";

// A volume level 0..8 in hundredths of a decibel: 8 is 0, 0 is -2000 (silent).
int VolumeOfLevel(int level) { return level * 250 - 2000; }

// A single digit is written, so the level must be 0..9; callers keep it to 0..8 with a remainder
// by 9.
void WriteLevel(const char* key, int level) {
  const char digit[2] = {static_cast<char>('0' + level), 0};
  win::WritePrivateProfileString("SOUND", key, digit, kSettingsFile);
}

}  // namespace

int CTitleScene::Options() {
  SetFillColor(FILL_OPTIONS);
  DrawSparkles();

  // Up from the exit row lands on OptionsLastItem, skipping any rows past it; up from row 0 wraps
  // to the exit row.
  if (PressedEither(HOLD_UP)) {
    Play(SOUND_CURSOR, 0);
    OptionsCursor -= 1;
    if (OptionsCursor > OptionsLastItem) OptionsCursor = OptionsLastItem;
    if (OptionsCursor < 0) OptionsCursor = OPTION_EXIT;
  }
  // Down past the exit row wraps to row 0, and down past the last usable item jumps to the exit
  // row.
  if (PressedEither(HOLD_DOWN)) {
    Play(SOUND_CURSOR, 0);
    OptionsCursor += 1;
    if (OptionsCursor > OPTION_EXIT) OptionsCursor = 0;
    if (OptionsCursor > OptionsLastItem) OptionsCursor = OPTION_EXIT;
  }

  int d = 0;
  if (PressedEither(HOLD_BUTTON1) || PressedEither(HOLD_RIGHT)) {
    Play(SOUND_CURSOR, 0);
    d = 1;
  }
  // Left or button 2 is checked last, so it wins when pressed in the same frame as right or button
  // 1.
  if (PressedEither(HOLD_LEFT) || PressedEither(HOLD_BUTTON2)) {
    Play(SOUND_CURSOR, 0);
    d = -1;
  }

  switch (OptionsCursor) {
    case OPTION_DIFFICULTY: {
      // The wrap runs on every frame the cursor rests here, so a locked fourth difficulty goes.
      const int n = g_ExtraUnlock == 1 ? 4 : 3;
      // Example: with 3 difficulties, Difficulty 2 and d = 1 gives (2 + 1 + 3) % 3 = 0.
      Difficulty = (Difficulty + d + n) % n;
      break;
    }
    case OPTION_LIVES:
      Lives = (Lives + d + 5) % 5;
      break;
    case OPTION_KEYBOARD:
      // The latch allows one change per press: d must drop back to 0 on some frame before the next
      // toggle.
      if (KeyboardLatch == 0 && d != 0) {
        KeyboardPlayer = (KeyboardPlayer + d) & 1;
        KeyboardLatch = 1;
      } else if (d == 0) {
        KeyboardLatch = 0;
      }
      break;
    case OPTION_MUSIC:
      if (d != 0) {
        // There are nine levels, 0..8, so 8 + 1 wraps to 0 and 0 - 1 wraps to 8.
        g_BgmLevel = (g_BgmLevel + d + 9) % 9;
        g_MusicVolume = VolumeOfLevel(g_BgmLevel);
        if (g_pBgm) g_pBgm->Play(TUNE_VOLUME_SAMPLE, TUNE_VOLUME_SAMPLE_NEXT);
      }
      break;
    case OPTION_EFFECT:
      if (d != 0) {
        g_SeLevel = (g_SeLevel + d + 9) % 9;
        g_EffectVolume = VolumeOfLevel(g_SeLevel);
        Play(SOUND_EFFECT_SAMPLE, 0);
      }
      break;
    case OPTION_EXIT:
      // Only right or button 1 leaves the page; left on the exit row does nothing.
      if (d == 1) {
        WriteLevel("BGMVOLUME", g_BgmLevel);
        WriteLevel("SEVOLUME", g_SeLevel);
        return 0;
      }
      break;
    default:
      break;
  }

  // Each row: its label, then its value.
  PutCell(OPTIONS_HEADING_X, OPTIONS_HEADING_Y, CELL_OPTIONS_HEADING, TARGET_BACKBUFFER, 1);
  auto label = [&](int item) {
    PutCell(OPTIONS_LABEL_X, kOptionRows[item].y, kOptionRows[item].labelCell, TARGET_BACKBUFFER, 1);
  };
  auto value = [&](int item, int cell) {
    PutCell(OPTIONS_VALUE_X, kOptionRows[item].y, cell, TARGET_BACKBUFFER, 1);
  };
  label(OPTION_DIFFICULTY);
  value(OPTION_DIFFICULTY, CELL_DIFFICULTY_VALUE + Difficulty);
  label(OPTION_LIVES);
  for (int i = 0; i < Lives; ++i)
    PutCell(OPTIONS_LIFE_X + OPTIONS_LIFE_STEP * i, kOptionRows[OPTION_LIVES].y, CELL_LIFE_ICON,
            TARGET_BACKBUFFER, 1);
  label(OPTION_KEYBOARD);
  value(OPTION_KEYBOARD, CELL_KEYBOARD_VALUE + KeyboardPlayer);
  // The keyboard's player goes to the input device on every frame the page is drawn, not only when
  // it changes.
  if (g_pInput) g_pInput->SetKeyboardPlayer(KeyboardPlayer);
  label(OPTION_MUSIC);
  value(OPTION_MUSIC, CELL_VOLUME_FRAME);
  value(OPTION_MUSIC, CELL_VOLUME_BAR + g_BgmLevel);
  label(OPTION_EFFECT);
  value(OPTION_EFFECT, CELL_VOLUME_FRAME);
  value(OPTION_EFFECT, CELL_VOLUME_BAR + g_SeLevel);
  PutCell(OPTIONS_LABEL_X, kOptionExitRow.y, kOptionExitRow.labelCell, TARGET_BACKBUFFER, 1);

  // Rows up to the effect row are evenly spaced from row 0; any other cursor value sits on the
  // exit row.
  const int cursorY =
      OptionsCursor <= OPTION_EFFECT ? kOptionRows[0].y + OPTIONS_ROW_STEP * OptionsCursor : kOptionExitRow.y;
  PutCell(OPTIONS_CURSOR_X, cursorY, CELL_OPTIONS_CURSOR, TARGET_BACKBUFFER, 1);
  return 1;
}
