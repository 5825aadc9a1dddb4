// Internal to the window family: what the controls and the dialog toolkit backends need from the
// dialog manager, and the backend seam (FLTK with a display, headless otherwise).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/dialog.h"

namespace hako::winimpl {

// The items of a dialog in template (tab) order; empty for a window that is not a dialog.
std::vector<win::HWND> DialogItems(win::HWND dialog);
// The radio group of a button: its siblings from the previous WS_GROUP item up to the next one.
std::vector<win::HWND> RadioGroup(win::HWND button);
// The font size (points) and face of a dialog's template; 9 and "" for other windows.
int DialogPointSize(win::HWND dialog);
bool IsDialog(win::HWND window);
bool IsModalDialog(win::HWND window);
// The class of a window, as GetClassName gives it.
std::string ClassOf(win::HWND window);
// The control kind of an item: its class and the low bits of its style.
bool IsButtonKind(win::HWND control, win::DWORD kind);
// Asks the dialog procedure for an item's colours (WM_CTLCOLOR<kind> with a DC of the item; the
// dialog itself with WM_CTLCOLORDLG): the answered brush's colour and the DC's text colour then.
// False when the procedure leaves the default colours.
bool AskColours(win::HWND dialog, win::UINT message, win::HWND control, win::COLORREF* back,
                win::COLORREF* text);
// The WM_CTLCOLOR* message an item's colours are asked with.
win::UINT ColourMessageOf(win::HWND item);

// How dialogs reach the user: the toolkit's windows, or headless nothing drawn (the script answers
// them).
struct DialogBackend {
  void (*show)(win::HWND dialog);     // the dialog became visible
  void (*hide)(win::HWND dialog);     // hidden, ended or destroyed
  void (*update)(win::HWND control);  // an item's text, check, enabled or visible state
  void (*moved)(win::HWND dialog);
  void (*pump)();        // handles the toolkit's waiting events
  void (*wait)(int ms);  // waits up to ms for a toolkit event
  bool (*real)();        // draws on a display
  // The picture of a shown dialog's client area that the program paints into (0x00RRGGBB, rows of
  // `width` pixels), drawn under its items; null when the dialog has none (headless: painting goes
  // to the desktop as for any window).
  std::uint32_t* (*canvas)(win::HWND dialog, int* width, int* height);
  // The program finished painting into the canvas: it is shown.
  void (*painted)(win::HWND dialog);
};

// The backend of this run: the toolkit's with a display, else the headless one.
const DialogBackend& Dialogs();
// The FLTK backend, from the toolkit module loaded on first use; null when no display can be opened.
const DialogBackend* FltkDialogs();
const DialogBackend& HeadlessDialogs();
void ResetDialogBackendForTests();

}  // namespace hako::winimpl
