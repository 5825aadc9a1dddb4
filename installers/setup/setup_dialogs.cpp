// setup's dialog templates: the backdrop, the three wizard pages, the copying and insert-disk
// dialogs, the cancel question, the warning and the group-manager wait, in dialog units of the
// 9-point proportional Gothic font.
#include "installers/setup/setup_dialogs.h"

#include <utility>

#include "installers/setup/setup_texts.h"
#include "platform/core/resources.h"
#include "platform/win/dialog.h"

namespace setup {
namespace {

using namespace win;

// A visible pop-up with a modal frame, a system menu and the caption "Setup", centred on the screen
// (which the backdrop covers), as the framework places a dialog whose template gives no position.
DialogTemplate Page(int cx, int cy, std::vector<DialogItem> items) {
  // DS_CENTER with no position places every page in the middle of the screen; DS_SETFONT makes the
  // font below apply to its items.
  DialogTemplate t;
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.cx = cx;
  t.cy = cy;
  t.caption = "Setup";
  // The font name and all other visible text go through Sj into Shift-JIS.
  t.fontName = Sj("ＭＳ Ｐゴシック");
  t.pointSize = 9;
  t.items = std::move(items);
  return t;
}

// SS_NOPREFIX shows an ampersand as itself. Lines are 9 dialog units tall unless cy says
// otherwise.
DialogItem Line(const char* utf8, int id, int x, int y, int cx, int cy = 9) {
  return LText(Sj(utf8), id, x, y, cx, cy, SS_NOPREFIX);
}

// The backdrop has no caption, font-sized items or controls; CBackdropDlg resizes it to the
// desktop and paints it.
DialogTemplate Backdrop102() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_VISIBLE;
  t.cx = 214;
  t.cy = 114;
  t.fontName = Sj("ＭＳ Ｐゴシック");
  t.pointSize = 9;
  return t;
}

// Statics 1000 to 1004 hold placeholders that CWelcomeDlg's data exchange replaces with the five
// start messages. Ids 1 and 2 are the standard OK and cancel buttons.
DialogTemplate Welcome129() {
  return Page(192, 89,
              {Line("##", 1000, 10, 8, 172), Line("##", 1001, 10, 19, 172), Line("##", 1002, 10, 30, 172),
               Line("##", 1003, 10, 41, 172), Line("##", 1004, 10, 52, 172),
               DefPushButton(Sj("継続"), 1, 40, 68, 44, 14), PushButton(Sj("中止"), 2, 108, 68, 44, 14)});
}

// Edit 1003 is bound to AppDir and receives focus on opening. Id -1 marks statics that are never
// addressed.
DialogTemplate DestDir130() {
  return Page(212, 94,
              {Line("ｱﾌﾟﾘｹｰｼｮﾝをｲﾝｽﾄｰﾙするﾃﾞｨﾚｸﾄﾘ名を", -1, 10, 8, 192),
               Line("入力して下さい。", -1, 10, 18, 192), Line("ｲﾝｽﾄｰﾙ先:", -1, 10, 34, 40),
               EditText(1003, 52, 32, 150, 12), Frame(-1, 10, 52, 192, 1, SS_ETCHEDHORZ),
               Line("ｲﾝｽﾄｰﾙを中止する場合は、中止ﾎﾞﾀﾝを押して下さい。", -1, 10, 58, 192),
               DefPushButton(Sj("継続"), 1, 56, 74, 44, 14), PushButton(Sj("中止"), 2, 112, 74, 44, 14)});
}

// Statics 1005, 1007 and 1006 receive the Windows, system and install folders, the last inside a
// black frame. Button 1004 ends the dialog with kAnswerBack in CConfirmDlg::OnCommand.
DialogTemplate Confirm131() {
  return Page(227, 139,
              {Line("次のﾃﾞｨﾚｸﾄﾘにｲﾝｽﾄｰﾙを行います。", -1, 10, 8, 207),
               Line("これでよければ、開始ﾎﾞﾀﾝを押して下さい。", -1, 10, 18, 207),
               Line("Windowsﾃﾞｨﾚｸﾄﾘ /", -1, 16, 34, 70), Line("", 1005, 88, 34, 129),
               Line("System ﾃﾞｨﾚｸﾄﾘ /", -1, 16, 46, 70), Line("", 1007, 88, 46, 129),
               Line("ｲﾝｽﾄｰﾙﾃﾞｨﾚｸﾄﾘ:", -1, 16, 60, 70), Frame(-1, 86, 57, 133, 14, SS_BLACKFRAME),
               Line("", 1006, 89, 60, 127), Frame(-1, 10, 76, 207, 1, SS_ETCHEDHORZ),
               Line("ｲﾝｽﾄｰﾙを中止するには、中止ﾎﾞﾀﾝ", -1, 10, 82, 207),
               Line("ｲﾝｽﾄｰﾙ先ﾃﾞｨﾚｸﾄﾘを変更するには、戻るﾎﾞﾀﾝを", -1, 10, 92, 207),
               Line("押して下さい。", -1, 10, 102, 207), DefPushButton(Sj("ｲﾝｽﾄｰﾙ開始"), 1, 20, 118, 60, 14),
               PushButton(Sj("戻る"), 1004, 84, 118, 60, 14), PushButton(Sj("中止"), 2, 148, 118, 60, 14)});
}

// Source and target statics 1008 and 1009 start empty. The page has no buttons, so it is only a
// progress notice.
DialogTemplate Copying132() {
  return Page(185, 79,
              {Line("しばらくお待ち下さい。", -1, 10, 8, 165), Frame(-1, 10, 20, 165, 1, SS_ETCHEDHORZ),
               Line("ﾌｧｲﾙをｺﾋﾟｰしています。", -1, 10, 26, 165), Line("転送元：", -1, 10, 42, 32),
               Line("", 1008, 44, 42, 131), Line("転送先：", -1, 10, 56, 32), Line("", 1009, 44, 56, 131)});
}

// Static 1010 receives the disk label and edit 1011 receives the source folder, which the user may
// change before Continue.
DialogTemplate InsertDisk133() {
  return Page(218, 89,
              {Line("以下のﾗﾍﾞﾙの付いたﾌﾛｯﾋﾟｰﾃﾞｨｽｸを挿入", -1, 10, 8, 198),
               Line("して下さい。", -1, 10, 18, 198), Line("ﾗﾍﾞﾙ", -1, 10, 34, 30),
               Line("", 1010, 42, 34, 166), Line("ﾄﾞﾗｲﾌﾞ", -1, 10, 50, 30), EditText(1011, 42, 48, 166, 12),
               DefPushButton(Sj("継続"), 1, 56, 68, 44, 14), PushButton(Sj("中止"), 2, 118, 68, 44, 14)});
}

// Button 1 (end) is the default, and the answer OK is what makes ConfirmCancel return 1; button 2
// returns to the step.
DialogTemplate Cancel134() {
  return Page(
      202, 104,
      {Line("セットアップを中止します。", -1, 10, 6, 182),
       Line("よろしければ、終了ﾎﾞﾀﾝを押して", -1, 10, 15, 182), Line("下さい。", -1, 10, 24, 182),
       Line("現時点で中止すると正常にセット", -1, 10, 36, 182),
       Line("アップが行われていません。", -1, 10, 45, 182),
       Line("セットアップをやり直して下さい。", -1, 10, 54, 182),
       Line("戻るﾎﾞﾀﾝを押すと、セットアップ", -1, 10, 66, 182), Line("を継続できます。", -1, 10, 75, 182),
       DefPushButton(Sj("終了"), 1, 44, 86, 50, 14), PushButton(Sj("戻る"), 2, 108, 86, 50, 14)});
}

// The texts of ids 1000 to 1004 are placeholders replaced by CWarningDlg's messages; buttons 1013,
// 1014 and 1015 give skip, force and abort.
DialogTemplate Warning136() {
  return Page(232, 74,
              {Line("IDC_MSG1", 1000, 10, 6, 212), Line("IDC_MSG2", 1001, 10, 15, 212),
               Line("IDC_MSG3", 1002, 10, 24, 212), Line("IDC_MSG4", 1003, 10, 33, 212),
               Line("IDC_MSG5", 1004, 10, 42, 212), PushButton(Sj("ｽｷｯﾌﾟ"), 1013, 30, 56, 50, 14),
               PushButton(Sj("強行"), 1014, 91, 56, 50, 14), PushButton(Sj("中止"), 1015, 152, 56, 50, 14)});
}

// The last line is 20 units tall so its text can wrap onto a second row.
DialogTemplate Progman138() {
  return Page(167, 64,
              {Line("しばらくお待ち下さい。", -1, 10, 8, 147), Frame(-1, 10, 20, 147, 1, SS_ETCHEDHORZ),
               Line("フォルダとアイテムの作成を要求しています。", -1, 10, 26, 147, 20)});
}

}  // namespace

void RegisterSetupDialogs() {
  // Each pair joins a dialog id from the header with the template built for it.
  const std::pair<unsigned, DialogTemplate> all[] = {
      {kBackdropDialog, Backdrop102()}, {kWelcomeDialog, Welcome129()}, {kDestDirDialog, DestDir130()},
      {kConfirmDialog, Confirm131()},   {kCopyingDialog, Copying132()}, {kInsertDiskDialog, InsertDisk133()},
      {kCancelDialog, Cancel134()},     {kWarningDialog, Warning136()}, {kProgmanDialog, Progman138()},
  };
  // Each template is registered under its numeric id as an integer resource name, so Create and
  // DoModal with that id find it.
  for (const auto& [id, t] : all) hako::dialogs::AddTemplate(win::MAKEINTRESOURCE(id), t);
}

}  // namespace setup
