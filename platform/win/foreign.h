// Windows of other programs: a family that talks to another program of ours registers its window
// class here; FindWindow finds such a window while the program runs, and PostMessage to it is handed
// to the family, which passes it on to the program.
#pragma once
#include <functional>
#include <string>

#include "platform/core/wintypes.h"
#include "platform/win/messages.h"

namespace hako::foreign {

struct Provider {
  std::function<bool()> exists;                                           // the program runs now
  std::function<bool(win::UINT message, win::WPARAM, win::LPARAM)> post;  // false when it is gone
};
// One provider per class name (ASCII case ignored); registering again replaces it.
void Register(const std::string& className, Provider provider);
// The handle FindWindow returns for the class, or null when no provider reports the program running.
win::HWND Find(const char* className);
// Whether `window` is such a handle; then `*posted` gets the provider's answer.
bool Post(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam, win::BOOL* posted);

}  // namespace hako::foreign
