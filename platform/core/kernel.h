// Internal to the core family: the one handle table behind events, threads, mutexes, files and
// find handles, and the hooks between the clock and the headless thread scheduler.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/wintypes.h"

namespace win {
// Base of every object a HANDLE refers to; the handle value itself is an opaque number.
struct KernelObject {
  enum class Kind { Event, Thread, Mutex, File, Find };
  explicit KernelObject(Kind k) : kind(k) {}
  virtual ~KernelObject() = default;
  const Kind kind;
};
}  // namespace win

namespace hako::kernel {

// Error codes used inside the family beyond those the public headers declare.
constexpr win::DWORD kErrorSuccess = 0;
constexpr win::DWORD kErrorInvalidHandle = 6;
constexpr win::DWORD kErrorNotEnoughMemory = 8;
constexpr win::DWORD kErrorNoMoreFiles = 18;
constexpr win::DWORD kErrorInvalidParameter = 87;
constexpr win::DWORD kErrorInsufficientBuffer = 122;
constexpr win::DWORD kErrorNegativeSeek = 131;
constexpr win::DWORD kErrorDirNotEmpty = 145;
constexpr win::DWORD kErrorInvalidName = 123;
constexpr win::DWORD kErrorResourceTypeNotFound = 1813;
constexpr win::DWORD kErrorResourceNameNotFound = 1814;

// A new handle for the object (handles are never reused within a run).
win::HANDLE Insert(std::shared_ptr<win::KernelObject> object);
// The object of a live handle, or null (also for null and INVALID_HANDLE_VALUE).
std::shared_ptr<win::KernelObject> Lookup(win::HANDLE handle);
template <class T>
std::shared_ptr<T> LookupAs(win::HANDLE handle, win::KernelObject::Kind kind) {
  auto object = Lookup(handle);
  if (!object || object->kind != kind) return nullptr;
  return std::static_pointer_cast<T>(object);
}
// Drops the handle; false when it was not live.
bool Erase(win::HANDLE handle);

}  // namespace hako::kernel

namespace hako::sync::detail {
// Headless: the virtual time at which the earliest timed wait of a secondary thread expires.
std::optional<std::uint32_t> EarliestDeadline(std::uint32_t now);
// Headless: gives control, one after another, to secondary threads whose timed wait has expired.
void WakeExpired(std::uint32_t now);
// Whether the calling thread was made by CreateThread.
bool IsCreatedThread();
// Headless, on a thread made by CreateThread: gives the turn back until the clock, moved by the
// thread that started it, reaches now + ms (ms >= 1).
void WaitTurn(std::uint32_t ms);
}  // namespace hako::sync::detail

namespace hako::clock::detail {
// Headless: milliseconds from now until the next task or timed wait is due, if any.
std::optional<std::uint32_t> NextDueIn();
}  // namespace hako::clock::detail
