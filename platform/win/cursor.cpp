// The cursor's display counter, cursor handles, and the cursor position.
#include "platform/win/cursor.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "platform/win/internal.h"

namespace hako::winimpl {

namespace {
// Display counter shared by ShowCursor, CursorCount and ResetCursor; it is atomic, so it changes
// without taking the state mutex.
std::atomic<int> cursorCount{0};

// One token per (kind, module, name): what a cursor handle stands for is never drawn here.
void* Token(char kind, win::HINSTANCE instance, const char* name) {
  static std::mutex mutex;
  // The map is never pruned and each entry owns its own heap char, so every returned address stays
  // distinct and stays valid for the life of the process.
  static std::map<std::string, std::unique_ptr<char>> tokens;
  std::string key(1, kind);
  key += std::to_string(reinterpret_cast<std::uintptr_t>(instance)) + ":";
  // Integer ids are keyed as "#" plus their number and names as their own text, so an id and a
  // name do not share a key; for example kind 'c', instance 4096 and id 32512 give "c4096:#32512".
  if (win::IS_INTRESOURCE(name)) {
    key += "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
  } else {
    key += name;
  }
  std::lock_guard<std::mutex> lock(mutex);
  auto& slot = tokens[key];
  // Only the first request for a key allocates; each later request returns that same pointer.
  if (!slot) slot = std::make_unique<char>(kind);
  return slot.get();
}
}  // namespace

int CursorCount() { return cursorCount; }

void ResetCursor() {
  cursorCount = 0;
  ApplyCursorVisibility(0);
}

}  // namespace hako::winimpl

namespace win {

using namespace hako::winimpl;

int ShowCursor(BOOL show) {
  // Pre-increment and pre-decrement yield the new value: from 0, one hide gives -1 (hidden) and
  // one show brings it back to 0.
  int count = show ? ++cursorCount : --cursorCount;
  ApplyCursorVisibility(count);
  return count;
}

// A null name is keyed as the empty string, so it still gets a non-null handle.
HCURSOR LoadCursor(HINSTANCE instance, const char* name) { return Token('c', instance, name ? name : ""); }

HCURSOR SetCursor(HCURSOR cursor) {
  Lock lock(S().mutex);
  // The swap happens under the state mutex, so the returned previous handle is the one this call
  // replaced.
  HCURSOR old = S().cursor;
  S().cursor = cursor;
  return old;
}

HCURSOR GetCursor() {
  Lock lock(S().mutex);
  return S().cursor;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  Lock lock(S().mutex);
  *point = S().cursorPos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  Lock lock(S().mutex);
  S().cursorPos = POINT{x, y};
  return TRUE;
}

}  // namespace win
