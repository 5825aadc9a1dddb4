// FLTK backend of dialogs and message boxes: each visible dialog is an FLTK window whose widgets
// mirror its items; the user's clicks, typing and focus changes go back as window messages.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/leak_scope.h"
#include "platform/core/msgbox.h"
#include "platform/core/signals.h"
#include "platform/core/sjis.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog_internal.h"
#include "platform/win/dialog_testing.h"
#include "platform/win/fltk_toolkit.h"
#include "platform/win/internal.h"
#include "platform/win/keys.h"
#include "platform/win/text_wrap.h"

namespace hako::winimpl {

namespace {

using namespace win;

void RaiseToolkit();
void EnterInDialog(HWND dialog);

using hako::fltk::Flush;
using hako::fltk::Label;
using hako::fltk::PixelHeight;
using hako::fltk::WaitFor;

std::string TextOf(HWND window) {
  const int n = GetWindowTextLength(window);
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  GetWindowText(window, s.data(), n + 1);
  s.resize(static_cast<std::size_t>(n));
  return s;
}

// A run of text's width in FLTK's current font, in whole pixels.
int RunWidth(const std::string& run) {
  return static_cast<int>(fl_width(run.c_str(), static_cast<int>(run.size())) + 0.5);
}

// The dialog's window: a right click in it reaches the dialog as mouse messages, and Enter that no
// item took as the key on the focused item, where the dialog manager presses the focused push
// button or the default one (DM_GETDEFID, else IDOK).
class DialogWindow : public hako::fltk::PaintedWindow {
 public:
  DialogWindow(HWND dialog, int x, int y, int w, int h) : PaintedWindow(x, y, w, h), dialog_(dialog) {}
  int handle(int event) override {
    if (event == FL_PUSH && Fl::event_button() == FL_RIGHT_MOUSE) {
      const LPARAM at = MAKELPARAM(static_cast<WORD>(Fl::event_x()), static_cast<WORD>(Fl::event_y()));
      PostMessage(dialog_, WM_RBUTTONDOWN, MK_RBUTTON, at);
      PostMessage(dialog_, WM_RBUTTONUP, 0, at);
      return 1;
    }
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) &&
        (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      if (onEnter) onEnter(dialog_);
      return 1;
    }
    return PaintedWindow::handle(event);
  }
  void (*onEnter)(HWND dialog) = nullptr;

 private:
  HWND dialog_;
};

// A text static: its text in the lines it was wrapped into, one font height apart as Windows sets
// them (FLTK's own labels leave more room between lines than the dialogs' rectangles allow).
class StaticText : public Fl_Box {
 public:
  StaticText(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}

 protected:
  void draw() override {
    draw_box();
    const char* text = label();
    if (!text || !*text) return;
    fl_font(labelfont(), labelsize());
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_push_clip(x(), y(), w(), h());
    const int lineHeight = labelsize();
    int top = y();
    for (const char* line = text;; top += lineHeight) {
      const char* end = std::strchr(line, '\n');
      const int n = end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
      const int width = static_cast<int>(fl_width(line, n) + 0.5);
      const int left = (align() & FL_ALIGN_RIGHT)  ? x() + w() - width
                       : (align() & FL_ALIGN_LEFT) ? x()
                                                   : x() + (w() - width) / 2;
      fl_draw(line, n, left, top + lineHeight - lineHeight / 6);
      if (!end) break;
      line = end + 1;
    }
    fl_pop_clip();
  }
};

struct View {
  std::unique_ptr<DialogWindow> window;
  std::map<HWND, Fl_Widget*> widgets;
  bool modal = false;            // counted in the real window's modal state while shown
  unsigned long owner = 0;       // the real window's X window it was placed over
  hako::fltk::TakenFocus focus;  // the keyboard focus it took when shown, given back when hidden
};

class FltkBackend {
 public:
  bool Open() {
    if (!hako::fltk::Open()) return false;
    Lock lock(S().mutex);
    S().raiseToolkit = [] { RaiseToolkit(); };
    return true;
  }

  // Brings the shown modal dialogs to the top, the latest last.
  void RaiseModal() {
    for (auto& [dialog, view] : views_)
      if (view.modal) hako::fltk::PlaceOverHost(view.window.get(), false);
  }

