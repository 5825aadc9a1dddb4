// The one exit path of the component library: a failed check or a refused desktop depth ends the
// program here, after the display has been put back; tests intercept it.
#pragma once
#include <functional>
#include <string_view>

namespace hako::dddd {

// Thrown by Halt instead of ending the program while a HaltInterceptor lives.
struct Halted {};

// Restores the display (the display component registers this while it holds a display; the
// function must not throw). Null removes it.
void SetDisplayRestorer(std::function<void()> restorer);

// Says `reason` (the system's Shift-JIS text) on stderr as the line the program ends with, runs the
// display restorer once, then ends the program with exit code 1, or throws Halted while intercepted.
[[noreturn]] void Halt(std::string_view reason);

// While one lives, Halt throws Halted instead of ending the program; Count() tells how often.
class HaltInterceptor {
 public:
  HaltInterceptor();
  ~HaltInterceptor();
  HaltInterceptor(const HaltInterceptor&) = delete;
  HaltInterceptor& operator=(const HaltInterceptor&) = delete;
  int Count() const;
};

}  // namespace hako::dddd
