// Dialog templates of the tests: two of the installers' dialogs as their layouts give them (the
// cancel question of the second installer and the destination page of the first), and a small
// three-page wizard with its cancel question, a progress dialog and a radio dialog.
#pragma once
#include <string>

#include "platform/core/sjis.h"
#include "platform/win/dialog.h"

namespace wintest {

inline std::string J(const char* utf8) { return hako::sjis::FromUtf8(utf8); }

// Cancel question: a modal pop-up, 10-point proportional Gothic, buttons 6 (default) and 7.
inline win::DialogTemplate Cancel409() {
  using namespace win;
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 234;
  t.cy = 72;
  t.caption = J("ｾｯﾄｱｯﾌﾟ");
  t.fontName = J("ＭＳ Ｐゴシック");
  t.pointSize = 10;
  t.items = {LText(J("ここで､ ｢%s｣ のｲﾝｽﾄｰﾙを中止することができます。 "
                     "ｲﾝｽﾄｰﾙをやり直す場合は、再度このｾｯﾄｱｯﾌﾟを実行してください。"),
                   101, 12, 8, 209, 26),
             CText(J("ｲﾝｽﾄｰﾙを 中止 しますか？"), -1, 12, 37, 204, 12),
             DefPushButton(J(" はい(&Y) "), 6, 52, 52, 50, 14),
             PushButton(J("いいえ(&N)"), 7, 131, 52, 50, 14)};
  return t;
}

// Destination page: 9-point, the edit field 1003, buttons 1 (default) and 2.
inline win::DialogTemplate Destination130() {
  using namespace win;
  DialogTemplate t;
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 212;
  t.cy = 94;
  t.caption = "Setup";
  t.fontName = J("ＭＳ Ｐゴシック");
  t.pointSize = 9;
  t.items = {LText(J("ｱﾌﾟﾘｹｰｼｮﾝをｲﾝｽﾄｰﾙするﾃﾞｨﾚｸﾄﾘ名を"), -1, 10, 8, 150, 9),
             LText(J("入力して下さい。"), -1, 10, 18, 150, 9),
             LText(J("ｲﾝｽﾄｰﾙ先:"), -1, 10, 34, 40, 9),
             EditText(1003, 52, 32, 110, 12),
             Frame(-1, 10, 52, 192, 1, SS_ETCHEDHORZ),
             LText(J("ｲﾝｽﾄｰﾙを中止する場合は、中止ﾎﾞﾀﾝを押して下さい。"), -1, 10, 58, 192, 9),
             DefPushButton(J("継続"), 1, 168, 8, 36, 14),
             PushButton(J("中止"), 2, 168, 26, 36, 14)};
  return t;
}

// Welcome page of the wizard: buttons 1 (default) and 2.
inline win::DialogTemplate Welcome129() {
  using namespace win;
  DialogTemplate t;
  t.cx = 192;
  t.cy = 89;
  t.caption = "Setup";
  t.items = {LText("##", 1000, 10, 8, 170, 9), DefPushButton(J("継続"), 1, 40, 68, 40, 14),
             PushButton(J("中止"), 2, 110, 68, 40, 14)};
  return t;
}

// Confirmation page: buttons 1 (default), 1004 (back) and 2.
inline win::DialogTemplate Confirm131() {
  using namespace win;
  DialogTemplate t;
  t.cx = 227;
  t.cy = 139;
  t.caption = "Setup";
  t.items = {LText("", 1006, 10, 40, 200, 9), DefPushButton(J("ｲﾝｽﾄｰﾙ開始"), 1, 10, 118, 60, 14),
             PushButton(J("戻る"), 1004, 80, 118, 60, 14), PushButton(J("中止"), 2, 150, 118, 60, 14)};
  return t;
}

// Cancel question of the wizard: buttons 1 (end) and 2 (back), 1 the default.
inline win::DialogTemplate Cancel134() {
  using namespace win;
  DialogTemplate t;
  t.cx = 202;
  t.cy = 104;
  t.caption = "Setup";
  t.items = {LText(J("セットアップを中止します。"), -1, 10, 8, 180, 9),
             DefPushButton(J("終了"), 1, 40, 84, 40, 14), PushButton(J("戻る"), 2, 110, 84, 40, 14)};
  return t;
}

// Progress: a visible child with a caption inside the main window; the bar is an owner-painted
// frame 102, the field 101 the file name, and a hidden frame 1000 painted as a sunken line.
inline win::DialogTemplate Progress410() {
  using namespace win;
  DialogTemplate t;
  t.style = WS_CHILD | WS_VISIBLE | WS_CAPTION;
  t.cx = 221;
  t.cy = 68;
  t.caption = J("ｾｯﾄｱｯﾌﾟ - ﾌｧｲﾙ転送");
  t.pointSize = 10;
  t.items = {RText(J("ﾌｧｲﾙ："), -1, 8, 12, 34, 10), LText("", 101, 44, 12, 162, 10),
             Frame(102, 44, 28, 133, 12, SS_BLACKFRAME), Frame(1000, 8, 44, 205, 2, SS_BLACKFRAME, true),
             DefPushButton(J("ｷｬﾝｾﾙ"), 2, 85, 49, 50, 14)};
  return t;
}

// Radio buttons in two groups, as in the graphic-mode choice, with an OK and no Cancel.
inline win::DialogTemplate Radios403() {
  using namespace win;
  DialogTemplate t;
  t.cx = 248;
  t.cy = 165;
  t.caption = "Mode";
  t.pointSize = 10;
  t.items = {GroupBox(J("ｸﾞﾗﾌｨｯｸﾓｰﾄﾞ選択："), 104, 12, 79, 225, 56),
             AutoRadioButton("A", 101, 18, 92, 205, 12, WS_TABSTOP | WS_GROUP),
             AutoRadioButton("B", 102, 18, 104, 205, 12),
             AutoRadioButton("C", 103, 18, 116, 205, 12),
             AutoRadioButton("X", 201, 18, 128, 205, 12, WS_TABSTOP | WS_GROUP),
             DefPushButton("OK", 1, 133, 142, 50, 14, WS_TABSTOP | WS_GROUP)};
  return t;
}

}  // namespace wintest
