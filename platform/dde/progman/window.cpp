// The group manager's window, drawn with FLTK: one line per group, its items indented below it.
#include "platform/dde/progman/window.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/x.H>

#include "platform/core/env.h"
#include "platform/core/sjis.h"

namespace hako::progman {

struct GroupWindow::Widgets {
  Fl_Double_Window* window = nullptr;
  Fl_Hold_Browser* list = nullptr;
  bool closed = false;
};

GroupWindow::GroupWindow() : widgets_(new Widgets) {}

GroupWindow::~GroupWindow() {
  delete widgets_->window;  // deletes the list with it
  delete widgets_;
}

bool GroupWindow::Open() {
  if (env::Get("DISPLAY").empty()) return false;  // FLTK would end the program without one
  fl_open_display();
  if (!fl_display) return false;
  Fl::set_font(FL_HELVETICA, " IPAPGothic");
  auto* window = new Fl_Double_Window(420, 360, "Program Manager");
  auto* list = new Fl_Hold_Browser(0, 0, 420, 360);
  list->format_char(0);  // names are shown as they are, never as formatting codes
  window->resizable(list);
  window->end();
  window->callback(
      [](Fl_Widget* w, void* data) {
        static_cast<Widgets*>(data)->closed = true;
        w->hide();
      },
      widgets_);
  window->show();
  widgets_->window = window;
  widgets_->list = list;
  return true;
}

void GroupWindow::Show(const Server& server) {
  if (!widgets_->list) return;
  widgets_->list->clear();
  std::string active = server.ActiveGroup();
  for (const Group& group : server.Groups()) {
    std::string line = (sjis::EqualNoCase(group.name, active) ? "> " : "  ") + sjis::ToUtf8(group.name);
    widgets_->list->add(line.c_str());
    for (const Item& item : group.items) {
      std::string itemLine = "      " + sjis::ToUtf8(item.name) + "    " + sjis::ToUtf8(item.command);
      widgets_->list->add(itemLine.c_str());
    }
  }
  widgets_->window->redraw();
}

bool GroupWindow::Wait(double seconds) {
  Fl::wait(seconds);
  return !widgets_->closed;
}

}  // namespace hako::progman
