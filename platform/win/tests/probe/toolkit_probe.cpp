// A program the toolkit module tests run as a process of its own: it starts without FLTK and
// without the dialogs' module, shows a dialog and reports how it was shown. Exit status: 1 drawn
// on the display, 0 kept headless, 10 FLTK or the module already loaded at start, 11 the module not
// loaded after the dialog; without a display the program ends as every one does.
#include <dlfcn.h>

#include "platform/win/dialog.h"
#include "platform/win/dialog_internal.h"
#include "platform/win/dialog_template.h"
#include "platform/win/toolkit_module.h"
#include "platform/win/user.h"

namespace {

bool Loaded(const char* library) {
  void* handle = ::dlopen(library, RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) ::dlclose(handle);
  return handle != nullptr;
}

win::INT_PTR Proc(win::HWND, win::UINT message, win::WPARAM, win::LPARAM) {
  return message == win::WM_INITDIALOG ? win::TRUE : win::FALSE;
}

}  // namespace

int main() {
  if (Loaded("libfltk.so.1.3") || Loaded(hako::toolkit::kDialogsModule)) return 10;
  using namespace win;
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 160;
  t.cy = 60;
  t.caption = "Probe";
  t.items = {LText("Shown after a lazy load", 100, 7, 7, 140, 10), DefPushButton("OK", 1, 55, 30, 50, 14)};
  hako::dialogs::AddTemplate(MAKEINTRESOURCE(1), t);
  const HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(1), nullptr, Proc, 0);
  if (dialog == nullptr) return 12;
  ShowWindow(dialog, SW_SHOW);
  auto& backend = hako::winimpl::Dialogs();
  backend.pump();
  const bool real = backend.real() && IsWindowVisible(dialog);
  DestroyWindow(dialog);
  if (!Loaded(hako::toolkit::kDialogsModule)) return 11;
  return real ? 1 : 0;
}
