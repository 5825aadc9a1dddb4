// The one thread that calls SDL's video, event, joystick, haptic and audio set-up functions: other
// threads hand it work and, where they need an answer, wait for it.
#pragma once
#include <functional>

namespace hako::sdlthread {

// Runs `work` on the SDL thread (started on first use) and waits until it is done; on the SDL
// thread itself it runs at once. After Stop it runs nothing.
void Call(const std::function<void()>& work);
// Queues `work` for the SDL thread without waiting; work runs in the order it was handed over.
void Post(std::function<void()> work);
// Whether the SDL thread runs (nothing of SDL was touched while it has not started).
bool Started();
// Whether the caller is the SDL thread.
bool OnThread();
// How many pieces of work the thread has run: what SDL keeps (a window's place, say) can have changed
// only when this moved on. Work that reads it on the thread sees the count before itself.
unsigned long WorkRun();

// What the SDL thread does on each turn of its loop besides the work handed to it, in slot
// order: pumping events, presenting. A turn comes at once after work, Wake or an SDL event;
// otherwise every few milliseconds while SDL has to be polled (joysticks present, or nobody takes
// its events), and now and then while it need not. The screen's turn is set only while SDL has a
// window.
enum class Turn { Events, Screen, Count };
void SetTurn(Turn slot, std::function<void()> turn);
void Wake();

// Ends the thread after the work already handed over (at exit: SDL is no longer touched while
// the program's statics and libraries are torn down).
void Stop();

}  // namespace hako::sdlthread
