// The FLTK backends of dialogs, message boxes and forms are shared modules of their own, loaded on
// first use: a program that shows none of them (every headless run) starts without FLTK, X11 and
// the libraries they bring.
#pragma once
#include "platform/core/wintypes.h"

// The dialogs module's message box (text and caption Shift-JIS): its answer, -1 without a display.
// Programs reach it through win::MessageBox; the group manager, which links the module for its own
// window, calls it directly.
extern "C" int hako_fltk_message_box(win::HWND owner, const char* text, const char* caption, win::UINT type);

namespace hako::toolkit {

constexpr const char* kDialogsModule = "libhako_fltk_dialogs.so";  // dialogs and message boxes
constexpr const char* kFormsModule = "libhako_fltk_forms.so";      // forms

// The entry point `name` of the toolkit module `file` (e.g. "libhako_fltk_dialogs.so"): the module
// is loaded once, from the program's own folder, else along the library search path. A module
// that cannot be loaded ends the program with a message, as a missing library at start-up would.
void* EntryPoint(const char* file, const char* name);

}  // namespace hako::toolkit
