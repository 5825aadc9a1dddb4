// The window family's SDL host as the display family sees it: the SDL window the display presents
// into and its icon.
#pragma once
#include <SDL.h>

#include "platform/core/wintypes.h"

namespace hako::icons {

// Shows the class icon of `window` as the icon of the SDL window (nothing when there is none).
void ShowOnSdlWindow(SDL_Window* sdlWindow, win::HWND window);

}  // namespace hako::icons

namespace hako::desktop {

// The SDL window the display presents into (null when there is none now).
void SetHostWindow(SDL_Window* window);
SDL_Window* HostWindow();

}  // namespace hako::desktop
