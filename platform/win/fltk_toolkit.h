// What the FLTK backends of dialogs, message boxes and forms share: opening the display with the
// Japanese font, texts at the drawing edge, colours, the painted picture under a window's widgets,
// and the test hooks that press, type and read pixels through FLTK's own events.
#pragma once
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Widget.H>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace hako::fltk {

// Opens the display once (false when there is none) and sets the proportional Gothic font as
// FLTK's plain and bold Helvetica.
bool Open();
// Draws what changed / waits for events, with what Xft and fontconfig allocate there counted as
// the system libraries' own for the run.
void Flush();
void WaitFor(double seconds);

// Shift-JIS text as UTF-8 with each line break (CR LF, or a lone CR) as the LF FLTK breaks lines at.
std::string Utf8Lines(const std::string& sjis);
// UTF-8 text as an FLTK label shows it: FLTK's symbol marker '@' doubled.
std::string EscapeSymbols(const std::string& utf8);
// Shift-JIS text as an FLTK label: its lines as UTF-8, symbol markers escaped.
std::string Label(const std::string& sjis);
// Pixel height of a font of the given size in points (96 dots per inch).
int PixelHeight(int points);
// A Windows colour (0x00BBGGRR; palette flags ignored) as an FLTK colour.
Fl_Color Colour(win::COLORREF colour);
// Windows' 3D face colour, the background of dialogs and buttons.
Fl_Color Face();

// Draws a picture of 0x00RRGGBB rows at x, y in the current window.
void DrawPicture(const std::uint32_t* pixels, int width, int height, int x, int y);

// A window that draws a retained picture (0x00RRGGBB) under its widgets: what the program painted
// through device contexts. The picture starts in the window's colour when it is first asked for.
class PaintedWindow : public Fl_Double_Window {
 public:
  PaintedWindow(int x, int y, int w, int h) : Fl_Double_Window(x, y, w, h) {}
  std::uint32_t* Picture(int* width, int* height);
  bool HasPicture() const { return !picture_.empty(); }

 protected:
  void draw() override;

 private:
  std::vector<std::uint32_t> picture_;
  int pictureW_ = 0, pictureH_ = 0;
};

// Marks a toolkit window right after its show(), before the window manager reads what it is: its
// title also in WM_NAME as Latin-1 or compound text, and for a dialog or message box the dialog
// type, transient for the program's real window when there is one, and no minimise or maximise.
void MarkShown(Fl_Window* window, bool dialog);
// Keeps a toolkit window above the program's real window and, for a modal one, makes it modal to
// it: transient for it on X11, raised, and centred over it when asked. Without a real window the
// toolkit window is placed as it is (centred when asked on the window named by CentreOver, else on
// the screen). A centred window is then moved wholly onto the screen, its title bar too. A window
// the window manager already shows without that owner is withdrawn and shown again, as owners are
// read at mapping.
void PlaceOverHost(Fl_Window* window, bool centre);
// The height a window with a border can have and still lie wholly on the screen with its frame.
int ScreenRoomHeight();
// The toolkit window that a program without a real window (the group manager) centres its message
// boxes on; null for the screen.
void CentreOver(Fl_Window* window);
// The X window of the program's real window; 0 while it has none.
unsigned long HostXWindow();
// Where a point of a window inside the program's main window lies on the real screen: the real window
// shows the main window's client area (scaled, with bars), so the point goes where the picture shows
// it. Points are unchanged when there is no real window or main window.
win::POINT InsideHost(win::POINT emulatedScreen);
// While a modal toolkit window is up, the real window takes no input but keeps being presented.
void SetHostModal(bool modal);

// The keyboard focus a toolkit window took when it was shown: the window that had it before
// (PointerRoot when the focus followed the pointer).
struct TakenFocus {
  bool taken = false;
  unsigned long window = 0;
  unsigned long previous = 0;
  int revert = 0;  // where the focus went when that window was hidden
};
// A box or dialog just shown takes the keyboard focus where nobody gives it one: no window manager
// runs, the window is viewable and the focus is elsewhere. With a window manager the focus is left
// to it.
TakenFocus TakeFocus(Fl_Window* window);
// Once the window that took the focus is hidden, the focus goes back to the window that had it
// before, if that one is still viewable and the focus has not moved on to another window meanwhile.
void GiveFocusBack(const TakenFocus& focus);
// Whether the window's callback runs for the Escape key: the toolkit calls it for Escape as for the
// window's close box.
bool ClosedByEscape();

// Test hooks: a left press and release on the widget, keystrokes typing UTF-8 into it, and the
// window's pixels in a rectangle (0xRRGGBB) once it is mapped and drawn.
bool Click(Fl_Widget* widget);
bool Type(Fl_Widget* widget, const char* utf8);
bool ReadPixels(Fl_Window* window, const win::RECT& area, std::vector<std::uint32_t>* pixels);

}  // namespace hako::fltk
