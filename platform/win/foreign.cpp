// Windows of other programs of ours, as FindWindow and PostMessage see them.
#include "platform/win/foreign.h"

#include <map>
#include <mutex>

#include "platform/core/sjis.h"

namespace hako::foreign {
namespace {

struct Entry {
  Provider provider;
  char token = 0;  // its address is the window's handle: never a window of this program
};

struct State {
  std::mutex mutex;
  std::map<std::string, Entry> entries;  // by upper-case class name; nodes never move
};
State& S() {
  static State* state = new State;
  return *state;
}

}  // namespace

void Register(const std::string& className, Provider provider) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().entries[sjis::ToUpperAscii(className)].provider = std::move(provider);
}

win::HWND Find(const char* className) {
  if (!className || reinterpret_cast<std::uintptr_t>(className) <= 0xFFFF) return nullptr;  // an atom
  std::function<bool()> exists;
  win::HWND handle = nullptr;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    auto it = S().entries.find(sjis::ToUpperAscii(className));
    if (it == S().entries.end()) return nullptr;
    exists = it->second.provider.exists;
    handle = reinterpret_cast<win::HWND>(&it->second.token);
  }
  return exists && exists() ? handle : nullptr;
}

bool Post(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam, win::BOOL* posted) {
  std::function<bool(win::UINT, win::WPARAM, win::LPARAM)> post;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    for (auto& [name, entry] : S().entries) {
      if (reinterpret_cast<win::HWND>(&entry.token) == window) post = entry.provider.post;
    }
  }
  if (!post) return false;
  *posted = post(message, wParam, lParam) ? win::TRUE : win::FALSE;
  return true;
}

}  // namespace hako::foreign
