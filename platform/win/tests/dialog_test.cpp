// Dialogs headless: templates in dialog units, a modal wizard answered by the input script with
// its back and cancel loops, a modeless child with a progress frame and a nested modal question,
// the keyboard, radio groups, default answers and bad input.
#include <cstring>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/msgbox.h"
#include "platform/core/prompt_guard.h"
#include "platform/core/resources.h"
#include "platform/core/signals.h"
#include "platform/win/tests/dialog_fixtures.h"
#include "platform/win/tests/win_fixture.h"

namespace wintest {
namespace {

using namespace win;

class DialogTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    hako::dialogs::ResetForTests();
    hako::debug::Clear();
    hako::dialogs::AddTemplate(MAKEINTRESOURCE(409), Cancel409());
    hako::dialogs::AddTemplate(MAKEINTRESOURCE(130), Destination130());
    hako::dialogs::AddTemplate(MAKEINTRESOURCE(129), Welcome129());
    hako::dialogs::AddTemplate(MAKEINTRESOURCE(131), Confirm131());
    hako::dialogs::AddTemplate(MAKEINTRESOURCE(134), Cancel134());
    hako::dialogs::AddTemplate(MAKEINTRESOURCE(410), Progress410());
    hako::dialogs::AddTemplate(MAKEINTRESOURCE(403), Radios403());
  }
  void TearDown() override {
    hako::dialogs::ResetForTests();
    WinTest::TearDown();
  }
  static std::string Log() { return hako::debug::Captured(); }
  // The lines of the debug output that start with `prefix`.
  static std::vector<std::string> Lines(const std::string& prefix) {
    std::vector<std::string> out;
    std::string all = Log();
    std::size_t at = 0;
    while (at < all.size()) {
      std::size_t end = all.find('\n', at);
      if (end == std::string::npos) end = all.size();
      std::string line = all.substr(at, end - at);
      if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
      at = end + 1;
    }
    return out;
  }
};

// A procedure that ends the dialog with the id of any button pressed.
INT_PTR EndsWithButton(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_F(DialogTest, TemplatesAreLaidOutInDialogUnitsOfTheirFont) {
  EXPECT_EQ(hako::dialogs::BaseUnits(9).cx, 7);
  EXPECT_EQ(hako::dialogs::BaseUnits(9).cy, 12);
  EXPECT_EQ(hako::dialogs::BaseUnits(10).cx, 8);
  EXPECT_EQ(hako::dialogs::BaseUnits(10).cy, 13);
  static RECT client, yes, frame;
  static DWORD exStyle = 0;
  auto proc = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message != WM_INITDIALOG) return FALSE;
    GetClientRect(dialog, &client);
    GetWindowRect(GetDlgItem(dialog, 6), &yes);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    OffsetRect(&yes, -origin.x, -origin.y);
    frame = RECT{0, 0, 4, 8};
    MapDialogRect(dialog, &frame);
    exStyle = static_cast<DWORD>(GetWindowLong(dialog, GWL_EXSTYLE));
    EndDialog(dialog, 7);
    return TRUE;
  };
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(409), nullptr, proc), 7);
  // 234x72 units at 8x13 base units; button 6 at 52,52 50x14 (y 84.5 and height 22.75 round up).
  EXPECT_TRUE(Same(client, RECT{0, 0, 468, 117}));
  EXPECT_TRUE(Same(yes, RECT{104, 85, 204, 108}))
      << yes.left << "," << yes.top << "," << yes.right << "," << yes.bottom;
  EXPECT_TRUE(Same(frame, RECT{0, 0, 8, 13}));
  EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);
}

