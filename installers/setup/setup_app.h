// setup's application: start-up, the wizard and the install steps in their fixed order, the copy
// step and the group-manager step, over the install tables of setup.ini.
#pragma once
#include <string>

#include "installers/setup/setup_dlgs.h"
#include "installers/setup/setup_ini.h"
#include "platform/core/wintypes.h"
#include "platform/version/version.h"

namespace setup {

// Set when the system's major version is 4.
extern bool IsWin4;

// The version functions the copy step calls (tests put scripted ones in their place).
struct VersionFunctions {
  decltype(&ver::VerFindFile) VerFindFile = &ver::VerFindFile;
  decltype(&ver::VerInstallFile) VerInstallFile = &ver::VerInstallFile;
};

class CSetupApp : public mfc::CWinApp {
 public:
  CSetupApp();
  BOOL InitInstance() override;

  int ReadSetupIni();
  int RunSetup();
  int MakeDirectories();
  int RunWin4Step();
  int RunAppExec();
  int CopyFiles();
  int MakeProgmanItems();

  VersionFunctions Version;
  // Why the installation stopped on a failure, or which files the copy could not write (Shift-JIS),
  // the first one noted; empty when everything was installed or the user chose to quit. The program
  // ends with it said on stderr and exit code 1.
  std::string Failure;

 private:
  void NoteFailure(std::string why);
  int ConfirmCancel();  // plain beep and the cancel question; 1 when the user ends
  int InstallFile(const FileEntry& entry, const std::string& folder);
  int AskWarning(CWarningDlg& dlg);
  CCopyingDlg* m_copying = nullptr;
  // Files the version functions left unwritten while the copy went on: the first with its reason.
  std::string m_firstNotWritten;
  int m_notWritten = 0;
};

// 0 when the folder exists afterwards, 1 when not. Only folders inside the install folder or the
// Windows folder of the tables' settings are made; any other path reports 1.
int CreateDirectoryTree(const char* path);
int CreateDirectoryTree(const std::string& path, const SetupSettings& settings);
// 1 when SrcDir + checkFile cannot be opened, 0 when it can or the name is empty.
int IsDiskMissing(const char* checkFile);
// 0 when the program of the command line was started, 1 when the line is empty or the start failed.
int StartProgram(const char* commandLine);

// The program's entry.
int SetupMain(win::HINSTANCE instance, win::HINSTANCE previous, char* commandLine, int show);

}  // namespace setup
