// setup's dialog classes: what each does on opening, which answer each button gives, and the
// backdrop's painting.
#include "installers/setup/setup_dlgs.h"

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/win/messages.h"

namespace setup {

using win::FALSE;
using win::HIWORD;
using win::LOWORD;
using win::TRUE;

namespace {
// The id of a button press, or 0 for any other command.
int ClickedId(win::WPARAM wParam) {
  // The high word is the notification code and the low word the control id, e.g. a click on 1004
  // gives 1004 while an edit notification gives 0.
  const auto w = static_cast<win::DWORD>(wParam);
  return HIWORD(w) == win::BN_CLICKED ? LOWORD(w) : 0;
}
}  // namespace

BOOL CBackdropDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  win::RECT desktop;
  win::GetWindowRect(win::GetDesktopWindow(), &desktop);
  // The window moves to the top-left corner and takes the whole desktop's size, keeping its
  // z-order; SWP_NOREDRAW leaves painting to WM_PAINT.
  SetWindowPos(nullptr, 0, 0, desktop.right - desktop.left, desktop.bottom - desktop.top,
               win::SWP_NOZORDER | win::SWP_NOREDRAW);
  return TRUE;
}

BOOL CBackdropDlg::OnMessage(mfc::UINT message, win::WPARAM, win::LPARAM, win::LRESULT* result) {
  if (message != win::WM_PAINT) return FALSE;
  win::PAINTSTRUCT ps;
  // BeginPaint and EndPaint validate the update region so WM_PAINT stops repeating. The drawing
  // itself then goes through a separate GetDC in Paint and is skipped while minimized.
  win::BeginPaint(m_hWnd, &ps);
  win::EndPaint(m_hWnd, &ps);
  if (!win::IsIconic(m_hWnd)) Paint();
  *result = 0;
  return TRUE;
}

void CBackdropDlg::Paint() {
  win::HDC dc = gdi::GetDC(m_hWnd);
  if (!dc) return;
  win::RECT client;
  win::GetClientRect(m_hWnd, &client);
  gdi::FillRect(dc, &client, static_cast<win::HBRUSH>(gdi::GetStockObject(gdi::BLACK_BRUSH)));
  // 30 bands of a 29th of the height each run past the bottom edge, so no strip at the bottom is
  // left black, e.g. for a height of 768, h is 26 and 30 bands cover 780.
  const int h = (client.bottom - client.top) / 29;
  for (int i = 1; i <= 30; ++i) {
    win::RECT band{client.left, client.top + (i - 1) * h, client.right, client.top + i * h};
    // The blue falls by 7 per band, from 210 in the first band to 7 in the thirtieth.
    win::HBRUSH brush = gdi::CreateSolidBrush(win::RGB(0, 0, static_cast<win::BYTE>(210 - 7 * (i - 1))));
    gdi::FillRect(dc, &band, brush);
    gdi::DeleteObject(brush);
  }
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  gdi::SetTextColor(dc, win::RGB(255, 255, 255));
  const char* lines[3] = {text::kVersion, text::kRights, text::kWeb};
  for (int i = 0; i < 3; ++i) {
    // The three lines start 200 pixels from the right edge and 60 from the bottom, 20 pixels
    // apart.
    gdi::TextOut(dc, client.right - 200, client.bottom - 60 + 20 * i, lines[i],
                 static_cast<int>(std::strlen(lines[i])));
  }
  win::HFONT font =
      gdi::CreateFont(48, 0, 0, 0, gdi::FW_BOLD, 1, 0, 0, gdi::SHIFTJIS_CHARSET, gdi::OUT_DEFAULT_PRECIS,
                      gdi::CLIP_DEFAULT_PRECIS, gdi::DEFAULT_QUALITY, gdi::DEFAULT_PITCH, "");
  win::HGDIOBJ previous = gdi::SelectObject(dc, font);
  const std::string title = Title.str() + Sj(text::kTitleSuffix);
  // The title is drawn in black 5 pixels down and right, then in white on top of it, to make a
  // drop shadow.
  gdi::SetTextColor(dc, win::RGB(0, 0, 0));
  gdi::TextOut(dc, 25, 25, title.c_str(), static_cast<int>(title.size()));
  gdi::SetTextColor(dc, win::RGB(255, 255, 255));
  gdi::TextOut(dc, 20, 20, title.c_str(), static_cast<int>(title.size()));
  // The previous font is selected back before the new one is deleted, because a font still
  // selected in a device context cannot be freed.
  gdi::SelectObject(dc, previous);
  gdi::DeleteObject(font);
  gdi::ReleaseDC(m_hWnd, dc);
}

void CWelcomeDlg::DoDataExchange(mfc::CDataExchange* dx) {
  // The five messages go to statics 1000 to 1004 when the dialog opens.
  for (int i = 0; i < 5; ++i) mfc::DDX_Text(dx, 1000 + i, Msg[static_cast<std::size_t>(i)]);
}

BOOL CDestDirDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  win::SetFocus(GetDlgItem(1003));
  // FALSE keeps the focus on the edit that was just set, instead of the framework's default focus.
  return FALSE;
}

void CDestDirDlg::DoDataExchange(mfc::CDataExchange* dx) { mfc::DDX_Text(dx, 1003, AppDir); }

void CConfirmDlg::DoDataExchange(mfc::CDataExchange* dx) {
  mfc::DDX_Text(dx, 1007, SysDir);
  mfc::DDX_Text(dx, 1005, WinDir);
  mfc::DDX_Text(dx, 1006, AppDir);
}

BOOL CConfirmDlg::OnCommand(win::WPARAM wParam, win::LPARAM) {
  // Only the back button is handled here; other commands return FALSE and keep the default OK and
  // cancel handling.
  if (ClickedId(wParam) != 1004) return FALSE;
  EndDialog(kAnswerBack);
  return TRUE;
}

BOOL CCopyingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  return TRUE;
}

BOOL CInsertDiskDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  win::SetFocus(GetDlgItem(1011));
  // FALSE keeps the focus on the drive edit.
  return FALSE;
}

void CInsertDiskDlg::DoDataExchange(mfc::CDataExchange* dx) {
  mfc::DDX_Text(dx, 1010, Label);
  mfc::DDX_Text(dx, 1011, SrcDir);
}

BOOL CWarningDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Each flag that is false disables its button, so that answer cannot be chosen.
  if (!EnableSkip) win::EnableWindow(GetDlgItem(1013), FALSE);
  if (!EnableForce) win::EnableWindow(GetDlgItem(1014), FALSE);
  if (!EnableAbort) win::EnableWindow(GetDlgItem(1015), FALSE);
  return TRUE;
}

void CWarningDlg::DoDataExchange(mfc::CDataExchange* dx) {
  for (int i = 0; i < 5; ++i) mfc::DDX_Text(dx, 1000 + i, Msg[static_cast<std::size_t>(i)]);
}

BOOL CWarningDlg::OnCommand(win::WPARAM wParam, win::LPARAM) {
  // The three buttons end the dialog with skip, force or abort; any other command falls through to
  // default handling.
  switch (ClickedId(wParam)) {
    case 1013:
      EndDialog(kAnswerSkip);
      return TRUE;
    case 1014:
      EndDialog(kAnswerForce);
      return TRUE;
    case 1015:
      EndDialog(kAnswerAbort);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CProgmanDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The wait dialog is centred again after the framework has set it up.
  CenterWindow();
  return TRUE;
}

}  // namespace setup
