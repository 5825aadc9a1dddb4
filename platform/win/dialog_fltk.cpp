// FLTK backend of dialogs and message boxes: each visible dialog is an FLTK window whose widgets
// mirror its items; the user's clicks, typing and focus changes go back as window messages.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/leak_scope.h"
#include "platform/core/msgbox.h"
#include "platform/core/sjis.h"
#include "platform/win/dialog_internal.h"
#include "platform/win/dialog_testing.h"
#include "platform/win/internal.h"
#include "platform/win/keys.h"

namespace hako::winimpl {

namespace {

using namespace win;

// Windows' 3D face colour, the background of dialogs and buttons.
const Fl_Color kFace = fl_rgb_color(0xC0, 0xC0, 0xC0);

int PixelHeight(int points) { return (points * 96 + 36) / 72; }

// Drawing and event handling of the toolkit: what Xft and fontconfig allocate there (the fonts,
// loaded on first draw) is theirs to keep for the run.
void Flush() {
  [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
  Fl::flush();
}
void WaitFor(double seconds) {
  [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
  Fl::wait(seconds);
}

// Drawn text: UTF-8, with FLTK's symbol marker '@' doubled so it shows as itself.
std::string Label(const std::string& sjis) {
  std::string utf8 = hako::sjis::ToUtf8(sjis);
  std::string out;
  for (char c : utf8) {
    out.push_back(c);
    if (c == '@') out.push_back('@');
  }
  return out;
}

std::string TextOf(HWND window) {
  const int n = GetWindowTextLength(window);
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  GetWindowText(window, s.data(), n + 1);
  s.resize(static_cast<std::size_t>(n));
  return s;
}

// The dialog's window: a right click in it reaches the dialog as mouse messages.
class DialogWindow : public Fl_Double_Window {
 public:
  DialogWindow(HWND dialog, int x, int y, int w, int h) : Fl_Double_Window(x, y, w, h), dialog_(dialog) {}
  int handle(int event) override {
    if (event == FL_PUSH && Fl::event_button() == FL_RIGHT_MOUSE) {
      const LPARAM at = MAKELPARAM(static_cast<WORD>(Fl::event_x()), static_cast<WORD>(Fl::event_y()));
      PostMessage(dialog_, WM_RBUTTONDOWN, MK_RBUTTON, at);
      PostMessage(dialog_, WM_RBUTTONUP, 0, at);
      return 1;
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  HWND dialog_;
};

struct View {
  std::unique_ptr<DialogWindow> window;
  std::map<HWND, Fl_Widget*> widgets;
};

class FltkBackend final : public DialogBackend {
 public:
  bool Open() {
    if (state_ != 0) return state_ > 0;
    state_ = -1;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    {
      [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
      Display* probe = XOpenDisplay(nullptr);
      if (!probe) return false;
      XCloseDisplay(probe);
      fl_open_display();
      Fl::set_font(FL_HELVETICA, " IPAPGothic");
      Fl::set_font(FL_HELVETICA_BOLD, "BIPAPGothic");
    }
    state_ = 1;
    return true;
  }

  void Show(HWND dialog) override {
    auto it = views_.find(dialog);
    if (it == views_.end()) it = views_.emplace(dialog, Build(dialog)).first;
    {
      [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
      it->second.window->show();
    }
    Flush();
  }

  void Hide(HWND dialog) override {
    auto it = views_.find(dialog);
    if (it == views_.end()) return;
    it->second.window->hide();
    views_.erase(it);
    Flush();
  }

  void Update(HWND control) override {
    HWND dialog = GetParent(control);
    auto it = views_.find(dialog);
    if (it == views_.end()) return;
    auto w = it->second.widgets.find(control);
    if (w == it->second.widgets.end()) return;
    Sync(control, w->second);
    w->second->redraw();
    it->second.window->redraw();
  }

  void Moved(HWND dialog) override {
    auto it = views_.find(dialog);
    if (it == views_.end()) return;
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    it->second.window->position(origin.x, origin.y);
  }

  void Pump() override {
    WaitFor(0);
    FollowFocus();
  }

  void Wait(int ms) override {
    WaitFor(ms / 1000.0);
    FollowFocus();
  }

  bool Real() const override { return true; }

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
  void Reset() { views_.clear(); }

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
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
      PostMessage(dialog, WM_KEYDOWN, VK_ESCAPE, 1);
    } else {
      PostMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
  }

  View Build(HWND dialog) {
    View view;
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    RECT client;
    GetClientRect(dialog, &client);
    const int points = DialogPointSize(dialog);
    const DWORD style = static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE));
    view.window = std::make_unique<DialogWindow>(dialog, origin.x, origin.y, client.right, client.bottom);
    view.window->copy_label(Label(TextOf(dialog)).c_str());
    view.window->color(kFace);
    view.window->callback(OnWindow, dialog);
    if ((style & WS_CAPTION) != WS_CAPTION) view.window->border(0);
    view.window->begin();
    for (HWND item : DialogItems(dialog)) {
      RECT r;
      GetWindowRect(item, &r);
      const int x = r.left - origin.x, y = r.top - origin.y, w = r.right - r.left, h = r.bottom - r.top;
      Fl_Widget* widget = Make(item, x, y, w, h);
      widget->labelfont(FL_HELVETICA);
      widget->labelsize(PixelHeight(points));
      view.widgets[item] = widget;
      Sync(item, widget);
    }
    view.window->end();
    if (IsModalDialog(dialog)) {
      view.window->set_modal();
    } else {
      view.window->set_non_modal();
    }
    return view;
  }

  Fl_Widget* Make(HWND item, int x, int y, int w, int h) {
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
        b->color(kFace);
        if (kind == BS_DEFPUSHBUTTON) {
          b->shortcut(FL_Enter);
          b->box(FL_BORDER_BOX);
        }
      }
      b->callback(OnClick, item);
      return b;
    }
    if (cls == WC_EDIT) {
      auto* input = new Fl_Input(x, y, w, h);
      input->textfont(FL_HELVETICA);
      input->textsize(h > 4 ? h - 4 : h);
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
    auto* box = new Fl_Box(x, y, w, h);
    switch (kind) {
      case SS_BLACKFRAME:
      case SS_GRAYFRAME:
      case SS_WHITEFRAME:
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

// Message boxes on FLTK: the buttons of the type, left to right, and the Windows answer codes.
int FltkMessageBox(HWND, const char* text, const char* caption, UINT type) {
  struct Button {
    int id;
    const char* label;
  };
  static const char* const kCancel = "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xB3\xE3\x82\xBB\xE3\x83\xAB";
  static const char* const kYes = "\xE3\x81\xAF\xE3\x81\x84(&Y)";
  static const char* const kNo = "\xE3\x81\x84\xE3\x81\x84\xE3\x81\x88(&N)";
  static const char* const kRetry = "\xE5\x86\x8D\xE8\xA9\xA6\xE8\xA1\x8C(&R)";
  std::vector<Button> buttons;
  switch (type & 0xF) {
    case MB_OKCANCEL:
      buttons = {{IDOK, "OK"}, {IDCANCEL, kCancel}};
      break;
    case MB_ABORTRETRYIGNORE:
      buttons = {{IDABORT, "\xE4\xB8\xAD\xE6\xAD\xA2(&A)"},
                 {IDRETRY, kRetry},
                 {IDIGNORE, "\xE7\x84\xA1\xE8\xA6\x96(&I)"}};
      break;
    case MB_YESNOCANCEL:
      buttons = {{IDYES, kYes}, {IDNO, kNo}, {IDCANCEL, kCancel}};
      break;
    case MB_YESNO:
      buttons = {{IDYES, kYes}, {IDNO, kNo}};
      break;
    case MB_RETRYCANCEL:
      buttons = {{IDRETRY, kRetry}, {IDCANCEL, kCancel}};
      break;
    default:
      buttons = {{IDOK, "OK"}};
      break;
  }
  if (!g_fltk.Open()) return -1;
  const UINT icon = type & 0xF0;
  Fl_Widget* mark = fl_message_icon();
  mark->label(icon == MB_ICONSTOP ? "X" : icon == MB_ICONWARNING ? "!" : icon == MB_ICONQUESTION ? "?" : "i");
  if (icon == 0) {
    mark->hide();
  } else {
    mark->show();
  }
  const std::string title = hako::sjis::ToUtf8(caption);
  fl_message_title(title.c_str());
  fl_message_font(FL_HELVETICA, PixelHeight(9));
  // fl_choice places its first button rightmost.
  const char* labels[3] = {nullptr, nullptr, nullptr};
  const std::size_t n = buttons.size();
  for (std::size_t i = 0; i < n; ++i) labels[i] = buttons[n - 1 - i].label;
  [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
  const int pressed = fl_choice("%s", labels[0], labels[1], labels[2], hako::sjis::ToUtf8(text).c_str());
  if (pressed < 0 || static_cast<std::size_t>(pressed) >= n) return buttons.front().id;
  return buttons[n - 1 - static_cast<std::size_t>(pressed)].id;
}

}  // namespace

DialogBackend* FltkDialogs() { return g_fltk.Open() ? &g_fltk : nullptr; }

void InstallMessageBoxToolkit() { hako::msgbox::SetToolkit(FltkMessageBox); }

}  // namespace hako::winimpl

namespace hako::dialogs {

using hako::winimpl::g_fltk;

bool ClickForTests(win::HWND control) {
  Fl_Widget* widget = g_fltk.WidgetOf(control);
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

bool TypeForTests(win::HWND edit, const char* utf8) {
  Fl_Widget* widget = g_fltk.WidgetOf(edit);
  Fl_Window* window = widget ? widget->window() : nullptr;
  if (!window) return false;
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

bool ReadPixelsForTests(win::HWND dialog, const win::RECT& area, std::vector<std::uint32_t>* pixels) {
  Fl_Window* window = g_fltk.WindowOf(dialog);
  if (!window || !pixels) return false;
  // A window just shown is drawn once the display has mapped and exposed it.
  for (int i = 0; i < 40 && !window->visible_r(); ++i) hako::winimpl::WaitFor(0.05);
  for (int i = 0; i < 4; ++i) hako::winimpl::WaitFor(0.02);
  hako::winimpl::Flush();
  window->make_current();
  const int w = area.right - area.left, h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return false;
  uchar* rgb;
  {
    [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
    rgb = fl_read_image(nullptr, area.left, area.top, w, h);
  }
  if (!rgb) return false;
  pixels->resize(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < pixels->size(); ++i)
    (*pixels)[i] = (std::uint32_t{rgb[i * 3]} << 16) | (std::uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
  delete[] rgb;
  return true;
}

}  // namespace hako::dialogs
