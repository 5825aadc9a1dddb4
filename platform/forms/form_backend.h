// Internal to the forms run time: how forms reach the user (FLTK with a display, headless
// otherwise) and the user's actions on their controls, shared by the script and the toolkit.
#pragma once
#include <string>

#include "platform/forms/controls.h"

namespace hako::formsimpl {

class FormBackend {
 public:
  virtual ~FormBackend() = default;
  virtual void Show(forms::Form& form) = 0;
  virtual void Hide(forms::Form& form) = 0;
  virtual void Refresh(forms::Form& form) = 0;  // the controls' properties as they now stand
  virtual void Wait(forms::Form& form) = 0;     // waits a moment for the user's events
  virtual bool Real() const = 0;
};

FormBackend& Backend();
// The FLTK backend, from the toolkit module loaded on first use; null when no display can be opened.
FormBackend* FltkForms();

// The user clicks a control (presses a command button, chooses an option button) or moves a
// scroll bar; the event runs as the run time runs every event (a run-time error ends the
// program), and the form shows the result. False when the control cannot take it.
bool UserClick(forms::Form& form, forms::Control& control);
bool UserValue(forms::Form& form, forms::Control& control, int value);

}  // namespace hako::formsimpl
