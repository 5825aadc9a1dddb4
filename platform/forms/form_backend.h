// Internal to the forms run time: how forms reach the user (FLTK with a display, headless
// otherwise) and the user's actions on their controls, shared by the script and the toolkit.
#pragma once
#include <string>

#include "platform/forms/controls.h"

namespace hako::formsimpl {

struct FormBackend {
  void (*show)(forms::Form& form);
  void (*hide)(forms::Form& form);
  void (*refresh)(forms::Form& form);  // the controls' properties as they now stand
  void (*wait)(forms::Form& form);     // waits a moment for the user's events
  bool (*real)();                      // draws on a display
};

// The backend of this run: the toolkit's with a display, else the headless one.
const FormBackend& Backend();
// The FLTK backend, from the toolkit module loaded on first use; null when no display can be opened.
const FormBackend* FltkForms();
const FormBackend& HeadlessForms();

// The user clicks a control (presses a command button, chooses an option button) or moves a
// scroll bar; the event runs as the run time runs every event (a run-time error ends the
// program), and the form shows the result. False when the control cannot take it.
bool UserClick(forms::Form& form, forms::Control& control);
bool UserValue(forms::Form& form, forms::Control& control, int value);

}  // namespace hako::formsimpl
