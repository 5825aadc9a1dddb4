// SDL host of the window family: pumps SDL events into input state and window messages (keys,
// focus, close, mouse, joysticks), shows or hides the cursor; the display's SDL window and its icon.
// SDL is called on the SDL thread only: it takes the events, the message thread handles them.
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/leak_scope.h"
#include "platform/core/no_display.h"
#include "platform/core/sdl_thread.h"
#include "platform/win/icon.h"
#include "platform/win/internal.h"
#include "platform/win/keys.h"
#include "platform/win/sdl_host.h"

namespace hako::winimpl {

namespace {

enum class SdlState { Off, On, Failed };
SdlState sdlState = SdlState::Off;  // touched on the message thread only
// Slots of joysticks 1 and 2, on the SDL thread: filled on first use of the joysticks, then by
// device events.
SDL_Joystick* joysticks[2] = {nullptr, nullptr};
std::mutex joystickOpenMutex;
std::atomic<bool> joysticksOpened{false};
bool joystickSubsystem = false;  // our own reference to SDL's joystick subsystem (SDL thread)
// The display's window (under the state's mutex).
SDL_Window* hostWindow = nullptr;
// The window events the SDL thread took from SDL (it counts them before the message thread sees them).
std::atomic<unsigned long> windowEvents{0};
// Where the display's window was last found, and the SDL thread's work and window events counted
// then: it can only have moved once either count moved on, so a loop that follows the window every
// pass asks the SDL thread (and wakes it) only then. Under the state's mutex.
struct KnownPlace {
  SDL_Window* window = nullptr;
  hako::desktop::HostPlace place;
  unsigned long work = 0, events = 0;
};
KnownPlace knownPlace;

// An event the SDL thread took from SDL for the message thread; a joystick's comes as the input
// events it makes, as the SDL thread keeps the sticks.
struct Pending {
  SDL_Event event;
  std::vector<hako::input::Event> input;
};
struct Events {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<Pending> queue;
  bool woken = false;  // the message thread's wait is to end without events
};
Events& E() {
  static Events* events = new Events;  // the SDL thread may run while statics are destroyed
  return *events;
}
// Most events kept for a message thread that does not take them (the oldest go first).
constexpr std::size_t kMostPending = 65536;

int VkFromScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return win::VK_F1 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return win::VK_NUMPAD1 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_KP_0:
      return win::VK_NUMPAD0;
    case SDL_SCANCODE_RETURN:
      return win::VK_RETURN;
    case SDL_SCANCODE_KP_ENTER:
      return win::VK_RETURN;
    case SDL_SCANCODE_ESCAPE:
      return win::VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
      return win::VK_BACK;
    case SDL_SCANCODE_TAB:
      return win::VK_TAB;
    case SDL_SCANCODE_SPACE:
      return win::VK_SPACE;
    case SDL_SCANCODE_MINUS:
      return win::VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS:
      return win::VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET:
      return win::VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET:
      return win::VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH:
      return win::VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON:
      return win::VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE:
      return win::VK_OEM_7;
    case SDL_SCANCODE_GRAVE:
      return win::VK_OEM_3;
    case SDL_SCANCODE_COMMA:
      return win::VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD:
      return win::VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH:
      return win::VK_OEM_2;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return win::VK_OEM_102;
    case SDL_SCANCODE_INTERNATIONAL1:
      return win::VK_OEM_102;
    case SDL_SCANCODE_CAPSLOCK:
      return win::VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN:
      return win::VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK:
      return win::VK_SCROLL;
    case SDL_SCANCODE_PAUSE:
      return win::VK_PAUSE;
    case SDL_SCANCODE_INSERT:
      return win::VK_INSERT;
    case SDL_SCANCODE_HOME:
      return win::VK_HOME;
    case SDL_SCANCODE_PAGEUP:
      return win::VK_PRIOR;
    case SDL_SCANCODE_DELETE:
      return win::VK_DELETE;
    case SDL_SCANCODE_END:
      return win::VK_END;
    case SDL_SCANCODE_PAGEDOWN:
      return win::VK_NEXT;
    case SDL_SCANCODE_RIGHT:
      return win::VK_RIGHT;
    case SDL_SCANCODE_LEFT:
      return win::VK_LEFT;
    case SDL_SCANCODE_DOWN:
      return win::VK_DOWN;
    case SDL_SCANCODE_UP:
      return win::VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return win::VK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE:
      return win::VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY:
      return win::VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS:
      return win::VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS:
      return win::VK_ADD;
    case SDL_SCANCODE_KP_PERIOD:
      return win::VK_DECIMAL;
    case SDL_SCANCODE_LCTRL:
      return win::VK_LCONTROL;
    case SDL_SCANCODE_RCTRL:
      return win::VK_RCONTROL;
    case SDL_SCANCODE_LSHIFT:
      return win::VK_LSHIFT;
    case SDL_SCANCODE_RSHIFT:
      return win::VK_RSHIFT;
    case SDL_SCANCODE_LALT:
      return win::VK_LMENU;
    case SDL_SCANCODE_RALT:
      return win::VK_RMENU;
    case SDL_SCANCODE_LGUI:
      return win::VK_LWIN;
    case SDL_SCANCODE_RGUI:
      return win::VK_RWIN;
    case SDL_SCANCODE_APPLICATION:
      return win::VK_APPS;
    case SDL_SCANCODE_LANG1:
      return win::VK_KANA;
    case SDL_SCANCODE_LANG2:
      return win::VK_KANJI;
    case SDL_SCANCODE_INTERNATIONAL4:
      return win::VK_CONVERT;
    case SDL_SCANCODE_INTERNATIONAL5:
      return win::VK_NONCONVERT;
    default:
      return 0;
  }
}

