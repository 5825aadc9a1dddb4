// Test support: releases the game library's globals (sound buffers, DirectSound, the DIB palette)
// and resets the platform. Used by screen_fixture.h, sound_fixture.h and the wispo and zelkou tests.
#pragma once
#include "gamelib/dib.h"
#include "gamelib/sound_player.h"
#include "platform/testing/platform_reset.h"

namespace gamelib_test {

// The game library's globals, then the whole platform.
inline void ResetGameLibrary() {
  ReleaseSoundObjects();  // before the mixer is reset
  CDib::ReleasePalette();
  hako::testing::ResetPlatform();
}

}  // namespace gamelib_test
