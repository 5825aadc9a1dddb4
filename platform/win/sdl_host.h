// The window family's SDL host as the display family sees it: the SDL window the display presents
// into, its icon, and a watcher of the SDL events the message functions pump.
#pragma once
#include <SDL.h>

#include <functional>

#include "platform/core/wintypes.h"

namespace hako::icons {

// Shows the class icon of `window` as the icon of the SDL window (nothing when there is none).
void ShowOnSdlWindow(SDL_Window* sdlWindow, win::HWND window);

}  // namespace hako::icons

namespace hako::desktop {

// The SDL window the display presents into (null when there is none now).
void SetHostWindow(SDL_Window* window);
SDL_Window* HostWindow();
// Sees every SDL event pumped by the message functions, before they handle it.
void SetSdlEventWatcher(std::function<void(const SDL_Event&)> watcher);

}  // namespace hako::desktop
