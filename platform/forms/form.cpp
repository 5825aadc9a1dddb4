// Forms: their controls by name, Load and Unload, the event loop, the user's actions from the
// toolkit or the input script, and the choice of backend.
#include <string>

#include "platform/core/debug.h"
#include "platform/core/env.h"
#include "platform/core/input.h"
#include "platform/core/no_display.h"
#include "platform/core/signals.h"
#include "platform/forms/controls.h"
#include "platform/forms/files.h"
#include "platform/forms/form_backend.h"
#include "platform/forms/forms_testing.h"
#include "platform/win/toolkit_module.h"

namespace hako::formsimpl {

namespace {

// Set only by UseToolkitForTests. When it is true, the headless setting is ignored, and a failure
// to open a display falls back to headless instead of calling nodisplay::End.
bool g_toolkitForced = false;

// An unnamed form is logged, and matched against script actions, as "Form".
std::string NameOf(const forms::Form& form) { return form.Name.empty() ? std::string("Form") : form.Name; }

void Log(const forms::Form& form, const std::string& what) {
  win::OutputDebugString(("Form " + NameOf(form) + " " + what + "\n").c_str());
}

// Runs an event handler as the run time does: a run-time error shows its box and ends the program.
void RunEvent(forms::Form& form, const std::function<void()>& handler) {
  // After a run-time error, the form is unloaded, which runs its Unload event and hides it.
  // Otherwise the form is refreshed so the widgets show what the handler changed.
  if (!forms::Run(handler, form.Caption.c_str())) {
    form.Unload();
    return;
  }
  form.Refresh();
}

}  // namespace

const FormBackend* FltkForms() {
  using Entry = const FormBackend* (*)();
  // The entry point is looked up once, but each call runs it again.
  static const auto entry =
      reinterpret_cast<Entry>(hako::toolkit::EntryPoint(hako::toolkit::kFormsModule, "hako_fltk_forms"));
  return entry();
}

const FormBackend& Backend() {
  // The order is: the headless setting, unless forced; then the toolkit; then headless.
  // nodisplay::End is called when the toolkit gives nothing and was not forced.
  if (!g_toolkitForced && hako::env::Headless()) return HeadlessForms();
  const FormBackend* fltk = FltkForms();
  if (!fltk && !g_toolkitForced) hako::nodisplay::End();  // the toolkit opened no display
  return fltk ? *fltk : HeadlessForms();
}

bool UserClick(forms::Form& form, forms::Control& control) {
  // Hidden or disabled controls refuse clicks, as do kinds other than command and option buttons.
  if (!control.Visible || !control.Enabled) return false;
  if (control.Kind == forms::ControlKind::CommandButton) {
    auto& button = static_cast<forms::CommandButton&>(control);
    RunEvent(form, [&] { button.Press(); });
    return true;
  }
  if (control.Kind == forms::ControlKind::OptionButton) {
    auto& option = static_cast<forms::OptionButton&>(control);
    RunEvent(form, [&] { option.SetValue(true); });
    return true;
  }
  return false;
}

bool UserValue(forms::Form& form, forms::Control& control, int value) {
  if (control.Kind != forms::ControlKind::HScrollBar || !control.Visible || !control.Enabled) return false;
  auto& bar = static_cast<forms::HScrollBar&>(control);
  // Min may exceed Max. For example, Min 10 and Max 0 accept 0..10. A value out of range is
  // refused here, before any event runs.
  const int low = bar.Min < bar.Max ? bar.Min : bar.Max, high = bar.Min < bar.Max ? bar.Max : bar.Min;
  if (value < low || value > high) return false;
  RunEvent(form, [&] { bar.SetValue(value); });
  return true;
}

}  // namespace hako::formsimpl

namespace forms {

using namespace hako::formsimpl;

Form::~Form() {
  // Hides a form that is still loaded without running its Unload event.
  if (loaded_) Backend().hide(*this);
}

void Form::Add(Control& control, std::string name) {
  control.Name = std::move(name);
  controls_.push_back(&control);
}

void Form::Add(OptionArray& array, const std::string& name) {
  // Array members are registered as name(k), for example "opt(0)" and "opt(1)", which are the
  // names the input script uses.
  for (int k = 0; k < array.Count(); ++k) Add(*array.Item(k), name + "(" + std::to_string(k) + ")");
}

Control* Form::Find(const std::string& name) const {
  // A linear search in which the first control added with the name wins.
  for (Control* c : controls_)
    if (c->Name == name) return c;
  return nullptr;
}

void Form::Refresh() {
  if (loaded_) Backend().refresh(*this);
}

void Form::Unload() {
  if (!loaded_) return;
  // loaded_ is cleared first, so a nested Unload (from the Unload event itself) returns at once.
  // An error in the event is shown by forms::Run but does not stop the hide.
  loaded_ = false;
  Log(*this, "closed");
  if (OnUnload) forms::Run(OnUnload, Caption.c_str());
  Backend().hide(*this);
}

// Blocks in the event loop until the form is unloaded. A Show of a form that is already loaded
// returns at once.
void Form::Show() {
  if (loaded_) return;
  hako::signals::PromptOpens();
  // The display is found before Load runs: a run that cannot show its form ends before Load
  // changes any file.
  const FormBackend& backend = Backend();
  // loaded_ is set before Load so that Load can unload the form, which the check below catches.
  loaded_ = true;
  // A run-time error in Load leaves the form unloaded and never shown.
  if (OnLoad && !forms::Run(OnLoad, Caption.c_str())) {
    loaded_ = false;
    return;
  }
  if (!loaded_) return;  // Load unloaded it
  Log(*this, "shown: " + Caption);
  backend.show(*this);
  const std::string name = NameOf(*this);
  // On each round the checks run in this order: a request to end, then a scripted action, then,
  // for a headless backend, the end of the script, then the toolkit's wait.
  while (loaded_) {
    if (hako::signals::Requested()) {
      hako::signals::Delivered();
      Log(*this, "closed: the program was asked to end");
      Unload();
      break;
    }
    hako::input::FormAction a;
    // Scripted actions run back to back through continue; the toolkit is waited on only when none
    // is pending.
    if (hako::input::TakeFormAction(name, &a)) {
      using Kind = hako::input::FormAction::Kind;
      if (a.kind == Kind::Close) {
        Log(*this, "answer: close");
        Unload();
        break;
      }
      Control* control = Find(a.control);
      const std::string what =
          a.kind == Kind::Click ? "click " + a.control : "value " + a.control + " " + std::to_string(a.value);
      Log(*this, "answer: " + what);
      if (!control) {
        Log(*this, ": the script names control " + a.control + ", which it does not have");
      } else if (!(a.kind == Kind::Click ? UserClick(*this, *control)
                                         : UserValue(*this, *control, a.value))) {
        Log(*this, ": control " + a.control + " cannot take " + what);
      }
      continue;
    }
    // A headless form with no more scripted actions has nothing left to wait for, so it closes as
    // if by its close box.
    if (!backend.real()) {
      Log(*this, "has no more script events: its close box");
      Unload();
      break;
    }
    backend.wait(*this);
  }
}

}  // namespace forms

namespace hako::forms_testing {

bool UseToolkitForTests(bool toolkit) {
  // Reset first, so the flag is true only after a successful request for the toolkit; the return
  // value tells whether the toolkit could be used.
  hako::formsimpl::g_toolkitForced = false;
  if (!toolkit) return true;
  hako::formsimpl::g_toolkitForced = hako::formsimpl::FltkForms() != nullptr;
  return hako::formsimpl::g_toolkitForced;
}

}  // namespace hako::forms_testing