// The wizard of the first installer, built on the dialog functions: welcome, destination and
// confirmation, each cancel asking the cancel question, whose "back" shows the page again.
struct Wizard {
  static inline std::string appDir;
  static INT_PTR DestProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
      SetDlgItemText(dialog, 1003, appDir.c_str());
      SetFocus(GetDlgItem(dialog, 1003));
      return FALSE;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
      if (LOWORD(wParam) == IDOK) {
        char text[15];  // shorter than some folder names: copied and terminated
        GetDlgItemText(dialog, 1003, text, sizeof text);
        appDir = text;
      }
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    }
    return FALSE;
  }
  static INT_PTR ConfirmProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetDlgItemText(dialog, 1006, appDir.c_str());
    if (message == WM_COMMAND && LOWORD(wParam) == 1004) {
      EndDialog(dialog, 101);
      return TRUE;
    }
    return EndsWithButton(dialog, message, wParam, lParam);
  }
  // 0 when it ran to the end, 1 when cancelled.
  static int Run() {
    int page = 0;
    while (page < 3) {
      INT_PTR answer;
      if (page == 0) answer = DialogBox(nullptr, MAKEINTRESOURCE(129), nullptr, EndsWithButton);
      if (page == 1) answer = DialogBox(nullptr, MAKEINTRESOURCE(130), nullptr, DestProc);
      if (page == 2) answer = DialogBox(nullptr, MAKEINTRESOURCE(131), nullptr, ConfirmProc);
      if (answer == IDOK) {
        ++page;
      } else if (answer == 101) {
        page = 1;
      } else if (DialogBox(nullptr, MAKEINTRESOURCE(134), nullptr, EndsWithButton) == IDOK) {
        return 1;
      }
    }
    return 0;
  }
};

TEST_F(DialogTest, ScriptedWizardGoesBackAndThroughItsCancelLoops) {
  Wizard::appDir = "C:";
  Script(
      "0 dialog 129 button 2\n"  // cancel on the welcome page...
      "0 dialog 134 button 2\n"  // ...and back to it
      "0 dialog 129 key RETURN\n"
      "0 dialog 130 text 1003 D:\\GAMES\\QORM\\SAVE\n"  // longer than the 16-byte buffer
      "0 dialog 130 button 1\n"
      "0 dialog 131 button 1004\n"  // back to the destination, which shows the folder as accepted
      "0 dialog 130 key ESCAPE\n"
      "0 dialog 134 button 2\n"
      "0 dialog 130 button 1\n"
      "0 dialog 131 button 1\n");
  EXPECT_EQ(Wizard::Run(), 0);
  EXPECT_EQ(Wizard::appDir, "D:\\GAMES\\QORM\\");  // 14 bytes and the terminator
  EXPECT_EQ(Lines("Dialog 129"),
            (std::vector<std::string>{
                "Dialog 129 shown: Setup", "Dialog 129 item 1000: ##", "Dialog 129 item 1: 継続",
                "Dialog 129 item 2: 中止", "Dialog 129 answer: button 2", "Dialog 129 ended: 2",
                "Dialog 129 shown: Setup", "Dialog 129 item 1000: ##", "Dialog 129 item 1: 継続",
                "Dialog 129 item 2: 中止", "Dialog 129 answer: key RETURN", "Dialog 129 ended: 1"}));
  const std::vector<std::string> answers = Lines("Dialog 13");
  std::vector<std::string> flow;
  for (const std::string& l : answers)
    if (l.find(" answer: ") != std::string::npos || l.find(" ended: ") != std::string::npos ||
        l.find(" item 1003") != std::string::npos || l.find(" item 1006") != std::string::npos)
      flow.push_back(l);
  EXPECT_EQ(flow, (std::vector<std::string>{"Dialog 134 answer: button 2",
                                            "Dialog 134 ended: 2",
                                            "Dialog 130 item 1003: C:",
                                            "Dialog 130 answer: text 1003: D:\\GAMES\\QORM\\SAVE",
                                            "Dialog 130 answer: button 1",
                                            "Dialog 130 ended: 1",
                                            "Dialog 131 item 1006: D:\\GAMES\\QORM\\",
                                            "Dialog 131 answer: button 1004",
                                            "Dialog 131 ended: 101",
                                            "Dialog 130 item 1003: D:\\GAMES\\QORM\\",
                                            "Dialog 130 answer: key ESCAPE",
                                            "Dialog 130 ended: 2",
                                            "Dialog 134 answer: button 2",
                                            "Dialog 134 ended: 2",
                                            "Dialog 130 item 1003: D:\\GAMES\\QORM\\",
                                            "Dialog 130 answer: button 1",
                                            "Dialog 130 ended: 1",
                                            "Dialog 131 item 1006: D:\\GAMES\\QORM\\",
                                            "Dialog 131 answer: button 1",
                                            "Dialog 131 ended: 1"}));
}

