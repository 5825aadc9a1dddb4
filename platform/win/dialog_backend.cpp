// The dialog backend seam: FLTK when the run has a display, otherwise the headless backend, which
// keeps dialogs as state only.
#include "platform/core/env.h"
#include "platform/core/msgbox.h"
#include "platform/core/no_display.h"
#include "platform/win/dialog_internal.h"
#include "platform/win/dialog_testing.h"
#include "platform/win/internal.h"
#include "platform/win/toolkit_module.h"

namespace hako::winimpl {

namespace {

class HeadlessDialogs final : public DialogBackend {
 public:
  void Show(win::HWND) override {}
  void Hide(win::HWND) override {}
  void Update(win::HWND) override {}
  void Moved(win::HWND) override {}
  void Pump() override {}
  void Wait(int) override {}
  bool Real() const override { return false; }
};

HeadlessDialogs g_headless;
DialogBackend* g_chosen = nullptr;
bool g_forced = false;  // tests: the toolkit whatever HAKO_BACKEND says

// A message box on the display, by the toolkit module loaded on its first use.
int ToolkitMessageBox(win::HWND owner, const char* text, const char* caption, win::UINT type) {
  static const auto box = reinterpret_cast<hako::msgbox::Toolkit>(
      toolkit::EntryPoint(toolkit::kDialogsModule, "hako_fltk_message_box"));
  return box(owner, text, caption, type);
}

}  // namespace

DialogBackend* FltkDialogs() {
  using Entry = DialogBackend* (*)();
  static const auto entry =
      reinterpret_cast<Entry>(toolkit::EntryPoint(toolkit::kDialogsModule, "hako_fltk_dialogs"));
  return entry();
}

void InstallMessageBoxToolkit() { hako::msgbox::SetToolkit(ToolkitMessageBox); }

DialogBackend& Dialogs() {
  if (g_forced) return *g_chosen;
  if (hako::env::Headless()) return g_headless;
  if (!g_chosen) {
    g_chosen = FltkDialogs();
    if (!g_chosen) hako::nodisplay::End();  // the toolkit opened no display
  }
  return *g_chosen;
}

void ResetDialogBackendForTests() {
  g_chosen = nullptr;
  g_forced = false;
}

}  // namespace hako::winimpl

namespace hako::dialogs {

bool UseToolkitForTests(bool toolkit) {
  using namespace hako::winimpl;
  g_forced = false;
  g_chosen = nullptr;
  if (!toolkit) return true;
  g_chosen = FltkDialogs();
  g_forced = g_chosen != nullptr;
  return g_forced;
}

}  // namespace hako::dialogs
