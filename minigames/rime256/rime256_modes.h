// The display modes of the Rime256 screen in both editions: display size, full screen or window,
// and how a 320x240 picture is shown on a 640x480 display.
#pragma once
#include <cstdint>

#include "minigames/rime256/rime256.h"

enum Rime256Scale : int { RIME256_NATIVE = 0, RIME256_STRETCHED = 1, RIME256_CENTRED = 2 };

struct Rime256ModeInfo {
  int code;
  int displayWidth;
  int displayHeight;
  int fullScreen;
  int scale;
};

// Current edition: looked up by the low 20 bits of the code.
inline constexpr Rime256ModeInfo kRime256Modes[] = {
    {RIME256_320x240, 320, 240, 1, RIME256_NATIVE},
    {RIME256_640x480_CENTRED, 640, 480, 1, RIME256_CENTRED},
    {RIME256_640x480_STRETCHED, 640, 480, 1, RIME256_STRETCHED},
    {RIME256_640x480, 640, 480, 1, RIME256_NATIVE},
    {RIME256_WINDOW_320x240, 320, 240, 0, RIME256_NATIVE},
    {RIME256_WINDOW_640x480, 640, 480, 0, RIME256_NATIVE},
};

// Older edition: the whole decimal code.
inline constexpr Rime256ModeInfo kRime256OlderModes[] = {
    {RIME256_OLD_640x480, 640, 480, 1, RIME256_NATIVE},
    {RIME256_OLD_320x240, 320, 240, 1, RIME256_NATIVE},
    {RIME256_OLD_WINDOW_640x480, 640, 480, 0, RIME256_NATIVE},
    {RIME256_OLD_WINDOW_320x240, 320, 240, 0, RIME256_NATIVE},
};

// The mode of a code in an edition, or null when the edition has no such mode.
constexpr const Rime256ModeInfo* FindRime256Mode(Rime256Edition edition, int mode) {
  if (edition == Rime256Edition::Current) {
    const int low = mode & 0xFFFFF;
    for (const auto& m : kRime256Modes)
      if (m.code == low) return &m;
    return nullptr;
  }
  for (const auto& m : kRime256OlderModes)
    if (m.code == mode) return &m;
  return nullptr;
}