  void Show(HWND dialog) {
    auto it = views_.find(dialog);
    const bool made = it == views_.end();
    if (made) it = views_.emplace(dialog, Build(dialog)).first;
    View& view = it->second;
    const bool centre = (static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE)) & DS_CENTER) != 0;
    if (made && centre) hako::fltk::PlaceOverHost(view.window.get(), true);
    const bool shown = view.window->shown();
    {
      [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
      view.window->show();
    }
    if (!shown) hako::fltk::MarkShown(view.window.get(), true);
    hako::fltk::PlaceOverHost(view.window.get(), false);
    if (!shown) view.focus = hako::fltk::TakeFocus(view.window.get());
    view.owner = hako::fltk::HostXWindow();
    if (!view.modal && IsModalDialog(dialog)) {
      view.modal = true;
      hako::fltk::SetHostModal(true);
    }
    Flush();
  }

  void Hide(HWND dialog) {
    auto it = views_.find(dialog);
    if (it == views_.end()) return;
    if (it->second.modal) hako::fltk::SetHostModal(false);
    const hako::fltk::TakenFocus focus = it->second.focus;
    it->second.window->hide();
    views_.erase(it);
    Flush();
    hako::fltk::GiveFocusBack(focus);
  }

  std::uint32_t* Canvas(HWND dialog, int* width, int* height) {
    auto it = views_.find(dialog);
    return it == views_.end() ? nullptr : it->second.window->Picture(width, height);
  }

  void Painted(HWND dialog) {
    auto it = views_.find(dialog);
    if (it != views_.end()) it->second.window->redraw();
  }

  void Update(HWND control) {
    HWND dialog = GetParent(control);
    auto it = views_.find(dialog);
    if (it == views_.end()) return;
    auto w = it->second.widgets.find(control);
    if (w == it->second.widgets.end()) return;
    Sync(control, w->second);
    w->second->redraw();
    it->second.window->redraw();
  }

  void Moved(HWND dialog) {
    auto it = views_.find(dialog);
    if (it == views_.end()) return;
    const POINT origin = ToolkitOrigin(dialog);
    it->second.window->position(origin.x, origin.y);
  }

  void Pump() {
    WaitFor(0);
    FollowFocus();
    FollowHost();
  }

