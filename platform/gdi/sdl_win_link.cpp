// The SDL side of what the display shares with the window family: its SDL window.
#include "platform/gdi/sdl_win_link.h"

#include "platform/gdi/win_link.h"
#ifdef HAKO_GDI_LINKED_WIN
#include "platform/win/sdl_host.h"
#endif

namespace hako::gdi::winlink {

#ifdef HAKO_GDI_LINKED_WIN
void HostWindow(SDL_Window* window) {
  hako::desktop::SetHostWindow(window);
  hako::icons::ShowOnSdlWindow(window, PresentedWindow());
}
#else
void HostWindow(SDL_Window*) {}
#endif

}  // namespace hako::gdi::winlink
