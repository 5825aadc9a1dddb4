// Joysticks under the SDL backend, with SDL's virtual joystick and dummy video driver (no display
// needed): a stick present at start answers from the first call, before any message pass.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/env.h"
#include "platform/core/input.h"
#include "platform/core/leak_scope.h"
#include "platform/mm/joystick.h"
#include "platform/win/desktop.h"

namespace {

class SdlJoystick : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("HAKO_BACKEND", "sdl", 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    hako::env::ResetForTests();
    hako::input::ResetForTests();
    hako::desktop::ResetForTests();
    {
      hako::SystemLibraryAllocations systemLibraries;  // what SDL's start-up keeps is its own
      ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    }
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 8, 0);
    ASSERT_GE(index_, 0) << SDL_GetError();
    stick_ = SDL_JoystickOpen(index_);
    ASSERT_NE(stick_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (stick_) SDL_JoystickClose(stick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    hako::desktop::ResetForTests();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    ::unsetenv("SDL_VIDEODRIVER");
    ::setenv("HAKO_BACKEND", "headless", 1);
    hako::env::ResetForTests();
    hako::input::ResetForTests();
  }
  static mm::JOYINFOEX Read(mm::MMRESULT expected = mm::JOYERR_NOERROR) {
    mm::JOYINFOEX info;
    info.dwFlags = mm::JOY_RETURNALL;
    EXPECT_EQ(mm::joyGetPosEx(mm::JOYSTICKID1, &info), expected);
    return info;
  }
  int index_ = -1;
  SDL_Joystick* stick_ = nullptr;
};

TEST_F(SdlJoystick, StickPresentAtStartAnswersBeforeTheFirstMessagePass) {
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick_, 0, 32767), 0);
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick_, 1, -32768), 0);
  ASSERT_EQ(SDL_JoystickSetVirtualButton(stick_, 2, SDL_PRESSED), 0);

  // Calibration at start-up: capabilities and position, no message pass yet.
  mm::JOYCAPS caps;
  ASSERT_EQ(mm::joyGetDevCaps(mm::JOYSTICKID1, &caps, sizeof caps), mm::JOYERR_NOERROR);
  EXPECT_EQ(caps.wXmax, 65535u);
  mm::JOYINFOEX info = Read();
  EXPECT_EQ(info.dwXpos, 65535u);
  EXPECT_EQ(info.dwYpos, 0u);
  EXPECT_EQ(info.dwZpos, 32767u);
  EXPECT_EQ(info.dwButtons, mm::JOY_BUTTON3);
  mm::JOYCAPS none;
  EXPECT_EQ(mm::joyGetDevCaps(mm::JOYSTICKID2, &none, sizeof none), mm::JOYERR_UNPLUGGED);

  // The message passes keep the stick in its slot (its "added" event is not a second stick) and
  // bring later moves.
  hako::desktop::PumpEvents();
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick_, 0, 0), 0);
  ASSERT_EQ(SDL_JoystickSetVirtualButton(stick_, 2, SDL_RELEASED), 0);
  hako::desktop::PumpEvents();
  info = Read();
  EXPECT_EQ(info.dwXpos, 32767u);
  EXPECT_EQ(info.dwYpos, 0u);
  EXPECT_EQ(info.dwButtons, 0u);
  EXPECT_EQ(mm::joyGetDevCaps(mm::JOYSTICKID2, &none, sizeof none), mm::JOYERR_UNPLUGGED);

  // Unplugged: the slot reports it at the next pass.
  SDL_JoystickClose(stick_);
  stick_ = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(index_), 0);
  index_ = -1;
  hako::desktop::PumpEvents();
  Read(mm::JOYERR_UNPLUGGED);
}

}  // namespace
