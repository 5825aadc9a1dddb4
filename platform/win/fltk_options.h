// FLTK's options given their defaults without FLTK ever opening its preference files: a program
// writes nothing outside its own folders and the drive root.
#pragma once

namespace hako::fltk {

// Call once the display is open and before the first window is shown.
void SetOptionsWithoutPreferences();

}  // namespace hako::fltk