int SlotOfInstance(SDL_JoystickID id) {
  for (int i = 0; i < 2; ++i) {
    if (joysticks[i] && SDL_JoystickInstanceID(joysticks[i]) == id) return i;
  }
  return -1;
}

hako::input::Event JoystickEvent(hako::input::Event::Kind kind, int slot, int axis = 0, int value = 0,
                                 int button = 0) {
  hako::input::Event e;
  e.kind = kind;
  e.joystick = slot;
  e.axis = axis;
  e.value = value;
  e.button = button;
  return e;
}

// On the SDL thread: opens device `index` into the first free slot unless it is open already; a
// stick opened here reports its axes and buttons as they are, so it answers before any event
// arrives.
void OpenJoystick(int index, std::vector<hako::input::Event>* out) {
  using Kind = hako::input::Event::Kind;
  int slot = !joysticks[0] ? 0 : !joysticks[1] ? 1 : -1;
  if (slot < 0) return;
  SDL_Joystick* j = SDL_JoystickOpen(index);
  if (!j) return;
  if (SlotOfInstance(SDL_JoystickInstanceID(j)) >= 0) {  // already open
    SDL_JoystickClose(j);
    return;
  }
  joysticks[slot] = j;
  out->push_back(JoystickEvent(Kind::JoyPlug, slot));
  const int axes = std::min(SDL_JoystickNumAxes(j), 6);
  for (int a = 0; a < axes; ++a) {
    const int v = SDL_JoystickGetAxis(j, a);
    if (v != 0) out->push_back(JoystickEvent(Kind::JoyAxis, slot, a, v));
  }
  const int buttons = std::min(SDL_JoystickNumButtons(j), 32);
  for (int b = 0; b < buttons; ++b) {
    if (SDL_JoystickGetButton(j, b)) out->push_back(JoystickEvent(Kind::JoyButtonDown, slot, 0, 0, b));
  }
}

// On the SDL thread: what a joystick event means to the input state (opening and closing sticks
// as they come and go).
void TranslateJoystick(const SDL_Event& e, std::vector<hako::input::Event>* out) {
  using Kind = hako::input::Event::Kind;
  switch (e.type) {
    case SDL_JOYDEVICEADDED:
      OpenJoystick(e.jdevice.which, out);
      break;
    case SDL_JOYDEVICEREMOVED: {
      int slot = SlotOfInstance(e.jdevice.which);
      if (slot < 0) break;
      SDL_JoystickClose(joysticks[slot]);
      joysticks[slot] = nullptr;
      out->push_back(JoystickEvent(Kind::JoyUnplug, slot));
      break;
    }
    case SDL_JOYAXISMOTION: {
      int slot = SlotOfInstance(e.jaxis.which);
      if (slot >= 0 && e.jaxis.axis < 6)
        out->push_back(JoystickEvent(Kind::JoyAxis, slot, e.jaxis.axis, e.jaxis.value));
      break;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      int slot = SlotOfInstance(e.jbutton.which);
      if (slot >= 0 && e.jbutton.button < 32) {
        out->push_back(JoystickEvent(e.type == SDL_JOYBUTTONDOWN ? Kind::JoyButtonDown : Kind::JoyButtonUp,
                                     slot, 0, 0, e.jbutton.button));
      }
      break;
    }
    default:
      break;
  }
}

