// The shared random generator of vntr2's game code, in unsigned 32-bit arithmetic.
#include "vntr2/vntr2.h"

namespace {
std::uint32_t g_RandState = 1;
}

int Rand() {
  g_RandState = g_RandState * 214013u + 2531011u;
  return static_cast<int>((g_RandState >> 16) & 32767u);
}

void SRand(std::uint32_t seed) { g_RandState = seed; }

std::uint32_t RandState() { return g_RandState; }
