// Ends a headless run that keeps giving unanswered prompts their default answers while the picture
// shows nothing new.
#include "platform/core/prompt_guard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/frames.h"
#include "platform/core/input.h"

namespace hako::promptguard {
namespace {

// How many different prompts the line names; a longer loop is cut with "...".
constexpr std::size_t kNamed = 4;

std::mutex g_mutex;
std::vector<std::string> g_prompts;  // the different prompts of this streak, first seen first
long g_changes = -1;                 // the pictures' changes counted at the streak's last prompt
int g_count = 0;
void (*g_onLimit)(const std::string&) = nullptr;

std::string LimitLine() {
  if (g_prompts.size() == 1) {
    return "hako: " + g_prompts[0] + ": not answered by the script " + std::to_string(kRepeatLimit) +
           " times in a row; the run ends";
  }
  std::string names;
  for (std::size_t i = 0; i < g_prompts.size() && i < kNamed; ++i) names += (i ? ", " : "") + g_prompts[i];
  if (g_prompts.size() > kNamed) names += ", ...";
  return "hako: " + std::to_string(kRepeatLimit) + " prompts in a row not answered by the script (" + names +
         "); the run ends";
}

}  // namespace

void DefaultAnswered(const std::string& prompt) {
  // Frames that only show the same picture again (a dialog's backdrop repainted) are no progress.
  frames::WatchPictures(true);
  const long changes = frames::PictureChanges();
  void (*onLimit)(const std::string&) = nullptr;
  std::string line;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (changes != g_changes) {
      g_changes = changes;
      g_count = 0;
      g_prompts.clear();
    }
    if (g_prompts.size() <= kNamed &&
        std::find(g_prompts.begin(), g_prompts.end(), prompt) == g_prompts.end())
      g_prompts.push_back(prompt);
    if (++g_count < kRepeatLimit) return;
    line = LimitLine();
    g_count = 0;
    g_prompts.clear();
    onLimit = g_onLimit;
  }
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
  g_prompts.clear();
  g_changes = -1;
  g_count = 0;
  g_onLimit = onLimit;
  frames::WatchPictures(false);
}

}  // namespace hako::promptguard
