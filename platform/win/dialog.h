// Dialog boxes: modal and modeless dialogs made from templates, the dialog procedure's messages,
// the keyboard interface (IsDialogMessage) and the functions on dialog items.
#pragma once
#include "platform/core/msgbox.h"
#include "platform/win/controls.h"
#include "platform/win/dialog_template.h"
#include "platform/win/window.h"

namespace win {

// A dialog procedure returns TRUE for a message it handled; for WM_INITDIALOG, TRUE asks for the
// focus on the first tab-stop item; for WM_CTLCOLOR*, the brush to paint with (or 0).
using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog window class and its default procedure: every message goes to the dialog procedure
// first; what it leaves is handled as DefWindowProc does, except WM_CLOSE, which sends
// WM_COMMAND(IDCANCEL) instead of destroying the dialog.
constexpr const char* WC_DIALOG = "#32770";
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Modal: makes the dialog (WM_INITDIALOG with `param`), disables the owner, runs its own message
// loop until EndDialog, enables the owner again and returns EndDialog's code. -1 when the
// template does not exist or the dialog cannot be made. A WM_QUIT ends the loop (it is posted
// again) and the dialog answers IDCANCEL.
INT_PTR DialogBoxParam(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR DialogBox(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc);
// Modeless: the dialog is made and shown when its template has WS_VISIBLE; the caller's message
// loop runs it (IsDialogMessage). A template with WS_CHILD makes a child of `parent`. Null when
// the template does not exist.
HWND CreateDialogParam(HINSTANCE instance, const char* templateName, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialog(HINSTANCE instance, const char* templateName, HWND parent, DLGPROC proc);
// Ends a modal dialog's loop with `result` (any value) and hides it; a modeless dialog is hidden.
// FALSE for a window that is not a dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);

// Handles the keyboard for a dialog when `msg` is meant for it or one of its items: Tab and
// Shift+Tab move the focus between tab-stop items, Enter presses the default button (IDOK when
// there is none), Escape sends WM_COMMAND(IDCANCEL); other messages are dispatched. TRUE when the
// message was taken (the caller must not dispatch it again).
BOOL IsDialogMessage(HWND dialog, MSG* msg);

// Items.
HWND GetDlgItem(HWND dialog, int id);  // null when there is no such item
int GetDlgCtrlID(HWND control);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
// Copies at most size - 1 bytes and terminates them, as GetWindowText; 0 for a missing item.
UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
// Checks `check` and unchecks the other buttons with ids first..last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
UINT IsDlgButtonChecked(HWND dialog, int id);  // BST_ value; 0 for a missing item
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Dialog units of the dialog's font to pixels.
BOOL MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits();  // of the 9-point system dialog font: width low word, height high word

}  // namespace win

namespace hako::dialogs {

// The template id a dialog was made from (0 for a named template), or -1 for a window that is
// not a dialog.
int TemplateId(win::HWND dialog);
// Tests: forgets every dialog and template.
void ResetTemplatesForTests();
void ResetForTests();

}  // namespace hako::dialogs
