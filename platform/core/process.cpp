// Process start: Windows command lines mapped to this project's programs and started with
// posix_spawn (no shell: the arguments go as a vector), or recorded when headless.
#include "platform/core/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <mutex>

#include "platform/core/env.h"
#include "platform/core/files.h"
#include "platform/core/kernel.h"
#include "platform/core/paths.h"
#include "platform/core/sjis.h"
#include "platform/core/sync.h"

extern char** environ;

namespace hako::process {
namespace {

// The programs of this project that a command line may start.
constexpr std::array<std::string_view, 12> kPrograms = {"pelune", "vntr2", "qormgame", "zelkou",
                                                        "wispo",  "zlmx",  "zofina",   "rollomon",
                                                        "option", "setup", "klopin32", "progman"};

constexpr int kReadyWaitMs = 5000;

struct State {
  std::mutex mutex;
  std::vector<Launch> recorded;
  bool real = false;
  std::map<std::string, std::function<void(const Launch&)>> standIns;
  std::vector<pid_t> children;
};
State& S() {
  static State* state = new State;
  return *state;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsFolder(const std::string& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string CurrentFolder() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// Ends the zombies of programs started before that have ended since.
void Reap(State& s) {
  s.children.erase(std::remove_if(s.children.begin(), s.children.end(),
                                  [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; }),
                   s.children.end());
}

// The descriptor through which a program started by WinExec reports that it is ready.
constexpr int kReadyFd = 3;

// Waits up to `ms` of real time until the child writes its ready byte or ends (closing the pipe).
void WaitReady(int readFd, int ms) {
  pollfd p{readFd, POLLIN, 0};
  while (::poll(&p, 1, ms) < 0 && errno == EINTR) {
  }
  ::close(readFd);
}

bool Spawn(const Launch& launch, bool waitReady, pid_t* pid) {
  if (::access(launch.executable.c_str(), X_OK) != 0 || !IsFile(launch.executable)) return false;
  std::vector<std::string> argStrings{launch.executable};
  argStrings.insert(argStrings.end(), launch.arguments.begin(), launch.arguments.end());
  // The caller's environment, with the root made absolute (the program runs in another folder),
  // its own folder and the show command.
  std::vector<std::string> envStrings;
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    if (entry.starts_with("HAKO_ROOT=") || entry.starts_with("HAKO_SHOW_COMMAND=") ||
        entry.starts_with("HAKO_READY_FD=") ||
        (!launch.programDir.empty() && entry.starts_with("HAKO_PROGRAM_DIR=")))
      continue;
    envStrings.emplace_back(entry);
  }
  envStrings.push_back("HAKO_ROOT=" + paths::Root());
  envStrings.push_back("HAKO_SHOW_COMMAND=" + std::to_string(launch.showCommand));
  if (!launch.programDir.empty()) envStrings.push_back("HAKO_PROGRAM_DIR=" + launch.programDir);
  int ready[2] = {-1, -1};
  if (waitReady && ::pipe2(ready, O_CLOEXEC) != 0) return false;
  if (waitReady && ready[1] == kReadyFd) {  // keep it off the child's number, which dup2 must change
    int moved = ::fcntl(ready[1], F_DUPFD_CLOEXEC, kReadyFd + 1);
    ::close(ready[1]);
    ready[1] = moved;
    if (moved < 0) {
      ::close(ready[0]);
      return false;
    }
  }
  if (waitReady) envStrings.push_back("HAKO_READY_FD=" + std::to_string(kReadyFd));
  std::vector<char*> argv, envp;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) return false;
  bool ok = ::posix_spawn_file_actions_addchdir_np(&actions, launch.folder.c_str()) == 0 &&
            (!waitReady || ::posix_spawn_file_actions_adddup2(&actions, ready[1], kReadyFd) == 0) &&
            ::posix_spawn(pid, launch.executable.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
  ::posix_spawn_file_actions_destroy(&actions);
  if (waitReady) {
    ::close(ready[1]);
    if (ok) {
      WaitReady(ready[0], kReadyWaitMs);
    } else {
      ::close(ready[0]);
    }
  }
  return ok;
}

// Starts (or records) a resolved launch; the host process id, 0 when headless. With `waitReady`
// (WinExec) it returns once the program has reported ready, ended, or had kReadyWaitMs.
bool Start(const Launch& launch, bool waitReady, win::DWORD* processId) {
  State& s = S();
  std::function<void(const Launch&)> standIn;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    Reap(s);
    if (!env::Headless() || s.real) {
      pid_t pid = 0;
      if (!Spawn(launch, waitReady, &pid)) return false;
      s.children.push_back(pid);
      *processId = static_cast<win::DWORD>(pid);
      return true;
    }
    s.recorded.push_back(launch);
    auto it = s.standIns.find(launch.name);
    if (it != s.standIns.end()) standIn = it->second;
  }
  if (standIn) standIn(launch);
  *processId = 0;
  return true;
}

}  // namespace

namespace {

// The words after the program, from `i` on, split as the C runtime splits them.
std::vector<std::string> ParseArguments(std::string_view line, std::size_t i) {
  std::vector<std::string> arguments;
  for (;;) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string argument;
    bool quoted = false;
    while (i < line.size()) {
      char c = line[i];
      if (sjis::IsLead(static_cast<unsigned char>(c)) && i + 1 < line.size()) {
        argument.append(line.substr(i, 2));
        i += 2;
      } else if (c == '\\') {
        std::size_t count = 0;
        while (i < line.size() && line[i] == '\\') ++count, ++i;
        if (i < line.size() && line[i] == '"') {
          argument.append(count / 2, '\\');
          if (count % 2 == 1) {
            argument.push_back('"');
            ++i;
          }
        } else {
          argument.append(count, '\\');
        }
      } else if (c == '"') {
        quoted = !quoted;
        ++i;
      } else if (IsBlank(c) && !quoted) {
        break;
      } else {
        argument.push_back(c);
        ++i;
      }
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

// The end of the unquoted word starting at `i`.
std::size_t WordEnd(std::string_view line, std::size_t i) {
  while (i < line.size() && !IsBlank(line[i])) i += sjis::IsLead(static_cast<unsigned char>(line[i])) ? 2 : 1;
  return std::min(i, line.size());
}

// The program word as Windows reads it first: between quotes, or up to the first blank.
struct ProgramWord {
  std::size_t start;  // of the word, after leading blanks (at its opening quote when quoted)
  std::string_view program;
  std::size_t argumentsAt;  // where the words after it begin
  bool quoted;
};
std::optional<ProgramWord> FirstProgram(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i >= line.size()) return std::nullopt;
  ProgramWord word{i, {}, 0, line[i] == '"'};
  if (word.quoted) {
    std::size_t close = sjis::Find(line, '"', i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    word.program = line.substr(i + 1, close - i - 1);
    word.argumentsAt = close + 1;
  } else {
    word.argumentsAt = WordEnd(line, i);
    word.program = line.substr(i, word.argumentsAt - i);
  }
  if (word.program.empty()) return std::nullopt;
  return word;
}

// Calls `take` (program, where its arguments begin) with each way Windows reads the line's program,
// in the order it tries them, until it answers true: the first word, then, when that is unquoted,
// the program running on over each blank in turn. Nothing is copied: a long line costs one pass.
template <typename Take>
void ForEachProgram(std::string_view line, Take take) {
  auto first = FirstProgram(line);
  if (!first || take(first->program, first->argumentsAt) || first->quoted) return;
  std::size_t end = first->argumentsAt;
  for (;;) {
    std::size_t next = end;
    while (next < line.size() && IsBlank(line[next])) ++next;
    if (next >= line.size()) return;
    end = WordEnd(line, next);
    if (take(line.substr(first->start, end - first->start), end)) return;
  }
}

// Characters as Windows counts them in a wide string: a double-byte character is one.
std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count)
    i += sjis::IsLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
  return count;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(std::string_view line) {
  auto word = FirstProgram(line);
  if (!word) return std::nullopt;
  return CommandLine{std::string(word->program), ParseArguments(line, word->argumentsAt)};
}

bool TooLong(std::string_view commandLine) {
  return commandLine.size() >= kMaxCommandLine && Characters(commandLine) >= kMaxCommandLine;
}

std::string ProgramsFolder() {
  std::string folder = env::Folder("HAKO_BIN_DIR");
  if (!folder.empty()) return folder;
  char exe[4096];
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  std::string path(exe, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/'));
}

namespace {

// The launch for one reading of the program word, its arguments not yet filled in.
std::optional<Launch> ResolveProgram(std::string_view program, const char* folder, int showCommand) {
  std::string file(paths::FileName(program));
  std::size_t dot = sjis::FindLast(file, '.');
  std::string base = file.substr(0, dot);
  if (dot != std::string::npos && !sjis::EqualNoCase(file.substr(dot), ".exe")) return std::nullopt;
  std::string name = sjis::ToLowerAscii(base);
  if (std::find(kPrograms.begin(), kPrograms.end(), name) == kPrograms.end()) return std::nullopt;

  Launch launch;
  launch.name = name;
  launch.executable = ProgramsFolder() + "/" + name;
  launch.showCommand = showCommand;
  if (file.size() != program.size()) {
    // An installed copy: it must lie on a mapped drive, and it runs in its own folder.
    std::string host = paths::ToHost(program);
    if (paths::ToWindows(host).starts_with("Z:") || !IsFile(host)) return std::nullopt;
    launch.programDir = host.substr(0, host.rfind('/'));
    launch.folder = launch.programDir;
  } else {
    launch.folder = CurrentFolder();
  }
  if (folder) {
    std::string host = paths::ToHost(folder);
    if (paths::ToWindows(host).starts_with("Z:") || !IsFolder(host)) return std::nullopt;
    launch.folder = host;
  }
  return launch;
}

}  // namespace

std::optional<Launch> Resolve(std::string_view commandLine, const char* folder, int showCommand) {
  std::optional<Launch> launch;
  std::size_t argumentsAt = 0;
  ForEachProgram(commandLine, [&](std::string_view program, std::size_t at) {
    // Windows names no program longer than MAX_PATH; the readings that follow only grow.
    if (Characters(program) >= kMaxProgramPath) return true;
    launch = ResolveProgram(program, folder, showCommand);
    argumentsAt = at;
    return launch.has_value();
  });
  if (launch) launch->arguments = ParseArguments(commandLine, argumentsAt);
  return launch;
}

void ReapEnded() {
  std::lock_guard<std::mutex> lock(S().mutex);
  Reap(S());
}

void ReportReady() {
  std::string fd = env::Get("HAKO_READY_FD");
  if (fd != std::to_string(kReadyFd)) return;
  char byte = 1;
  while (::write(kReadyFd, &byte, 1) < 0 && errno == EINTR) {
  }
  ::close(kReadyFd);
  ::unsetenv("HAKO_READY_FD");
}

std::vector<Launch> Recorded() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().recorded;
}

void ClearRecorded() {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().recorded.clear();
}

void SetRealLaunchForTests(bool real) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().real = real;
}

void SetHeadlessStandIn(const std::string& name, std::function<void(const Launch&)> standIn) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().standIns[name] = std::move(standIn);
}

}  // namespace hako::process

