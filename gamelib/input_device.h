// Keyboard and two joysticks for two players: per-frame hold counters, movement sums sampled by a
// 12 ms timer, and an 8,000-frame capture buffer for recording and replaying the attract demo.
#pragma once
#include <cstdint>
#include <mutex>

#include "platform/core/wintypes.h"
#include "platform/mm/joystick.h"

constexpr int INPUT_HOLD_MAX = 30000;
constexpr int CAPTURE_FRAMES = 8000;
constexpr int CAPTURE_BYTES = 2 * CAPTURE_FRAMES;

// InputBits of one player in one frame.
constexpr std::uint8_t INPUT_LEFT = 0x01;
constexpr std::uint8_t INPUT_RIGHT = 0x02;
constexpr std::uint8_t INPUT_UP = 0x04;
constexpr std::uint8_t INPUT_DOWN = 0x08;
constexpr std::uint8_t INPUT_BUTTON1 = 0x10;
constexpr std::uint8_t INPUT_BUTTON2 = 0x20;
constexpr std::uint8_t INPUT_BUTTON3 = 0x40;

// Hold counter groups: the counter of input g for player p is g * 4 + p.
enum HoldGroup { HOLD_UP = 0, HOLD_DOWN, HOLD_LEFT, HOLD_RIGHT, HOLD_BUTTON1, HOLD_BUTTON2, HOLD_BUTTON3 };

// The 48 integers the game scene copies once per frame (live and replay blocks share the layout).
struct InputBlock {
  std::int32_t Hold[28];
  std::int32_t SumY[4];
  std::int32_t SumX[4];
  std::int32_t AverageX[4];
  std::int32_t AverageY[4];
  std::int32_t SampleCount[4];
};
static_assert(sizeof(InputBlock) == 48 * sizeof(std::int32_t));

// Reads a capture file of exactly CAPTURE_BYTES bytes into buffer: 0 when it cannot be opened or
// has another size (the buffer is unchanged), else 1 (also after a short read, which changes nothing).
int LoadCaptureFile(const char* fileName, std::uint8_t* buffer);

class CInputDevice {
 public:
  CInputDevice();
  ~CInputDevice() = default;

  int InitJoystick();
  int Calibrate();
  int Poll();
  int Sample();  // from the timer; safe against TakeMovement on the main thread
  void TakeMovement();
  void SetKeyboardPlayer(int value);
  void StartRecording();
  void StopRecording();
  void ReplayStep(std::int32_t* destination);  // 48 integers
  int LoadCapture(const char* fileName);
  int SaveCapture(const char* fileName);
  void Nop() {}

  // The live block as one consistent copy (48 integers).
  void CopyLive(std::int32_t* destination);
  const InputBlock& Live() const { return m_Live; }
  const InputBlock& Replay() const { return m_Replay; }
  int FrameIndex() const { return m_FrameIndex; }
  int Recording() const { return m_Record; }
  const std::uint8_t* CaptureBuffer() const { return m_Capture; }
  int StickPresent(int stick) const { return m_StickPresent[stick & 1]; }

 private:
  struct Reading {
    int x[2] = {}, y[2] = {};
    int button[2][3] = {};
  };
  void ReadDevices(Reading* r);
  static void CountHolds(std::int32_t* hold, int player, std::uint8_t bits);

  InputBlock m_Live{};
  int m_Stick0Player = 1;
  mm::JOYCAPS m_Caps[2];
  int m_Centre[2][2] = {};  // [stick][x, y]
  int m_StickPresent[2] = {};
  int m_FrameIndex = 0;
  int m_Record = 0;
  std::uint8_t m_Capture[CAPTURE_BYTES] = {};
  InputBlock m_Replay{};
  std::mutex m_MoveLock;  // movement sums and counts: the timer adds, the main thread takes
};
