// The one clock of a run: real time under SDL, virtual deterministic time when headless.
//
// Headless model: every read of the multimedia clock returns the virtual time and then moves it
// on by 1 ms, so a busy-wait ends after as many reads as it waits milliseconds; Sleep and timed
// waits move it on by their time; a vertical-blank wait moves it to the next 60 Hz blank.
// Work that runs on other threads in the original (periodic timers, the mixer, stream threads)
// is registered as clock tasks and run in due-time order whenever the clock passes their due time,
// on the thread that moved the clock, so every shared-state change happens in a fixed order.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/wintypes.h"

namespace hako::clock {

// Milliseconds since the run started (virtual or real); never advances the clock.
std::uint32_t Peek();
// Move the virtual clock on (headless) or sleep (real), running due tasks.
void Advance(std::uint32_t ms);
// Wait until the next vertical blank of a 60 Hz display (headless: moves the clock there).
void WaitVerticalBlank();

// A task runs every period milliseconds from now on. Headless: in due-time order (ties in order
// of registration) on the thread that advances the clock. Real: on a timer thread of its own.
// The callback may not add or remove tasks other than itself.
using TaskId = int;
TaskId AddPeriodic(std::uint32_t periodMs, std::function<void()> task);
void Remove(TaskId id);  // waits until a running call of the task has returned

// Tests: restart virtual time at 0 and drop every task.
void ResetForTests();

}  // namespace hako::clock

namespace mm {
win::DWORD timeGetTime();  // headless: virtual time, then +1 ms
}  // namespace mm

namespace win {
void Sleep(DWORD ms);
DWORD GetTickCount();  // the same clock as timeGetTime
}  // namespace win
