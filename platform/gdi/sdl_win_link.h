// Internal to the GDI family: what the display's SDL screen tells the window family.
#pragma once
#include <SDL.h>

namespace hako::gdi::winlink {

// Tells the window family which SDL window the display presents into (null: none now); the
// window shows the class icon of the window the display draws (PresentedWindow).
void HostWindow(SDL_Window* window);

}  // namespace hako::gdi::winlink
