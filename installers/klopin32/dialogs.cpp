// klopin32's dialogs: the templates of the welcome, destination, graphic-mode, cancel, progress and
// final dialogs (dialog units of the 10-point proportional Gothic), and their procedures.
#include <utility>

#include "installers/klopin32/klopin_app.h"
#include "platform/core/files.h"
#include "platform/core/resources.h"
#include "platform/core/safe_path.h"
#include "platform/core/sjis.h"
#include "platform/win/dialog_template.h"

namespace klopin32 {
namespace {

using namespace win;

// Item and caption text is written in UTF-8 and converted to the Shift-JIS narrow strings the
// templates carry.
std::string Sj(const char* utf8) { return hako::sjis::FromUtf8(utf8); }

// Every dialog but 409 is a visible child of the main window with its caption and no modal frame.
DialogTemplate Child(const char* caption, int cx, int cy, std::vector<DialogItem> items) {
  DialogTemplate t;
  // DS_SETFONT makes the font name and point size below take effect, and every item's coordinates
  // are dialog units of that font.
  t.style = WS_CHILD | WS_VISIBLE | WS_CAPTION | DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  t.caption = Sj(caption);
  t.fontName = Sj("ＭＳ Ｐゴシック");
  t.pointSize = 10;
  t.items = std::move(items);
  return t;
}

// The %s in items 110 and 101 is filled by FormatItemWithTitle; the buttons 101 (install), 102
// (graphic mode) and 2 (exit) each end the dialog with their own id.
DialogTemplate Welcome400() {
  return Child("ｾｯﾄｱｯﾌﾟ", 212, 142,
               {CText(Sj(" %s \nｲﾝｽﾄｰﾙﾌﾟﾛｸﾞﾗﾑへようこそ！"), 110, 13, 13, 189, 26, SS_NOPREFIX),
                GroupBox(Sj("ｾｯﾄｱｯﾌﾟ選択："), -1, 8, 50, 194, 59),
                DefPushButton(Sj("｢%s｣ｲﾝｽﾄｰﾙ"), 101, 13, 72, 184, 16),
                PushButton(Sj("  ｸﾞﾗﾌｨｯｸﾓｰﾄﾞ 変更  "), 102, 13, 88, 184, 16),
                PushButton(Sj("ｾｯﾄｱｯﾌﾟ終了"), 2, 150, 119, 52, 14)});
}

// Edit 100 holds the folder, 101 and 102 show required and free space in Kb, and the area of frame
// 1000 is drawn sunken in WM_PAINT.
DialogTemplate Destination401() {
  return Child("ｾｯﾄｱｯﾌﾟ", 244, 92,
               {LText(Sj("%s \nｲﾝｽﾄｰﾙ先（ﾄﾞﾗｲﾌﾞとﾌｫﾙﾀﾞ）："), 110, 10, 6, 172, 21, SS_NOPREFIX),
                EditText(100, 10, 29, 164, 13), Frame(1000, 10, 50, 224, 2, SS_BLACKFRAME, true),
                RText(Sj("  必要ﾃﾞｨｽｸ容量："), 500, 13, 61, 118, 8), RText("Kb", 101, 138, 61, 74, 8),
                RText(Sj("  空きﾃﾞｨｽｸ容量："), -1, 13, 73, 118, 8), RText("Kb", 102, 138, 73, 74, 8),
                DefPushButton("OK", 1, 185, 11, 50, 14), PushButton(Sj("ｾｯﾄｱｯﾌﾟ終了"), 2, 185, 28, 50, 14)});
}

// WS_GROUP on the first radio button and on OK makes the three radio buttons 101 to 103 one group.
DialogTemplate GraphicMode403() {
  return Child(
      "ｾｯﾄｱｯﾌﾟ - ｸﾞﾗﾌｨｯｸﾓｰﾄﾞ", 248, 165,
      {CText(Sj("通常は､ 高性能な ｢専用ｸﾞﾗﾌｨｯｸﾄﾞﾗｲﾊﾞ｣ の使用をお勧めします。"), -1, 12, 16, 226, 17),
       LText(Sj("一部のｼｽﾃﾑ環境では､ ｸﾞﾗﾌｨｯｸﾄﾞﾗｲﾊﾞが適切に動作しない可能性があります。 "
                "ｸﾞﾗﾌｨｯｸなどに問題が発生した場合は､ ｢Windows 標準ﾄﾞﾗｲﾊﾞ｣ に変更してください。"),
             -1, 12, 39, 226, 26),
       GroupBox(Sj("ｸﾞﾗﾌｨｯｸﾓｰﾄﾞ選択："), 104, 12, 79, 225, 56),
       AutoRadioButton(Sj("専用ｸﾞﾗﾌｨｯｸﾄﾞﾗｲﾊﾞ  (お勧め)  "), 101, 18, 92, 205, 12, WS_GROUP | WS_TABSTOP),
       AutoRadioButton(Sj("Windows 標準ﾄﾞﾗｲﾊﾞ"), 102, 18, 104, 205, 12),
       AutoRadioButton(Sj("Microsoft WinG ﾄﾞﾗｲﾊﾞ"), 103, 18, 116, 205, 12),
       DefPushButton("OK", 1, 133, 142, 50, 14, WS_GROUP | WS_TABSTOP),
       PushButton(Sj("ｷｬﾝｾﾙ"), 2, 187, 142, 50, 14)});
}

// Buttons 6 and 7 carry the values of IDYES and IDNO, which CancelDlgProc passes to EndDialog as
// the dialog's result.
DialogTemplate Cancel409() {
  DialogTemplate t = Child(
      "ｾｯﾄｱｯﾌﾟ", 234, 72,
      {LText(Sj("ここで､ ｢%s｣ のｲﾝｽﾄｰﾙを中止することができます。 "
                "ｲﾝｽﾄｰﾙをやり直す場合は、再度このｾｯﾄｱｯﾌﾟを実行してください。"),
             101, 12, 8, 209, 26, SS_NOPREFIX),
       CText(Sj("ｲﾝｽﾄｰﾙを 中止 しますか？"), -1, 12, 37, 204, 12),
       DefPushButton(Sj(" はい(&Y) "), 6, 52, 52, 50, 14), PushButton(Sj("いいえ(&N)"), 7, 131, 52, 50, 14)});
  // A modal pop-up, shown in the middle of the screen.
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  return t;
}

DialogTemplate Progress410() {
  return Child("ｾｯﾄｱｯﾌﾟ - ﾌｧｲﾙ転送", 221, 68,
               {RText(Sj("ﾌｧｲﾙ："), -1, 8, 12, 34, 10), LText("", 101, 44, 12, 162, 10, SS_NOPREFIX),
                Frame(102, 44, 28, 133, 12, SS_BLACKFRAME), DefPushButton(Sj("ｷｬﾝｾﾙ"), 2, 85, 49, 50, 14)});
}

DialogTemplate Done411() {
  return Child("ｾｯﾄｱｯﾌﾟ", 234, 73,
               {CText(Sj(" %s \nｲﾝｽﾄｰﾙに成功しました！"), 101, 12, 9, 209, 17, SS_NOPREFIX),
                CText("...", 102, 12, 29, 209, 17), DefPushButton(Sj("ｾｯﾄｱｯﾌﾟ終了(&Q)"), 2, 78, 50, 76, 15)});
}

DialogTemplate Done412() {
  return Child("ｾｯﾄｱｯﾌﾟ", 234, 167,
               {CText(Sj(" %s \nｲﾝｽﾄｰﾙに成功しました！"), 101, 11, 8, 209, 19, SS_NOPREFIX),
                CText("...", 102, 11, 29, 209, 17), GroupBox(Sj("◆留意事項"), -1, 8, 52, 219, 81),
                LText(Sj("通常､ ｲﾝｽﾄｰﾙしたｱﾌﾟﾘｹｰｼｮﾝは､ 高性能な｢専用ｸﾞﾗﾌｨｯｸﾄﾞﾗｲﾊﾞ｣ を使用します。"
                         "ただし、一部のｼｽﾃﾑ環境では､ ｸﾞﾗﾌｨｯｸﾄﾞﾗｲﾊﾞが適切に動作しない可能性があります。"),
                      -1, 13, 72, 209, 26),
                LText(Sj("ｸﾞﾗﾌｨｯｸなどに問題が発生した場合は､ 再度このｾｯﾄｱｯﾌﾟを実行して "
                         "［ｸﾞﾗﾌｨｯｸﾓｰﾄﾞ変更］を選択し､ ｢Windows 標準ﾄﾞﾗｲﾊﾞ｣ に設定し直してください。"),
                      -1, 13, 101, 209, 26),
                DefPushButton(Sj("ｾｯﾄｱｯﾌﾟ終了(&Q)"), 2, 80, 144, 76, 14)});
}

// The WM_CTLCOLOR messages form one contiguous range, so every dialog hands all of them to
// OnCtlColor before its switch.
bool IsColourMessage(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// A WM_COMMAND wParam carries the notification code in its high word and the control id in its low
// word.
bool Clicked(WPARAM wParam) { return HIWORD(static_cast<DWORD>(wParam)) == BN_CLICKED; }

int CommandId(WPARAM wParam) { return LOWORD(static_cast<DWORD>(wParam)); }

// Ends a child dialog: its centre is kept for the following one, and a message wakes the loop
// that waits for the cancel word.
INT_PTR EndWith(HWND dialog, int code) {
  RememberDialogCentre(dialog);
  App().cancelWord = code;
  PostMessage(App().mainWindow, WM_NULL, 0, 0);
  return TRUE;
}

std::string ItemText(HWND dialog, int item) {
  // The zero-initialised MAX_PATH buffer means a failed read gives an empty string; longer text is
  // truncated to fit.
  char text[win::MAX_PATH] = {};
  GetDlgItemText(dialog, item, text, sizeof text);
  return text;
}

// True only for a path that exists and is a directory.
bool CanEnter(const std::string& folder) {
  const DWORD attributes = GetFileAttributes(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// OK of the destination dialog: true when the folder is taken.
bool AcceptDestination(HWND dialog) {
  // installFolder is rewritten at each stage so the messages and CreateInstallFolder see the
  // folder in its current form.
  AppState& app = App();
  std::string folder = ItemText(dialog, 100);
  app.installFolder = folder;
  // The folder must also be one the installer may write below (no dot or device components).
  if (!IsAcceptableFolder(folder) || hako::safepath::CheckRoot(folder) != hako::safepath::Status::Ok) {
    // Rejected folders keep the dialog open, because the caller ends it only on true.
    WarningString(MSG_BAD_FOLDER);
    return false;
  }
  // The comparison with the package's source folder uses the trailing-backslash form and ignores
  // case, so installing into the source folder is refused.
  AddBackslash(folder);
  if (hako::sjis::EqualNoCase(folder, app.package.SourceFolder)) {
    WarningString(MSG_BAD_FOLDER);
    return false;
  }
  // With RequiredKb 5000 and 3000 Kb free the user is asked: Retry measures again, Abort rejects
  // and Ignore accepts; an unknown free space is accepted without asking.
  for (;;) {
    const std::uint32_t free = GetFreeKb(folder);
    if (free == kUnknownFreeKb || free >= app.package.Directory.RequiredKb) break;
    const int answer = MessageString(MSG_LOW_SPACE, MB_ICONINFORMATION | MB_ABORTRETRYIGNORE);
    if (answer == IDABORT) return false;
    if (answer == IDIGNORE) break;
  }
  // The existence check and CreateInstallFolder work on the form without the trailing backslash,
  // and CreateInstallFolder takes no argument, so installFolder must be set first.
  RemoveBackslash(folder);
  app.installFolder = folder;
  if (!CanEnter(folder)) {
    if (AskYesNoWithFile(MSG_NO_FOLDER, folder) != IDYES) return false;
    if (CreateInstallFolder() != 0) {
      WarnWithFile(MSG_CANNOT_CREATE, folder);
      return false;
    }
  }
  // The accepted folder is stored with a trailing backslash.
  AddBackslash(folder);
  app.installFolder = folder;
  return true;
}

}  // namespace

// Registers each template under its dialog id, so dialogs created from these ids find them; this
// has to run before the first of them is shown.
void RegisterKlopinDialogs() {
  const std::pair<int, DialogTemplate> all[] = {
      {IDD_WELCOME, Welcome400()}, {IDD_DESTINATION, Destination401()}, {IDD_GRAPHIC_MODE, GraphicMode403()},
      {IDD_CANCEL, Cancel409()},   {IDD_PROGRESS, Progress410()},       {IDD_DONE, Done411()},
      {IDD_DONE_FIRST, Done412()},
  };
  for (const auto& [id, t] : all) hako::dialogs::AddTemplate(MAKEINTRESOURCE(static_cast<unsigned>(id)), t);
}

INT_PTR WelcomeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (IsColourMessage(message)) return OnCtlColor(message, wParam);
  switch (message) {
    case WM_INITDIALOG:
      FormatItemWithTitle(dialog, 110);
      FormatItemWithTitle(dialog, 101);
      // On a first install the graphic-mode button is disabled.
      EnableWindow(GetDlgItem(dialog, 102), App().firstInstall ? FALSE : TRUE);
      PlaceDialog(dialog);
      return TRUE;
    case WM_COMMAND: {
      const int id = CommandId(wParam);
      if (Clicked(wParam) && (id == 2 || id == 101 || id == 102)) return EndWith(dialog, id);
      return FALSE;
    }
    default:
      return FALSE;
  }
}

INT_PTR DestinationDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (IsColourMessage(message)) return OnCtlColor(message, wParam);
  AppState& app = App();
  switch (message) {
    // Only the sunken frame around item 1000 is painted here.
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      if (dc) DrawSunkenFrame(dc, PaintFrameArea(dialog, 1000));
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_INITDIALOG: {
      std::string folder = app.installFolder;
      // With no folder chosen yet, the default is the Windows directory (or c:\) joined to the
      // package header's name without its extension, unless Insv is set, then lower-cased:
      // "C:\WINDOWS" and "GAME.PAK" give "c:\windows\game".
      if (folder.empty()) {
        char windows[MAX_PATH] = {};
        folder = GetWindowsDirectory(windows, sizeof windows) ? std::string(windows) : std::string("c:\\");
        if (!app.package.Directory.Insv) {
          AddBackslash(folder);
          folder += app.package.Directory.Header.Name;
          const std::size_t dot = hako::sjis::FindLast(folder, '.');
          const std::size_t slash = hako::sjis::FindLast(folder, '\\');
          // A dot counts only after the last backslash, so a dot in a directory name is not cut.
          if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) folder.resize(dot);
        }
        folder = hako::sjis::CharLower(folder);
      }
      RemoveBackslash(folder);
      SetDlgItemText(dialog, 100, folder.c_str());
      FormatItemWithTitle(dialog, 110);
      SetKbText(dialog, 101, app.package.Directory.RequiredKb);
      SetKbText(dialog, 102, GetFreeKb(folder));
      PlaceDialog(dialog);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = CommandId(wParam);
      const WORD code = HIWORD(static_cast<DWORD>(wParam));
      // Leaving the edit box updates the free space shown for the folder just typed.
      if (id == 100 && code == EN_KILLFOCUS) {
        SetKbText(dialog, 102, GetFreeKb(ItemText(dialog, 100)));
        return TRUE;
      }
      if (!Clicked(wParam)) return FALSE;
      // A rejected folder returns TRUE, handled without ending, so the user can correct it.
      if (id == IDOK) return AcceptDestination(dialog) ? EndWith(dialog, 1) : TRUE;
      if (id == IDCANCEL) return EndWith(dialog, 2);
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// Bit 0x20 takes precedence over 0x40, so 0x60 selects 101; with neither set the result is 102.
int RadioOfGrmf(int grmf) {
  if (grmf & 0x20) return 101;
  if (grmf & 0x40) return 103;
  return 102;
}

// Keeps the low four bits and sets only the chosen radio's bit: grmf 0x23 with radio 103 gives
// 0x43, and with radio 102 gives 0x03.
int GrmfOfRadio(int grmf, int radio) {
  if (radio == 101) return (grmf & 0xF) | 0x20;
  if (radio == 103) return (grmf & 0xF) | 0x40;
  return grmf & 0xF;
}

INT_PTR GraphicModeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (IsColourMessage(message)) return OnCtlColor(message, wParam);
  AppState& app = App();
  switch (message) {
    case WM_INITDIALOG:
      CheckRadioButton(dialog, 101, 103, RadioOfGrmf(app.grmf));
      PlaceDialog(dialog);
      return TRUE;
    case WM_COMMAND: {
      const int id = CommandId(wParam);
      if (!Clicked(wParam)) return FALSE;
      if (id == IDOK) {
        // 102 is the default when neither other button is checked; 103 is tested last, so it wins
        // if both report checked.
        int radio = 102;
        if (IsDlgButtonChecked(dialog, 101) == BST_CHECKED) radio = 101;
        if (IsDlgButtonChecked(dialog, 103) == BST_CHECKED) radio = 103;
        app.grmf = GrmfOfRadio(app.grmf, radio);
        return EndWith(dialog, 1);
      }
      if (id == IDCANCEL) return EndWith(dialog, 2);
      return FALSE;
    }
    default:
      return FALSE;
  }
}

INT_PTR CancelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (IsColourMessage(message)) return OnCtlColor(message, wParam);
  switch (message) {
    case WM_INITDIALOG:
      FormatItemWithTitle(dialog, 101);
      return TRUE;
    case WM_COMMAND: {
      const int id = CommandId(wParam);
      // EndDialog gives DialogBox the button's id, IDYES or IDNO, as its result.
      if (Clicked(wParam) && (id == IDYES || id == IDNO)) {
        EndDialog(dialog, id);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

INT_PTR ProgressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (IsColourMessage(message)) return OnCtlColor(message, wParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      if (dc) DrawProgressBar(dialog, dc);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_INITDIALOG:
      SetDlgItemText(dialog, 101, "");
      PlaceDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      if (CommandId(wParam) == IDCANCEL && Clicked(wParam)) {
        // The confirmation runs modally over the main window; any answer other than IDNO,
        // including a failed DialogBox, ends the progress dialog with code 2.
        const INT_PTR answer = DialogBox(nullptr, MAKEINTRESOURCE(static_cast<unsigned>(IDD_CANCEL)),
                                         App().mainWindow, &CancelDlgProc);
        if (answer != IDNO) EndWith(dialog, 2);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR DoneDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (IsColourMessage(message)) return OnCtlColor(message, wParam);
  switch (message) {
    case WM_INITDIALOG:
      FormatItemWithTitle(dialog, 101);
      // Item 102 shows one of two messages, chosen by the package directory's Insv flag.
      SetItemString(dialog, 102, App().package.Directory.Insv ? MSG_DONE_INSV : MSG_DONE_NORMAL);
      PlaceDialog(dialog);
      return TRUE;
    case WM_COMMAND: {
      const int id = CommandId(wParam);
      // Only buttons 1 and 2 end the dialog, each with its own id as the code.
      if (Clicked(wParam) && (id == 1 || id == 2)) return EndWith(dialog, id);
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace klopin32
