// The wait cursor shown while a step runs, the previous cursor put back at the end of the scope.
#pragma once
#include "platform/win/cursor.h"

namespace setup {

class WaitCursor {
 public:
  WaitCursor() : previous_(win::SetCursor(win::LoadCursor(nullptr, win::IDC_WAIT))) {}
  ~WaitCursor() { win::SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  win::HCURSOR previous_;
};

}  // namespace setup
