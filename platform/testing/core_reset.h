// Test support: puts the core family (environment, clock, debug output, input, frames, resources,
// the end signal) back to its start state. Used by CoreTest and, through platform_reset.h, by the program
// fixtures.
#pragma once
#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/core/env.h"
#include "platform/core/frames.h"
#include "platform/core/input.h"
#include "platform/core/prompt_guard.h"
#include "platform/core/resources.h"
#include "platform/core/signals.h"

namespace hako::testing {

inline void ResetCore() {
  hako::env::ResetForTests();
  hako::clock::ResetForTests();
  hako::debug::Clear();
  hako::input::ResetForTests();
  hako::frames::ResetForTests();
  hako::resources::ResetForTests();
  hako::signals::ResetForTests();
  hako::promptguard::ResetForTests();
}

}  // namespace hako::testing
