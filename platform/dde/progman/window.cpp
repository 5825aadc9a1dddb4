// The group manager's window, drawn with FLTK: one line per group, its items indented below it. A
// double-click or Enter on an item starts it.
#include "platform/dde/progman/window.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/x.H>

#include <optional>
#include <vector>

#include "platform/core/env.h"
#include "platform/core/msgbox.h"
#include "platform/core/sjis.h"
#include "platform/dde/item_start.h"
#include "platform/win/fltk_toolkit.h"
#include "platform/win/toolkit_module.h"

namespace hako::progman {

struct GroupWindow::Widgets {
  Fl_Double_Window* window = nullptr;
  Fl_Hold_Browser* list = nullptr;
  std::vector<std::optional<Item>> lines;  // the item shown on each line (0-based), none on a group's
  bool closed = false;
};

namespace {

constexpr std::size_t kShownCommand = 260;

// Starts the item on the chosen line (1-based, 0 when none), or says why it cannot be started.
void StartChosen(int line, const std::vector<std::optional<Item>>& lines) {
  if (line < 1 || static_cast<std::size_t>(line) > lines.size()) return;
  const std::optional<Item>& item = lines[static_cast<std::size_t>(line - 1)];
  if (!item || StartItem(*item)) return;
  hako_fltk_message_box(nullptr, StartFailureText(*item).c_str(), "Program Manager",
                        win::MB_ICONWARNING | win::MB_OK);
}

// The list of groups and items; Enter calls back as a double-click does (the plain list only moves its
// selection on it).
class ItemList : public Fl_Hold_Browser {
 public:
  using Fl_Hold_Browser::Fl_Hold_Browser;
  int handle(int event) override {
    if (event == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      do_callback();
      return 1;
    }
    return Fl_Hold_Browser::handle(event);
  }
};

}  // namespace

GroupWindow::GroupWindow() : widgets_(new Widgets) {}

GroupWindow::~GroupWindow() {
  if (widgets_->window) hako::fltk::CentreOver(nullptr);
  delete widgets_->window;  // deletes the list with it
  delete widgets_;
}

bool GroupWindow::Connect() { return hako::fltk::Open(); }

bool GroupWindow::Open() {
  if (!Connect()) return false;
  auto* window = new Fl_Double_Window(420, 360, "Program Manager");
  auto* list = new ItemList(0, 0, 420, 360);
  list->format_char(0);  // names are shown as they are, never as formatting codes
  // The list calls back only on Enter and on a double-click.
  list->when(FL_WHEN_ENTER_KEY);
  list->callback(
      [](Fl_Widget* w, void* data) {
        StartChosen(static_cast<Fl_Hold_Browser*>(w)->value(), static_cast<Widgets*>(data)->lines);
      },
      widgets_);
  window->resizable(list);
  window->end();
  // The close box ends the group manager; Escape does not.
  window->callback(
      [](Fl_Widget* w, void* data) {
        if (hako::fltk::ClosedByEscape()) return;
        static_cast<Widgets*>(data)->closed = true;
        w->hide();
      },
      widgets_);
  window->show();
  hako::fltk::CentreOver(window);  // its message boxes stand over it
  widgets_->window = window;
  widgets_->list = list;
  return true;
}

void GroupWindow::Show(const Server& server) {
  if (!widgets_->list) return;
  widgets_->list->clear();
  widgets_->lines.clear();
  std::string active = server.ActiveGroup();
  for (const Group& group : server.Groups()) {
    std::string line = (sjis::EqualNoCase(group.name, active) ? "> " : "  ") + sjis::ToUtf8(group.name);
    widgets_->list->add(line.c_str());
    widgets_->lines.emplace_back();
    for (const Item& item : group.items) {
      // A command too long to read on one line shows its start.
      std::string itemLine =
          "      " + sjis::ToUtf8(item.name) + "    " + sjis::ToUtf8(Shortened(item.command, kShownCommand));
      widgets_->list->add(itemLine.c_str());
      widgets_->lines.emplace_back(item);
    }
  }
  widgets_->window->redraw();
}

bool GroupWindow::Wait(double seconds) {
  Fl::wait(seconds);
  return !widgets_->closed;
}

}  // namespace hako::progman