// The SDL thread's turn: SDL's events into the message thread's queue.
void PollEvents() {
  Events& q = E();
  SDL_Event e;
  bool any = false;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT) ++windowEvents;
    Pending p{e, {}};
    TranslateJoystick(e, &p.input);
    std::lock_guard lock(q.mutex);
    if (q.queue.size() >= kMostPending) q.queue.pop_front();
    q.queue.push_back(std::move(p));
    any = true;
  }
  if (!any) return;
  q.cv.notify_all();
  WakeToolkit();  // the message thread may wait in the toolkit's wait
}

// Opens the sticks present, once (any thread); their state reaches the input state on the caller.
void OpenSdlJoysticks() {
  if (joysticksOpened.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(joystickOpenMutex);
  if (joysticksOpened.load(std::memory_order_relaxed)) return;
  std::vector<hako::input::Event> state;
  hako::sdlthread::Call([&] {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    {
      hako::SystemLibraryAllocations systemLibraries;
      joystickSubsystem = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    }
    if (joystickSubsystem) {
      SDL_JoystickUpdate();  // current axes and buttons of the sticks present
      const int count = SDL_NumJoysticks();
      for (int i = 0; i < count; ++i) OpenJoystick(i, &state);
    }
  });
  for (const hako::input::Event& e : state) hako::input::Feed(e);
  joysticksOpened.store(true, std::memory_order_release);
}

bool EnsureSdl() {
  if (sdlState == SdlState::On) return true;
  if (sdlState == SdlState::Failed) return false;
  // A program with windows and nothing to show them on would run unseen until killed.
  if (hako::nodisplay::NoneToOpen()) hako::nodisplay::End();
  OpenSdlJoysticks();
  const bool cursorShown = CursorCount() >= 0;
  bool on = false;
  bool invisible = false;
  hako::sdlthread::Call([&] {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    hako::SystemLibraryAllocations systemLibraries;
    on = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == 0;
    invisible = hako::nodisplay::Invisible(on ? SDL_GetCurrentVideoDriver() : nullptr);
    if (on) SDL_ShowCursor(cursorShown ? SDL_ENABLE : SDL_DISABLE);
  });
  if (invisible) hako::nodisplay::End();
  sdlState = SdlState::On;
  hako::sdlthread::SetTurn(hako::sdlthread::Turn::Events, &PollEvents);
  return true;
}

void Mouse(win::UINT message, int x, int y) {
  std::function<bool(int, int, win::POINT*)> mapper;
  {
    Lock lock(S().mutex);
    mapper = S().pointerMapper;
  }
  win::POINT p{x, y};
  if (mapper && !mapper(x, y, &p)) {
    if (message == win::WM_MOUSEMOVE) return;
  }
  OnMouse(message, p.x, p.y);
}

void Handle(const SDL_Event& e) {
  using Kind = hako::input::Event::Kind;
  switch (e.type) {
    case SDL_QUIT:
      PostClose();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        PostClose();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                 e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        hako::input::Event f;
        f.kind = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? Kind::FocusGained : Kind::FocusLost;
        hako::input::Feed(f);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int vk = VkFromScancode(e.key.keysym.scancode);
      if (!vk) break;
      hako::input::Event k;
      k.kind = e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
      k.vk = vk;
      hako::input::Feed(k);
      break;
    }
    case SDL_MOUSEMOTION:
      hako::input::AddMouseMotion(e.motion.xrel, e.motion.yrel, 0);
      Mouse(win::WM_MOUSEMOVE, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEWHEEL:
      hako::input::AddMouseMotion(0, 0, e.wheel.y * 120);  // one notch is 120, as wheel deltas are
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      win::UINT m = 0;
      if (e.button.button == SDL_BUTTON_LEFT) m = down ? win::WM_LBUTTONDOWN : win::WM_LBUTTONUP;
      if (e.button.button == SDL_BUTTON_RIGHT) m = down ? win::WM_RBUTTONDOWN : win::WM_RBUTTONUP;
      if (e.button.button == SDL_BUTTON_MIDDLE) m = down ? win::WM_MBUTTONDOWN : win::WM_MBUTTONUP;
      if (m) Mouse(m, e.button.x, e.button.y);
      break;
    }
    default:
      break;
  }
}

}  // namespace

// While a modal toolkit window is up, the user's input to the SDL window is dropped (a click in it
// raises the toolkit's windows instead); window events still come through, so it is presented.
static bool SwallowedWhileModal(const SDL_Event& e) {
  std::function<void()> raise;
  {
    Lock lock(S().mutex);
    if (S().hostModal <= 0) return false;
    raise = S().raiseToolkit;
  }
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (raise) raise();
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && raise) raise();
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_JOYAXISMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      return true;
    default:
      return false;
  }
}

