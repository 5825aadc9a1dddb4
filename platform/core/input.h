// Live input state shared by the families: keys by virtual-key code and two joysticks.
// Fed by the real backend's events, or headless by the input script (HAKO_INPUT).
//
// Input script: one event a line, "<frame> <event>", '#' starts a comment. An event of frame N
// takes effect once N frames have been presented (frame 0: before the first frame).
//   <frame> key down|up <KEY>          KEY: LEFT RIGHT UP DOWN SPACE RETURN ESCAPE TAB SHIFT
//                                           CONTROL MENU A..Z 0..9 NUMPAD0..NUMPAD9 F1..F12
//                                           INSERT DELETE HOME END PRIOR NEXT BACK, or 0xNN
//   <frame> joy <1|2> plug|unplug      a joystick appears or goes away (none at start)
//   <frame> joy <1|2> axis <x|y|z|r|u|v> <-32768..32767>
//   <frame> joy <1|2> button <1..32> down|up
//   <frame> msgbox <OK|CANCEL|ABORT|RETRY|IGNORE|YES|NO>   answer to the next message box
//   <frame> focus lost|gained          the window loses or gains the focus
//   <frame> quit                       the user closes the program
//
// Dialog events: each waits until a dialog made from template ID is shown, and is taken once, in
// the script's order, while that dialog runs. A dialog that is waiting with no event for it gets
// its default button (Cancel when it has none); all of it is written to the debug output.
//   <frame> dialog <ID> button <CTRL>  the button CTRL is pressed
//   <frame> dialog <ID> radio <CTRL>   the radio button CTRL is chosen
//   <frame> dialog <ID> text <CTRL> <TEXT>   TEXT replaces the text of edit field CTRL: the rest
//                                      of the line; in "..." spaces are kept; \xNN is a byte,
//                                      \\ a backslash, any other backslash itself (C:\APP)
//   <frame> dialog <ID> key RETURN|ESCAPE|TAB   the key is pressed in the dialog
//   <frame> dialog <ID> close          the dialog's close box
//   <frame> dialog <ID> rclick         a right mouse click in the dialog
// Form events (forms run time): taken in the script's order while the form named FORM is shown
// (forms present no frames, so the frame number only orders the lines); when none is left for a
// shown form, the form is closed as if by its close box.
//   <frame> form <FORM> click <CONTROL>      the user clicks the control (a command button is
//                                            pressed, an option button chosen); CONTROL is its
//                                            name, NAME(k) for item k of a control array
//   <frame> form <FORM> value <CONTROL> <V>  the user moves scroll bar CONTROL to V
//   <frame> form <FORM> close                the form's close box
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace hako::input {

struct Event {
  enum class Kind {
    KeyDown,
    KeyUp,
    JoyPlug,
    JoyUnplug,
    JoyAxis,
    JoyButtonDown,
    JoyButtonUp,
    FocusLost,
    FocusGained,
    Quit
  };
  Kind kind = Kind::KeyDown;
  long frame = 0;
  int vk = 0;        // keys
  int joystick = 0;  // 0 or 1
  int axis = 0;      // 0..5 = x y z r u v
  int value = 0;     // axis position
  int button = 0;    // 0..31
};

// Parses a script; false with a message naming the line (source, number, text) on a bad line
// (nothing is loaded then).
bool LoadScript(std::string_view text, std::string* error);
bool LoadScriptFile(const std::string& hostPath, std::string* error);
// HAKO_INPUT is loaded when input is first used; a script that cannot be read or has a bad line is
// reported on stderr and ends the run with this exit code.
constexpr int kBadScriptExitCode = 3;
// Applies every event due once `presented` frames have been shown (called by the frame counter).
void ApplyDue(long presented);

// Current state (thread-safe).
bool KeyDown(int vk);
// Every key's state at once, indexed by virtual-key code: what KeyDown gives for each.
std::array<bool, 256> KeysDown();
struct Joystick {
  bool present = false;
  int axes[6] = {};           // -32768..32767, 0 at rest
  std::uint32_t buttons = 0;  // bit n = button n+1
};
Joystick GetJoystick(int index);
// Relative mouse movement (x, y, and the wheel as z) gathered since the last take.
struct MouseMotion {
  int x = 0, y = 0, z = 0;
};
void AddMouseMotion(int dx, int dy, int dz);
MouseMotion TakeMouseMotion();

// Backends feed events here; each one updates the state and reaches the listener.
void Feed(const Event& event);
// The window family listens to turn events into window messages and focus changes.
void SetListener(std::function<void(const Event&)> listener);

// Answer for the next message box from the script, or fallback when none is queued.
int NextMessageBoxAnswer(int fallback);

void ResetForTests();

// A dialog event of the script.
struct DialogAction {
  enum class Kind { Button, Radio, Text, Key, Close, RightClick };
  Kind kind = Kind::Button;
  long frame = 0;
  int dialog = 0;   // template id
  int control = 0;  // item id
  int vk = 0;       // Key
  std::string text;
};
// Takes the first due dialog event (in script order) whose dialog `shown` says is up.
bool TakeDialogAction(const std::function<bool(int dialog)>& shown, DialogAction* out);

// A form event of the script (forms run time).
struct FormAction {
  enum class Kind { Click, Value, Close };
  Kind kind = Kind::Click;
  std::string form;     // the form's name
  std::string control;  // the control's name, NAME(k) for an array item
  int value = 0;        // Value
};
// Takes the first form event (in script order) for the named form.
bool TakeFormAction(const std::string& form, FormAction* out);

}  // namespace hako::input
