// The emulated desktop shared with the display family: its size, the window shown to the user,
// hooks through which the display draws window backgrounds and maps the pointer, and test resets.
#pragma once
#include <functional>

#include "platform/core/wintypes.h"

namespace hako::desktop {

// The emulated screen: 640x480 at start. The display family sets it on a display mode change;
// GetSystemMetrics(SM_CXSCREEN/SM_CYSCREEN) and the desktop window follow at once.
void SetSize(int width, int height);
win::SIZE Size();

// The top-level window shown to the user: the last top-level window made visible that is still
// visible and alive; null when there is none. The display presents into it and takes its title
// (GetWindowText) and client area (GetClientRect, ClientToScreen).
win::HWND MainWindow();
// The main window as above, skipping windows for which `skip` is true; null when none is left.
win::HWND MainWindowExcept(bool (*skip)(win::HWND));

// True while the program has the user's focus (the real window's, or the input script's); the
// active window (GetActiveWindow) is null whenever this is false.
bool HasFocus();
// True once the run was asked to end (frame limit, the script's "quit"): WM_CLOSE went to the
// main window, and GetMessage returns WM_QUIT when nothing else is left. The real window's close
// button only sends WM_CLOSE, which a program may refuse.
bool QuitRequested();

// Device contexts for BeginPaint and the default WM_ERASEBKGND, provided by the display family.
// Without them BeginPaint gives a null device context and erasing does nothing (it still counts
// as done when the class has a brush).
struct PaintHooks {
  std::function<win::HDC(win::HWND)> getDC;
  std::function<void(win::HWND, win::HDC)> releaseDC;
  std::function<void(win::HDC, const win::RECT&, win::HBRUSH)> fillRect;
  // The colour of a solid brush (false for a null or unknown brush) and a DC's text colour: what
  // the toolkit draws with after a WM_CTLCOLOR* answer.
  std::function<bool(win::HBRUSH, win::COLORREF*)> brushColour;
  std::function<win::COLORREF(win::HDC)> textColour;
};
void SetPaintHooks(PaintHooks hooks);

// Real window: maps a position in it to emulated screen coordinates (false when it is outside the
// picture). Without a mapper the real window's coordinates are used as they are.
void SetPointerMapper(std::function<bool(int x, int y, win::POINT* screen)> mapper);
// Real window: the other way, a desktop position to a position in the real window (false when the
// window does not show it); MapToHostWindow asks it (false without a mapper).
void SetScreenMapper(std::function<bool(win::POINT screen, win::POINT* inWindow)> mapper);
bool MapToHostWindow(win::POINT screen, win::POINT* inWindow);
// The real window the display presents into (set by the display family through the backend's own
// header). Toolkit windows are placed over it; while a modal one is up (SetHostModal, counted) the
// real window's keyboard, mouse and joystick events are swallowed, and a click in it raises the
// toolkit's windows, while its window events still keep it presented.
// Where it stands on the real screen, and its X11 window (0 when it is none); false when there is
// no such window.
struct HostPlace {
  int x = 0, y = 0, width = 0, height = 0;
  unsigned long x11Window = 0;
};
bool HostWindowPlace(HostPlace* place);
void SetHostModal(bool modal);
bool HostModal();
// For the loop of a modal toolkit window, which takes no window messages: handles the real window's
// pending events (input swallowed, a click raising the toolkit's windows, its close posting WM_CLOSE
// to the main window). True once the program was asked to close (the real window's close button,
// the run's end) while a modal toolkit window is up: that window is then closed unanswered.
bool PumpWhileModal();

// Called at the start of every PeekMessage, GetMessage and WaitMessage call (one pass of a message
// loop): the display presents a desktop changed since the last pass (display::PresentPending).
void SetLoopPassHook(std::function<void()> hook);

// Real backend: opens the joystick subsystem and takes the sticks present, with their axes and
// buttons as they are, so joysticks answer from the first call (done on first use of the
// joysticks or of the message functions; later plugs and unplugs arrive as events). Headless it
// does nothing: the input script plugs sticks.
void OpenJoysticks();

// Handles pending host events now (the real window's; headless: the script's focus changes). The message
// functions do this themselves; the display may call it during long waits.
void PumpEvents();

// Tests: destroys every window without messages, forgets classes, timers, queued messages,
// activation and the cursor count, sets the desktop back to 640x480, and installs the input
// listener and the quit handler again. The hooks set by other families are kept.
void ResetForTests();

}  // namespace hako::desktop
