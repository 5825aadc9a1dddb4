// The framework's dialog class: DoModal and Create over the dialog manager, the message routing
// to OnInitDialog, OnOK, OnCancel and OnCommand, and string data exchange.
#include "platform/mfc/dialog.h"

#include <vector>

namespace mfc {

namespace {
// Each CWinApp constructor overwrites this, so the most recently built application wins.
CWinApp* g_app = nullptr;
// The dialog being made: its procedure takes the object from here on WM_INITDIALOG.
CDialog* g_making = nullptr;
}  // namespace

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
  // A null after passes a null insert-after handle.
  return win::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::CenterWindow() {
  win::RECT self, around;
  win::GetWindowRect(m_hWnd, &self);
  HWND owner = win::GetParent(m_hWnd);
  // Only a window that is not a child and has a parent centres on that parent. Children and
  // parentless windows centre on the screen: a 200x100 window on a 640x480 screen goes to 220,
  // 190.
  if (owner && !(win::GetWindowLong(m_hWnd, win::GWL_STYLE) & win::WS_CHILD)) {
    win::GetWindowRect(owner, &around);
  } else {
    around =
        win::RECT{0, 0, win::GetSystemMetrics(win::SM_CXSCREEN), win::GetSystemMetrics(win::SM_CYSCREEN)};
  }
  const int w = self.right - self.left, h = self.bottom - self.top;
  const int x = around.left + (around.right - around.left - w) / 2;
  const int y = around.top + (around.bottom - around.top - h) / 2;
  win::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER);
}

BOOL CWnd::DestroyWindow() {
  HWND h = m_hWnd;
  // The handle is cleared before the destroy, so the object no longer refers to the window
  // whatever the destroy does. FALSE when there was no window.
  m_hWnd = nullptr;
  return h ? win::DestroyWindow(h) : FALSE;
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  if (!dx) return;
  if (dx->m_bSaveAndValidate) {
    const int n = win::GetWindowTextLength(win::GetDlgItem(dx->m_hWnd, id));
    // The buffer gets room for the terminator that GetDlgItemText writes, and is then trimmed to
    // the text's length.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    win::GetDlgItemText(dx->m_hWnd, id, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n));
    value = CString(text);
  } else {
    win::SetDlgItemText(dx->m_hWnd, id, value);
  }
}

INT_PTR CDialog::DoModal() {
  // This is set so that Proc can find the object on WM_INITDIALOG if lParam carries none, and it
  // is cleared once the call returns.
  g_making = this;
  // The owner is the given parent, else the application's main window, else none.
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd
                            : (g_app && g_app->m_pMainWnd ? g_app->m_pMainWnd->m_hWnd : nullptr);
  INT_PTR result = win::DialogBoxParam(nullptr, win::MAKEINTRESOURCE(m_nIDTemplate), owner, Proc,
                                       reinterpret_cast<win::LPARAM>(this));
  g_making = nullptr;
  // The dialog no longer exists once DialogBoxParam returns, so its handle is forgotten.
  m_hWnd = nullptr;
  return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  g_making = this;
  HWND made =
      win::CreateDialogParam(nullptr, win::MAKEINTRESOURCE(templateId), parent ? parent->m_hWnd : nullptr,
                             Proc, reinterpret_cast<win::LPARAM>(this));
  g_making = nullptr;
  // A failed create leaves m_hWnd null and returns FALSE.
  m_hWnd = made;
  return made ? TRUE : FALSE;
}

void CDialog::EndDialog(int result) { win::EndDialog(m_hWnd, result); }

BOOL CDialog::UpdateData(BOOL save) {
  CDataExchange dx(m_hWnd, save != FALSE);
  DoDataExchange(&dx);
  // This always reports success, since DDX_Text does no validation.
  return TRUE;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  UpdateData(TRUE);
  EndDialog(win::IDOK);
}

void CDialog::OnCancel() { EndDialog(win::IDCANCEL); }

BOOL CDialog::OnCommand(win::WPARAM, win::LPARAM) { return FALSE; }

BOOL CDialog::OnMessage(UINT, win::WPARAM, win::LPARAM, win::LRESULT*) { return FALSE; }

INT_PTR CDialog::Proc(HWND dialog, UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  // The object is kept in GWLP_USERDATA from WM_INITDIALOG onwards. Messages that arrive before
  // then find none and return FALSE.
  CDialog* self = reinterpret_cast<CDialog*>(win::GetWindowLongPtr(dialog, win::GWLP_USERDATA));
  if (message == win::WM_INITDIALOG) {
    self = reinterpret_cast<CDialog*>(lParam);
    if (!self) self = g_making;
    if (!self) return FALSE;
    win::SetWindowLongPtr(dialog, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(self));
    self->m_hWnd = dialog;
    // The value returned for WM_INITDIALOG is OnInitDialog's result.
    return self->OnInitDialog();
  }
  if (!self) return FALSE;
  if (message == win::WM_COMMAND) {
    if (self->OnCommand(wParam, lParam)) return TRUE;
    // OK and Cancel are handled only as button clicks, and only after OnCommand declines the
    // command.
    if (win::HIWORD(static_cast<win::DWORD>(wParam)) == win::BN_CLICKED) {
      if (win::LOWORD(static_cast<win::DWORD>(wParam)) == win::IDOK) {
        self->OnOK();
        return TRUE;
      }
      if (win::LOWORD(static_cast<win::DWORD>(wParam)) == win::IDCANCEL) {
        self->OnCancel();
        return TRUE;
      }
    }
    return FALSE;
  }
  win::LRESULT result = 0;
  // A message that is handled with a result of 0 still returns TRUE, so it counts as handled.
  if (self->OnMessage(message, wParam, lParam, &result)) return result ? result : TRUE;
  return FALSE;
}

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) { g_app = this; }

CWinApp::~CWinApp() {
  // Only the application that is current clears the pointer, so destroying an older instance
  // leaves the newer one in place.
  if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

int AfxMessageBox(const char* text, UINT type) {
  HWND owner = g_app && g_app->m_pMainWnd ? g_app->m_pMainWnd->m_hWnd : nullptr;
  // The box is owned by the main window when there is one, and has a null caption when no
  // application exists.
  return win::MessageBox(owner, text, g_app ? static_cast<const char*>(g_app->m_pszAppName) : nullptr, type);
}

}  // namespace mfc
