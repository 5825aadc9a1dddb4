// Small DirectDraw helpers shared by the game library's screen and Rime256: releasing an interface
// once, and the rectangle a windowed present goes to.
#pragma once
#include "platform/core/wintypes.h"
#include "platform/win/window.h"

namespace gamelib {

// Releases the interface if there is one and forgets it.
template <class T>
void SafeRelease(T*& object) {
  if (object) {
    object->Release();
    object = nullptr;
  }
}

// The window's client area in screen coordinates.
inline win::RECT ClientRectOnScreen(win::HWND window) {
  win::RECT rect{};
  win::GetClientRect(window, &rect);
  win::POINT origin{0, 0};
  win::ClientToScreen(window, &origin);
  return {rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y};
}

}  // namespace gamelib
