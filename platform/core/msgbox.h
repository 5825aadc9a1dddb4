// Message boxes: drawn by the dialog toolkit (the text on stderr when it has no display), or
// headless logged to the debug sink and answered from the input script (the box's default button
// when the script has no answer). Once SIGINT or SIGTERM asked the program to end, a box is closed
// unanswered: Cancel, Abort, or its last button.
#pragma once
#include <vector>

#include "platform/core/wintypes.h"

namespace win {

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_DEFBUTTON1 = 0x0;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_APPLMODAL = 0x0;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr UINT MB_TOPMOST = 0x40000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Text and caption are Shift-JIS. The headless log line is "MessageBox: <caption>: <text>\n".
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

}  // namespace win

namespace hako::msgbox {
// How message boxes reach the user: drawn by the dialog toolkit, or headless a line in the debug
// sink answered by the input script.
struct MessageBoxes {
  // Shows the box (text and caption Shift-JIS) and returns the answer; -1 when it cannot be shown.
  int (*show)(win::HWND owner, const char* text, const char* caption, win::UINT type);
};
const MessageBoxes& HeadlessMessageBoxes();
// The toolkit's message boxes for runs with a display (the window family installs them when a
// program starts).
void SetToolkit(const MessageBoxes* toolkit);
// A box's button: its answer and its label (UTF-8, '&' before its key letter).
struct Button {
  int id;
  const char* label;
};
// The buttons of a box of this type, left to right.
std::vector<Button> Buttons(win::UINT type);
// The box's default button, which Enter presses and a box nobody answers takes: the first (OK,
// Abort, Yes or Retry) unless MB_DEFBUTTON2 or MB_DEFBUTTON3 names one the box has.
int DefaultButton(win::UINT type);
// What Escape answers: Cancel where the box has it, OK in an OK box; 0 (Escape does nothing) in
// Yes/No and Abort/Retry/Ignore boxes.
int EscapeAnswer(win::UINT type);
// The answer of a box closed unanswered (its close box, a request to end the program): Cancel,
// Abort, or its last button.
int ClosingAnswer(win::UINT type);
}  // namespace hako::msgbox
