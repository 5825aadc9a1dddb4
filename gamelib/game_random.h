// The games' random generator: a linear congruential generator whose state starts at 1 and is
// never set again, so every run draws the same sequence.
#pragma once
#include <cstdint>

class CGameRandom {
 public:
  // state = state x 214013 + 2531011 (mod 2^32); a value is bits 16..30 of the new state (0..32767).
  int Rand() {
    m_State = m_State * 214013u + 2531011u;
    return static_cast<int>((m_State >> 16) & 32767u);
  }
  std::uint32_t State() const { return m_State; }

 private:
  std::uint32_t m_State = 1;
};
