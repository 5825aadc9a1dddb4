// The framework's dialog class: strings into the items on open and back on OK only, Escape and
// Cancel, custom answers from other buttons, modeless creation and centring.
#include "platform/mfc/dialog.h"

#include "platform/core/debug.h"
#include "platform/win/tests/dialog_fixtures.h"
#include "platform/win/tests/win_fixture.h"

namespace {

using namespace win;

// Dialog 130 with its edit item 1003 tied to AppDir; button 1004 closes it with the answer 101,
// which the test reads back from DoModal.
class DestDirDlg : public mfc::CDialog {
 public:
  DestDirDlg() : CDialog(130) {}
  mfc::CString AppDir;

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override { mfc::DDX_Text(dx, 1003, AppDir); }
  // Only command 1004 is handled here; every other command returns FALSE, so OK (1) and Cancel (2)
  // still end the dialog as the cases below expect.
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    if (LOWORD(static_cast<DWORD>(wParam)) != 1004) return FALSE;
    EndDialog(101);
    return TRUE;
  }
};

class MfcDialog : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    hako::dialogs::ResetForTests();
    hako::debug::Clear();
    DialogTemplate t = wintest::Destination130();
    // The fixture's template for 130 gets a button with id 1004, so OnCommand has an item to
    // answer for.
    t.items.push_back(PushButton("Back", 1004, 168, 44, 36, 14));
    hako::dialogs::AddTemplate(MAKEINTRESOURCE(130), t);
    // The welcome template is registered under 132, the id the modeless test creates.
    hako::dialogs::AddTemplate(MAKEINTRESOURCE(132), wintest::Welcome129());
  }
  void TearDown() override {
    hako::dialogs::ResetForTests();
    WinTest::TearDown();
  }
};

TEST_F(MfcDialog, StringsGoBackIntoTheMembersOnOkOnly) {
  struct Case {
    const char* script;
    INT_PTR answer;
    const char* appDir;
  } cases[] = {
      {"0 dialog 130 text 1003 D:\\GAME\\\n0 dialog 130 button 1\n", IDOK, "D:\\GAME\\"},
      {"0 dialog 130 text 1003 D:\\GAME\\\n0 dialog 130 button 2\n", IDCANCEL, "C:\\APP"},
      {"0 dialog 130 text 1003 E:\n0 dialog 130 key ESCAPE\n", IDCANCEL, "C:\\APP"},
      {"0 dialog 130 text 1003 E:\n0 dialog 130 button 1004\n", 101, "C:\\APP"},
      {"0 dialog 130 text 1003 F:\n0 dialog 130 key RETURN\n", IDOK, "F:"},
  };
  for (const Case& c : cases) {
    // Input is reset for each case so that one case's typed text and keys cannot carry into the
    // next.
    hako::input::ResetForTests();
    Script(c.script);
    DestDirDlg dlg;
    dlg.AppDir = "C:\\APP";
    EXPECT_EQ(dlg.DoModal(), c.answer) << c.script;
    // Only the two OK cases (button 1 and RETURN) bring the edited text back; Cancel, Escape and
    // the answer 101 leave the preset C:\APP.
    EXPECT_EQ(dlg.AppDir.str(), c.appDir) << c.script;
  }
  // The captured debug log shows that item 1003 was filled from AppDir when a dialog opened.
  EXPECT_NE(hako::debug::Captured().find("Dialog 130 item 1003: C:\\APP"), std::string::npos);
  // No template is registered under 999, so DoModal fails with -1.
  mfc::CDialog missing(999);
  EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(MfcDialog, ModelessDialogCentresItselfAndTheAppNamesItsBoxes) {
  mfc::CWinApp app("SETUP");
  mfc::CDialog copying(0);
  ASSERT_TRUE(copying.Create(132));
  copying.CenterWindow();
  RECT r;
  GetWindowRect(copying.m_hWnd, &r);
  // The test expects the window's centre to be within one pixel of (320, 240).
  EXPECT_NEAR(r.left + (r.right - r.left) / 2, 320, 1);
  EXPECT_NEAR(r.top + (r.bottom - r.top) / 2, 240, 1);
  // Create also fails for an unregistered template.
  EXPECT_FALSE(mfc::CDialog(0).Create(999));
  EXPECT_EQ(mfc::AfxMessageBox("text", MB_OK | MB_ICONWARNING), IDOK);
  // The message box is logged with the CWinApp's name "SETUP" ahead of its text.
  EXPECT_NE(hako::debug::Captured().find("MessageBox: SETUP: text"), std::string::npos);
  copying.DestroyWindow();
}

}  // namespace
