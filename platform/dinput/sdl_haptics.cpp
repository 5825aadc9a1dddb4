// The joystick family's SDL side: the names and haptic devices of the sticks SDL opened, and
// force-feedback effects played on them.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/core/sdl_thread.h"
#include "platform/dinput/internal.h"

namespace hako::dinput::detail {
namespace {

// One haptic device per joystick slot, opened on first need by Haptic and kept until Close; it is
// read and written only inside the lambdas that the functions below hand to the SDL thread.
SDL_Haptic* g_haptics[2] = {};
// Set once, the first time any slot needs a device; Close leaves it set, so the haptic subsystem
// is initialised at most once per run.
bool g_hapticInit = false;

// The SDL joystick open in a slot: slots follow the order in which the window family opened
// them, which is device-index order.
SDL_Joystick* SdlJoystick(int slot) {
  // Only sticks that are open count toward the slot number. Example: device 0 not opened, devices
  // 1 and 2 opened: slot 0 is device 1 and slot 1 is device 2. A negative slot never matches and
  // gets nullptr.
  int seen = 0;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (!j) continue;
    if (seen++ == slot) return j;
  }
  return nullptr;
}

SDL_Haptic* Haptic(int slot) {
  // Only slots 0 and 1 have an entry in g_haptics.
  if (slot < 0 || slot > 1) return nullptr;
  if (g_haptics[slot]) return g_haptics[slot];
  if (!g_hapticInit) {
    g_hapticInit = true;
    SDL_InitSubSystem(SDL_INIT_HAPTIC);
  }
  SDL_Joystick* j = SdlJoystick(slot);
  // Nothing is cached on failure, so the next call scans the sticks again and can pick up a stick
  // opened later.
  if (!j || SDL_JoystickIsHaptic(j) != SDL_TRUE) return nullptr;
  // If opening fails this caches nullptr, which the check above treats as not yet opened, so the
  // next call tries again.
  g_haptics[slot] = SDL_HapticOpenFromJoystick(j);
  return g_haptics[slot];
}

// Levels 0..10000 as SDL's 0..32767, scaled by the gain.
Sint16 Level(std::int64_t level, di::DWORD gain) {
  // The 64-bit product keeps level * 32767 from overflowing. Example: level 5000 at gain 5000
  // gives 5000 * 32767 / 10000 = 16383, then 16383 * 5000 / 10000 = 8191. A gain above 10000
  // counts as full, and level 20000 clamps to 32767.
  std::int64_t v = level * 32767 / 10000 * std::min<di::DWORD>(gain, 10000) / 10000;
  return static_cast<Sint16>(std::clamp<std::int64_t>(v, -32767, 32767));
}
Uint16 Ms(di::DWORD us) {
  // Microseconds to whole milliseconds: 100000 becomes 100, and 999 becomes 0. INFINITE gives 0
  // here; Length maps it to SDL's infinity instead.
  if (us == di::INFINITE) return 0;
  return static_cast<Uint16>(std::min<di::DWORD>(us / 1000, 65535));
}
// Effect lengths must tell infinite from long, which Ms alone cannot.
Uint32 Length(di::DWORD us) { return us == di::INFINITE ? SDL_HAPTIC_INFINITY : Ms(us); }

bool ToSdl(const EffectEvent& p, SDL_HapticEffect* out) {
  SDL_HapticEffect e;
  // Zeroed so that every field not set below, such as delay, button and interval, is 0.
  std::memset(&e, 0, sizeof e);
  SDL_HapticDirection dir;
  std::memset(&dir, 0, sizeof dir);
  dir.type = SDL_HAPTIC_CARTESIAN;
  // Only the first two DirectInput direction values reach SDL; they are taken as x and y
  // unchanged.
  dir.dir[0] = p.directions[0];
  dir.dir[1] = p.directions[1];
  // What the constant, ramp and periodic effects share: direction, length and envelope.
  auto shape = [&](auto& x) {
    x.direction = dir;
    x.length = Length(p.duration);
    // Without an envelope, the attack and fade lengths and levels stay 0.
    if (!p.hasEnvelope) return;
    x.attack_length = Ms(p.envelope.dwAttackTime);
    x.attack_level = static_cast<Uint16>(Level(p.envelope.dwAttackLevel, p.gain));
    x.fade_length = Ms(p.envelope.dwFadeTime);
    x.fade_level = static_cast<Uint16>(Level(p.envelope.dwFadeLevel, p.gain));
  };
  // The memcpy calls below read a whole parameter block from these bytes, so the event must
  // already hold a block of at least that type's size.
  const std::uint8_t* t = p.typeParams.data();
  if (p.type == di::GUID_ConstantForce) {
    di::DICONSTANTFORCE c;
    std::memcpy(&c, t, sizeof c);
    e.type = SDL_HAPTIC_CONSTANT;
    e.constant.level = Level(c.lMagnitude, p.gain);
    shape(e.constant);
  } else if (p.type == di::GUID_RampForce) {
    di::DIRAMPFORCE r;
    std::memcpy(&r, t, sizeof r);
    e.type = SDL_HAPTIC_RAMP;
    e.ramp.start = Level(r.lStart, p.gain);
    e.ramp.end = Level(r.lEnd, p.gain);
    shape(e.ramp);
  } else if (p.typeParams.size() == sizeof(di::DIPERIODIC)) {
    di::DIPERIODIC q;
    std::memcpy(&q, t, sizeof q);
    e.type = p.type == di::GUID_Triangle       ? SDL_HAPTIC_TRIANGLE
             : p.type == di::GUID_SawtoothUp   ? SDL_HAPTIC_SAWTOOTHUP
             : p.type == di::GUID_SawtoothDown ? SDL_HAPTIC_SAWTOOTHDOWN
                                               : SDL_HAPTIC_SINE;  // SDL has no square wave
    e.periodic.period = Ms(q.dwPeriod);
    e.periodic.magnitude = Level(q.dwMagnitude, p.gain);
    e.periodic.offset = Level(q.lOffset, p.gain);
    // Phase is in hundredths of a degree and wraps at a full turn: 45000 becomes 9000.
    e.periodic.phase = static_cast<Uint16>(q.dwPhase % 36000);
    shape(e.periodic);
  } else {
    // Every remaining type is read as a condition block, and a GUID not listed below plays as
    // friction.
    di::DICONDITION c;
    std::memcpy(&c, t, sizeof c);
    e.type = p.type == di::GUID_Spring    ? SDL_HAPTIC_SPRING
             : p.type == di::GUID_Damper  ? SDL_HAPTIC_DAMPER
             : p.type == di::GUID_Inertia ? SDL_HAPTIC_INERTIA
                                          : SDL_HAPTIC_FRICTION;
    e.condition.length = Length(p.duration);
    // The same condition is applied to both axes.
    for (int a = 0; a < 2; ++a) {
      e.condition.right_sat[a] =
          static_cast<Uint16>(std::min<di::DWORD>(c.dwPositiveSaturation, 10000) * 65535 / 10000);
      e.condition.left_sat[a] =
          static_cast<Uint16>(std::min<di::DWORD>(c.dwNegativeSaturation, 10000) * 65535 / 10000);
      // Coefficients and the centre go through Level at full gain, so the effect's gain does not
      // scale them.
      e.condition.right_coeff[a] = Level(c.lPositiveCoefficient, 10000);
      e.condition.left_coeff[a] = Level(c.lNegativeCoefficient, 10000);
      e.condition.deadband[a] =
          static_cast<Uint16>(std::clamp<di::LONG>(c.lDeadBand, 0, 10000) * 65535 / 10000);
      e.condition.center[a] = Level(c.lOffset, 10000);
    }
  }
  *out = e;
  // Every type is mapped, so the result is always true, and Upload does not read it.
  return true;
}

// Every call is made on the SDL thread; those with nothing to answer do not wait for it.
bool Describe(int slot, JoystickInfo* info) {
  // found stays false when no opened stick is in the slot; Joystick then falls back to its generic
  // name.
  bool found = false;
  hako::sdlthread::Call([&] {
    SDL_Joystick* j = SdlJoystick(slot);
    if (!j) return;
    const char* name = SDL_JoystickName(j);
    info->name = name ? name : "";
    // Reports whether the stick can do force feedback without opening its haptic device.
    info->forceFeedback = SDL_JoystickIsHaptic(j) == SDL_TRUE;
    found = true;
  });
  return found;
}

int Upload(int slot, const EffectEvent& params, int existingId) {
  // The result is the existing id when the device updates it in place, otherwise what
  // SDL_HapticNewEffect returns (-1 when refused). With no haptic device, the existing id or 0 is
  // returned, so the effect counts as downloaded.
  int id = 0;
  hako::sdlthread::Call([&] {
    SDL_Haptic* h = Haptic(slot);
    if (!h) {
      id = existingId >= 0 ? existingId : 0;  // no haptic device: accepted, nothing plays
      return;
    }
    SDL_HapticEffect e;
    ToSdl(params, &e);
    // A negative existingId means the effect was never uploaded.
    if (existingId >= 0 && SDL_HapticUpdateEffect(h, existingId, &e) == 0) {
      id = existingId;
      return;
    }
    // If the in-place update fails, the old effect is destroyed before the new one is made, so it
    // does not stay on the device.
    if (existingId >= 0) SDL_HapticDestroyEffect(h, existingId);
    id = SDL_HapticNewEffect(h, &e);
  });
  return id;
}

void Run(int slot, int id, di::DWORD iterations, bool solo) {
  // The values are captured by copy because Post does not wait for the call to run.
  hako::sdlthread::Post([=] {
    SDL_Haptic* h = Haptic(slot);
    if (!h) return;
    // Stopping every effect on the device comes first, so a solo effect plays alone.
    if (solo) SDL_HapticStopAll(h);
    // Any other iteration count is passed to SDL unchanged.
    SDL_HapticRunEffect(h, id, iterations == di::INFINITE ? SDL_HAPTIC_INFINITY : iterations);
  });
}

void Stop(int slot, int id) {
  hako::sdlthread::Post([=] {
    // With no haptic device there is nothing to stop, and the call does nothing.
    if (SDL_Haptic* h = Haptic(slot)) SDL_HapticStopEffect(h, id);
  });
}

void Destroy(int slot, int id) {
  hako::sdlthread::Post([=] {
    if (SDL_Haptic* h = Haptic(slot)) SDL_HapticDestroyEffect(h, id);
  });
}

void AutoCenter(int slot, bool on) {
  hako::sdlthread::Post([=] {
    SDL_Haptic* h = Haptic(slot);
    // Auto-centre is set only on devices that report it: 100 when on, 0 when off.
    if (h && (SDL_HapticQuery(h) & SDL_HAPTIC_AUTOCENTER)) SDL_HapticSetAutocenter(h, on ? 100 : 0);
  });
}

// Nothing of SDL was opened while the SDL thread has not started.
void Close() {
  if (!hako::sdlthread::Started()) return;
  hako::sdlthread::Call([] {
    // Each slot is cleared after closing, so the next Haptic call opens its device again.
    for (SDL_Haptic*& h : g_haptics) {
      if (h) SDL_HapticClose(h);
      h = nullptr;
    }
  });
}

}  // namespace

const Haptics& SdlHaptics() {
  // The function pointers follow the field order of Haptics, with Close filling reset.
  static const Haptics haptics{&Describe, &Upload, &Run, &Stop, &Destroy, &AutoCenter, &Close};
  return haptics;
}

}  // namespace hako::dinput::detail
