// Shared FLTK helpers of the dialog, message-box and forms backends: the display and its font,
// texts and colours, the painted picture under widgets, placing over the real window, test hooks.
#include "platform/win/fltk_toolkit.h"

#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/core/leak_scope.h"
#include "platform/core/sjis.h"
#include "platform/win/desktop.h"
#include "platform/win/fltk_options.h"
#include "platform/win/internal.h"
#include "platform/win/window.h"

namespace hako::fltk {

namespace {

int g_state = 0;                    // 0 not tried, 1 open, -1 no display
Fl_Window* g_centreOver = nullptr;  // where a program without a real window centres its boxes

// The room a window manager's frame takes above and beside a window with a border.
constexpr int kTitleBar = 32, kFrameSide = 4;

// What window managers are told about the toolkit's windows, interned when the display is opened so
// that marking a window just shown takes no round trip (the marks then reach the display before
// the window manager asks for them).
struct WindowAtoms {
  Atom type = 0, dialog = 0, motif = 0, wmState = 0, wmCheck = 0;
};
WindowAtoms g_atoms;

// Motif window manager hints: which fields are given, and the functions allowed (listed one by one:
// some window managers ignore what the "all" flag would take away).
constexpr long kMotifFunctions = 1 << 0, kMotifDecorations = 1 << 1;
constexpr long kMotifMove = 1 << 2, kMotifClose = 1 << 5;

// The window manager manages the window (it has mapped it and read its marks).
bool Managed(::Window xid) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool managed = XGetWindowProperty(fl_display, xid, g_atoms.wmState, 0, 2, False, g_atoms.wmState,
                                          &type, &format, &count, &after, &data) == Success &&
                       type == g_atoms.wmState && count > 0 &&
                       reinterpret_cast<unsigned long*>(data)[0] != WithdrawnState;
  if (data) XFree(data);
  return managed;
}

// Window managers read a window's owner when it is mapped: a window already managed is withdrawn
// and mapped again with its owner set, so that it is stacked above it.
void SetOwner(::Window xid, ::Window owner) {
  if (!Managed(xid)) {
    XSetTransientForHint(fl_display, xid, owner);
    return;
  }
  XWithdrawWindow(fl_display, xid, DefaultScreen(fl_display));
  for (int i = 0; i < 50 && Managed(xid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  XSetTransientForHint(fl_display, xid, owner);
  XMapWindow(fl_display, xid);
}

::Window OwnerOf(::Window xid) {
  ::Window owner = 0;
  return XGetTransientForHint(fl_display, xid, &owner) ? owner : 0;
}

// One row of a painted picture as RGB bytes for fl_draw_image.
struct PictureRows {
  const std::uint32_t* pixels;
  int width;
};
void PictureRow(void* data, int x, int y, int w, uchar* out) {
  const auto* rows = static_cast<const PictureRows*>(data);
  const std::uint32_t* p = rows->pixels + static_cast<std::size_t>(y) * rows->width + x;
  for (int i = 0; i < w; ++i) {
    out[i * 3] = static_cast<uchar>(p[i] >> 16);
    out[i * 3 + 1] = static_cast<uchar>(p[i] >> 8);
    out[i * 3 + 2] = static_cast<uchar>(p[i]);
  }
}

// A pipe the toolkit's wait watches: other threads write to it to end that wait (the real window's
// events came, a message was posted), so the message loop sleeps until then.
int g_wakePipe[2] = {-1, -1};

void DrainWakes(int fd, void*) {
  char bytes[64];
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
}

// Any thread. A full pipe has a wake pending already.
void WakeWait() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(g_wakePipe[1], &byte, 1);
}

// While it lives, the display's errors are ignored: a window asked about may be gone by then (another
// program destroyed it), which the default handler would answer by ending the process. The requests
// before and within are flushed, so the errors ignored are those of its own.
class DisplayErrorsIgnored {
 public:
  DisplayErrorsIgnored() {
    XSync(fl_display, False);
    previous_ = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~DisplayErrorsIgnored() {
    XSync(fl_display, False);
    XSetErrorHandler(previous_);
  }
  DisplayErrorsIgnored(const DisplayErrorsIgnored&) = delete;
  DisplayErrorsIgnored& operator=(const DisplayErrorsIgnored&) = delete;

 private:
  XErrorHandler previous_ = nullptr;
};

// No viewable top-level window above this one overlaps it (a window destroyed between the listing
// and the question about it covers nothing).
bool Uncovered(Fl_Window* window) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  const ::Window own = fl_xid(window);
  if (!XQueryTree(fl_display, DefaultRootWindow(fl_display), &root, &parent, &children, &count)) return true;
  bool above = false, covered = false;
  {
    DisplayErrorsIgnored ignored;
    for (unsigned i = 0; i < count && !covered; ++i) {
      if (children[i] == own) {
        above = true;
        continue;
      }
      XWindowAttributes a;
      if (!above || !XGetWindowAttributes(fl_display, children[i], &a) || a.map_state != IsViewable) continue;
      covered = a.x < window->x() + window->w() && window->x() < a.x + a.width &&
                a.y < window->y() + window->h() && window->y() < a.y + a.height;
    }
  }
  if (children) XFree(children);
  return !covered;
}

// The window's attributes, false for a window that is gone (the display's error for it ignored).
bool AttributesOf(::Window xid, XWindowAttributes* attributes) {
  DisplayErrorsIgnored ignored;
  return XGetWindowAttributes(fl_display, xid, attributes) != 0;
}

bool Viewable(::Window xid) {
  XWindowAttributes a;
  return AttributesOf(xid, &a) && a.map_state == IsViewable;
}

// A window manager runs on the display: the root window names its check window, and that window
// exists (one left behind by a window manager that ended does not count).
bool WindowManagerRuns() {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ::Window check = None;
  if (XGetWindowProperty(fl_display, DefaultRootWindow(fl_display), g_atoms.wmCheck, 0, 1, False, XA_WINDOW,
                         &type, &format, &count, &after, &data) == Success &&
      data && type == XA_WINDOW && format == 32 && count > 0)
    check = static_cast<::Window>(reinterpret_cast<unsigned long*>(data)[0]);
  if (data) XFree(data);
  XWindowAttributes a;
  return check != None && AttributesOf(check, &a);
}

// The display exposed part of the window again since its events were last handled: another window
// that covered it meanwhile has gone, and what was drawn there is lost until it is drawn again. The
// event is left for the toolkit.
bool ExposedAgain(Fl_Window* window) {
  XEvent event;
  if (!XCheckTypedWindowEvent(fl_display, fl_xid(window), Expose, &event)) return false;
  XPutBackEvent(fl_display, &event);
  return true;
}

}  // namespace

bool Open() {
  if (g_state != 0) return g_state > 0;
  g_state = -1;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
  // FLTK ends the process when it cannot open the display itself, so it is given a connection
  // opened here; a display busy with other clients starting is tried again a few times.
  Display* connection = nullptr;
  for (int attempt = 0; attempt < 10 && !connection; ++attempt) {
    connection = XOpenDisplay(nullptr);
    if (!connection) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!connection) return false;
  fl_open_display(connection);
  SetOptionsWithoutPreferences();
  g_atoms.type = XInternAtom(connection, "_NET_WM_WINDOW_TYPE", False);
  g_atoms.dialog = XInternAtom(connection, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  g_atoms.motif = XInternAtom(connection, "_MOTIF_WM_HINTS", False);
  g_atoms.wmState = XInternAtom(connection, "WM_STATE", False);
  g_atoms.wmCheck = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False);
  // Converting a title interns the encoding's atom once; done here, away from a window's first map.
  char empty[] = "";
  char* list[] = {empty};
  XTextProperty text{};
  if (Xutf8TextListToTextProperty(connection, list, 1, XStdICCTextStyle, &text) >= 0 && text.value)
    XFree(text.value);
  Fl::set_font(FL_HELVETICA, " IPAPGothic");
  Fl::set_font(FL_HELVETICA_BOLD, "BIPAPGothic");
  if (pipe2(g_wakePipe, O_NONBLOCK | O_CLOEXEC) == 0) {
    Fl::add_fd(g_wakePipe[0], FL_READ, DrainWakes);
    hako::winimpl::SetToolkitWake(&WakeWait);
  }
  g_state = 1;
  return true;
}

void Flush() {
  [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
  Fl::flush();
}

void WaitFor(double seconds) {
  [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
  Fl::wait(seconds);
}

std::string Utf8Lines(const std::string& sjis) {
  const std::string utf8 = hako::sjis::ToUtf8(sjis);
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\r') {
      // A line break as Windows writes it (CR LF), or a lone CR: FLTK breaks lines at LF only.
      if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
      out.push_back('\n');
      continue;
    }
    out.push_back(c);
  }
  return out;
}

std::string EscapeSymbols(const std::string& utf8) {
  std::string out;
  for (const char c : utf8) {
    out.push_back(c);
    if (c == '@') out.push_back('@');
  }
  return out;
}

std::string Label(const std::string& sjis) { return EscapeSymbols(Utf8Lines(sjis)); }

int PixelHeight(int points) { return (points * 96 + 36) / 72; }

Fl_Color Colour(win::COLORREF colour) {
  return fl_rgb_color(static_cast<uchar>(colour & 0xFF), static_cast<uchar>((colour >> 8) & 0xFF),
                      static_cast<uchar>((colour >> 16) & 0xFF));
}

Fl_Color Face() { return fl_rgb_color(0xC0, 0xC0, 0xC0); }

std::uint32_t* PaintedWindow::Picture(int* width, int* height) {
  if (picture_.empty() && w() > 0 && h() > 0) {
    pictureW_ = w();
    pictureH_ = h();
    uchar r = 0, g = 0, b = 0;
    Fl::get_color(color(), r, g, b);
    const std::uint32_t fill = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    picture_.assign(static_cast<std::size_t>(pictureW_) * pictureH_, fill);
  }
  if (width) *width = pictureW_;
  if (height) *height = pictureH_;
  return picture_.empty() ? nullptr : picture_.data();
}

void DrawPicture(const std::uint32_t* pixels, int width, int height, int x, int y) {
  if (!pixels || width <= 0 || height <= 0) return;
  PictureRows rows{pixels, width};
  fl_draw_image(PictureRow, &rows, x, y, width, height, 3);
}

void PaintedWindow::draw() {
  // As a group draws: the background and picture only when more than a child changed, so a child
  // redrawn alone does not wipe its siblings.
  if (damage() & ~FL_DAMAGE_CHILD) {
    fl_rectf(0, 0, w(), h(), color());
    if (!picture_.empty()) DrawPicture(picture_.data(), pictureW_, pictureH_, 0, 0);
  }
  draw_children();
}

void MarkShown(Fl_Window* window, bool dialog) {
  if (!window->shown()) return;
  const ::Window xid = fl_xid(window);
  if (dialog) {
    XChangeProperty(fl_display, xid, g_atoms.type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&g_atoms.dialog), 1);
    hako::desktop::HostPlace place;
    if (hako::desktop::HostWindowPlace(&place) && place.x11Window != 0)
      XSetTransientForHint(fl_display, xid, place.x11Window);
    // No minimise or maximise: a dialog minimised alone would leave its program waiting behind it.
    // A borderless window keeps no decorations, as the toolkit asked.
    const long hints[5] = {kMotifFunctions | (window->border() ? 0 : kMotifDecorations),
                           kMotifMove | kMotifClose, 0, 0, 0};
    XChangeProperty(fl_display, xid, g_atoms.motif, g_atoms.motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
  }
  // The toolkit gives WM_NAME and WM_ICON_NAME its UTF-8 bytes as Latin-1 text: they are set again
  // as Latin-1 or compound text, as the title is in _NET_WM_NAME.
  const char* label = window->label();
  char* list[] = {const_cast<char*>(label ? label : "")};
  XTextProperty text{};
  if (Xutf8TextListToTextProperty(fl_display, list, 1, XStdICCTextStyle, &text) >= 0 && text.value) {
    XSetWMName(fl_display, xid, &text);
    XSetWMIconName(fl_display, xid, &text);
    XFree(text.value);
  }
}

unsigned long HostXWindow() {
  hako::desktop::HostPlace place;
  return hako::desktop::HostWindowPlace(&place) ? place.x11Window : 0;
}

void CentreOver(Fl_Window* window) { g_centreOver = window; }

int ScreenRoomHeight() { return Fl::h() - kTitleBar - kFrameSide; }

void PlaceOverHost(Fl_Window* window, bool centre) {
  hako::desktop::HostPlace place;
  const bool host = hako::desktop::HostWindowPlace(&place);
  if (!host && g_centreOver && g_centreOver->shown() && g_centreOver != window) {
    place = {g_centreOver->x(), g_centreOver->y(), g_centreOver->w(), g_centreOver->h(), 0};
  } else if (!host) {
    place = {Fl::x(), Fl::y(), Fl::w(), Fl::h(), 0};
  }
  if (centre) {
    // Centred, then moved in where that leaves a part off the screen (the room of the window
    // manager's frame kept around a window with a border).
    const int top = window->border() ? kTitleBar : 0, side = window->border() ? kFrameSide : 0;
    const int x = place.x + (place.width - window->w()) / 2, y = place.y + (place.height - window->h()) / 2;
    const int right = Fl::x() + Fl::w() - side - window->w(), bottom = Fl::y() + Fl::h() - side - window->h();
    window->position(std::max(Fl::x() + side, std::min(x, right)),
                     std::max(Fl::y() + top, std::min(y, bottom)));
  }
  if (!host || !window->shown()) return;
  if (place.x11Window != 0 && OwnerOf(fl_xid(window)) != place.x11Window)
    SetOwner(fl_xid(window), place.x11Window);
  XRaiseWindow(fl_display, fl_xid(window));
}

win::POINT InsideHost(win::POINT emulatedScreen) {
  hako::desktop::HostPlace place;
  win::HWND main = hako::desktop::MainWindow();
  if (!hako::desktop::HostWindowPlace(&place) || !main) return emulatedScreen;
  const int hx = place.x, hy = place.y;
  win::POINT inWindow;
  if (hako::desktop::MapToHostWindow(emulatedScreen, &inWindow)) return {hx + inWindow.x, hy + inWindow.y};
  win::POINT client{0, 0};
  win::ClientToScreen(main, &client);
  return {hx + emulatedScreen.x - client.x, hy + emulatedScreen.y - client.y};
}

void SetHostModal(bool modal) { hako::desktop::SetHostModal(modal); }

TakenFocus TakeFocus(Fl_Window* window) {
  TakenFocus focus;
  if (!window || !window->shown() || WindowManagerRuns()) return focus;
  const ::Window xid = fl_xid(window);
  if (!Viewable(xid)) return focus;
  ::Window previous = None;
  int revert = RevertToParent;
  XGetInputFocus(fl_display, &previous, &revert);
  if (previous == xid) return focus;
  XSetInputFocus(fl_display, xid, RevertToParent, CurrentTime);
  XFlush(fl_display);
  focus.taken = true;
  focus.window = xid;
  focus.previous = previous;
  focus.revert = revert;
  return focus;
}

void GiveFocusBack(const TakenFocus& focus) {
  if (!focus.taken) return;
  // The hidden window's focus went to its parent, the root window; a focus elsewhere was given on
  // purpose since and stays.
  XSync(fl_display, False);
  ::Window now = None;
  int revert = 0;
  XGetInputFocus(fl_display, &now, &revert);
  if (now != None && now != PointerRoot && now != DefaultRootWindow(fl_display) && now != focus.window)
    return;
  if (focus.previous != None && focus.previous != PointerRoot && !Viewable(focus.previous)) return;
  XSetInputFocus(fl_display, focus.previous, focus.revert, CurrentTime);
  XFlush(fl_display);
}

bool ClosedByEscape() { return Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape; }

bool Click(Fl_Widget* widget) {
  Fl_Window* window = widget ? widget->window() : nullptr;
  if (!window) return false;
  Fl::e_x = widget->x() + widget->w() / 2;
  Fl::e_y = widget->y() + widget->h() / 2;
  Fl::e_x_root = window->x() + Fl::e_x;
  Fl::e_y_root = window->y() + Fl::e_y;
  Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
  Fl::e_state = FL_BUTTON1;
  Fl::e_is_click = 1;
  Fl::e_clicks = 0;
  [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
  Fl::handle(FL_PUSH, window);
  Fl::e_state = 0;
  Fl::handle(FL_RELEASE, window);
  return true;
}

bool Type(Fl_Widget* widget, const char* utf8) {
  Fl_Window* window = widget ? widget->window() : nullptr;
  if (!window || !utf8) return false;
  Fl::focus(widget);
  std::string text = utf8;
  Fl::e_text = text.data();
  Fl::e_length = static_cast<int>(text.size());
  Fl::e_keysym = 'a';
  Fl::e_state = 0;
  {
    [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
    Fl::handle(FL_KEYBOARD, window);
  }
  Fl::e_text = nullptr;
  Fl::e_length = 0;
  return true;
}

bool ReadPixels(Fl_Window* window, const win::RECT& area, std::vector<std::uint32_t>* pixels) {
  if (!window || !pixels) return false;
  const int w = area.right - area.left, h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return false;
  // A window just shown is drawn once the display has mapped and exposed it: until then FLTK
  // leaves it undrawn, and reading it gives its bare background.
  for (int i = 0; i < 40 && !window->visible_r(); ++i) WaitFor(0.05);
  // Raised first, so that a window covered by other programs' windows is exposed too.
  if (window->visible_r()) {
    [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
    XRaiseWindow(fl_display, fl_xid(window));
    window->wait_for_expose();
  }
  for (int i = 0; i < 4; ++i) WaitFor(0.02);
  // Other programs' windows on the same display may cover it: raised and drawn, and read again
  // when another window came over it meanwhile, or came and went between the drawing and the reading
  // (the reading's reply comes after the display's events from before it).
  uchar* rgb = nullptr;
  for (int attempt = 0; attempt < 50; ++attempt) {
    // The raise's own exposure is handled before the drawing, so that only one after it counts.
    XRaiseWindow(fl_display, fl_xid(window));
    XSync(fl_display, False);
    WaitFor(0);
    window->redraw();
    Flush();
    XSync(fl_display, False);
    const bool before = Uncovered(window);
    window->make_current();
    delete[] rgb;
    {
      [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
      rgb = fl_read_image(nullptr, area.left, area.top, w, h);
    }
    if (!rgb) return false;
    if (before && Uncovered(window) && !ExposedAgain(window)) break;
    WaitFor(0.02);
  }
  pixels->resize(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < pixels->size(); ++i)
    (*pixels)[i] = (std::uint32_t{rgb[i * 3]} << 16) | (std::uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
  delete[] rgb;
  return true;
}

}  // namespace hako::fltk
