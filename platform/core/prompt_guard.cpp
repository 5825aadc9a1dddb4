// Ends a headless run that keeps giving the same unanswered prompt its default answer.
#include "platform/core/prompt_guard.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/core/debug.h"
#include "platform/core/frames.h"
#include "platform/core/input.h"

namespace hako::promptguard {
namespace {

std::mutex g_mutex;
std::string g_prompt;
long g_frame = -1;
int g_count = 0;
void (*g_onLimit)(const std::string&) = nullptr;

}  // namespace

void DefaultAnswered(const std::string& prompt) {
  const long frame = frames::Presented();
  void (*onLimit)(const std::string&) = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (prompt != g_prompt || frame != g_frame) {
      g_prompt = prompt;
      g_frame = frame;
      g_count = 0;
    }
    if (++g_count < kRepeatLimit) return;
    g_count = 0;
    onLimit = g_onLimit;
  }
  const std::string line = "hako: " + prompt + ": not answered by the script " +
                           std::to_string(kRepeatLimit) + " times in a row; the run ends";
  win::OutputDebugString((line + "\n").c_str());
  if (onLimit) {
    onLimit(line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  std::exit(input::kBadScriptExitCode);
}

void ResetForTests(void (*onLimit)(const std::string& line)) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_prompt.clear();
  g_frame = -1;
  g_count = 0;
  g_onLimit = onLimit;
}

}  // namespace hako::promptguard
