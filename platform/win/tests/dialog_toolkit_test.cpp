// Dialogs on the real toolkit (needs a display, e.g. under xvfb-run; skipped without one): buttons
// pressed and text typed through the toolkit's events, EndDialog's code and the edit text read
// back, and the Japanese text drawn.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/core/env.h"
#include "platform/core/msgbox.h"
#include "platform/core/signals.h"
#include "platform/win/dialog_testing.h"
#include "platform/win/fltk_toolkit.h"
#include "platform/win/program.h"
#include "platform/win/tests/dialog_fixtures.h"
#include "platform/win/tests/win_fixture.h"

namespace wintest {
namespace {

using namespace win;

class DialogToolkitTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    hako::dialogs::ResetForTests();
    if (!hako::dialogs::UseToolkitForTests(true)) GTEST_SKIP() << "no display";
    DialogTemplate t;
    t.cx = 200;
    t.cy = 100;
    t.caption = J("ヴァントルスター");
    t.items = {LText(J("ハードウェアアクセラレーションを使用しますか？"), 100, 7, 7, 180, 20),
               AutoRadioButton(J("使用する"), 1000, 7, 30, 60, 10, WS_TABSTOP | WS_GROUP),
               AutoRadioButton(J("使用しない"), 1001, 80, 30, 60, 10),
               EditText(200, 7, 50, 120, 12),
               DefPushButton("OK", 1, 40, 80, 50, 14),
               PushButton(J("中止"), 2, 110, 80, 50, 14)};
    hako::dialogs::AddTemplate(MAKEINTRESOURCE(1), t);
    DialogTemplate child = Progress410();
    hako::dialogs::AddTemplate(MAKEINTRESOURCE(410), child);
  }
  void TearDown() override {
    hako::dialogs::UseToolkitForTests(false);
    hako::dialogs::ResetForTests();
    WinTest::TearDown();
  }
};

struct Seen {
  static inline std::string typed;
  static inline UINT radio = 0;
  static inline int drawn = 0;
  static inline int pressed = IDOK;
};

INT_PTR Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CheckRadioButton(dialog, 1000, 1001, 1000);
      SetTimer(dialog, 1, 10, nullptr);
      return TRUE;
    case WM_TIMER: {
      KillTimer(dialog, 1);
      hako::dialogs::ClickForTests(GetDlgItem(dialog, 1001));
      hako::dialogs::TypeForTests(GetDlgItem(dialog, 200), "C:\\テスト");
      // The text's area: anything drawn in it differs from the dialog's face colour.
      RECT area;
      GetWindowRect(GetDlgItem(dialog, 100), &area);
      MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
      std::vector<std::uint32_t> pixels;
      if (hako::dialogs::ReadPixelsForTests(dialog, area, &pixels)) {
        for (std::uint32_t p : pixels) Seen::drawn += p != pixels.front() ? 1 : 0;
      }
      hako::dialogs::ClickForTests(GetDlgItem(dialog, Seen::pressed));
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        char text[64];
        GetDlgItemText(dialog, 200, text, sizeof text);
        Seen::typed = text;
        Seen::radio = IsDlgButtonChecked(dialog, 1001);
        EndDialog(dialog, LOWORD(wParam) == IDOK ? 42 : 43);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

TEST_F(DialogToolkitTest, ModalDialogIsPressedTypedIntoAndDrawn) {
  for (int button : {IDOK, IDCANCEL}) {
    Seen::pressed = button;
    Seen::drawn = 0;
    Seen::typed.clear();
    EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(1), nullptr, Proc), button == IDOK ? 42 : 43);
    EXPECT_EQ(Seen::typed, J("C:\\テスト"));
    EXPECT_EQ(Seen::radio, BST_CHECKED);
    EXPECT_GT(Seen::drawn, 20);
  }
}

INT_PTR ChildProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    SetWindowLongPtr(dialog, GWLP_USERDATA, 2);
    return TRUE;
  }
  return message == WM_INITDIALOG;
}