TEST_F(DialogTest, UnansweredDialogsGetTheirDefaultButtonOrCancel) {
  Wizard::appDir = "C:\\APP";
  // Nothing in the script: every page takes its default button, the run never waits.
  EXPECT_EQ(Wizard::Run(), 0);
  EXPECT_EQ(Lines("Dialog 129 not answered"),
            (std::vector<std::string>{"Dialog 129 not answered by the script: default button 1"}));
  EXPECT_EQ(Wizard::appDir, "C:\\APP");
  // A dialog without a default button gets Cancel.
  hako::dialogs::AddTemplate(MAKEINTRESOURCE(136), [] {
    DialogTemplate t = Welcome129();
    t.items = {PushButton("Skip", 1013, 10, 10, 40, 14), PushButton("Abort", 1015, 60, 10, 40, 14)};
    return t;
  }());
  auto proc = [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == WM_COMMAND) EndDialog(dialog, LOWORD(wParam) == IDCANCEL ? 3 : 0);
    return message == WM_INITDIALOG;
  };
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(136), nullptr, proc), 3);
  EXPECT_NE(Log().find("Dialog 136 not answered by the script: Cancel 2"), std::string::npos);
}

// A procedure that never ends its dialog.
INT_PTR NeverEnds(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(DialogTest, DialogThatNeverEndsIsClosedByTheQuitEvent) {
  Register();
  HWND main = Shown(WS_OVERLAPPEDWINDOW);
  Script("0 quit\n");
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(129), main, NeverEnds), IDCANCEL);
  EXPECT_NE(Log().find("Dialog 129 closed: the program quits"), std::string::npos);
  // Without a quit in the script: the default answer, then the program is asked to quit.
  hako::desktop::ResetForTests();
  hako::input::ResetForTests();
  hako::debug::Clear();
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(129), nullptr, NeverEnds), IDCANCEL);
  EXPECT_NE(Log().find("Dialog 129 did not end after its default answer"), std::string::npos);
  EXPECT_TRUE(hako::desktop::QuitRequested());
}

std::vector<std::string> g_guardLines;
void GuardEnded(const std::string& line) { g_guardLines.push_back(line); }

TEST_F(DialogTest, ADialogOrMessageBoxThatOnlyComesBackUnansweredEndsTheRun) {
  Register();
  g_guardLines.clear();
  hako::promptguard::ResetForTests(&GuardEnded);
  // The default button asks for the same dialog again, as an insert-disk prompt does.
  int shown = 0;
  while (g_guardLines.empty() && shown < 1000) {
    ++shown;
    DialogBox(nullptr, MAKEINTRESOURCE(129), nullptr, EndsWithButton);
  }
  EXPECT_EQ(shown, hako::promptguard::kRepeatLimit);
  ASSERT_EQ(g_guardLines.size(), 1u);
  EXPECT_EQ(g_guardLines[0], "hako: Dialog 129: not answered by the script 100 times in a row; the run ends");
  // Message boxes likewise; their texts are written as UTF-8. Scripted answers do not count.
  g_guardLines.clear();
  hako::promptguard::ResetForTests(&GuardEnded);
  Script("0 msgbox RETRY\n");
  const std::string text = J("ﾃﾞｨｽｸ");
  int asked = 0;
  while (g_guardLines.empty() && asked < 1000) {
    ++asked;
    MessageBox(nullptr, text.c_str(), "Setup", MB_RETRYCANCEL);
  }
  EXPECT_EQ(asked, hako::promptguard::kRepeatLimit + 1);
  ASSERT_EQ(g_guardLines.size(), 1u);
  EXPECT_EQ(g_guardLines[0],
            "hako: MessageBox: Setup: ﾃﾞｨｽｸ: not answered by the script 100 times in a row; the run ends");
  hako::promptguard::ResetForTests();
}

