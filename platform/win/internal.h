// Shared state of the window family (windows, classes, queue, activation, keys) and the helpers
// its source files use among themselves. Not for use outside platform/win.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/input.h"
#include "platform/win/desktop.h"
#include "platform/win/window.h"

namespace hako::winimpl {

using win::HWND;
using win::RECT;

struct ClassData {
  std::string name;
  win::ATOM atom = 0;
  win::UINT style = 0;
  win::WNDPROC proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  win::HINSTANCE instance = nullptr;
  win::HICON icon = nullptr;
  win::HCURSOR cursor = nullptr;
  win::HBRUSH brush = nullptr;
  std::string menuName;
  int windows = 0;  // live windows of the class
};

struct WindowData {
  HWND handle = nullptr;
  std::shared_ptr<ClassData> cls;
  std::string title;
  win::DWORD style = 0;
  win::DWORD exStyle = 0;
  RECT rect;        // parent client coordinates (screen for top-level windows)
  RECT normalRect;  // where a restore puts a minimised or maximised window
  bool restoreToMaximized = false;
  HWND parent = nullptr;  // children only
  HWND owner = nullptr;   // top-level windows only
  win::WNDPROC proc = nullptr;
  win::LONG_PTR userData = 0;
  win::LONG_PTR id = 0;
  win::HINSTANCE instance = nullptr;
  win::HMENU menu = nullptr;
  std::map<int, win::LONG_PTR> extra;
  RECT update;  // bounding rectangle of the update region, client coordinates
  bool updateErase = false;
  bool destroying = false;
  std::uint64_t serial = 0;  // creation order
};

struct Timer {
  HWND window = nullptr;
  std::uintptr_t id = 0;
  win::UINT period = 0;
  std::uint32_t due = 0;
  win::TIMERPROC proc = nullptr;
};

struct State {
  std::recursive_mutex mutex;
  std::map<std::uintptr_t, std::unique_ptr<WindowData>> windows;
  std::uintptr_t nextHandle = 0x10010;
  std::uint64_t nextSerial = 1;
  std::vector<std::shared_ptr<ClassData>> classes;
  win::ATOM nextAtom = 0xC000;
  std::vector<HWND> zorder;      // top-level windows, topmost first
  std::vector<HWND> shownOrder;  // visible top-level windows, most recently shown last

  std::deque<win::MSG> posted;
  std::deque<win::MSG> input;
  bool quitPosted = false;
  int quitCode = 0;
  bool quitRequested = false;
  win::MSG lastMessage;

  std::vector<Timer> timers;
  std::uintptr_t nextTimerId = 1;

  HWND active = nullptr;
  HWND focus = nullptr;
  HWND lastActive = nullptr;
  bool hasFocus = true;
  // Key and focus events, applied in order at the next message pass.
  std::deque<hako::input::Event> pendingEvents;

  int screenWidth = 640;
  int screenHeight = 480;
  bool screenSaverActive = true;

  // Keys as the window messages saw them (fed by the input listener).
  std::array<bool, 256> keyDown{};
  bool altAlone = false;

  win::POINT cursorPos{320, 240};
  int mouseButtons = 0;  // MK_ bits
  win::HCURSOR cursor = nullptr;

