// Test hooks of the forms run time: force the real toolkit under a headless run, and click and
// read pixels through the toolkit's own events.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/forms/controls.h"

namespace hako::forms_testing {

// True: forms use the FLTK backend whatever HAKO_BACKEND says (false when there is no display).
bool UseToolkitForTests(bool toolkit);
// A left mouse press and release on the control's widget of a shown form.
bool ClickForTests(forms::Control& control);
// The shown form's client pixels in a rectangle (pixels), 0xRRGGBB, as drawn on the display.
bool ReadPixelsForTests(forms::Form& form, const win::RECT& area, std::vector<std::uint32_t>* pixels);
// Runs the toolkit's events for a moment (so a shown form is drawn).
void PumpForTests();

}  // namespace hako::forms_testing