TEST_F(DialogTest, BadTemplatesItemsAndBuffersAreRefusedWithoutACrash) {
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(999), nullptr, EndsWithButton), -1);
  EXPECT_EQ(CreateDialog(nullptr, "NOSUCH", nullptr, EndsWithButton), nullptr);
  EXPECT_NE(Log().find("Dialog 999: no such dialog template"), std::string::npos);
  EXPECT_NE(Log().find("Dialog NOSUCH: no such dialog template"), std::string::npos);
  // An item of a class that does not exist fails the whole dialog.
  DialogTemplate bad = Welcome129();
  bad.items.push_back(DialogItem{"NoSuchClass", "", 5, 0, 0, 10, 10, 0, 0, false});
  hako::dialogs::AddTemplate("BAD", bad);
  EXPECT_EQ(DialogBox(nullptr, "bad", nullptr, EndsWithButton), -1);

  static bool checked = false;
  auto proc = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message != WM_INITDIALOG) return FALSE;
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetDlgItemText(dialog, 4711, buffer, sizeof buffer), 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_FALSE(SetDlgItemText(dialog, 4711, "x"));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 4711), 0u);
    EXPECT_EQ(GetDlgItem(dialog, 4711), nullptr);
    SetDlgItemText(dialog, 1000, J("ファイルをコピーしています").c_str());
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetDlgItemText(dialog, 1000, buffer, 5), 4u);
    EXPECT_EQ(std::string(buffer), J("ファイ").substr(0, 4));
    EXPECT_EQ(buffer[5], 'x');  // nothing written past the buffer's size
    EXPECT_EQ(GetDlgItemText(dialog, 1000, buffer, 0), 0u);
    EXPECT_FALSE(EndDialog(GetDlgItem(dialog, 1), 3));  // not a dialog
    checked = true;
    EndDialog(dialog, 1);
    return TRUE;
  };
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(129), nullptr, proc), 1);
  EXPECT_TRUE(checked);
  // Script events naming items that do not exist or are of the wrong kind are reported and skipped.
  Script("0 dialog 129 button 77\n0 dialog 129 radio 1\n0 dialog 129 text 1\n0 dialog 129 button 2\n");
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(129), nullptr, EndsWithButton), 2);
  EXPECT_NE(Log().find("Dialog 129: the script names item 77, which it does not have"), std::string::npos);
  EXPECT_NE(Log().find("Dialog 129: item 1 is not a radio button"), std::string::npos);
  EXPECT_NE(Log().find("Dialog 129: item 1 is not an edit field"), std::string::npos);
}