  // Child dialogs follow the real window that shows their main window (made at the first present,
  // and moved by the user); a dialog shown before the real window was made is placed over it once
  // it is.
  void FollowHost() {
    const unsigned long host = hako::fltk::HostXWindow();
    for (auto& [dialog, view] : views_) {
      if (view.owner != host) {
        hako::fltk::PlaceOverHost(view.window.get(), false);
        view.owner = host;
        // The real window made after the dialog took the focus when it was mapped: the dialog takes
        // it back, to give it to the real window once it closes.
        if (view.focus.taken && host != 0) view.focus = hako::fltk::TakeFocus(view.window.get());
      }
      if (!(static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE)) & WS_CHILD)) continue;
      const POINT origin = ToolkitOrigin(dialog);
      if (view.window->x() == origin.x && view.window->y() == origin.y) continue;
      view.window->position(origin.x, origin.y);
      hako::fltk::PlaceOverHost(view.window.get(), false);
    }
  }

  void Wait(int ms) {
    WaitFor(ms / 1000.0);
    FollowFocus();
  }

  // Enter in a dialog: the key goes to the item FLTK's focus is on (followed first, as the key may
  // come before the focus change was seen).
  void Enter(HWND dialog) {
    FollowFocus();
    HWND focus = GetFocus();
    HWND target = focus && GetParent(focus) == dialog ? focus : dialog;
    PostMessage(target, WM_KEYDOWN, VK_RETURN, 1);
  }

  Fl_Widget* WidgetOf(HWND control) {
    auto it = views_.find(GetParent(control));
    if (it == views_.end()) return nullptr;
    auto w = it->second.widgets.find(control);
    return w == it->second.widgets.end() ? nullptr : w->second;
  }
  Fl_Window* WindowOf(HWND dialog) {
    auto it = views_.find(dialog);
    return it == views_.end() ? nullptr : it->second.window.get();
  }
  void Reset() {
    for (auto& [dialog, view] : views_)
      if (view.modal) hako::fltk::SetHostModal(false);
    views_.clear();
  }

 private:
  static void OnClick(Fl_Widget* widget, void* data) {
    HWND control = static_cast<HWND>(data);
    // The widget shows the item's state, which the click changes through the window messages.
    if (auto* b = dynamic_cast<Fl_Button*>(widget))
      b->value(static_cast<int>(SendMessage(control, BM_GETCHECK, 0, 0)));
    PostMessage(control, WM_LBUTTONUP, 0, 0);
  }
  static void OnEdit(Fl_Widget* widget, void* data) {
    HWND control = static_cast<HWND>(data);
    std::string text = hako::sjis::FromUtf8(static_cast<Fl_Input*>(widget)->value());
    DefWindowProc(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    PostMessage(GetParent(control), WM_COMMAND,
                MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), EN_CHANGE),
                reinterpret_cast<LPARAM>(control));
  }
  static void OnScroll(Fl_Widget* widget, void* data) {
    HWND control = static_cast<HWND>(data);
    const int pos = static_cast<Fl_Scrollbar*>(widget)->value();
    PostMessage(GetParent(control), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos)),
                reinterpret_cast<LPARAM>(control));
  }
  static void OnWindow(Fl_Widget*, void* data) {
    HWND dialog = static_cast<HWND>(data);
    if (hako::fltk::ClosedByEscape()) {
      PostMessage(dialog, WM_KEYDOWN, VK_ESCAPE, 1);
    } else {
      PostMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
  }

  // Where the dialog's client area shows: a child dialog inside the main window stays over its place
  // in the real window that shows that window; others stand at their screen position.
  static POINT ToolkitOrigin(HWND dialog) {
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    if (static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE)) & WS_CHILD)
      return hako::fltk::InsideHost(origin);
    return origin;
  }

  View Build(HWND dialog) {
    View view;
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    RECT client;
    GetClientRect(dialog, &client);
    const int points = DialogPointSize(dialog);
    const DWORD style = static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE));
    const POINT shown = ToolkitOrigin(dialog);
    view.window = std::make_unique<DialogWindow>(dialog, shown.x, shown.y, client.right, client.bottom);
    view.window->copy_label(Label(TextOf(dialog)).c_str());
    COLORREF back = 0, text = 0;
    view.window->color(AskColours(dialog, WM_CTLCOLORDLG, nullptr, &back, &text) ? hako::fltk::Colour(back)
                                                                                 : hako::fltk::Face());
    view.window->callback(OnWindow, dialog);
    view.window->onEnter = EnterInDialog;
    if ((style & WS_CAPTION) != WS_CAPTION) view.window->border(0);
    view.window->begin();
    for (HWND item : DialogItems(dialog)) {
      RECT r;
      GetWindowRect(item, &r);
      const int x = r.left - origin.x, y = r.top - origin.y, w = r.right - r.left, h = r.bottom - r.top;
      Fl_Widget* widget = Make(item, x, y, w, h, PixelHeight(points));
      widget->labelfont(FL_HELVETICA);
      widget->labelsize(PixelHeight(points));
      view.widgets[item] = widget;
      Sync(item, widget);
      Colour(dialog, item, widget);
    }
    view.window->end();
    if (IsModalDialog(dialog)) {
      view.window->set_modal();
    } else {
      view.window->set_non_modal();
    }
    return view;
  }

  // The item's widget; `fontHeight` is the dialog font's pixel height.
  Fl_Widget* Make(HWND item, int x, int y, int w, int h, int fontHeight) {
    const std::string cls = ClassOf(item);
    const DWORD style = static_cast<DWORD>(GetWindowLong(item, GWL_STYLE));
    if (cls == WC_BUTTON) {
      const DWORD kind = style & BS_TYPEMASK;
      if (kind == BS_GROUPBOX) {
        auto* box = new Fl_Box(FL_ENGRAVED_FRAME, x, y + 4, w, h - 4, nullptr);
        box->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
        return box;
      }
      Fl_Button* b;
      if (kind == BS_AUTORADIOBUTTON || kind == BS_RADIOBUTTON) {
        b = new Fl_Round_Button(x, y, w, h);
      } else if (kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX) {
        b = new Fl_Check_Button(x, y, w, h);
      } else {
        b = new Fl_Button(x, y, w, h);
        b->color(hako::fltk::Face());
        if (kind == BS_DEFPUSHBUTTON) b->box(FL_BORDER_BOX);
      }
      b->callback(OnClick, item);
      return b;
    }
    if (cls == WC_EDIT) {
      auto* input = new Fl_Input(x, y, w, h);
      input->textfont(FL_HELVETICA);
      // In the dialog's font, as Windows draws an edit's text, smaller where its line would not fit
      // inside the field's frame whole, descenders included.
      int size = fontHeight;
      {
        [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;  // the font Xft opens to measure
        for (; size > 1; --size) {
          fl_font(FL_HELVETICA, size);
          if (fl_height() <= h - Fl::box_dh(input->box())) break;
        }
      }
      input->textsize(size);
      input->when(FL_WHEN_CHANGED);
      input->callback(OnEdit, item);
      return input;
    }
    if (cls == WC_SCROLLBAR) {
      auto* bar = new Fl_Scrollbar(x, y, w, h);
      bar->type((style & SBS_VERT) ? FL_VERTICAL : FL_HORIZONTAL);
      bar->callback(OnScroll, item);
      return bar;
    }
    // Statics: texts and frames.
    const DWORD kind = style & SS_TYPEMASK;
    Fl_Box* box = kind <= SS_RIGHT ? new StaticText(x, y, w, h) : new Fl_Box(x, y, w, h);
    switch (kind) {
      case SS_BLACKFRAME:
      case SS_GRAYFRAME:
      case SS_WHITEFRAME:
        // One pixel in the window frame, shadow or highlight colour, the inside left to the owner.
        box->box(FL_BORDER_FRAME);
        box->color(kind == SS_BLACKFRAME  ? FL_BLACK
                   : kind == SS_GRAYFRAME ? fl_rgb_color(0x80, 0x80, 0x80)
                                          : FL_WHITE);
        break;
      case SS_ETCHEDFRAME:
        box->box(FL_ENGRAVED_FRAME);
        break;
      case SS_ETCHEDHORZ:
        box->box(FL_THIN_DOWN_FRAME);
        break;
      case SS_OWNERDRAW:
        box->box(FL_NO_BOX);
        break;
      default: {
        Fl_Align align = FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_CLIP;
        if (kind != SS_LEFTNOWORDWRAP) align |= FL_ALIGN_WRAP;
        align |= kind == SS_CENTER ? 0 : kind == SS_RIGHT ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT;
        box->align(align);
        break;
      }
    }
    return box;
  }

  // The colours the dialog procedure answers for the item (WM_CTLCOLOR*), on its widget.
  static void Colour(HWND dialog, HWND item, Fl_Widget* widget) {
    COLORREF back = 0, text = 0;
    const UINT message = ColourMessageOf(item);
    if (!AskColours(dialog, message, item, &back, &text)) return;
    const Fl_Color b = hako::fltk::Colour(back), t = hako::fltk::Colour(text);
    const std::string cls = ClassOf(item);
    const DWORD style = static_cast<DWORD>(GetWindowLong(item, GWL_STYLE));
    if (cls == WC_EDIT) {
      widget->color(b);
      static_cast<Fl_Input*>(widget)->textcolor(t);
    } else if (cls == WC_SCROLLBAR || message == WM_CTLCOLORBTN) {
      widget->color(b);
    } else if (cls == WC_STATIC && (style & SS_TYPEMASK) <= SS_RIGHT) {
      widget->box(FL_FLAT_BOX);  // a text static fills its rectangle with the answered brush
      widget->color(b);
      widget->labelcolor(t);
    } else {
      widget->labelcolor(t);
    }
  }

  // Pushes the item's state (text, check, position, enabled, visible) into its widget.
  void Sync(HWND item, Fl_Widget* widget) {
    const std::string cls = ClassOf(item);
    const std::string text = TextOf(item);
    if (cls == WC_EDIT) {
      auto* input = static_cast<Fl_Input*>(widget);
      const std::string utf8 = hako::sjis::ToUtf8(text);
      if (utf8 != input->value()) input->value(utf8.c_str());
    } else if (cls == WC_SCROLLBAR) {
      int min = 0, max = 0;
      GetScrollRange(item, SB_CTL, &min, &max);
      static_cast<Fl_Scrollbar*>(widget)->value(GetScrollPos(item, SB_CTL), 1, min, max - min + 1);
    } else if (cls == WC_STATIC &&
               (static_cast<DWORD>(GetWindowLong(item, GWL_STYLE)) & SS_TYPEMASK) <= SS_RIGHT) {
      widget->copy_label(Wrapped(widget, hako::sjis::ToUtf8(text)).c_str());
    } else {
      widget->copy_label(Label(text).c_str());
      if (auto* b = dynamic_cast<Fl_Button*>(widget))
        b->value(static_cast<int>(SendMessage(item, BM_GETCHECK, 0, 0)));
    }
    if (IsWindowEnabled(item)) {
      widget->activate();
    } else {
      widget->deactivate();
    }
    if (static_cast<DWORD>(GetWindowLong(item, GWL_STYLE)) & WS_VISIBLE) {
      widget->show();
    } else {
      widget->hide();
    }
  }

  // A text static's text in the lines that fit its width, Japanese broken between characters.
  static std::string Wrapped(Fl_Widget* widget, const std::string& label) {
    const int width = widget->w();
    [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;  // the font Xft opens to measure
    fl_font(widget->labelfont(), widget->labelsize());
    return hako::textwrap::Wrap(label, width, RunWidth);
  }

  // FLTK's keyboard focus moved to another item: the window focus follows (WM_KILLFOCUS and
  // WM_SETFOCUS, so an edit field that is left notifies EN_KILLFOCUS).
  void FollowFocus() {
    Fl_Widget* focus = Fl::focus();
    if (focus == lastFocus_) return;
    lastFocus_ = focus;
    for (auto& [dialog, view] : views_) {
      for (auto& [item, widget] : view.widgets) {
        if (widget == focus && GetFocus() != item) {
          SetFocus(item);
          return;
        }
      }
    }
  }

  int state_ = 0;  // 0 not tried, 1 open, -1 no display
  std::map<HWND, View> views_;
  Fl_Widget* lastFocus_ = nullptr;
};

FltkBackend g_fltk;
void RaiseToolkit() { g_fltk.RaiseModal(); }
void EnterInDialog(HWND dialog) { g_fltk.Enter(dialog); }

// The message box's window: the icon's mark, the text and the buttons. Enter presses the button that
// has the focus (the box's default one when it opens), Escape gives the box's Escape answer where it
// has one, and its close box the answer of a box closed unanswered.
class BoxWindow : public Fl_Double_Window {
 public:
  explicit BoxWindow(UINT type) : Fl_Double_Window(0, 0), escape_(hako::msgbox::EscapeAnswer(type)) {
    closing_ = hako::msgbox::ClosingAnswer(type);
    answer_ = closing_;
    callback(
        [](Fl_Widget* w, void*) { static_cast<BoxWindow*>(w)->End(static_cast<BoxWindow*>(w)->closing_); });
  }
  int Answer() const { return answer_; }
  void End(int answer) {
    answer_ = answer;
    hide();
  }
  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      const int key = Fl::event_key();
      if (key == FL_Enter || key == FL_KP_Enter) {
        for (int i = 0; i < children(); ++i)
          if (child(i) == Fl::focus() && dynamic_cast<Fl_Button*>(child(i))) {
            child(i)->do_callback();
            return 1;
          }
      } else if (key == FL_Escape) {
        if (escape_) End(escape_);
        return 1;
      }
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  int escape_;
  int closing_ = 0;
  int answer_ = 0;
};

BoxWindow* g_box = nullptr;  // the box shown now

// Lays the box out as Windows does: the mark at the left, the text beside it, the buttons centred
// in a row below, at least as wide as their labels. The text (UTF-8) is wrapped to keep the box
// within three quarters of the screen's width, and cut where the box would be taller than the
// screen. Returns the mark (null for a box without one).
Fl_Widget* BuildBox(BoxWindow* box, const std::string& text, UINT type) {
  constexpr int kMargin = 12, kMark = 40, kButtonH = 23, kGap = 8;
  const int size = PixelHeight(9);
  const UINT icon = type & 0xF0;
  box->begin();
  int textX = kMargin;
  Fl_Box* mark = nullptr;
  if (icon != 0) {
    mark = new Fl_Box(FL_THIN_UP_BOX, kMargin, kMargin, kMark, kMark,
                      icon == MB_ICONSTOP       ? "X"
                      : icon == MB_ICONWARNING  ? "!"
                      : icon == MB_ICONQUESTION ? "?"
                                                : "i");
    mark->color(FL_BACKGROUND2_COLOR);
    mark->labelfont(FL_TIMES_BOLD);
    mark->labelsize(30);
    mark->labelcolor(FL_BLUE);
    textX += kMark + kMargin;
  }
  const int aroundText = 3 * kMargin + 4 + kButtonH;  // the box's height besides its text
  int textW = 0, textH = 0;
  std::string shown;
  {
    [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;  // the font Xft opens to measure
    fl_font(FL_HELVETICA, size);
    const int lineWidth = std::max(1, Fl::w() * 3 / 4 - textX - kMargin);
    const int lines = (hako::fltk::ScreenRoomHeight() - aroundText) / std::max(1, fl_height());
    shown = hako::fltk::EscapeSymbols(hako::textwrap::Fit(text, lineWidth, lines, RunWidth));
    fl_measure(shown.c_str(), textW, textH, 0);
  }
  const int markH = mark ? kMark : 0;
  auto* message = new Fl_Box(textX, kMargin + std::max(0, (markH - textH) / 2), std::max(textW, 1), textH);
  message->copy_label(shown.c_str());
  message->labelfont(FL_HELVETICA);
  message->labelsize(size);
  message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TOP);
  const std::vector<hako::msgbox::Button> buttons = hako::msgbox::Buttons(type);
  std::vector<int> widths;
  int row = 0;
  for (const hako::msgbox::Button& b : buttons) {
    int w = 0, h = 0;
    fl_measure(b.label, w, h, 0);
    widths.push_back(std::max(75, w + 2 * kMargin));
    row += widths.back();
  }
  row += kGap * static_cast<int>(buttons.size() - 1);
  const int width = std::max(textX + textW + kMargin, row + 2 * kMargin);
  const int buttonY = kMargin + std::max(markH, textH) + kMargin + 4;
  const int defaultId = hako::msgbox::DefaultButton(type);
  Fl_Button* focus = nullptr;
  for (std::size_t i = 0, x = static_cast<std::size_t>((width - row) / 2); i < buttons.size(); ++i) {
    auto* button = new Fl_Button(static_cast<int>(x), buttonY, widths[i], kButtonH);
    x += static_cast<std::size_t>(widths[i] + kGap);
    button->copy_label(buttons[i].label);
    button->labelfont(FL_HELVETICA);
    button->labelsize(size);
    button->color(hako::fltk::Face());
    button->callback(
        [](Fl_Widget* w, void* id) {
          static_cast<BoxWindow*>(w->window())->End(static_cast<int>(reinterpret_cast<std::intptr_t>(id)));
        },
        reinterpret_cast<void*>(static_cast<std::intptr_t>(buttons[i].id)));
    if (buttons[i].id == defaultId) focus = button;
  }
  box->end();
  box->size(width, buttonY + kButtonH + kMargin);
  box->color(hako::fltk::Face());
  if (focus) focus->take_focus();
  return mark;
}

// The owner's WM_CTLCOLORMSGBOX answer on the box's window, text and buttons.
void ColourBox(BoxWindow* box, HWND owner, Fl_Widget* mark) {
  COLORREF back = 0, text = 0;
  if (!owner || !IsWindow(owner) || !AskColours(owner, WM_CTLCOLORMSGBOX, nullptr, &back, &text)) return;
  box->color(hako::fltk::Colour(back));
  for (int i = 0; i < box->children(); ++i) {
    Fl_Widget* child = box->child(i);
    if (child == mark) continue;
    child->color(hako::fltk::Colour(back));
    child->labelcolor(hako::fltk::Colour(text));
  }
}

// While the box is up: a request to end the program (SIGINT or SIGTERM, or the real window's close,
// whose events the box's loop handles in place of the program's) closes it unanswered.
void WatchBox(void*) {
  if (g_box && (hako::signals::Requested() || hako::desktop::PumpWhileModal())) {
    g_box->do_callback();
  } else {
    Fl::repeat_timeout(0.05, WatchBox);
  }
}

int FltkMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  if (!hako::fltk::Open()) return -1;
  BoxWindow box(type);
  const std::string title = hako::sjis::ToUtf8(caption ? caption : "");
  box.copy_label(title.c_str());
  Fl_Widget* mark = BuildBox(&box, hako::fltk::Utf8Lines(text ? text : ""), type);
  ColourBox(&box, owner, mark);
  hako::fltk::PlaceOverHost(&box, true);  // where the window manager is first asked to show it
  box.set_modal();
  hako::fltk::SetHostModal(true);
  BoxWindow* outer = g_box;
  g_box = &box;
  {
    [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
    box.show();
  }
  hako::fltk::MarkShown(&box, true);
  hako::fltk::PlaceOverHost(&box, true);
  const hako::fltk::TakenFocus focus = hako::fltk::TakeFocus(&box);
  Fl::add_timeout(0.05, WatchBox);
  while (box.shown()) WaitFor(1.0);
  Fl::remove_timeout(WatchBox);
  g_box = outer;
  hako::fltk::SetHostModal(false);
  Flush();
  hako::fltk::GiveFocusBack(focus);
  return box.Answer();
}

// Tests: presses the shown message box's button at a place from the left.
struct Press {
  int position = 0;
  std::vector<std::string>* labels = nullptr;
  std::uint32_t* face = nullptr;
};

void PressWhenShown(void* data) {
  auto* press = static_cast<Press*>(data);
  Fl_Window* form = g_box;
  if (!form || !form->shown() || !form->visible_r()) {
    Fl::repeat_timeout(0.02, PressWhenShown, data);
    return;
  }
  std::vector<Fl_Widget*> shown;
  for (int i = 0; i < form->children(); ++i) {
    Fl_Widget* child = form->child(i);
    if (dynamic_cast<Fl_Button*>(child) && child->visible()) shown.push_back(child);
  }
  std::sort(shown.begin(), shown.end(), [](Fl_Widget* a, Fl_Widget* b) { return a->x() < b->x(); });
  if (press->labels) {
    press->labels->clear();
    for (Fl_Widget* b : shown) press->labels->push_back(b->label() ? b->label() : "");
  }
  if (press->face) {
    std::vector<std::uint32_t> pixels;
    if (hako::fltk::ReadPixels(form, RECT{1, 1, 2, 2}, &pixels)) *press->face = pixels.front();
  }
  if (press->position >= 0 && static_cast<std::size_t>(press->position) < shown.size()) {
    hako::fltk::Click(shown[static_cast<std::size_t>(press->position)]);
  } else {
    form->hide();
  }
}

}  // namespace

}  // namespace hako::winimpl

