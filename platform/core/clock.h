// The one clock of a run: real time with a real backend, virtual deterministic time when headless.
//
// Headless model: a read of the multimedia clock (timeGetTime, GetTickCount) that follows another
// call of the layer returns the virtual time as it is; each further read in a row moves it on by
// 1 ms first. So `last = timeGetTime(); while (timeGetTime() - last < 25) {}` ends after exactly
// 25 ms when each frame makes one other call (Sleep(0), PeekMessage, a present). A read
// that follows another call also moves the clock when it still shows what this thread's previous
// such read returned, so a loop of reads and calls that take no time (Sleep(0), a wait of 0 ms)
// moves 1 ms a turn and always ends. The calls that end a run of reads ("other calls") are those
// that reach the scheduler: everything that moves the clock (Sleep, timed waits, vertical blanks,
// the idle message pump), every presented frame, the message pump and the wait functions. An
// empty PeekMessage takes 1 ms, except right after a clock read (that loop pays for the time).
// Sleep and timed waits move the clock on by their time; a vertical-blank wait moves it to the
// next 60 Hz blank.
// Work that runs on other threads in the original (periodic timers, the mixer, stream threads)
// is registered as clock tasks and run in due-time order whenever the clock passes their due time,
// on the thread that moved the clock, so every shared-state change happens in a fixed order; a
// task reads the clock as a thread of its own would.
// A thread made by CreateThread never moves the clock itself: its Sleep (at least 1 ms) and its
// clock reads that would move the clock give its turn back until the clock, moved by the thread
// that started it, reaches the time it waits for. So a worker polling with Sleep and a worker
// busy-waiting on the clock take turns with the main thread, and neither can stall the run.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/wintypes.h"

namespace hako::clock {

// Milliseconds since the run started (virtual or real); never advances the clock.
std::uint32_t Peek();
// Move the virtual clock on (headless) or sleep (real), running due tasks. Headless, on a thread
// made by CreateThread: give the turn back until the clock has moved on by max(ms, 1).
void Advance(std::uint32_t ms);
// The calling thread made a call of the layer other than a clock read (see above); returns whether
// its previous call was a clock read.
bool NoteCall();
// Wait until the next vertical blank of a 60 Hz display (headless: moves the clock there).
void WaitVerticalBlank();
// The time (as Peek gives it) of the next vertical blank after now.
std::uint32_t NextVerticalBlank();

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
// Headless: virtual time, +1 ms first for a read in a row. Real: a read in a row that would give
// the same millisecond as the one before sleeps until the next one, so polling costs no core.
win::DWORD timeGetTime();
}  // namespace mm

namespace win {
void Sleep(DWORD ms);
DWORD GetTickCount();  // the same clock as timeGetTime
}  // namespace win