namespace {

void Pump() {
  if (!EnsureSdl()) return;
  std::deque<Pending> pending;
  {
    std::lock_guard lock(E().mutex);
    pending.swap(E().queue);
  }
  for (const Pending& p : pending) {
    if (SwallowedWhileModal(p.event)) continue;
    for (const hako::input::Event& e : p.input) hako::input::Feed(e);
    Handle(p.event);
  }
}

void Wait(std::uint32_t ms) {
  if (EnsureSdl()) {
    std::unique_lock lock(E().mutex);
    E().cv.wait_for(lock, std::chrono::milliseconds(ms), [] { return !E().queue.empty() || E().woken; });
    E().woken = false;
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

void Wake() {
  std::lock_guard lock(E().mutex);
  E().woken = true;
  E().cv.notify_all();
}

void Cursor(int count) {
  if (sdlState == SdlState::On)
    hako::sdlthread::Post([count] { SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE); });
}

void ScreenSaver(bool active) {
  if (sdlState != SdlState::On) return;
  hako::sdlthread::Post([active] {
    if (active) {
      SDL_EnableScreenSaver();
    } else {
      SDL_DisableScreenSaver();
    }
  });
}

void Reset() {
  std::lock_guard<std::mutex> lock(joystickOpenMutex);
  if (hako::sdlthread::Started()) {
    hako::sdlthread::SetTurn(hako::sdlthread::Turn::Events, nullptr);
    const bool on = sdlState == SdlState::On;
    hako::sdlthread::Call([on] {
      for (auto& j : joysticks) {
        if (j) SDL_JoystickClose(j);
        j = nullptr;
      }
      if (on) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
      if (joystickSubsystem) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
      joystickSubsystem = false;
    });
  }
  sdlState = SdlState::Off;
  joysticksOpened = false;
  std::lock_guard events(E().mutex);
  E().queue.clear();
}

bool ScreenSize(int* width, int* height) {
  if (hako::nodisplay::NoneToOpen()) return false;
  bool known = false;
  SDL_DisplayMode mode{};
  hako::sdlthread::Call([&] {
    // Held only for the question, so whoever started the video subsystem still decides when it ends.
    hako::SystemLibraryAllocations systemLibraries;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    // A driver without a screen (the tests' dummy one) has no size of its own to give.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real =
        driver && std::string_view(driver) != "dummy" && std::string_view(driver) != "offscreen";
    known = real && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  });
  if (!known) return false;
  *width = mode.w;
  *height = mode.h;
  return true;
}

}  // namespace

const Host& SdlHost() {
  static const Host host{&Pump,       &Wait,        &Wake,
                         &Cursor,     &ScreenSaver, &OpenSdlJoysticks,
                         &ScreenSize, &Reset,       [] { EnsureSdl(); }};
  return host;
}

}  // namespace hako::winimpl

namespace hako::desktop {

using hako::winimpl::hostWindow;
using hako::winimpl::knownPlace;
using hako::winimpl::Lock;
using hako::winimpl::S;
using hako::winimpl::windowEvents;

void SetHostWindow(SDL_Window* window) {
  Lock lock(S().mutex);
  hostWindow = window;
  knownPlace = {};
}

SDL_Window* HostWindow() {
  Lock lock(S().mutex);
  return hostWindow;
}

bool HostWindowPlace(HostPlace* place) {
  SDL_Window* window = nullptr;
  const bool onThread = hako::sdlthread::OnThread();
  const unsigned long workNow = hako::sdlthread::WorkRun();
  {
    Lock lock(S().mutex);
    window = hostWindow;
    if (!window) return false;
    if (!onThread && knownPlace.window == window && knownPlace.work == workNow &&
        knownPlace.events == windowEvents) {
      *place = knownPlace.place;
      return true;
    }
  }
  *place = HostPlace{};
  unsigned long work = 0, events = 0;
  hako::sdlthread::Call([&] {
    events = windowEvents;
    work = hako::sdlthread::WorkRun() + 1;  // this work done
    SDL_GetWindowPosition(window, &place->x, &place->y);
    SDL_GetWindowSize(window, &place->width, &place->height);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
      place->x11Window = info.info.x11.window;
  });
  Lock lock(S().mutex);
  if (!onThread && hostWindow == window) knownPlace = {window, *place, work, events};
  return true;
}

}  // namespace hako::desktop

namespace hako::icons {

void ShowOnSdlWindow(SDL_Window* sdlWindow, win::HWND window) {
  const IconPicture* picture = PictureOf(ClassIconOf(window));
  if (sdlWindow == nullptr || picture == nullptr) return;
  hako::sdlthread::Call([&] {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture->argb.data()), picture->width,
                                           picture->height, 32, picture->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(sdlWindow, surface);
    SDL_FreeSurface(surface);
  });
}

}  // namespace hako::icons