// The module's entry points (see toolkit_module.h): the backend, null when no display can be
// opened, and the message box, -1 without a display.
extern "C" const hako::winimpl::DialogBackend* hako_fltk_dialogs() {
  using hako::winimpl::g_fltk;
  static const hako::winimpl::DialogBackend backend{
      .show = [](win::HWND dialog) { g_fltk.Show(dialog); },
      .hide = [](win::HWND dialog) { g_fltk.Hide(dialog); },
      .update = [](win::HWND control) { g_fltk.Update(control); },
      .moved = [](win::HWND dialog) { g_fltk.Moved(dialog); },
      .pump = [] { g_fltk.Pump(); },
      .wait = [](int ms) { g_fltk.Wait(ms); },
      .real = [] { return true; },
      .canvas = [](win::HWND dialog, int* width,
                   int* height) { return g_fltk.Canvas(dialog, width, height); },
      .painted = [](win::HWND dialog) { g_fltk.Painted(dialog); },
  };
  return g_fltk.Open() ? &backend : nullptr;
}

extern "C" int hako_fltk_message_box(win::HWND owner, const char* text, const char* caption, win::UINT type) {
  return hako::winimpl::FltkMessageBox(owner, text, caption, type);
}

namespace hako::dialogs {

using hako::winimpl::g_fltk;

bool ClickForTests(win::HWND control) { return hako::fltk::Click(g_fltk.WidgetOf(control)); }

bool TypeForTests(win::HWND edit, const char* utf8) { return hako::fltk::Type(g_fltk.WidgetOf(edit), utf8); }

bool ReadPixelsForTests(win::HWND dialog, const win::RECT& area, std::vector<std::uint32_t>* pixels) {
  return hako::fltk::ReadPixels(g_fltk.WindowOf(dialog), area, pixels);
}

int ToolkitMessageBoxForTests(win::HWND owner, const char* text, const char* caption, win::UINT type,
                              int position, std::vector<std::string>* labels, std::uint32_t* face) {
  using namespace hako::winimpl;
  if (!g_fltk.Open()) return -1;
  Press press{position, labels, face};
  Fl::add_timeout(0.02, PressWhenShown, &press);
  const int answer = FltkMessageBox(owner, text, caption, type);
  Fl::remove_timeout(PressWhenShown, &press);
  return answer;
}

}  // namespace hako::dialogs