TEST_F(DialogTest, ScriptDialogLinesAreCheckedWhenLoaded) {
  const char* bad[] = {"0 dialog x button 1",  "0 dialog 1 push 1",    "0 dialog 1 button",
                       "0 dialog 1 key SPACE", "0 dialog 1 close now", "0 dialog 1 button 1 2"};
  for (const char* line : bad) {
    std::string error;
    EXPECT_FALSE(hako::input::LoadScript(line, &error)) << line;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_TRUE(hako::input::LoadScript("0 dialog 130 text 1003 \"  a b \\x82\\xA0 \"  # comment", &error))
      << error;
  hako::input::DialogAction a;
  ASSERT_TRUE(hako::input::TakeDialogAction([](int id) { return id == 130; }, &a));
  EXPECT_EQ(a.text, "  a b \x82\xA0 ");
}

TEST_F(DialogTest, RadioGroupsCloseBoxAndRightClick) {
  static std::vector<std::string> seen;
  seen.clear();
  auto proc = [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    switch (message) {
      case WM_INITDIALOG:
        CheckRadioButton(dialog, 101, 103, 103);
        CheckDlgButton(dialog, 201, BST_CHECKED);
        return TRUE;
      case WM_COMMAND:
        seen.push_back("command " + std::to_string(LOWORD(wParam)));
        if (LOWORD(wParam) == IDOK) {
          std::string state;
          for (int id : {101, 102, 103, 201}) state += std::to_string(IsDlgButtonChecked(dialog, id));
          seen.push_back(state);
        }
        return TRUE;
      case WM_CLOSE:
        seen.push_back("close");
        return TRUE;
      case WM_RBUTTONDOWN:
        seen.push_back("rbutton");
        EndDialog(dialog, 9);
        return TRUE;
      default:
        return FALSE;
    }
  };
  Script("0 dialog 403 radio 102\n0 dialog 403 button 1\n0 dialog 403 close\n0 dialog 403 rclick\n");
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(403), nullptr, proc), 9);
  // Choosing 102 unchecks 103 of its group only; the close box reaches WM_CLOSE.
  EXPECT_EQ(seen, (std::vector<std::string>{"command 102", "command 1", "0101", "close", "rbutton"}));
}

TEST_F(DialogTest, TabMovesTheFocusAndLeavingAnEditNotifiesIt) {
  static std::vector<int> notes;
  notes.clear();
  auto proc = [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == WM_INITDIALOG) return TRUE;  // focus on the first tab stop: the edit field
    if (message == WM_COMMAND) {
      if (HIWORD(wParam) == EN_KILLFOCUS) notes.push_back(-LOWORD(wParam));
      if (HIWORD(wParam) == BN_CLICKED) {
        notes.push_back(LOWORD(wParam));
        EndDialog(dialog, LOWORD(wParam));
      }
    }
    return FALSE;
  };
  // Tab leaves the edit (EN_KILLFOCUS) for button 1; Enter presses the focused button.
  Script("0 dialog 130 key TAB\n0 dialog 130 key TAB\n0 dialog 130 key RETURN\n");
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(130), nullptr, proc), 2);
  EXPECT_EQ(notes, (std::vector<int>{-1003, 2}));
}

// Progress of the second installer: a modeless child of the main window with an owner-painted
// bar, run by the installer's own loop; its cancel button asks a nested modal question.
struct Progress {
  static inline int cancelWord = 0;
  static inline int paints = 0;
  static inline RECT bar;
  static INT_PTR Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
      case WM_INITDIALOG:
        SetDlgItemText(dialog, 101, "");
        return TRUE;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(dialog, &ps);
        GetWindowRect(GetDlgItem(dialog, 102), &bar);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bar), 2);
        ++paints;
        EndPaint(dialog, &ps);
        return TRUE;
      }
      case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL &&
            DialogBox(nullptr, MAKEINTRESOURCE(409), dialog, EndsWithButton) != 7)
          cancelWord = 2;
        return TRUE;
      default:
        return FALSE;
    }
  }
  // At most 20 waiting messages, the dialog's keyboard first.
  static void Pump(HWND dialog) {
    MSG msg;
    for (int i = 0; i < 20 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      if (msg.message == WM_QUIT) {
        cancelWord = 2;
        return;
      }
      if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
  }
};

