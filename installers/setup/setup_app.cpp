// setup's start-up, the wizard with its cancel and back loops, the install steps in their fixed
// order, the folder and program steps and the closing message.
#include "installers/setup/setup_app.h"

#include "installers/setup/setup_dialogs.h"
#include "installers/setup/wait_cursor.h"
#include "platform/core/debug.h"
#include "platform/core/end_line.h"
#include "platform/core/files.h"
#include "platform/core/process.h"
#include "platform/core/safe_path.h"
#include "platform/core/sjis.h"
#include "platform/core/system_info.h"
#include "platform/gdi/gdi.h"
#include "platform/win/window.h"

namespace setup {

// RunSetup sets this before the install steps run.
bool IsWin4 = false;

namespace {

// The all-ones value asks MessageBeep for the plain speaker beep.
constexpr win::UINT kPlainBeep = 0xFFFFFFFFu;
// This holds a command line of at most 263 characters plus its terminating NUL.
constexpr std::size_t kCommandBuffer = 264;

// The program file's name without folder and extension: the caption of every box.
std::string ModuleBaseName() {
  // E.g. C:\SETUP\SETUP.EXE gives SETUP: the text after the last backslash, cut at its last dot.
  char path[1024] = {};
  win::GetModuleFileName(nullptr, path, sizeof path);
  std::string_view name = path;
  std::size_t slash = hako::sjis::FindLast(name, '\\');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::size_t dot = hako::sjis::FindLast(name, '.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

bool EndsWithBackslash(const std::string& text) {
  // True only when the last backslash found is the final byte, e.g. "C:\APP\" but not "C:\APP".
  return !text.empty() && hako::sjis::FindLast(text, '\\') == text.size() - 1;
}

int ErrorBox(const char* utf8) {
  return mfc::AfxMessageBox(Sj(utf8).c_str(), win::MB_OK | win::MB_ICONWARNING);
}

}  // namespace

CSetupApp::CSetupApp() : CWinApp(ModuleBaseName().c_str()) {}

BOOL CSetupApp::InitInstance() {
  // Everything the installer writes stays on the emulated drives.
  hako::safepath::KeepToEmulatedDrives(true);
  // The installers run on the user's own screen, which shows every colour as itself.
  hako::gdi::UseTrueColourDesktop();
  SetupTables& t = Tables();
  t.Settings = SetupSettings{};
  char buffer[1024] = {};
  win::GetModuleFileName(nullptr, buffer, sizeof buffer);
  std::string program = buffer;
  std::size_t slash = hako::sjis::FindLast(program, '\\');
  // SrcDir is the program's folder without a trailing backslash, or empty when the path has no
  // backslash.
  t.Settings.SrcDir = slash == std::string::npos ? std::string() : program.substr(0, slash);
  win::GetWindowsDirectory(buffer, sizeof buffer);
  t.Settings.WinDir = buffer;
  // The install folder starts as the drive of the Windows folder, e.g. "C:\WINDOWS" gives "C:".
  t.Settings.AppDir = t.Settings.WinDir.substr(0, 2);
  win::GetSystemDirectory(buffer, sizeof buffer);
  t.Settings.SysDir = buffer;

  // Each parse error goes to the debugger output with its line number; then the user is warned and
  // the reason is kept for the exit code.
  if (ReadSetupIni() != 0) {
    for (const SetupIniError& e : t.Errors) {
      win::OutputDebugString(("setup.ini line " + std::to_string(e.Line) + ": " + e.Message + "\n").c_str());
    }
    ErrorBox(text::kIniFailed);
    NoteFailure(t.Failure);
    return win::FALSE;
  }

  // The backdrop is a modeless main window that stays behind every wizard page and step, and it is
  // destroyed only after RunSetup returns.
  CBackdropDlg backdrop;
  backdrop.SetTitle(t.Settings.Title.c_str());
  m_pMainWnd = &backdrop;
  backdrop.Create(kBackdropDialog);
  RunSetup();
  backdrop.DestroyWindow();
  m_pMainWnd = nullptr;
  // The result is FALSE on both paths; success or failure is carried by Failure instead.
  return win::FALSE;
}

int CSetupApp::ReadSetupIni() { return setup::ReadSetupIni(Tables()); }

void CSetupApp::NoteFailure(std::string why) {
  // Only the first reason is kept; later ones are dropped.
  if (Failure.empty()) Failure = std::move(why);
}

int CSetupApp::ConfirmCancel() {
  win::MessageBeep(kPlainBeep);
  CCancelDlg dlg;
  // 1 only when the dialog ends with kAnswerOk, the end button; the back button gives 0.
  return dlg.DoModal() == kAnswerOk ? 1 : 0;
}

int CSetupApp::RunSetup() {
  // The low byte of GetVersion is the major version.
  IsWin4 = (win::GetVersion() & 0xFF) == 4;
  SetupSettings& s = Tables().Settings;

  for (;;) {
    CWelcomeDlg welcome;
    for (int i = 0; i < 5; ++i)
      welcome.Msg[static_cast<std::size_t>(i)] = s.StartMsg[static_cast<std::size_t>(i)];
    if (welcome.DoModal() == kAnswerOk) break;
    // When the user declines to cancel, the welcome page is shown again.
    if (ConfirmCancel()) return 1;
  }

  // The outer loop returns to the folder page on Back in the confirmation page or when the folder
  // cannot be made.
  for (;;) {
    for (;;) {
      CDestDirDlg dest;
      dest.AppDir = s.AppDir;
      if (dest.DoModal() == kAnswerOk) {
        s.AppDir = dest.AppDir.str();
        // One trailing backslash is removed, e.g. "C:\APP\" becomes "C:\APP".
        if (EndsWithBackslash(s.AppDir)) s.AppDir.pop_back();
        break;
      }
      if (ConfirmCancel()) return 1;
    }
    bool back = false;
    for (;;) {
      CConfirmDlg confirm;
      confirm.SysDir = s.SysDir;
      confirm.WinDir = s.WinDir;
      confirm.AppDir = s.AppDir;
      const auto answer = confirm.DoModal();
      if (answer == kAnswerBack) {
        back = true;
        break;
      }
      if (answer == kAnswerOk) break;
      if (ConfirmCancel()) return 1;
    }
    if (back) continue;

    // The backdrop is repainted before the long steps, so no dialog's leftover image stays on it.
    if (m_pMainWnd) {
      m_pMainWnd->Invalidate(win::FALSE);
      m_pMainWnd->UpdateWindow();
    }
    if (CreateDirectoryTree(s.AppDir, s) != 0) {
      win::MessageBeep(kPlainBeep);
      ErrorBox(text::kAppDirFailed);
      continue;
    }
    break;
  }

  // The steps run in this order. Only a copy failure stops the run with 1; the results of the
  // other steps are not checked.
  MakeDirectories();
  if (CopyFiles() != 0) return 1;
  MakeProgmanItems();
  if (IsWin4) RunWin4Step();
  RunAppExec();
  mfc::AfxMessageBox(Sj(text::kDone).c_str(), win::MB_OK);
  return 0;
}

int CSetupApp::MakeDirectories() {
  SetupTables& t = Tables();
  if (t.MakeDirCount == 0) return 0;
  WaitCursor wait;
  for (int i = 0; i < t.MakeDirCount; ++i) {
    std::string folder = t.MakeDir[static_cast<std::size_t>(i)];
    // Each folder is expanded and then made; a folder that cannot be made is passed over.
    ExpandMacros(folder, t.Settings);
    CreateDirectoryTree(folder, t.Settings);
  }
  return 0;
}

int CSetupApp::RunWin4Step() { return 0; }

int CSetupApp::RunAppExec() {
  SetupTables& t = Tables();
  // Each line is expanded and started in table order, and a start that fails does not stop the
  // rest.
  for (int i = 0; i < t.AppExecCount; ++i) {
    std::string line = t.AppExec[static_cast<std::size_t>(i)];
    ExpandMacros(line, t.Settings);
    StartProgram(line.c_str());
  }
  return 0;
}

int StartProgram(const char* commandLine) {
  std::string line = commandLine ? commandLine : "";
  // A line that does not fit the command buffer is refused rather than cut.
  if (line.empty() || line.size() >= kCommandBuffer) return 1;
  char buffer[kCommandBuffer] = {};
  // The buffer is zeroed and the line is shorter than it, so the copy stays NUL-terminated;
  // CreateProcess gets a writable copy because it may change the command-line buffer.
  line.copy(buffer, line.size());
  win::STARTUPINFO startup;
  startup.dwFlags = win::STARTF_USESHOWWINDOW;
  startup.wShowWindow = win::SW_SHOWDEFAULT;
  win::PROCESS_INFORMATION info;
  const BOOL started = win::CreateProcess(nullptr, buffer, nullptr, nullptr, win::FALSE,
                                          win::NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &info);
  return started ? 0 : 1;
}

int SetupMain(win::HINSTANCE, win::HINSTANCE, char*, int) {
  // The templates are registered before the application opens any dialog.
  RegisterSetupDialogs();
  CSetupApp app;
  app.InitInstance();
  // A non-empty Failure is written out and the exit code becomes 1.
  if (app.Failure.empty()) return 0;
  hako::endline::SaySjis(app.Failure);
  return 1;
}

}  // namespace setup
