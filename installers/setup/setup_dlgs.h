// setup's dialog classes: the backdrop, the wizard pages, the copying, insert-disk, cancel,
// warning and group-manager dialogs, with their strings moved by data exchange.
#pragma once
#include <array>

#include "installers/setup/setup_texts.h"
#include "platform/mfc/dialog.h"

namespace setup {

using mfc::BOOL;
using mfc::CString;

// The full-screen backdrop: blue bands, the version lines and the title with its shadow.
class CBackdropDlg : public mfc::CDialog {
 public:
  CBackdropDlg() : CDialog(kBackdropDialog) {}
  void SetTitle(const char* text) { Title = text; }
  CString Title;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnMessage(mfc::UINT message, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT* result) override;

 private:
  void Paint();
};

class CWelcomeDlg : public mfc::CDialog {
 public:
  CWelcomeDlg() : CDialog(kWelcomeDialog) {}
  std::array<CString, 5> Msg;

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
};

class CDestDirDlg : public mfc::CDialog {
 public:
  CDestDirDlg() : CDialog(kDestDirDialog) {}
  CString AppDir;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(mfc::CDataExchange* dx) override;
};

class CConfirmDlg : public mfc::CDialog {
 public:
  CConfirmDlg() : CDialog(kConfirmDialog) {}
  CString SysDir, WinDir, AppDir;

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
};

// Modeless, centred on the screen; the copy step sets its lines 1008 and 1009.
class CCopyingDlg : public mfc::CDialog {
 public:
  CCopyingDlg() : CDialog(kCopyingDialog) {}

 protected:
  BOOL OnInitDialog() override;
};

class CInsertDiskDlg : public mfc::CDialog {
 public:
  CInsertDiskDlg() : CDialog(kInsertDiskDialog) {}
  CString Label, SrcDir;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(mfc::CDataExchange* dx) override;
};

class CCancelDlg : public mfc::CDialog {
 public:
  CCancelDlg() : CDialog(kCancelDialog) {}
};

class CWarningDlg : public mfc::CDialog {
 public:
  CWarningDlg() : CDialog(kWarningDialog) {}
  std::array<CString, 5> Msg;
  bool EnableSkip = true, EnableForce = true, EnableAbort = true;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(mfc::CDataExchange* dx) override;
  BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
};

// Modeless, centred on the screen, while the group manager is asked for folders and items.
class CProgmanDlg : public mfc::CDialog {
 public:
  CProgmanDlg() : CDialog(kProgmanDialog) {}

 protected:
  BOOL OnInitDialog() override;
};

}  // namespace setup
