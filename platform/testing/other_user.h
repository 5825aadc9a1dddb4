// Test support: runs a check in a child process as another user (nobody), so that tests run by the
// superuser see what a user gets who may not write a file or a folder.
#pragma once
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace hako::testing {

// Only the superuser can become another user.
inline bool CanRunAsOtherUser() { return ::geteuid() == 0; }

// Runs `check` in a forked child as user and group 65534: its result (0 to 254) comes back as the
// child's exit code; 255 when the child could not change user, -1 when it could not be started.
inline int RunAsOtherUser(const std::function<int()>& check) {
  constexpr uid_t kNobody = 65534;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0)
      ::_exit(255);
    ::_exit(check() & 0xFF);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace hako::testing
