// Test support for X11 window tests: whether a window manager runs on the display. Include it after
// every other header (the X11 headers define macros that clash with ours).
#pragma once
#include <X11/Xlib.h>

#include <algorithm>

namespace hako::testing {

// A window manager marks the root window with the property that names its check window.
inline bool HasWindowManager(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  int count = 0;
  Atom* properties = XListProperties(display, DefaultRootWindow(display), &count);
  const bool found = properties && std::find(properties, properties + count, check) != properties + count;
  if (properties) XFree(properties);
  return found;
}

}  // namespace hako::testing