TEST_F(DialogTest, ModelessChildProgressWithNestedModalCancel) {
  Register();
  HWND main = Shown(WS_OVERLAPPEDWINDOW);
  Progress::cancelWord = 0;
  Progress::paints = 0;
  HWND dialog = CreateDialog(nullptr, MAKEINTRESOURCE(410), main, Progress::Proc);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetParent(dialog), main);
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1000)));
  // Cancel pressed during the third file; "No" in the question first, then "Yes" the second time.
  Script("3 dialog 410 button 2\n3 dialog 409 button 7\n5 dialog 410 button 2\n5 dialog 409 button 6\n");
  int files = 0;
  for (; files < 10 && Progress::cancelWord == 0; ++files) {
    SetDlgItemText(dialog, 101, ("FILE" + std::to_string(files) + ".DAT").c_str());
    InvalidateRect(dialog, nullptr, FALSE);
    UpdateWindow(dialog);
    Progress::Pump(dialog);
    Present();
  }
  EXPECT_EQ(files, 6);
  EXPECT_EQ(Progress::cancelWord, 2);
  EXPECT_GE(Progress::paints, 6);
  // The bar's rectangle in the dialog's client area: 44,28 133x12 at 8x13 base units, rounded.
  EXPECT_TRUE(Same(Progress::bar, RECT{88, 46, 354, 66}))
      << Progress::bar.left << "," << Progress::bar.top << "," << Progress::bar.right << ","
      << Progress::bar.bottom;
  EXPECT_TRUE(IsWindowEnabled(dialog));  // the question's owner is enabled again
  EXPECT_EQ(Lines("Dialog 409 ended"),
            (std::vector<std::string>{"Dialog 409 ended: 7", "Dialog 409 ended: 6"}));
  EXPECT_NE(Log().find("Dialog 409 item 6:  はい(&Y) "), std::string::npos);
  DestroyWindow(dialog);
  EXPECT_EQ(hako::dialogs::TemplateId(dialog), -1);
}

TEST_F(DialogTest, MessageBoxesStayAnsweredByTheScriptHeadless) {
  Script("0 msgbox RETRY\n");
  EXPECT_EQ(MessageBox(nullptr, "a", "b", MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(MessageBox(nullptr, "a", "b", MB_YESNO), IDYES);
  EXPECT_NE(Log().find("MessageBox: b: a"), std::string::npos);
}

// Once an end signal came, boxes are not shown and answer as their close box would, whatever the
// script says; the first such box tells the program, and each box after that ends the run (here the
// ending is recorded in place of the exit).
int g_endCode = 0;
int g_ends = 0;
void RecordEnd(int code) {
  g_endCode = code;
  ++g_ends;
}

TEST_F(DialogTest, MessageBoxesAfterAnEndSignalCloseUnansweredAndThenEndTheRun) {
  Script("0 msgbox YES\n0 msgbox YES\n0 msgbox YES\n0 msgbox YES\n0 msgbox YES\n0 msgbox YES\n");
  g_ends = 0;
  hako::signals::ResetForTests(&RecordEnd);
  hako::signals::RaiseForTests(15);
  const std::pair<UINT, int> cases[] = {{MB_OK, IDOK},
                                        {MB_OKCANCEL, IDCANCEL},
                                        {MB_YESNO, IDNO},
                                        {MB_YESNOCANCEL, IDCANCEL},
                                        {MB_RETRYCANCEL, IDCANCEL},
                                        {MB_ABORTRETRYIGNORE, IDABORT}};
  int asked = 0;
  for (const auto& [type, answer] : cases) {
    EXPECT_EQ(MessageBox(nullptr, "a", "b", type), answer) << type;
    EXPECT_EQ(g_ends, asked++) << type;
  }
  EXPECT_EQ(g_endCode, 128 + 15);
  EXPECT_EQ(Log().find("MessageBox:"), std::string::npos);
  hako::signals::ResetForTests();
}

// A dialog asked after the message loop turned the signal into the close request ends the run
// before it is made; one asked while the signal is still pending is closed as the program quits.
TEST_F(DialogTest, ADialogAfterTheSignalReachedTheProgramEndsTheRun) {
  g_ends = 0;
  hako::signals::ResetForTests(&RecordEnd);
  hako::signals::RaiseForTests(15);
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(129), nullptr, NeverEnds), IDCANCEL);
  EXPECT_EQ(g_ends, 0);
  EXPECT_NE(Log().find("Dialog 129 closed: the program quits"), std::string::npos);
  DialogBox(nullptr, MAKEINTRESOURCE(134), nullptr, NeverEnds);
  EXPECT_EQ(g_ends, 1);
  EXPECT_EQ(g_endCode, 128 + 15);
  hako::signals::ResetForTests();
}

}  // namespace
}  // namespace wintest