  desktop::PaintHooks paint;
  std::function<bool(int, int, win::POINT*)> pointerMapper;
  std::function<bool(win::POINT, win::POINT*)> screenMapper;
  std::function<void()> loopPassHook;
  std::thread::id loopThread;  // the thread of the message loop (its last pass)
  // How many modal toolkit windows are up over the display's real window (its input is swallowed
  // while there is one).
  int hostModal = 0;
  bool closedWhileModal = false;       // the program was asked to close while a modal toolkit window was up
  std::function<void()> raiseToolkit;  // brings the toolkit's modal windows to the top
  // Dialog manager: handles the dialog toolkit's events at every pass, and answers dialogs from
  // the input script when a loop finds no message (`waiting`: the loop would wait for one).
  // dialogIdle returns true when it did something that may have queued a message.
  std::function<void()> dialogPump;
  std::function<bool(bool waiting)> dialogIdle;
};

State& S();
using Lock = std::lock_guard<std::recursive_mutex>;

// Under the lock.
WindowData* Find(HWND window);
bool IsDesktop(HWND window);
bool IsTopLevel(const WindowData& w);
bool IsVisibleTree(const WindowData& w);  // the window and all its parents are visible
RECT Insets(win::DWORD style, win::DWORD exStyle, bool menu);
RECT ClientRect(const WindowData& w);          // 0,0-based, empty while minimised
win::POINT ClientOrigin(const WindowData& w);  // screen coordinates
bool IsInTree(HWND root, HWND window);         // window is root or one of its descendants
HWND RootOf(HWND window);                      // top-level ancestor

// Without the lock held.
win::LRESULT Send(HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
void Activate(HWND target);       // top-level window or null (the program becomes inactive)
void ActivateNext(HWND leaving);  // after leaving is hidden, minimised or destroyed
void SetFocusTo(HWND window);     // sends WM_KILLFOCUS / WM_SETFOCUS
void InvalidateTree(HWND window, bool erase);
// Frame parts in pixels: caption, menu bar, and the border of each frame style.
constexpr int kCaption = 18;
constexpr int kMenu = 19;
constexpr int kBorder = 1;
constexpr int kDlgFrame = 3;
constexpr int kThickFrame = 4;

// Shared by the window and placement code (window.cpp).
std::vector<HWND> TopLevelWindows();
void RemoveFrom(std::vector<HWND>& list, HWND window);
void BringToFront(HWND window);
void SendSize(HWND window);  // WM_SIZE with the window's present state and client size
void SendMove(HWND window);
void MakeVisible(HWND window, bool sendShowWindow);  // WM_SHOWWINDOW first, then exposes the client
void MakeHidden(HWND window, bool sendShowWindow);
bool CanActivate(const WindowData& w);
void ApplyPendingEvents();
void EnsureInstalled();
void RequestQuit();
// Installs the dialog manager's hooks (first use of a dialog).
void InstallDialogHooks();
// Message boxes of a run with a display are drawn by the dialog toolkit.
void InstallMessageBoxToolkit();
void PostClose();  // WM_CLOSE to the main window unless one is already queued

// Keys: the input listener's handling of key events; the state reset.
void OnKeyEvent(const hako::input::Event& event);
void ResetKeys();
// Mouse position (screen) and button events from the real window.
void OnMouse(win::UINT message, int x, int y);

// The host's window events and joysticks: one implementation per backend (the real window's, or none when
// headless), chosen from HAKO_BACKEND.
struct Host {
  void (*pump)();                  // the host's pending events into input state and messages
  void (*wait)(std::uint32_t ms);  // waits at most ms for a host event
  void (*wake)();                  // ends that wait, or the next one, at once (any thread)
  void (*cursor)(int count);       // shows the cursor when the display count is >= 0
  void (*screenSaver)(bool active);
  void (*openJoysticks)();                      // opens the sticks present, once
  bool (*screenSize)(int* width, int* height);  // the user's display, where there is one
  void (*reset)();                              // tests: closes what it opened
  void (*open)();  // opens the display, ending the program when there is none (none headless)
};
const Host& SdlHost();
const Host& HeadlessHost();
const Host& TheHost();
void PumpHost();
void WaitHost(std::uint32_t ms);
// The message loop waits for what comes from elsewhere, the host's events and the toolkit's, and
// messages posted by other threads, which end its wait at once; it sleeps at most this long, so what
// it only looks at on its passes (a signal to end, say) is seen soon enough.
constexpr std::uint32_t kLongestLoopWaitMs = 100;
// Waits for events up to the next timer the filter lets through, at most kLongestLoopWaitMs: in the
// dialog toolkit's wait while the dialog manager shows dialogs through it, else in the host's.
void WaitForEvents(win::HWND filter);
// Ends the loop's wait from any thread: the host's, and the toolkit's (SetToolkitWake).
void WakeLoop();
// What ends the toolkit's wait from another thread (null: none); it must not block.
void SetToolkitWake(void (*wake)());
void WakeToolkit();
void ApplyCursorVisibility(int count);
void ApplyScreenSaver(bool active);
void ResetHost();
int CursorCount();
void ResetCursor();
// The size of the user's display, when there is one (false headless or without a display).
inline bool HostScreenSize(int* width, int* height) { return TheHost().screenSize(width, height); }

}  // namespace hako::winimpl
