// CTwinStickInput: keyboard and two joysticks folded into the hold counters and InputBits of two
// players once per frame, with recording into a capture buffer and replay from it.
#pragma once
#include <cstdint>

#include "gamelib/input_device.h"
#include "platform/mm/joystick.h"

class CTwinStickInput {
 public:
  static constexpr int kCounters = 28;  // seven groups (HoldGroup order) of four player slots

  // Loads vntr2.cap into the capture buffer (kept unchanged without it) and calibrates the sticks.
  CTwinStickInput();
  ~CTwinStickInput() = default;

  int InitJoystick();
  int Calibrate();
  // Not 0: joystick 1 drives player 1 with the keyboard; 0: it drives player 2 with joystick 2.
  void SetFirstStickPlayer(int flag);
  int Poll();
  void StartRecord();
  void StopRecord();
  // One frame of replay; copies the 28 replay counters to out.
  void ReplayStep(std::int32_t* out);
  int LoadCapture();

  // The live counter of input group g (HoldGroup) for player p is m_Hold[g * 4 + p].
  std::int32_t Hold(int group, int player) const { return m_Hold[group * 4 + player]; }
  const std::uint8_t* CaptureBuffer() const { return m_Capture; }
  std::uint8_t* CaptureBuffer() { return m_Capture; }
  int FrameIndex() const { return m_FrameIndex; }
  const std::uint8_t* InputBits() const { return m_Bits; }
  const std::int32_t* ReplayCounters() const { return m_Replay; }

  std::int32_t m_Hold[kCounters] = {};

 private:
  static void Count(std::int32_t* counters, int player, std::uint8_t bits);

  int m_FirstStickPlayer = 1;
  mm::JOYCAPS m_Caps[2];
  int m_CentreX[2] = {};
  int m_CentreY[2] = {};
  int m_Present[2] = {};
  int m_FrameIndex = 0;
  int m_Record = 0;
  std::uint8_t m_Capture[CAPTURE_BYTES] = {};
  std::int32_t m_Replay[kCounters] = {};
  std::uint8_t m_Bits[2] = {};
};
