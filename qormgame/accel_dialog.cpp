// The start dialog (resource 269): asks whether DirectDraw is to use hardware acceleration.
#include "platform/core/resources.h"
#include "platform/core/sjis.h"
#include "platform/win/dialog.h"
#include "qormgame/qormgame.h"

namespace {

// The dialog's texts, Shift-JIS.
const std::string kCaption = hako::sjis::FromUtf8("ヴァントルスター");

// The font applies to the caption and every control because the style includes DS_SETFONT, at
// point size 9.
const std::string kFont = hako::sjis::FromUtf8("ＭＳ Ｐゴシック");

const std::string kUse = hako::sjis::FromUtf8("使用する");

const std::string kDontUse = hako::sjis::FromUtf8("使用しない");

const std::string kQuestion = hako::sjis::FromUtf8("ハードウェアアクセラレーションを使用しますか？");

const std::string kNote = hako::sjis::FromUtf8(
    "注）DirectXに対応していないボードの場合、「使用しない」にすることで少々のパフォーマンスの改善がみられる"
    "かもしれません。");

const std::string kAdvice = hako::sjis::FromUtf8(
    "「何いってるか分からない」という方は、とりあえず両方試してみて、良好な結果がでた方を使うといいでしょう"
    "。");

const std::string kStart = hako::sjis::FromUtf8("始める");

}  // namespace

// Builds the start dialog's template in dialog units and registers it under IDD_ACCEL.
void RegisterAccelDialog() {
  win::DialogTemplate t;
  t.style = win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU | win::DS_MODALFRAME | win::DS_SETFONT;
  t.cx = 123;
  t.cy = 135;
  t.caption = kCaption;
  t.fontName = kFont;
  t.pointSize = 9;
  // Only the static texts carry WS_GROUP, so the two radio buttons share one group and checking
  // one clears the other; the texts' id -1 means they are never addressed.
  t.items = {
      win::AutoRadioButton(kUse, IDC_ACCEL_USE, 7, 27, 42, 10),
      win::AutoRadioButton(kDontUse, IDC_ACCEL_DONTUSE, 53, 28, 47, 10),
      win::LText(kQuestion, -1, 7, 7, 96, 18, win::WS_GROUP),
      win::LText(kNote, -1, 7, 39, 109, 32, win::WS_GROUP),
      win::LText(kAdvice, -1, 7, 76, 109, 28, win::WS_GROUP),
      win::PushButton(kStart, IDC_ACCEL_START, 33, 106, 50, 14, win::WS_TABSTOP),
  };
  hako::dialogs::AddTemplate(win::MAKEINTRESOURCE(IDD_ACCEL), t);
}

// Records the choice in g_Qorm.useHardware as each radio button is clicked, and every exit ends
// the dialog with result 0.
win::INT_PTR AccelDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      // Only the button's look is set here; useHardware keeps its earlier value until a radio
      // button is clicked.
      win::CheckDlgButton(dialog, IDC_ACCEL_USE, win::BST_CHECKED);
      return win::TRUE;
    case win::WM_CLOSE:
      // Closing from the caption alone clears startGame; Start and a right click end the dialog
      // with the same result but leave it as it was.
      g_Qorm.startGame = 0;
      win::EndDialog(dialog, 0);
      return win::TRUE;
    case win::WM_RBUTTONDOWN:
      win::EndDialog(dialog, 0);
      return win::TRUE;
    case win::WM_COMMAND:
      // The whole parameter is compared, so only click notifications act.
      if (wParam == static_cast<win::WPARAM>(IDC_ACCEL_USE)) {
        g_Qorm.useHardware = 1;
      } else if (wParam == static_cast<win::WPARAM>(IDC_ACCEL_DONTUSE)) {
        g_Qorm.useHardware = 0;
      } else if (wParam == static_cast<win::WPARAM>(IDC_ACCEL_START)) {
        win::EndDialog(dialog, 0);
      }
      // Every command, recognised or not, is reported as handled.
      return win::TRUE;
    default:
      return win::FALSE;
  }
}
