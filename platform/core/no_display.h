// A program that needs a window or a dialog and has no display to show it on ends at once, saying
// so and how to run without one.
#pragma once

namespace hako::nodisplay {

// Whether nothing names a display to open (no DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER): SDL is
// then not even asked.
bool NoneToOpen();
// Whether SDL's video driver `driver` (null: none could start) shows nothing a user sees: its
// offscreen and dummy drivers count as no display unless SDL_VIDEODRIVER asks for them.
bool Invisible(const char* driver);
// The program's own check that its display can be opened, ending it as End does when it cannot (the
// program entry sets it). The sound device runs it before the sound card opens, so that a program
// with no display says that alone, not first what the sound library says of the card.
void SetCheck(void (*check)());
void CheckFirst();
// Prints the one line and ends the program with kExitCode (a service it needs is unavailable).
inline constexpr int kExitCode = 69;
[[noreturn]] void End();

}  // namespace hako::nodisplay
