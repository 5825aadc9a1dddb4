// setup's copy step: the disks in table order with their insert-disk prompts, every file through
// VerFindFile and VerInstallFile with the answers of the warning dialog, and the folder creator.
#include <cstring>

#include "installers/setup/setup_app.h"
#include "installers/setup/version_answers.h"
#include "installers/setup/wait_cursor.h"
#include "platform/core/end_line.h"
#include "platform/core/files.h"
#include "platform/core/safe_path.h"
#include "platform/core/sjis.h"
#include "platform/win/window.h"

namespace setup {
namespace {

// A name from the medium, shortened for the one line the program ends with.
using hako::endline::NameSjis;

// MessageBeep's value for the simple beep, not the sound of an icon type.
constexpr win::UINT kPlainBeep = 0xFFFFFFFFu;

// The last backslash is searched for as Shift JIS, so a trail byte equal to a backslash does not
// count; an empty path becomes a single backslash.
void AppendBackslash(std::string& path) {
  if (path.empty() || hako::sjis::FindLast(path, '\\') != path.size() - 1) path += '\\';
}

// Components between backslashes (never a trail byte); runs of backslashes give no empty ones.
std::vector<std::string> Components(std::string_view rest) {
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const auto c = static_cast<unsigned char>(rest[i]);
    if (hako::sjis::IsLead(c) && i + 1 < rest.size()) {
      part += rest[i];
      part += rest[++i];
    } else if (c == '\\') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += rest[i];
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

bool IsFolder(const std::string& path) {
  const win::DWORD attributes = win::GetFileAttributes(path.c_str());
  return attributes != win::INVALID_FILE_ATTRIBUTES && (attributes & win::FILE_ATTRIBUTE_DIRECTORY);
}

// Every warning is preceded by the plain beep; the dialog's answer is returned as an int for
// comparing with the kAnswer values.
int ShowWarning(CWarningDlg& dlg) {
  win::MessageBeep(kPlainBeep);
  return static_cast<int>(dlg.DoModal());
}

// Why a source file the version functions could not read is unreadable.
std::string SourceFailure(const std::string& source) {
  const win::DWORD attributes = win::GetFileAttributes(source.c_str());
  if (attributes == win::INVALID_FILE_ATTRIBUTES) return "no such file";
  if (attributes & win::FILE_ATTRIBUTE_DIRECTORY) return "it is a folder";
  return "it cannot be read";
}

// The first entry whose bit is set in the result wins, and a bit of 0 matches any result, so the
// table's order decides precedence; back() is returned when nothing matched.
const VersionAnswer& AnswerFor(ver::DWORD result) {
  for (const VersionAnswer& a : kVersionAnswers) {
    if (a.bit == 0 || (result & a.bit)) return a;
  }
  return kVersionAnswers.back();
}

}  // namespace

// Returns 0 when the folder exists or was made, 1 otherwise; a leading "X:" is split off as the
// drive.
int CreateDirectoryTree(const std::string& path, const SetupSettings& settings) {
  std::string drive;
  std::string_view rest = path;
  if (path.size() >= 2 && path[1] == ':') {
    drive = path.substr(0, 2);
    rest = std::string_view(path).substr(2);
  }
  const std::vector<std::string> parts = Components(rest);
  // With no components ("C:\" or "C:") nothing is created: success needs an existing folder that
  // passes the root check; an empty path fails.
  if (parts.empty())
    return !path.empty() && IsFolder(path) && hako::safepath::CheckRoot(path) == hako::safepath::Status::Ok
               ? 0
               : 1;
  // Only absolute paths inside the install folder or the Windows folder are made: a relative or
  // rooted path would depend on the current folder, and anything else lies outside what the
  // installer may write.
  if (drive.empty()) return 1;
  // The path is rebuilt from its components, so "C:\a\\b\" becomes "C:\a\b" before it is resolved.
  std::string full = drive;
  for (const std::string& part : parts) full += "\\" + part;
  // The install folder is tried before the Windows folder; the first root that resolves the path
  // decides the result, and no creation is tried against the other.
  for (const std::string* root : {&settings.AppDir, &settings.WinDir}) {
    const hako::safepath::Target target = hako::safepath::Resolve(*root, full);
    if (!target.ok()) continue;
    return hako::safepath::CreateDirectories(target) == hako::safepath::Status::Ok ? 0 : 1;
  }
  return 1;
}

// A null path becomes empty and so fails.
int CreateDirectoryTree(const char* path) { return CreateDirectoryTree(path ? path : "", Tables().Settings); }

int IsDiskMissing(const char* checkFile) {
  // A disk with no check file is never reported missing.
  if (!checkFile || !*checkFile) return 0;
  // SrcDir is relied on to end in a backslash, which CopyFiles makes sure of before each check.
  const std::string path = Tables().Settings.SrcDir + checkFile;
  win::HANDLE file = win::CreateFile(path.c_str(), win::GENERIC_READ, win::FILE_SHARE_READ, nullptr,
                                     win::OPEN_EXISTING, 0, nullptr);
  if (file == win::INVALID_HANDLE_VALUE) return 1;
  win::CloseHandle(file);
  return 0;
}

int CSetupApp::CopyFiles() {
  SetupTables& t = Tables();
  SetupSettings& s = t.Settings;
  CCopyingDlg copying;
  copying.Create(kCopyingDialog);
  // m_copying points at this local dialog only while files are copied, so InstallFile can show the
  // current names on it.
  m_copying = &copying;
  int result = 0;
  {
    WaitCursor wait;
    AppendBackslash(s.SrcDir);
    // Disks are taken in table order, and the first failure ends both loops.
    for (int d = 0; d < s.DiskCount && result == 0; ++d) {
      const DiskRecord& disk = t.Disks[static_cast<std::size_t>(d)];
      while (result == 0 && IsDiskMissing(disk.CheckFile.c_str())) {
        win::MessageBeep(win::MB_ICONASTERISK);
        CInsertDiskDlg prompt;
        prompt.Label = "'" + disk.Label + "'";
        prompt.SrcDir = s.SrcDir;
        // The copy is cancelled only when the prompt is not answered OK and the cancel is
        // confirmed; otherwise the folder typed is used and the disk is checked again.
        if (prompt.DoModal() != kAnswerOk && ConfirmCancel()) {
          result = 1;
          break;
        }
        s.SrcDir = prompt.SrcDir.str();
        AppendBackslash(s.SrcDir);
      }
      for (int f = 0; f < disk.FileCount && result == 0; ++f) {
        const FileEntry& entry = disk.Files[static_cast<std::size_t>(f)];
        std::string folder = entry.CopyDir;
        ExpandMacros(folder, s);
        // A failing folder stops the whole copy, with a line telling an empty CopyDir apart from a
        // folder that could not be made.
        if (CreateDirectoryTree(folder, s) != 0) {
          win::MessageBeep(kPlainBeep);
          mfc::AfxMessageBox(Sj(text::kCopyDirFailed).c_str(), win::MB_OK | win::MB_ICONWARNING);
          NoteFailure(folder.empty() ? "setup.ini gives no folder (CopyDir=) for " + NameSjis(entry.Source)
                                     : "cannot make the folder " + NameSjis(folder) + " for " + NameSjis(entry.Source));
          result = 1;
          break;
        }
        result = InstallFile(entry, folder);
      }
    }
  }
  // Cleared before the dialog is destroyed, so nothing reaches the dialog after it is gone.
  m_copying = nullptr;
  copying.DestroyWindow();
  // The installation goes on, but the end of the program says what is missing.
  if (m_notWritten > 1) {
    NoteFailure(m_firstNotWritten + " (and " + std::to_string(m_notWritten - 1) +
                " more files not installed)");
  } else if (m_notWritten == 1) {
    NoteFailure(m_firstNotWritten);
  }
  return result;
}

// One file: 0 to go on with the following one, 1 when the copy ends.
int CSetupApp::InstallFile(const FileEntry& entry, const std::string& folder) {
  const SetupSettings& s = Tables().Settings;
  char current[1024] = {};
  char destination[1024] = {};
  win::UINT currentLength = sizeof current;
  win::UINT destinationLength = sizeof destination;
  // VerFindFile fills `current` and `destination`, the folders used for the install call.
  const ver::DWORD found = Version.VerFindFile(0, entry.Dest.c_str(), s.WinDir.c_str(), folder.c_str(),
                                               current, &currentLength, destination, &destinationLength);
  std::string source = s.SrcDir;
  AppendBackslash(source);
  source += entry.Source;
  std::string dest = destination;
  AppendBackslash(dest);
  dest += entry.Dest;
  // Items 1008 and 1009 of the copying dialog show the source and destination while the file is
  // handled.
  if (m_copying && m_copying->GetSafeHwnd()) {
    win::SetDlgItemText(m_copying->GetSafeHwnd(), 1008, source.c_str());
    win::SetDlgItemText(m_copying->GetSafeHwnd(), 1009, dest.c_str());
  }

  // A file in use can be aborted (ending the copy) or skipped; any other answer goes on to the
  // install calls, and forcing is not offered.
  if (found & ver::VFF_FILEINUSE) {
    CWarningDlg warning;
    warning.Msg[0] = Sj(text::kInUse1);
    warning.Msg[1] = Sj(text::kInUse2);
    warning.Msg[4] = dest;
    warning.EnableForce = false;
    const int answer = ShowWarning(warning);
    if (answer == kAnswerAbort) {
      NoteFailure("cannot install " + NameSjis(dest) + ": it is in use");
      return 1;
    }
    if (answer == kAnswerSkip) return 0;
  } else if (found & ver::VFF_BUFFTOOSMALL) {
    CWarningDlg warning;
    warning.Msg[0] = Sj(text::kBuffTooSmall1);
    warning.Msg[1] = Sj(text::kBuffTooSmall2);
    warning.EnableSkip = false;
    warning.EnableForce = false;
    ShowWarning(warning);
    NoteFailure("cannot install " + NameSjis(entry.Dest) +
                ": the system's folder names are too long for the installer");
    return 1;
  }

  // VerInstallFile takes the source folder and the bare name separately, so a subfolder in
  // entry.Source is split off its name.
  const std::size_t slash = hako::sjis::FindLast(source, '\\');
  const std::string sourceFolder = source.substr(0, slash);
  const std::size_t nameStart = hako::sjis::FindLast(entry.Source, '\\');
  const std::string bareName =
      nameStart == std::string::npos ? entry.Source : entry.Source.substr(nameStart + 1);

  // The first call keeps the old file; a second call forces the install, and it is made only after
  // a Force.
  ver::DWORD flags = ver::VIFF_DONTDELETEOLD;
  for (int call = 0; call < 2; ++call) {
    char temporary[1024] = {};
    win::UINT temporaryLength = sizeof temporary;
    const ver::DWORD answer =
        Version.VerInstallFile(flags, bareName.c_str(), entry.Dest.c_str(), sourceFolder.c_str(), destination,
                               current, temporary, &temporaryLength);
    const VersionAnswer& what = AnswerFor(answer);
    if (what.decision == VersionDecision::NextFile) return 0;
    // An unwritten file does not stop the copy: each one is counted, and only the first one's
    // reason is kept.
    if (what.decision == VersionDecision::NotWritten) {
      if (m_notWritten++ == 0) m_firstNotWritten = "cannot install " + NameSjis(dest) + ": " + what.why;
      return 0;
    }
    // A Force decision skips the dialog and goes straight to the forced call.
    if (what.decision != VersionDecision::Force) {
      CWarningDlg warning;
      for (std::size_t i = 0; i < what.lines.size(); ++i) {
        if (what.lines[i]) warning.Msg[i] = Sj(what.lines[i]);
      }
      if (what.path == PathLine::Dest) warning.Msg[4] = dest;
      if (what.path == PathLine::Source) warning.Msg[4] = source;
      warning.EnableForce = what.decision == VersionDecision::Ask;
      warning.EnableSkip = what.decision != VersionDecision::Fatal;
      const int choice = ShowWarning(warning);
      // A Fatal answer ends the copy whatever was clicked; with no reason in the table, the line
      // probes the source file to say why it could not be read.
      if (what.decision == VersionDecision::Fatal || choice == kAnswerAbort) {
        NoteFailure(what.why ? "cannot install " + NameSjis(dest) + ": " + what.why
                             : "cannot read " + NameSjis(source) + ": " + SourceFailure(source));
        return 1;
      }
      // AskNoForce, and any click other than Force, skip the file.
      if (what.decision == VersionDecision::AskNoForce || choice != kAnswerForce) return 0;
    }
    flags = ver::VIFF_FORCEINSTALL | ver::VIFF_DONTDELETEOLD;
  }
  return 0;  // a second force asked for makes no third call
}

}  // namespace setup
