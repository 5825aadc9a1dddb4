// Tests: a nearly full drive, made by running a test body in a child process whose files may not
// grow past a size (writes past it fail with EFBIG), and "space freed" by lifting that limit.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace hako::testing {

// Runs `body` in a forked child whose files are limited to `limit` bytes. The body uses the usual
// EXPECT and ASSERT macros (their messages appear in the output); true when the child ran to its
// end without a failure.
inline bool RunWithFileSizeLimit(std::uint64_t limit, const std::function<void()>& body) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    bool ok = ::getrlimit(RLIMIT_FSIZE, &r) == 0;
    r.rlim_cur = static_cast<rlim_t>(limit);
    ok = ok && ::setrlimit(RLIMIT_FSIZE, &r) == 0;
    if (ok) body();
    std::fflush(nullptr);
    ::_exit(ok && !::testing::Test::HasFailure() ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Inside such a child: lifts the limit, as when space has been freed on the drive.
inline bool LiftFileSizeLimit() {
  rlimit r{};
  if (::getrlimit(RLIMIT_FSIZE, &r) != 0) return false;
  r.rlim_cur = r.rlim_max;
  return ::setrlimit(RLIMIT_FSIZE, &r) == 0;
}

}  // namespace hako::testing