TEST_F(DialogToolkitTest, ModelessChildIsPressedThroughTheToolkit) {
  Register();
  HWND main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
  HWND dialog = CreateDialog(nullptr, MAKEINTRESOURCE(410), main, ChildProc);
  ASSERT_NE(dialog, nullptr);
  SetDlgItemText(dialog, 101, "FILE.DAT");
  ASSERT_TRUE(hako::dialogs::ClickForTests(GetDlgItem(dialog, IDCANCEL)));
  MSG msg;
  for (int i = 0; i < 100 && GetWindowLongPtr(dialog, GWLP_USERDATA) == 0; ++i) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
  }
  EXPECT_EQ(GetWindowLongPtr(dialog, GWLP_USERDATA), 2);
  RECT area;
  GetWindowRect(GetDlgItem(dialog, 101), &area);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
  std::vector<std::uint32_t> pixels;
  ASSERT_TRUE(hako::dialogs::ReadPixelsForTests(dialog, area, &pixels));
  int drawn = 0;
  for (std::uint32_t p : pixels) drawn += p != pixels.front() ? 1 : 0;
  EXPECT_GT(drawn, 5);
  DestroyWindow(dialog);
}

// Every button set of message boxes: each button pressed through the toolkit gives its answer code.
TEST_F(DialogToolkitTest, MessageBoxButtonsAnswerTheirCodes) {
  const char* yes = "はい(&Y)";
  const char* no = "いいえ(&N)";
  const char* cancel = "キャンセル";
  const char* retry = "再試行(&R)";
  struct Case {
    UINT type;
    std::vector<std::string> labels;
    std::vector<int> answers;
  };
  const Case cases[] = {
      {MB_OK | MB_ICONINFORMATION, {"OK"}, {IDOK}},
      {MB_OKCANCEL | MB_ICONQUESTION, {"OK", cancel}, {IDOK, IDCANCEL}},
      {MB_RETRYCANCEL | MB_ICONWARNING, {retry, cancel}, {IDRETRY, IDCANCEL}},
      {MB_ABORTRETRYIGNORE | MB_ICONSTOP, {"中止(&A)", retry, "無視(&I)"}, {IDABORT, IDRETRY, IDIGNORE}},
      {MB_YESNO | MB_ICONQUESTION, {yes, no}, {IDYES, IDNO}},
      {MB_YESNOCANCEL, {yes, no, cancel}, {IDYES, IDNO, IDCANCEL}},
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      std::vector<std::string> labels;
      const int answer = hako::dialogs::ToolkitMessageBoxForTests(
          nullptr, J("ﾌｫﾙﾀﾞ C:\\ABC は存在しません。").c_str(), J("ｾｯﾄｱｯﾌﾟ").c_str(), c.type,
          static_cast<int>(i), &labels, nullptr);
      EXPECT_EQ(answer, c.answers[i]) << "type " << c.type << " button " << i;
      EXPECT_EQ(labels, c.labels) << "type " << c.type;
    }
  }
}