namespace win {

BOOL CreateProcess(const char* application, char* commandLine, void*, void*, BOOL inheritHandles,
                   DWORD creationFlags, void* environment, const char* folder, const STARTUPINFO* startup,
                   PROCESS_INFORMATION* info) {
  if (application || !commandLine || inheritHandles || environment ||
      (creationFlags & ~NORMAL_PRIORITY_CLASS) != 0) {
    SetLastError(hako::kernel::kErrorInvalidParameter);
    return FALSE;
  }
  if (hako::process::TooLong(commandLine)) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  int show = 10;  // SW_SHOWDEFAULT
  if (startup && (startup->dwFlags & STARTF_USESHOWWINDOW)) show = startup->wShowWindow;
  auto launch = hako::process::Resolve(commandLine, folder, show);
  DWORD pid = 0;
  if (!launch || !hako::process::Start(*launch, false, &pid)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  if (info) {
    *info = PROCESS_INFORMATION{};
    info->dwProcessId = pid;
  }
  return TRUE;
}

UINT WinExec(const char* commandLine, UINT showCommand) {
  if (!commandLine) return ERROR_FILE_NOT_FOUND;
  if (hako::process::TooLong(commandLine)) return ERROR_BAD_FORMAT;  // CreateProcess's error is not below 32
  auto launch = hako::process::Resolve(commandLine, nullptr, static_cast<int>(showCommand));
  if (!launch) return ERROR_FILE_NOT_FOUND;
  DWORD pid = 0;
  if (!hako::process::Start(*launch, true, &pid)) return ERROR_BAD_FORMAT;
  return 33;
}

}  // namespace win
