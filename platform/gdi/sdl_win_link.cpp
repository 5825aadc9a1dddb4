// The SDL side of what the display shares with the window family: its SDL window.
#include "platform/gdi/sdl_win_link.h"

#include "platform/gdi/win_link.h"
#include "platform/win/sdl_host.h"

namespace hako::gdi::winlink {

void HostWindow(SDL_Window* window) {
  hako::desktop::SetHostWindow(window);
  hako::icons::ShowOnSdlWindow(window, PresentedWindow());
}

}  // namespace hako::gdi::winlink
