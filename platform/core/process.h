// Process start: CreateProcess and WinExec run one of this project's programs for a Windows command
// line, without waiting for it; headless runs record what would have been started.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/wintypes.h"

namespace win {

constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020u;
constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001u;
constexpr DWORD ERROR_BAD_FORMAT = 11;             // WinExec: the program is not one that can be started
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;  // CreateProcess: the command line is too long

struct STARTUPINFO {
  DWORD cb = sizeof(STARTUPINFO);
  const char* lpReserved = nullptr;
  const char* lpDesktop = nullptr;
  const char* lpTitle = nullptr;
  DWORD dwX = 0, dwY = 0, dwXSize = 0, dwYSize = 0;
  DWORD dwXCountChars = 0, dwYCountChars = 0, dwFillAttribute = 0;
  DWORD dwFlags = 0;
  WORD wShowWindow = 0;
  WORD cbReserved2 = 0;
  BYTE* lpReserved2 = nullptr;
  HANDLE hStdInput = nullptr, hStdOutput = nullptr, hStdError = nullptr;
};

struct PROCESS_INFORMATION {
  HANDLE hProcess = nullptr;  // the process is not waited for: no handles are given out
  HANDLE hThread = nullptr;
  DWORD dwProcessId = 0;  // the host process id (0 when headless)
  DWORD dwThreadId = 0;
};

// `application` must be null: the first word of `commandLine` names the program. Handle inheritance,
// the priority class and an environment block are not offered (FALSE, 0 or NORMAL_PRIORITY_CLASS,
// null). `folder` null: see hako::process::Launch. FALSE with ERROR_FILE_NOT_FOUND for a program
// that cannot be started, ERROR_FILENAME_EXCED_RANGE for a line longer than Windows takes
// (hako::process::TooLong).
BOOL CreateProcess(const char* application, char* commandLine, void* processAttributes,
                   void* threadAttributes, BOOL inheritHandles, DWORD creationFlags, void* environment,
                   const char* folder, const STARTUPINFO* startup, PROCESS_INFORMATION* info);
// Above 31 when started; ERROR_FILE_NOT_FOUND or ERROR_BAD_FORMAT when not (also for a line too long
// for CreateProcess, which it calls on Windows and whose other errors it reports so). As on Windows, it
// returns once the program is ready for its callers (hako::process::ReportReady), has ended, or after 5 s.
UINT WinExec(const char* commandLine, UINT showCommand);

}  // namespace win

namespace hako::process {

// A Windows command line split as the C runtime splits it: words between blanks, double quotes group,
// 2n backslashes before a quote give n, 2n+1 give n and a literal quote. The first word (the program)
// is taken as Windows takes it: between quotes, or up to the first blank. nullopt for an empty line or
// an unclosed quote around the program.
struct CommandLine {
  std::string program;  // Windows spelling, quotes removed
  std::vector<std::string> arguments;
};
std::optional<CommandLine> ParseCommandLine(std::string_view commandLine);

// Windows' limits: a command line holds at most 32,767 characters with its terminating null, and the
// program it names at most MAX_PATH (260) with its null. A double-byte character counts once.
constexpr std::size_t kMaxCommandLine = 32767;
constexpr std::size_t kMaxProgramPath = 260;
bool TooLong(std::string_view commandLine);

// What starting a command line means here.
struct Launch {
  std::string name;        // this project's program, lower case ("qormgame", "progman")
  std::string executable;  // host path of the program in the programs folder
  std::vector<std::string> arguments;
  std::string folder;      // host folder it runs in
  std::string programDir;  // HAKO_PROGRAM_DIR given to it (empty: none)
  int showCommand = 10;    // SW_SHOWDEFAULT; passed as HAKO_SHOW_COMMAND
};
// Maps a command line to a program of this project, or nullopt (refused). The program word must name
// "<program>.exe" (or no extension) for a program of this project; starting it fails when the programs
// folder does not hold it.
// With a folder, the file must exist there on a mapped drive (an installed copy); the program then
// runs in that folder (unless `folder` is given) with HAKO_PROGRAM_DIR set to it. A bare name runs
// in `folder` or the current folder. The program is read in the ways Windows reads it, in the order
// it tries them: as ParseCommandLine does, then, for an unquoted program, running on over each blank
// in turn ("C:\Program Files\A\a.exe x" tries "C:\Program", then "C:\Program Files\A\a.exe" with the
// argument "x"); the first that maps wins, and only its arguments are parsed.
std::optional<Launch> Resolve(std::string_view commandLine, const char* folder, int showCommand);

// Called by a program once it is ready for the program that started it through WinExec (the group
// manager: once it listens); the starter's WinExec then returns. Does nothing otherwise.
void ReportReady();

// Collects the programs started here that have ended, so that none stays a zombie (a program that
// runs on while the programs it started end, such as the group manager, calls it now and then). Only
// this module's own children are waited for.
void ReapEnded();

// The programs folder: HAKO_BIN_DIR, else the folder of the running program's executable.
std::string ProgramsFolder();

// Headless runs (and tests) record launches instead of starting processes.
std::vector<Launch> Recorded();
void ClearRecorded();
// Tests: start real processes even when headless (false: back to recording when headless).
void SetRealLaunchForTests(bool real);
// A stand-in run in this process when the recording launcher starts the named program (the group
// manager's in-process server registers one for "progman").
void SetHeadlessStandIn(const std::string& name, std::function<void(const Launch&)> standIn);

}  // namespace hako::process
