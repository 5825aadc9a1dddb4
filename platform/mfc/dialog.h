// The framework's application object, string and dialog class: DoModal and modeless Create,
// data exchange of strings into the items when the dialog opens and back on OK only.
#pragma once
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/win/dialog.h"

namespace mfc {

using win::BOOL;
using win::FALSE;
using win::HWND;
using win::INT_PTR;
using win::TRUE;
using win::UINT;

// A Shift-JIS string.
class CString {
 public:
  CString() = default;
  CString(const char* text) : s_(text ? text : "") {}
  CString(std::string text) : s_(std::move(text)) {}
  operator const char*() const { return s_.c_str(); }
  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  char GetAt(int i) const { return s_[static_cast<std::size_t>(i)]; }
  CString Left(int n) const { return s_.substr(0, static_cast<std::size_t>(n < 0 ? 0 : n)); }
  CString& operator+=(const CString& more) {
    s_ += more.s_;
    return *this;
  }
  bool operator==(const CString& other) const { return s_ == other.s_; }
  const std::string& str() const { return s_; }

 private:
  std::string s_;
};

class CWnd {
 public:
  virtual ~CWnd() = default;
  HWND GetSafeHwnd() const { return m_hWnd; }
  BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
  // Centres the window on its owner, or on the screen when it has none.
  void CenterWindow();
  BOOL EnableWindow(BOOL enable) { return win::EnableWindow(m_hWnd, enable); }
  HWND SetFocus() { return win::SetFocus(m_hWnd); }
  BOOL ShowWindow(int command) { return win::ShowWindow(m_hWnd, command); }
  BOOL DestroyWindow();
  HWND GetDlgItem(int id) const { return win::GetDlgItem(m_hWnd, id); }
  void Invalidate(BOOL erase = TRUE) { win::InvalidateRect(m_hWnd, nullptr, erase); }
  void UpdateWindow() { win::UpdateWindow(m_hWnd); }

  HWND m_hWnd = nullptr;
};

// Moves strings between members and items: into the items on open, out of them on OK.
class CDataExchange {
 public:
  CDataExchange(HWND dialog, bool save) : m_hWnd(dialog), m_bSaveAndValidate(save) {}
  HWND m_hWnd;
  bool m_bSaveAndValidate;
};
void DDX_Text(CDataExchange* dx, int id, CString& value);

class CDialog : public CWnd {
 public:
  CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}
  // Runs the dialog modally; EndDialog's code, or -1 when the template does not exist.
  virtual INT_PTR DoModal();
  // Makes the dialog modeless; FALSE when the template does not exist.
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  void EndDialog(int result);
  BOOL UpdateData(BOOL save = TRUE);

 protected:
  // Data exchange into the items; TRUE to put the focus on the first tab stop.
  virtual BOOL OnInitDialog();
  // The default button: data back into the members, then ends with IDOK.
  virtual void OnOK();
  // Escape and the Cancel button: ends with IDCANCEL, the members keep their values.
  virtual void OnCancel();
  // Any other command; TRUE when handled.
  virtual BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam);
  virtual void DoDataExchange(CDataExchange*) {}
  // Any other message; TRUE when handled.
  virtual BOOL OnMessage(UINT message, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT* result);

  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

 private:
  static INT_PTR Proc(HWND dialog, UINT message, win::WPARAM wParam, win::LPARAM lParam);
};

// The application: InitInstance runs the program; the main window is kept for the boxes' owner.
class CWinApp {
 public:
  explicit CWinApp(const char* appName = nullptr);
  virtual ~CWinApp();
  virtual BOOL InitInstance() { return FALSE; }
  CWnd* m_pMainWnd = nullptr;
  CString m_pszAppName;
};
CWinApp* AfxGetApp();
// A message box with the application's name as caption.
int AfxMessageBox(const char* text, UINT type = win::MB_OK);

}  // namespace mfc
