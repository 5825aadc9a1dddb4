// Test support: runs a program of the build as its own process, headless, in a folder of its own,
// and keeps how it ended: its exit code and the lines it wrote on stderr.
#pragma once
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace hako::testing {

struct Ended {
  int code = -1;  // the exit code, -1 when the program did not exit by itself
  std::vector<std::string> lines;
};

// Runs `path` (no arguments) in `work` under HAKO_BACKEND=headless with `environment` set (a null
// value unsets the variable); stderr goes to `errFile`, which is read back.
inline Ended RunAsProcess(const std::string& path, const std::string& work, const std::string& errFile,
                          const std::vector<std::pair<const char*, const char*>>& environment) {
  const std::string name = path.substr(path.rfind('/') + 1);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::dup2(fd, 2) < 0 || ::chdir(work.c_str()) != 0) ::_exit(127);
    ::setenv("HAKO_BACKEND", "headless", 1);
    for (const auto& [variable, value] : environment) {
      if (value) {
        ::setenv(variable, value, 1);
      } else {
        ::unsetenv(variable);
      }
    }
    ::execl(path.c_str(), name.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Ended ended;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) ended.code = WEXITSTATUS(status);
  std::ifstream in(errFile);
  for (std::string line; std::getline(in, line);) ended.lines.push_back(line);
  return ended;
}

}  // namespace hako::testing
