// Headless dialogs: nothing is drawn and nothing waits; a dialog is its windows' state, answered by
// the input script.
#include "platform/win/dialog_internal.h"

namespace hako::winimpl {

const DialogBackend& HeadlessDialogs() {
  static const DialogBackend backend{
      .show = [](win::HWND) {},
      .hide = [](win::HWND) {},
      .update = [](win::HWND) {},
      .moved = [](win::HWND) {},
      .pump = [] {},
      .wait = [](int) {},
      .real = [] { return false; },
      .canvas = [](win::HWND, int*, int*) -> std::uint32_t* { return nullptr; },
      .painted = [](win::HWND) {},
  };
  return backend;
}

}  // namespace hako::winimpl
