// Joysticks under the SDL backend, with SDL's virtual joystick and dummy video driver (no display
// needed): a stick present at start answers from the first call, before any message pass.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/core/env.h"
#include "platform/core/input.h"
#include "platform/core/leak_scope.h"
#include "platform/core/sdl_thread.h"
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
    // SDL is the SDL thread's to call, the test's virtual stick included.
    bool init = false;
    hako::sdlthread::Call([&] {
      hako::SystemLibraryAllocations systemLibraries;  // what SDL's start-up keeps is its own
      init = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
      if (!init) return;
      index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 8, 0);
      if (index_ >= 0) stick_ = SDL_JoystickOpen(index_);
    });
    ASSERT_TRUE(init);
    ASSERT_GE(index_, 0);
    ASSERT_NE(stick_, nullptr);
  }
  void TearDown() override {
    hako::sdlthread::Call([&] {
      if (stick_) SDL_JoystickClose(stick_);
      if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    });
    hako::desktop::ResetForTests();
    hako::sdlthread::Call([] { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); });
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
  // Sets the virtual stick's state on the SDL thread.
  void Set(const std::function<int()>& change) {
    int result = -1;
    hako::sdlthread::Call([&] { result = change(); });
    ASSERT_EQ(result, 0);
  }
  // Message passes until the input state shows what `done` waits for: SDL's events come in on its
  // own thread, a pass takes those that have come.
  static bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 400; ++i) {
      hako::desktop::PumpEvents();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  int index_ = -1;
  SDL_Joystick* stick_ = nullptr;
};

TEST_F(SdlJoystick, StickPresentAtStartAnswersBeforeTheFirstMessagePass) {
  Set([&] {
    return SDL_JoystickSetVirtualAxis(stick_, 0, 32767) | SDL_JoystickSetVirtualAxis(stick_, 1, -32768) |
           SDL_JoystickSetVirtualButton(stick_, 2, SDL_PRESSED);
  });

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
  Set([&] {
    return SDL_JoystickSetVirtualAxis(stick_, 0, 0) | SDL_JoystickSetVirtualButton(stick_, 2, SDL_RELEASED);
  });
  EXPECT_TRUE(PumpUntil([] { return hako::input::GetJoystick(0).buttons == 0; }));
  info = Read();
  EXPECT_EQ(info.dwXpos, 32767u);
  EXPECT_EQ(info.dwYpos, 0u);
  EXPECT_EQ(info.dwButtons, 0u);
  EXPECT_EQ(mm::joyGetDevCaps(mm::JOYSTICKID2, &none, sizeof none), mm::JOYERR_UNPLUGGED);

  // Unplugged: the slot reports it at the next pass.
  Set([&] {
    SDL_JoystickClose(stick_);
    return SDL_JoystickDetachVirtual(index_);
  });
  stick_ = nullptr;
  index_ = -1;
  EXPECT_TRUE(PumpUntil([] { return !hako::input::GetJoystick(0).present; }));
  Read(mm::JOYERR_UNPLUGGED);
}

}  // namespace