// Texts on the toolkit (message boxes, buttons, captions): Windows line breaks break lines instead of
// showing as ^M, and '@' is shown as written rather than taken for a symbol.
TEST(ToolkitLabelTest, LineBreaksAndAtSignsAreShownAsWritten) {
  const struct {
    std::string sjis;
    const char* shown;
  } cases[] = {
      {J("実行時エラー '53':\r\n\r\nファイルが見つかりません。"),
       "実行時エラー '53':\n\nファイルが見つかりません。"},
      {"a\rb", "a\nb"},
      {"a\nb\r", "a\nb\n"},
      {"mail@host", "mail@@host"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(hako::fltk::Label(c.sjis), c.shown) << c.shown;
}

// A message box up when SIGTERM comes is closed within a moment, answered as by its close box; the
// boxes of a program start drawn by the toolkit, with a display and no window yet. A box asked after
// that ends the run (recorded here in place of the exit).
int g_endCode = 0;
std::chrono::steady_clock::time_point g_raisedAt;
bool g_closedByTest = false;

// Rows of an edit field's inner area (its frame left out) holding the text's ink, in the columns of
// its first letters (away from where a caret may blink).
int InkRows(HWND dialog, int field) {
  RECT area;
  GetWindowRect(GetDlgItem(dialog, field), &area);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
  InflateRect(&area, -3, -3);
  area.right = area.left + 12;
  std::vector<std::uint32_t> pixels;
  if (!hako::dialogs::ReadPixelsForTests(dialog, area, &pixels)) return -1;
  const int w = area.right - area.left, h = area.bottom - area.top;
  int first = -1, last = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (pixels[static_cast<std::size_t>(y * w + x)] != 0xFFFFFF) {
        if (first < 0) first = y;
        last = y;
      }
  return first < 0 ? 0 : last - first + 1;
}

struct Ink {
  static inline int small = 0, tall = 0;
};

INT_PTR InkProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetDlgItemText(dialog, 300, "qgpy");
    SetDlgItemText(dialog, 301, "qgpy");
    SetTimer(dialog, 1, 10, nullptr);
    return TRUE;
  }
  if (message == WM_TIMER) {
    KillTimer(dialog, 1);
    Ink::small = InkRows(dialog, 300);
    Ink::tall = InkRows(dialog, 301);
    EndDialog(dialog, 1);
    return TRUE;
  }
  return FALSE;
}

// An edit field of the installers' height draws its text whole, descenders and all: in the dialog's
// font, as a tall field draws it.
TEST_F(DialogToolkitTest, AnEditFieldDrawsItsTextWhole) {
  DialogTemplate t;
  t.cx = 200;
  t.cy = 80;
  t.caption = "Ink";
  t.items = {DefPushButton("OK", 1, 140, 60, 50, 14), EditText(300, 7, 7, 164, 13),
             EditText(301, 7, 30, 164, 26)};
  hako::dialogs::AddTemplate(MAKEINTRESOURCE(2), t);
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(2), nullptr, InkProc), 1);
  EXPECT_GT(Ink::small, 4);
  EXPECT_EQ(Ink::small, Ink::tall);
}

TEST_F(DialogToolkitTest, SignalClosesAShownMessageBox) {
  char a0[] = "prog";
  char* argv[] = {a0, nullptr};
  hako::RunProgram(1, argv, [](HINSTANCE, HINSTANCE, char*, int) { return 0; });
  ::setenv("HAKO_BACKEND", "sdl", 1);
  hako::env::ResetForTests();
  g_endCode = 0;
  hako::signals::ResetForTests([](int code) { g_endCode = code; });
  // The signal comes once the box is up; the moment is timed from the signal, since a busy machine
  // may take long to show the box.
  g_raisedAt = std::chrono::steady_clock::time_point::max();
  Fl::add_timeout(0.3, [](void*) {
    g_raisedAt = std::chrono::steady_clock::now();
    hako::signals::RaiseForTests(SIGTERM);
  });
  // Should the box stay up, it is closed after a while so that the test ends.
  g_closedByTest = false;
  Fl_Timeout_Handler closeAll = [](void*) {
    g_closedByTest = true;
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) w->hide();
  };
  Fl::add_timeout(30, closeAll);
  const int answer = MessageBox(nullptr, J("エラー 53").c_str(), J("ｵﾌﾟｼｮﾝ").c_str(), MB_YESNO);
  const auto closedAt = std::chrono::steady_clock::now();
  Fl::remove_timeout(closeAll);
  EXPECT_EQ(answer, IDNO);
  EXPECT_FALSE(g_closedByTest);
  EXPECT_TRUE(g_raisedAt != std::chrono::steady_clock::time_point::max());
  EXPECT_LT(std::chrono::duration<double>(closedAt - g_raisedAt).count(), 2.0);
  EXPECT_EQ(g_endCode, 0);
  // A box after that is not shown: the run ends.
  EXPECT_EQ(MessageBox(nullptr, "a", "b", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(g_endCode, 128 + SIGTERM);
  hako::signals::ResetForTests();
  ::setenv("HAKO_BACKEND", "headless", 1);
  hako::env::ResetForTests();
}

}  // namespace
}  // namespace wintest
