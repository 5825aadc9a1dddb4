// Internal to the display: how presented pictures reach the user, one implementation per backend
// (a real window, or nothing when headless), chosen from HAKO_BACKEND.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/frames.h"
#include "platform/core/wintypes.h"

namespace hako::display {

// A finished picture and where it goes.
struct Shown {
  frames::Picture picture;
  int originX = 0;  // desktop position of the picture's top-left pixel
  int originY = 0;
  bool fullscreen = false;
  std::string title;      // UTF-8
  bool readBack = false;  // tests: keep what the window shows
};

struct Screen {
  // Whether pictures reach a window (false: headless, they are only recorded).
  bool shows;
  // Shows the picture; returns at once (the picture is copied). False when no window can be made.
  bool (*show)(const Shown& shown);
  // A position in the window to desktop coordinates; false outside the picture.
  bool (*mapPointer)(int x, int y, win::POINT* screen);
  // A desktop position to window coordinates; false when the picture does not show it.
  bool (*mapToWindow)(win::POINT screen, win::POINT* inWindow);
  // Tests: what the window showed last, once everything handed to it is shown.
  bool (*readBack)(std::vector<std::uint32_t>* pixels, int* width, int* height);
  // Closes the window.
  void (*close)();
};

const Screen& SdlScreen();
const Screen& HeadlessScreen();
// Tests: opens the real screen's video; false when there is no display.
bool OpenSdlVideoForTests();

}  // namespace hako::display
