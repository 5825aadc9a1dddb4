// The start dialog (resource 269): asks whether DirectDraw is to use hardware acceleration.
#include "platform/core/resources.h"
#include "platform/win/dialog.h"
#include "qormgame/qormgame.h"

namespace {

// The dialog's texts, Shift-JIS.
// "ヴァントルスター"
constexpr const char kCaption[] = "\x83\x94\x83\x40\x83\x93\x83\x67\x83\x8B\x83\x58\x83\x5E\x81\x5B";

// "ＭＳ Ｐゴシック"
constexpr const char kFont[] =
    "\x82\x6C\x82\x72"
    " \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";

// "使用する"
constexpr const char kUse[] = "\x8E\x67\x97\x70\x82\xB7\x82\xE9";

// "使用しない"
constexpr const char kDontUse[] = "\x8E\x67\x97\x70\x82\xB5\x82\xC8\x82\xA2";

// "ハードウェアアクセラレーションを使用しますか？"
constexpr const char kQuestion[] =
    "\x83\x6E\x81\x5B\x83\x68\x83\x45\x83\x46\x83\x41\x83\x41\x83\x4E\x83\x5A\x83\x89\x83\x8C\x81\x5B\x83\x56"
    "\x83\x87\x83\x93\x82\xF0\x8E\x67\x97\x70\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48";

// "注）DirectXに対応していないボードの場合、「使用しない」にすることで少々のパフォーマンスの改善がみられるかもしれません。"
constexpr const char kNote[] =
    "\x92\x8D\x81\x6A"
    "DirectX\x82\xC9\x91\xCE\x89\x9E\x82\xB5\x82\xC4\x82\xA2\x82\xC8\x82\xA2\x83\x7B\x81\x5B\x83\x68\x82\xCC"
    "\x8F\xEA\x8D\x87\x81\x41\x81\x75\x8E\x67\x97\x70\x82\xB5\x82\xC8\x82\xA2\x81\x76\x82\xC9\x82\xB7\x82\xE9"
    "\x82\xB1\x82\xC6\x82\xC5\x8F\xAD\x81\x58\x82\xCC\x83\x70\x83\x74\x83\x48\x81\x5B\x83\x7D\x83\x93\x83\x58"
    "\x82\xCC\x89\xFC\x91\x50\x82\xAA\x82\xDD\x82\xE7\x82\xEA\x82\xE9\x82\xA9\x82\xE0\x82\xB5\x82\xEA\x82\xDC"
    "\x82\xB9\x82\xF1\x81\x42";

// "「何いってるか分からない」という方は、とりあえず両方試してみて、良好な結果がでた方を使うといいでしょう。"
constexpr const char kAdvice[] =
    "\x81\x75\x89\xBD\x82\xA2\x82\xC1\x82\xC4\x82\xE9\x82\xA9\x95\xAA\x82\xA9\x82\xE7\x82\xC8\x82\xA2\x81\x76"
    "\x82\xC6\x82\xA2\x82\xA4\x95\xFB\x82\xCD\x81\x41\x82\xC6\x82\xE8\x82\xA0\x82\xA6\x82\xB8\x97\xBC\x95\xFB"
    "\x8E\x8E\x82\xB5\x82\xC4\x82\xDD\x82\xC4\x81\x41\x97\xC7\x8D\x44\x82\xC8\x8C\x8B\x89\xCA\x82\xAA\x82\xC5"
    "\x82\xBD\x95\xFB\x82\xF0\x8E\x67\x82\xA4\x82\xC6\x82\xA2\x82\xA2\x82\xC5\x82\xB5\x82\xE5\x82\xA4\x81"
    "\x42";

// "始める"
constexpr const char kStart[] = "\x8E\x6E\x82\xDF\x82\xE9";

}  // namespace

void RegisterAccelDialog() {
  win::DialogTemplate t;
  t.style = win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU | win::DS_MODALFRAME | win::DS_SETFONT;
  t.cx = 123;
  t.cy = 135;
  t.caption = kCaption;
  t.fontName = kFont;
  t.pointSize = 9;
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

win::INT_PTR AccelDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      win::CheckDlgButton(dialog, IDC_ACCEL_USE, win::BST_CHECKED);
      return win::TRUE;
    case win::WM_CLOSE:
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
      return win::TRUE;
    default:
      return win::FALSE;
  }
}
