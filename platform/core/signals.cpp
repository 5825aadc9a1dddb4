// SIGINT and SIGTERM: a flag the waiting places look at, and a watchdog thread that ends a program
// which does not close in time.
#include "platform/core/signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/core/frames.h"

namespace hako::signals {
namespace {

// How long a program may take to close after the first signal.
constexpr auto kGrace = std::chrono::seconds(5);

std::atomic<int> g_signal{0};
std::atomic<bool> g_delivered{false};
std::atomic<void (*)(int)> g_onEnd{nullptr};
int g_pipe[2] = {-1, -1};

void OnSignal(int signal) {
  if (g_signal.exchange(signal) != 0) _exit(128 + signal);  // a second signal: at once
  if (g_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(g_pipe[1], &byte, 1);
  }
}

void Watchdog() {
  char byte = 0;
  while (read(g_pipe[0], &byte, 1) < 0) {
  }
  std::this_thread::sleep_for(kGrace);
  static const char kLine[] = "hako: the program did not close after the signal; ending it\n";
  [[maybe_unused]] ssize_t written = write(2, kLine, sizeof kLine - 1);
  _exit(128 + g_signal.load());
}

}  // namespace

void Install() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  if (pipe(g_pipe) == 0) std::thread(Watchdog).detach();
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool Requested() { return g_signal.load() != 0; }

void Delivered() {
  if (Requested()) g_delivered.store(true);
}

void PromptOpens() {
  if (!g_delivered.load()) return;
  const int code = 128 + g_signal.load();
  if (void (*onEnd)(int) = g_onEnd.load()) {
    onEnd(code);
    return;
  }
  std::fprintf(stderr, "hako: the program opened a prompt after the signal asked it to close; ending it\n");
  frames::Flush();
  std::fflush(nullptr);
  _exit(code);
}

void RaiseForTests(int signal) { g_signal.store(signal); }
void ResetForTests(void (*onEnd)(int exitCode)) {
  g_signal.store(0);
  g_delivered.store(false);
  g_onEnd.store(onEnd);
}

}  // namespace hako::signals
