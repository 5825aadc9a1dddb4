// DirectDraw emulation's shared ground: the interface ids, the registries of live objects and
// surfaces, the queued flip, the injected failures and the tests' hooks.
#include "platform/ddraw/ddraw.h"

#include <map>
#include <set>
#include <string>

#include "platform/core/clock.h"
#include "platform/ddraw/ddraw_internal.h"

namespace dd {

const GUID IID_IDirectDraw{0x6C14DB80, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IDirectDraw2{0xB3A6F3E0, 0x2B43, 0x11CF, {0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};
const GUID IID_IDirectDrawSurface{
    0x6C14DB81, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IDirectDrawSurface2{
    0x57805885, 0x6EEC, 0x11CF, {0x94, 0x41, 0xA8, 0x23, 0x03, 0xC1, 0x0E, 0x27}};
const GUID IID_IDirectDrawSurface3{
    0xDA044E00, 0x69B2, 0x11D0, {0xA1, 0xD5, 0x00, 0xAA, 0x00, 0xB8, 0xDF, 0xBB}};
const GUID IID_IDirectDrawPalette{
    0x6C14DB84, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IDirectDrawClipper{
    0x6C14DB85, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};

namespace internal {

namespace {

// The result to fail with and how many more calls of that name still get it.
struct Injection {
  HRESULT result = DDERR_GENERIC;
  int count = 0;
};
std::map<std::string, Injection>& Injections() {
  static std::map<std::string, Injection> m;
  return m;
}

}  // namespace

// Each matching call uses up one of the count, and the entry is erased at zero, so FailNext(call,
// r, 2) fails two calls and the third returns DD_OK.
HRESULT Injected(const char* call) {
  if (Injections().empty()) return DD_OK;
  auto it = Injections().find(call);
  if (it == Injections().end() || it->second.count <= 0) return DD_OK;
  HRESULT r = it->second.result;
  if (--it->second.count == 0) Injections().erase(it);
  return r;
}

// Function-local statics, so the registries exist whenever first used, whatever the order of
// static initialisation.
std::set<IUnknownLike*>& Live() {
  static std::set<IUnknownLike*> live;
  return live;
}
std::set<Surface*>& Surfaces() {
  static std::set<Surface*> s;
  return s;
}

PendingFlip& Pending() {
  static PendingFlip flip;
  return flip;
}
// Pending is cleared first, so a second call does nothing until another flip is queued.
void AwaitFlip() {
  PendingFlip& flip = Pending();
  if (!flip.pending) return;
  flip.pending = false;
  // The difference is taken as signed 32-bit, so a wrapped clock still works: shownAt 5 and now
  // 0xFFFFFFFE give 7; a time already passed gives zero or less and the clock stays.
  const auto left = static_cast<std::int32_t>(flip.shownAt - hako::clock::Peek());
  if (left > 0) hako::clock::Advance(static_cast<std::uint32_t>(left));
}

}  // namespace internal

}  // namespace dd

namespace hako::ddraw_test {

// A null name or non-positive count is ignored, and a second call for the same name replaces the
// first rather than adding to it.
void FailNext(const char* call, win::HRESULT result, int count) {
  if (!call || count <= 0) return;
  dd::internal::Injections()[call] = dd::internal::Injection{result, count};
}

// A surface is cast and lost only if it is in the registry, so an unknown pointer does nothing.
void LoseSurfaces(dd::IDirectDrawSurface* surface) {
  using dd::internal::Surface;
  if (surface) {
    if (dd::internal::Surfaces().count(static_cast<Surface*>(surface))) static_cast<Surface*>(surface)->Lose();
    return;
  }
  for (Surface* s : dd::internal::Surfaces()) s->Lose();
}

int LiveObjects() { return static_cast<int>(dd::internal::Live().size()); }

// A pending flip is dropped without advancing the clock.
void ResetForTests() {
  dd::internal::Injections().clear();
  dd::internal::Pending() = dd::internal::PendingFlip{};
}

}  // namespace hako::ddraw_test
