// progman: the group manager stand-in. It serves the Program Manager commands on its local socket
// under the Windows folder, keeps the groups as desktop-entry files there, and lists them in a
// window unless it was started hidden (HAKO_SHOW_COMMAND=0) or headless; a window wanted where there
// is no display ends it at once.
#include <cstdio>
#include <cstdlib>

#include "platform/core/env.h"
#include "platform/core/no_display.h"
#include "platform/core/process.h"
#include "platform/dde/progman/window.h"
#include "platform/dde/progman_link.h"
#include "platform/dde/progman_server.h"
#include "platform/dde/socket.h"

int main() {
  using namespace hako::progman;
  // A window is wanted: without a display to show it on, say so before anything else is done.
  const bool hidden = hako::env::Headless() || hako::env::Get("HAKO_SHOW_COMMAND") == "0";
  if (!hidden && !GroupWindow::Connect()) hako::nodisplay::End();
  sock::Listener listener;
  if (!listener.Open(SocketPath())) {
    std::fprintf(stderr, "progman: a group manager already answers, or %s cannot be made\n",
                 SocketPath().c_str());
    return 1;
  }
  hako::process::ReportReady();  // WinExec in the program that started this one returns now
  Server server;
  GroupWindow window;
  if (!hidden && window.Open()) {
    window.Show(server);
    while (!server.ExitRequested()) {
      if (!window.Wait(0.05)) break;  // closed by the user
      if (listener.Poll(server, 0)) window.Show(server);
      hako::process::ReapEnded();  // the items started from the window that have ended
    }
  } else {
    while (!server.ExitRequested()) listener.Poll(server, -1);
  }
  listener.CloseAll();
  return 0;
}
