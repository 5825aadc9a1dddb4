// The group manager's window: a plain list of its groups and their items.
#pragma once
#include "platform/dde/progman_server.h"

namespace hako::progman {

class GroupWindow {
 public:
  GroupWindow();
  ~GroupWindow();
  GroupWindow(const GroupWindow&) = delete;
  GroupWindow& operator=(const GroupWindow&) = delete;

  // Opens the display, once (FLTK is never left to open it, as it ends the program when it cannot);
  // false when there is none.
  static bool Connect();
  // Opens the window; false when there is no display.
  bool Open();
  // Shows the server's groups, the active one marked.
  void Show(const Server& server);
  // Handles window events for up to `seconds`; false once the user has closed the window.
  bool Wait(double seconds);

 private:
  struct Widgets;
  Widgets* widgets_ = nullptr;
};

}  // namespace hako::progman
