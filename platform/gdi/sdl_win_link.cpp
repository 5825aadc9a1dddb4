// The SDL side of what the display shares with the window family: its SDL window, and the events
// of that window the display answers.
#include "platform/gdi/sdl_win_link.h"

#include "platform/gdi/display.h"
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

void InstallSdlHooks() {
  // A window that covered the SDL window went away (a dialog of the toolkit): show the desktop again.
  hako::desktop::SetSdlEventWatcher([](const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) hako::display::Invalidate();
  });
}
#else
void HostWindow(SDL_Window*) {}
void InstallSdlHooks() {}
#endif

}  // namespace hako::gdi::winlink
